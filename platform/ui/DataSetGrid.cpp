#include "platform/ui/DataSetGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/db/ClientDataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"

namespace ui {

namespace {

bool editing(const db::ClientDataSet& ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

// A new row nothing was typed into.
bool emptyNewRow(const db::ClientDataSet& ds)
{
    return ds.state() == db::DataSetState::Insert && !ds.modified();
}

// The text of a cell editor differs from the cell's, or was typed over.
bool textChanged(const QWidget* editor, const QModelIndex& cell)
{
    if (auto* line = qobject_cast<const QLineEdit*>(editor); line && line->isModified()) return true;
    return editor->metaObject()->userProperty().read(editor) != cell.data(Qt::EditRole);
}

Qt::KeyboardModifiers modifiers(const QKeyEvent* key)
{
    return key->modifiers() & ~Qt::KeypadModifier;
}

bool oneOf(const QKeyEvent* key, std::initializer_list<int> keys)
{
    return std::find(keys.begin(), keys.end(), key->key()) != keys.end();
}

// Keys by which the cell editor is written and closed.
bool closesEditor(const QKeyEvent* key)
{
    return oneOf(key, {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter});
}

// Keys by which the view moves its current cell.
bool movesCurrentCell(const QKeyEvent* key)
{
    return oneOf(key, {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
                       Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Backtab});
}

// Eats one click of the mouse, from the press to the release of every button, wherever it goes,
// then runs `then`.
class ClickSwallower : public QObject {
public:
    ClickSwallower(QObject* parent, std::function<void()> then) : QObject(parent), then_(std::move(then))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) return false;  // the window's own handling sees the whole click
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) finish();
            return true;
        case QEvent::KeyPress:  // a release that never came
            finish();
            return false;
        default:
            return false;
        }
    }

private:
    void finish()
    {
        qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(parent(), std::move(then_), Qt::QueuedConnection);
        deleteLater();
    }

    std::function<void()> then_;
};

// The cell editors: bounded by the field's size, putting the row in edit mode at the first
// keystroke, writing the cell on Enter without posting the row.
class GridDelegate : public DataSetDelegate {
public:
    explicit GridDelegate(DataSetGrid* grid) : DataSetDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = DataSetDelegate::createEditor(parent, option, index);
        auto* model = const_cast<DataSetModel*>(dynamic_cast<const DataSetModel*>(index.model()));
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && model) {
            if (int n = model->maxLength(index); n > 0) line->setMaxLength(n);
            const QPersistentModelIndex cell(index);
            connect(line, &QLineEdit::textEdited, line, guarded([model, cell] {
                        if (cell.isValid()) model->beginEdit(cell.row());
                    }));
        }
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        // A text that cannot be taken is not committed when the focus leaves: the editor keeps it.
        if (editor && event->type() == QEvent::FocusOut &&
            grid_->keepsRefusedText(editor, static_cast<QFocusEvent*>(event)->reason()))
            return false;
        if (editor && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (closesEditor(key) && grid_->holdsRefusedText(editor)) return true;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers(key) == Qt::NoModifier) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
            if (key->key() == Qt::Key_Escape && modifiers(key) == Qt::NoModifier) {
                grid_->escapeEditor(editor);
                return true;
            }
            if (key->key() == Qt::Key_Delete && modifiers(key) == Qt::ControlModifier) {
                // What was typed stays in the row when the deletion is not confirmed.
                if (!grid_->leaveEditor(editor)) return true;
                grid_->deleteCurrentRow();
                return true;
            }
        }
        return DataSetDelegate::eventFilter(object, event);
    }

private:
    DataSetGrid* grid_;
};

}  // namespace

DataSetGrid::DataSetGrid(QTableView* view, DataSetModel* model) : QObject(view), view_(view), model_(model)
{
    view_->setItemDelegate(new GridDelegate(this));
    view_->installEventFilter(this);
    // One current cell, the only one selected: Shift with the arrows or a drag moves it, as any move does.
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The view submits the model at every change of row, also when the row that changes is the one
    // just inserted: setCurrentRow posts the row that is left instead.
    QObject::disconnect(view_->selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), model_,
                        SLOT(submit()));
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, guarded([this] {
                const int row = view_->currentIndex().row();
                if (row >= 0) model_->setCurrentRow(row);
            }));
}

QWidget* DataSetGrid::openEditor() const
{
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? view_->indexWidget(current) : nullptr;
}

bool DataSetGrid::commitEditor()
{
    auto* delegate = static_cast<DataSetDelegate*>(view_->itemDelegate());
    QWidget* editor = openEditor();
    // A refused cell about to be edited again: told already.
    if (!editor) return !delegate->refusalPending();
    if (holdsRefusedText(editor)) return false;
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return !delegate->refusalPending();
}

