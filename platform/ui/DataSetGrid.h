#pragma once
// A table view over a DataSetModel that edits as the platform's data-aware grid does:
// - typing in a cell puts its row in edit mode; Enter writes the cell and the row stays in edit
//   mode; moving to another row posts it;
// - Enter on a cell not open opens it, as F2 does: in the grid Enter never reaches the form's default
//   button, which the form keeps for its other widgets;
// - Escape in an open cell editor whose text was changed drops that text only (the row stays in edit
//   mode); otherwise it cancels the row's edit (a new row goes away);
// - Insert inserts a row before the current one, Down on the last row appends one (not after a
//   new row still empty), Up on a new row still empty drops it, Ctrl+Delete deletes the current row
//   after the question "Excluir registro?";
// - a text cell takes no more characters than its field holds;
// - one current cell, the only one selected;
// - a typed value that cannot be taken keeps the focus in its cell editor: a key that would leave the
//   cell (Tab, Enter, the arrows, PageDown...), a click elsewhere, a button or closing the form is
//   told why and held back until the text is corrected or dropped; the cell and its row stay current
//   and the text is selected once the user was told, so that typing replaces it.
// A row that the data set's BeforePost refuses is dropped as the data set's handler decides.
#include <QObject>
#include <Qt>

class QTableView;
class QWidget;

namespace ui {

class DataSetModel;

class DataSetGrid : public QObject {
public:
    // Sets the view's delegate and watches its keys; lives as long as the view.
    DataSetGrid(QTableView* view, DataSetModel* model);

    // Writes an open cell editor into its field and closes it; the row stays in edit mode. Buttons
    // that post, save or import call it first, since a click by keyboard moves no focus out of the
    // editor. False while a typed value is refused: the user is told why, the editor keeps the focus
    // with the text, and the caller stops.
    bool commitEditor();
    // The focus leaves an editor whose text cannot be taken: true when the editor keeps its text
    // open, uncommitted; the focus comes back to it, and a click that took it does nothing.
    bool keepsRefusedText(QWidget* editor, Qt::FocusReason reason);
    // True when the open cell editor's text cannot be taken: the user is told why and the editor keeps
    // the text, selected, and the focus. Asked before a key or a button leaves the editor.
    bool holdsRefusedText(QWidget* editor);
    // Escape in the open cell editor: a changed text is dropped and the row stays in edit mode; an
    // editor as it opened cancels the row's edit.
    void escapeEditor(QWidget* editor);
    // Leaves the open cell editor before the row is deleted or dropped: a changed text is written as
    // commitEditor writes it (false when it is refused), an unchanged one is closed without writing.
    bool leaveEditor(QWidget* editor);
    // Asks "Excluir registro?" (OK, Cancel) and on OK deletes the current row.
    void deleteCurrentRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* openEditor() const;
    // Gives the open editor the focus, tells why its text cannot be taken and selects the text.
    void holdEditor(QWidget* editor);
    void insertRow(int row);

    QTableView* view_;
    DataSetModel* model_;
};

}  // namespace ui
