#pragma once
// A table model over a client data set for editable grids: chosen columns with titles and edit
// flags, numbers shown with a display mask ("#,0.00" by default, Brazilian separators unless
// another locale is set) and read back as numbers, colours per cell from a callback.
//
// Every write goes through the data set as a data-aware grid does it: a cell written puts its row
// in edit mode and the row stays there until it is posted by submit(), by moving to another row
// (setCurrentRow, or a write to another row) or by the form; revert() cancels it. A post that
// BeforePost aborts leaves nothing behind (the edit is cancelled) and answers false. A text that the
// field cannot take (EInvalidFieldText: no number, no date) or an amount beyond what the program holds
// (EAmountOutOfRange) leaves the field as it was and propagates.
#include <QAbstractTableModel>
#include <QColor>
#include <QLocale>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/core/DataPacket.h"
#include "platform/core/Value.h"

namespace db {
class ClientDataSet;
class DataField;
}

namespace ui {

struct DataSetColumn {
    std::string field;
    QString title;              // empty: the field's name
    bool editable = true;
    std::string displayFormat;  // numbers; empty: "#,0.00" for float and decimal fields
};

struct CellState {
    bool selected = false;
    bool focused = false;
};

// An invalid colour leaves the view's own.
struct CellColours {
    QColor background;
    QColor foreground;
};

// Rows and columns count from 0; a row's record number is row + 1.
using CellColourFunction = std::function<CellColours(const db::ClientDataSet&, int row, int column, CellState)>;

class DataSetModel : public QAbstractTableModel {
public:
    DataSetModel(db::ClientDataSet& dataSet, std::vector<DataSetColumn> columns, QObject* parent = nullptr);
    ~DataSetModel() override;

    db::ClientDataSet& dataSet() const { return *ds_; }
    const DataSetColumn& column(int c) const { return columns_.at(static_cast<size_t>(c)); }
    void setColumnTitle(int column, const QString& title);
    void setCellColours(CellColourFunction colours) { colours_ = std::move(colours); }
    CellColours cellColours(int row, int column, CellState state) const;
    void setLocale(const QLocale& locale) { locale_ = locale; }  // Portuguese (Brazil) by default

    // A value of a column's field as the column shows it (a number with the column's mask, a date as
    // dd/mm/yyyy, anything else as text; null as nothing).
    QString displayText(int column, const Value& value) const;
    // A number as the grid shows it with a mask ("#,0.00", "#,0.00;-#,0.00", "#,0.00;(#,0.00)"),
    // rounded half away from zero.
    QString formatNumber(double value, const std::string& mask) const;
    // A typed amount for a number field: "1.250,50", "1250,5", "-3". The field refuses any other
    // text (EInvalidFieldText); EAmountOutOfRange, with the typed text in its message, when the
    // program cannot hold it exactly (beyond Currency's range, more than four decimals).
    Currency parseAmount(const FieldDef& field, const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes a cell into its row's edit buffer; the row is not posted.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Typing has begun in a cell of the row: the row goes into edit mode (a row being edited
    // elsewhere is posted first). False when that post was refused.
    bool beginEdit(int row);
    // The grid's current row is the data set's: moving there posts a row being edited elsewhere
    // (or drops it when BeforePost refuses it). False when the post was refused.
    bool setCurrentRow(int row);
    // Raises what writing the text into the cell would raise (a text the field refuses, an amount
    // out of range), writing nothing.
    void checkTyped(const QModelIndex& index, const QString& text) const;
    // The most characters a cell takes: the size of a text field, 0 when unbounded.
    int maxLength(const QModelIndex& index) const;
    // True while the data set is changing its rows (between its about-to and done notices).
    bool changing() const { return changing_ > 0; }
    // A new row (appended at the end, inserted elsewhere), left in insert mode; one at a time.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    // Posts a row being edited or inserted; false when BeforePost aborted it.
    bool submit() override;
    void revert() override;  // cancels a row being edited or inserted

private:
    int fieldOf(int column) const;  // -1 when the data set has no such field
    bool numeric(int fieldIndex) const;
    // The one place where a typed text is converted and written to its field (edit or insert mode).
    void writeTyped(const db::DataField& field, const QString& text) const;
    // Moves the data set to a row, posting a row left in edit mode; false when the post was refused.
    bool moveToRow(int row);

    db::ClientDataSet* ds_;
    std::vector<DataSetColumn> columns_;
    CellColourFunction colours_;
    QLocale locale_;
    int subscription_ = 0;
    int changing_ = 0;
};

// Paints cells with the model's colours, including those it gives selected and focused cells.
// A typed text that the model refuses is shown as a message (the application's handler words a
// field's refusal), and the cell is edited again with the typed text.
class DataSetDelegate : public QStyledItemDelegate {
public:
    explicit DataSetDelegate(QObject* parent = nullptr);
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A typed value was refused and is still to be corrected or cancelled (Escape): its warning was
    // shown; `editor`, when open, still holds the refused text.
    bool refusalPending(const QWidget* editor = nullptr) const;
    // The refused text was dropped from its editor.
    void dropRefusal() { refused_ = QVariant(); }
    // Whether the editor's text can be written into the cell; when not, and `tell`, the user is told
    // why as a refused commit tells it.
    bool takesText(const QWidget* editor, const QModelIndex& index, bool tell) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    void tellRefused(const std::exception& e) const;

    mutable QVariant refused_;  // the refused text, until a value is taken or the edit is cancelled
};

}  // namespace ui
