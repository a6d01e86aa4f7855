/*
 * Presents a db::ClientDataSet as a flat Qt table whose columns each name a field. The data set's
 * change notifications are replayed as model begin/end signals, and changing_ counts the open ones
 * so that edits and row moves are ignored meanwhile. Numbers are shown through masks of one or two
 * semicolon-separated sections and read back through parseAmount, which takes only values exact at
 * four decimals. Edits first move the data set to the row and call edit; a move, post or delete
 * refused with EAbort cancels the row's edit. DataSetDelegate checks typed text against the field,
 * tells the user on refusal and reopens the editor with the same text.
 */
#include "platform/ui/DataSetModel.h"

#include <QAbstractItemView>
#include <QMetaProperty>
#include <cmath>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace ui {

namespace {

const std::string kDefaultMask = "#,0.00";

// The digits part of one mask section ("#,0.00") and the literal texts around it.
struct MaskSection {
    std::string prefix, suffix;
    int decimals = 0;
    bool thousands = false;
};

MaskSection parseSection(const std::string& s)
{
    MaskSection m;
    // Example: "<#,0.00>" gives prefix "<", suffix ">", digits "#,0.00", thousands true and
    // decimals 2.
    size_t begin = s.find_first_of("#0,.");
    // A section with no digit characters is all prefix: no decimals and no grouping.
    if (begin == std::string::npos) {
        m.prefix = s;
        return m;
    }
    size_t end = s.find_first_not_of("#0,.", begin);
    if (end == std::string::npos) end = s.size();
    m.prefix = s.substr(0, begin);
    m.suffix = s.substr(end);
    std::string digits = s.substr(begin, end - begin);
    size_t point = digits.find('.');
    // Only a comma before the point turns grouping on; with no point, substr takes the whole
    // digits text.
    m.thousands = digits.substr(0, point).find(',') != std::string::npos;
    if (point != std::string::npos) m.decimals = static_cast<int>(digits.size() - point - 1);
    return m;
}

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    // Called here only with 0 to 4.
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

bool editing(const db::ClientDataSet& ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

}  // namespace

DataSetModel::DataSetModel(db::ClientDataSet& dataSet, std::vector<DataSetColumn> columns, QObject* parent)
    : QAbstractTableModel(parent),
      ds_(&dataSet),
      columns_(std::move(columns)),
      locale_(QLocale::Portuguese, QLocale::Brazil)
{
    using Kind = db::DataSetChange::Kind;
    subscription_ = ds_->subscribe([this](const db::DataSetChange& c) {
        switch (c.kind) {
        // Each About* step increments changing_ and its matching end step decrements it, so
        // changing_ is positive only inside a data set change.
        case Kind::AboutToReset: ++changing_; beginResetModel(); break;
        case Kind::Reset: endResetModel(); --changing_; break;
        case Kind::AboutToInsertRow: ++changing_; beginInsertRows({}, c.row, c.row); break;
        case Kind::RowInserted: endInsertRows(); --changing_; break;
        case Kind::AboutToRemoveRow: ++changing_; beginRemoveRows({}, c.row, c.row); break;
        case Kind::RowRemoved: endRemoveRows(); --changing_; break;
        case Kind::RowChanged:
            // The whole row is repainted, since any of its fields may have changed.
            if (!columns_.empty()) emit dataChanged(index(c.row, 0), index(c.row, columnCount() - 1));
            break;
        }
    });
}

DataSetModel::~DataSetModel()
{
    // Stops the data set from calling a lambda that captured this.
    ds_->unsubscribe(subscription_);
}

void DataSetModel::setColumnTitle(int column, const QString& title)
{
    // at() throws std::out_of_range for a bad column, before any signal is sent.
    columns_.at(static_cast<size_t>(column)).title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

CellColours DataSetModel::cellColours(int row, int column, CellState state) const
{
    return colours_ ? colours_(*ds_, row, column, state) : CellColours{};
}

QString DataSetModel::formatNumber(double value, const std::string& mask) const
{
    // Splits on ';': "#,0.00;(#,0.00)" gives two sections, and a mask without ';' gives one.
    std::vector<std::string> sections(1);
    for (char c : mask) {
        if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    MaskSection positive = parseSection(sections[0]);
    // Amounts are fixed-point with four decimals: round there first, then to the mask's decimals.
    std::int64_t units = Currency::fromDouble(value).units();
    // More than four mask decimals still shows four.
    int decimals = std::min(positive.decimals, 4);
    std::int64_t div = pow10(4 - decimals);
    std::int64_t scaled = std::llabs(units) / div;
    // Rounds the magnitude half up: units 12345 at two decimals gives div 100, scaled 123,
    // remainder 45, 90 < 100, so 123; units 12350 gives 124.
    if (2 * (std::llabs(units) % div) >= div) ++scaled;
    // Only a value still nonzero after rounding is negative: units -10 at two decimals gives
    // scaled 0, so no sign is shown.
    bool negative = units < 0 && scaled != 0;

    // A second section formats negatives without a minus; with one section, the positive format
    // gets a leading '-'.
    const MaskSection& sec = negative && sections.size() > 1 ? parseSection(sections[1]) : positive;
    QLocale loc = locale_;
    // Grouping follows the chosen section, so the two sections may differ.
    loc.setNumberOptions(sec.thousands ? QLocale::NumberOptions{} : QLocale::OmitGroupSeparator);
    std::int64_t p = pow10(decimals);
    // With the Brazilian locale, scaled 123456 at two decimals gives "1.234" here and "1.234,56"
    // after the fraction.
    QString digits = loc.toString(static_cast<qlonglong>(scaled / p));
    if (decimals > 0)
        digits += loc.decimalPoint() + QString::number(scaled % p).rightJustified(decimals, QLatin1Char('0'));
    QString out = QString::fromStdString(sec.prefix) + digits + QString::fromStdString(sec.suffix);
    return negative && sections.size() < 2 ? QLatin1Char('-') + out : out;
}

Currency DataSetModel::parseAmount(const FieldDef& field, const QString& text) const
{
    bool ok = false;
    const double v = locale_.toDouble(text.trimmed(), &ok);
    // Text that is not a number is a field-text error; text that reads as infinite goes on to the
    // range error below.
    if (!ok && !std::isinf(v)) throw db::InvalidFieldText(field, text.toStdString());
    // The shortest decimal that reads back as v is the one typed whenever it has no more digits
    // than an amount in range can have.
    const QString plain = QString::number(v, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const bool decimals = point >= 0 && plain.size() - point - 1 > 4;
    // Also refuses magnitudes whose units would exceed Currency::MaxUnits.
    if (!ok || decimals || std::fabs(v) * Currency::Scale > static_cast<double>(Currency::MaxUnits))
        throw EAmountOutOfRange("O valor digitado não pode ser guardado exatamente: " + text.trimmed().toStdString() +
                                "\rInforme um valor " + Currency::rangeText() + ", com até quatro casas decimais.");
    // Parses the C-format text, not the locale text.
    return Currency::parse(plain.toStdString());
}

QString DataSetModel::displayText(int column, const Value& v) const
{
    const int f = fieldOf(column);
    // An unmatched column or a null value shows nothing.
    if (f < 0 || v.isNull()) return QString();
    if (numeric(f)) {
        const std::string& mask = columns_[static_cast<size_t>(column)].displayFormat;
        try {
            return formatNumber(v.asDouble(), mask.empty() ? kDefaultMask : mask);
        } catch (const EAmountOutOfRange&) {
            return QStringLiteral("fora da faixa");  // never a wrapped figure
        }
    }
    if (ds_->fieldDef(f).type == FieldType::Date) {
        Date d = v.asDate();
        // Day and month are padded to two digits and the year to four, separated by slashes with
        // the day first.
        return QStringLiteral("%1/%2/%3")
            .arg(d.day, 2, 10, QLatin1Char('0'))
            .arg(d.month, 2, 10, QLatin1Char('0'))
            .arg(d.year, 4, 10, QLatin1Char('0'));
    }
    return QString::fromStdString(v.asString());
}

int DataSetModel::fieldOf(int column) const
{
    if (column < 0 || column >= columnCount()) return -1;
    // A column outside the list gives -1; otherwise the result is whatever fieldIndex returns for
    // the column's field name.
    return ds_->fieldIndex(columns_[static_cast<size_t>(column)].field);
}

bool DataSetModel::numeric(int fieldIndex) const
{
    FieldType t = ds_->fieldDef(fieldIndex).type;
    return t == FieldType::Float || t == FieldType::Decimal;
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ds_->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    int f = fieldOf(index.column());
    if (!index.isValid() || f < 0) return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.column(), ds_->valueAt(index.row(), f));
    case Qt::EditRole: {
        const Value& v = ds_->valueAt(index.row(), f);
        if (!v.isNull() && numeric(f)) {
            QLocale plain = locale_;
            plain.setNumberOptions(QLocale::OmitGroupSeparator);
            // The edit text has no grouping and the shortest digits, e.g. 1234.5 gives "1234,5",
            // which parseAmount reads back unchanged.
            return plain.toString(v.asDouble(), 'f', QLocale::FloatingPointShortest);
        }
        return displayText(index.column(), v);
    }
    case Qt::ToolTipRole: {
        // The whole value, for a cell too narrow to show it.
        const QString text = data(index, Qt::DisplayRole).toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case Qt::TextAlignmentRole:
        if (numeric(f)) return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case Qt::BackgroundRole: {
        // Model roles pass an empty cell state; the delegate asks again with the real selected and
        // focus flags.
        QColor c = cellColours(index.row(), index.column(), {}).background;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::ForegroundRole: {
        QColor c = cellColours(index.row(), index.column(), {}).foreground;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const DataSetColumn& c = columns_[static_cast<size_t>(section)];
    // Falls back to the field name when the column has no title.
    return c.title.isEmpty() ? QString::fromStdString(c.field) : c.title;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && columns_[static_cast<size_t>(index.column())].editable) f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    int f = fieldOf(index.column());
    if (!index.isValid() || role != Qt::EditRole || f < 0 || !columns_[static_cast<size_t>(index.column())].editable ||
        changing())
        return false;
    // Moves to the row and calls edit; false when the move was refused or a change is in progress.
    if (!beginEdit(index.row())) return false;
    db::ClientDataSet& ds = *ds_;
    // Remembers whether the row had earlier changes, to decide below whether a failed write
    // cancels the edit.
    const bool wasModified = ds.modified();
    try {
        writeTyped(ds.field(f), value.toString());
    } catch (...) {
        // Nothing else typed in the row: it goes back to browsing.
        if (!wasModified && ds.state() == db::DataSetState::Edit) ds.cancel();
        // The conversion errors go on to the delegate's setModelData, which tells the user.
        throw;
    }
    return true;
}

void DataSetModel::writeTyped(const db::DataField& field, const QString& text) const
{
    if (numeric(ds_->fieldIndex(field.name()))) {
        if (text.trimmed().isEmpty()) {
            // Blank text clears a numeric field to null rather than zero.
            field.clear();
        } else if (field.def().type == FieldType::Float) {
            // Float fields also pass through Currency, so they keep at most four decimals.
            field.setAsFloat(parseAmount(field.def(), text).toDouble());
        } else {
            field.setAsCurrency(parseAmount(field.def(), text));
        }
    } else {
        field.setAsString(text.toStdString());
    }
}

void DataSetModel::checkTyped(const QModelIndex& index, const QString& text) const
{
    // Runs the same conversions as writeTyped without writing, so it throws the same errors for
    // the same text.
    const int f = fieldOf(index.column());
    if (!index.isValid() || f < 0) return;
    const FieldDef& def = ds_->fieldDef(f);
    if (!numeric(f))
        db::FieldTextValue(def, text.toStdString());
    else if (!text.trimmed().isEmpty())
        parseAmount(def, text);
}

bool DataSetModel::moveToRow(int row)
{
    // Nothing to do counts as success; recNo is 1-based, so row 0 is recNo 1.
    if (!ds_->active() || row < 0 || row >= rowCount() || ds_->recNo() == row + 1) return true;
    try {
        // Leaving an edited record may post it, and a refusal arrives as EAbort.
        ds_->setRecNo(row + 1);
        return true;
    } catch (const EAbort&) {
        if (editing(*ds_)) ds_->cancel();
        return false;
    }
}

bool DataSetModel::beginEdit(int row)
{
    if (changing() || !moveToRow(row)) return false;
    ds_->edit();
    return true;
}

bool DataSetModel::setCurrentRow(int row)
{
    // During a data set change the data set already sets the current record, so the view's row
    // change is accepted without moving.
    return changing() || moveToRow(row);
}

int DataSetModel::maxLength(const QModelIndex& index) const
{
    int f = fieldOf(index.column());
    if (!index.isValid() || f < 0) return 0;
    const FieldDef& def = ds_->fieldDef(f);
    // Only string fields with a positive size have a limit; 0 means none.
    return def.type == FieldType::String && def.size > 0 ? def.size : 0;
}

bool DataSetModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // Only single top-level rows are inserted; row == rowCount() appends.
    if (parent.isValid() || count != 1 || row < 0 || row > rowCount()) return false;
    try {
        if (row == rowCount()) {
            ds_->append();
        } else {
            // Inserts before record row + 1, so the new row takes index row.
            ds_->setRecNo(row + 1);
            ds_->insert();
        }
    } catch (const EAbort&) {
        return false;  // the row being left was refused
    }
    return true;
}

bool DataSetModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row + count > rowCount()) return false;
    try {
        for (int i = 0; i < count; ++i) {
            // After a delete the next record slides into the same row, so the cursor is moved only
            // when it points elsewhere.
            if (ds_->recNo() != row + 1) ds_->setRecNo(row + 1);
            ds_->deleteRecord();
        }
    } catch (const EAbort&) {
        if (editing(*ds_)) ds_->cancel();
        return false;  // refused by BeforePost or BeforeDelete
    }
    return true;
}

bool DataSetModel::submit()
{
    try {
        ds_->post();
        return true;
    } catch (const EAbort&) {
        if (editing(*ds_)) ds_->cancel();
        return false;
    }
}

void DataSetModel::revert()
{
    // Cancels the current edit or insert; a row inserted and not posted goes away.
    ds_->cancel();
}

DataSetDelegate::DataSetDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, EndEditHint hint) {
        // An editor closed with RevertModelCache drops any pending refusal.
        if (hint == RevertModelCache) refused_ = QVariant();
    });
}