bool DataSetGrid::keepsRefusedText(QWidget* editor, Qt::FocusReason reason)
{
    QWidget* to = QApplication::focusWidget();
    if (!editor->isVisible() || (to && (to == editor || editor->isAncestorOf(to)))) return false;
    auto* delegate = static_cast<DataSetDelegate*>(view_->itemDelegate());
    if (openEditor() != editor || delegate->takesText(editor, view_->currentIndex(), false)) return false;
    // Another window or a popup: the editor has the focus back when its window does.
    if (!to || to->window() != editor->window() || reason == Qt::ActiveWindowFocusReason ||
        reason == Qt::PopupFocusReason)
        return true;
    // Another widget of the form: the click that took the focus does nothing, the editor takes the
    // focus back and the user is told why.
    const QPointer<QWidget> back(editor);
    auto hold = guarded([this, back] {
        if (back) holdEditor(back);
    });
    if (reason == Qt::MouseFocusReason)
        new ClickSwallower(this, hold);
    else
        QMetaObject::invokeMethod(this, hold, Qt::QueuedConnection);
    return true;
}

bool DataSetGrid::holdsRefusedText(QWidget* editor)
{
    auto* delegate = static_cast<DataSetDelegate*>(view_->itemDelegate());
    if (openEditor() != editor || delegate->takesText(editor, view_->currentIndex(), false)) return false;
    holdEditor(editor);
    return true;
}

void DataSetGrid::holdEditor(QWidget* editor)
{
    if (openEditor() != editor) return;
    const QPointer<QWidget> held(editor);
    editor->setFocus(Qt::OtherFocusReason);
    static_cast<DataSetDelegate*>(view_->itemDelegate())->takesText(editor, view_->currentIndex(), true);
    // Where no window manager gives the activation back after a box, the form takes it itself.
    if (!held || openEditor() != held) return;
    if (!held->isActiveWindow()) held->activateWindow();
    held->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(held.data())) line->selectAll();
}

void DataSetGrid::escapeEditor(QWidget* editor)
{
    auto* delegate = static_cast<DataSetDelegate*>(view_->itemDelegate());
    const bool changed = textChanged(editor, view_->currentIndex());
    delegate->dropRefusal();
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!changed && editing(model_->dataSet())) model_->revert();
}

bool DataSetGrid::leaveEditor(QWidget* editor)
{
    if (textChanged(editor, view_->currentIndex())) return commitEditor();
    emit static_cast<DataSetDelegate*>(view_->itemDelegate())->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DataSetGrid::deleteCurrentRow()
{
    const int row = view_->currentIndex().row();
    if (row < 0 || row >= model_->rowCount()) return;
    if (showMessage("Excluir registro?", "Confirmação", Icon::Question, {Button::Ok, Button::Cancel}, Button::Ok) !=
        Button::Ok)
        return;
    model_->removeRows(row, 1);
}

void DataSetGrid::insertRow(int row)
{
    const int column = std::max(view_->currentIndex().column(), 0);
    if (!commitEditor()) return;
    if (!model_->insertRows(row, 1)) return;
    view_->setCurrentIndex(model_->index(model_->dataSet().recNo() - 1, column));
}

bool DataSetGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A key the open editor let through would leave the cell before its text is checked.
    if (QWidget* editor = openEditor(); editor && movesCurrentCell(key) && holdsRefusedText(editor)) return true;
    const db::ClientDataSet& ds = model_->dataSet();
    const int row = view_->currentIndex().row();
    const int last = model_->rowCount() - 1;
    switch (key->key()) {
    case Qt::Key_Escape:
        // Without an edit the key goes on to the form.
        if (modifiers(key) != Qt::NoModifier || !editing(ds)) return false;
        model_->revert();
        return true;
    case Qt::Key_Insert:
        if (modifiers(key) != Qt::NoModifier || !ds.active()) return false;
        insertRow(std::clamp(row, 0, last + 1));
        return true;
    case Qt::Key_Down:
        if (modifiers(key) != Qt::NoModifier || !ds.active() || row != last) return false;
        if (!commitEditor() || emptyNewRow(ds)) return true;
        if (model_->submit()) insertRow(model_->rowCount());
        return true;
    case Qt::Key_Up:
        if (modifiers(key) != Qt::NoModifier || !emptyNewRow(ds) || ds.recNo() != row + 1) return false;
        // A text typed in the new row's editor is written first; the row is then left as any row is.
        if (QWidget* editor = openEditor()) {
            if (!leaveEditor(editor)) return true;
            if (!emptyNewRow(ds)) return false;
        }
        model_->revert();
        return true;
    case Qt::Key_Delete:
        if (modifiers(key) != Qt::ControlModifier) return false;
        deleteCurrentRow();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter never goes on to the form's default button: it opens the current cell, as F2 does, or
        // closes an editor that left the focus to the view; a cell that cannot be edited stays as it is.
        if (modifiers(key) != Qt::NoModifier) return false;
        if (openEditor()) {
            commitEditor();
        } else if (const QModelIndex cell = view_->currentIndex();
                   cell.isValid() && (model_->flags(cell) & Qt::ItemIsEditable)) {
            view_->edit(cell);
        }
        return true;
    default:
        return false;
    }
}

}  // namespace ui