bool DataSetDelegate::refusalPending(const QWidget* editor) const
{
    if (!refused_.isValid()) return false;
    // A null editor asks about any pending refusal; otherwise the editor must still hold the
    // refused text.
    return !editor || editor->metaObject()->userProperty().read(editor) == refused_;
}

bool DataSetDelegate::takesText(const QWidget* editor, const QModelIndex& index, bool tell) const
{
    auto* model = dynamic_cast<const DataSetModel*>(index.model());
    // Cells of other models are always accepted.
    if (!model) return true;
    try {
        model->checkTyped(index, editor->metaObject()->userProperty().read(editor).toString());
        return true;
    } catch (const EConvertError& e) {
        if (tell) tellRefused(e);
        return false;
    } catch (const db::EInvalidFieldText& e) {
        if (tell) tellRefused(e);
        return false;
    }
}

void DataSetDelegate::tellRefused(const std::exception& e) const
{
    // Out-of-range amounts get a warning box here; other errors go to the application's handler.
    if (dynamic_cast<const EAmountOutOfRange*>(&e))
        showMessage(e.what(), "Atenção", Icon::Warning);
    else
        application().HandleException(e);
}

void DataSetDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // Read before the write, so the typed text can be put back into a reopened editor.
    const QVariant digitado = editor->metaObject()->userProperty().read(editor);
    try {
        QStyledItemDelegate::setModelData(editor, model, index);
        // A successful write clears any refusal still pending.
        refused_ = QVariant();
        return;
    } catch (const EConvertError& e) {
        tellRefused(e);
    } catch (const db::EInvalidFieldText& e) {
        tellRefused(e);
    }
    // No exception through the view: it would stay committing. The view closes this editor; a new
    // one opens on the same cell with the typed text.
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    // The delegate's parent is tried first, then the editor's ancestors.
    for (QWidget* w = editor->parentWidget(); w && !view; w = w->parentWidget())
        view = qobject_cast<QAbstractItemView*>(w);
    if (!view) return;
    // Set before the queued reopen, so refusalPending and commitEditor report the refusal until
    // the editor opens again.
    refused_ = digitado;
    const QPersistentModelIndex celula(index);
    // Queued, so the view first finishes closing the current editor and only then opens the new
    // one.
    QMetaObject::invokeMethod(
        view,
        [this, view, celula, digitado] {
            QWidget* w = nullptr;
            if (celula.isValid()) {
                // The cell is made current before edit, so the reopened editor sits on the current
                // cell.
                view->setCurrentIndex(celula);
                view->edit(celula);
                w = view->indexWidget(celula);
            }
            if (w)
                w->metaObject()->userProperty().write(w, digitado);
            else
                refused_ = QVariant();  // no cell left to correct: nothing waits
        },
        Qt::QueuedConnection);
}

void DataSetDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    auto* model = dynamic_cast<const DataSetModel*>(index.model());
    if (!model) return;
    CellState state{(option->state & QStyle::State_Selected) != 0, (option->state & QStyle::State_HasFocus) != 0};
    CellColours c = model->cellColours(index.row(), index.column(), state);
    if (c.background.isValid()) {
        option->backgroundBrush = c.background;
        // The selected flag is cleared so the style does not paint its highlight over the chosen
        // background.
        option->state &= ~QStyle::State_Selected;  // the callback chose the selected colour itself
    }
    if (c.foreground.isValid()) {
        option->palette.setColor(QPalette::Text, c.foreground);
        // HighlightedText is set as well, so a selected cell keeps the chosen text colour.
        option->palette.setColor(QPalette::HighlightedText, c.foreground);
    }
}

}  // namespace ui
