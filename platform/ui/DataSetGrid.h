#pragma once
// A table view over a DataSetModel that edits as the platform's data-aware grid does:
// - typing in a cell puts its row in edit mode; Enter writes the cell and the row stays in edit
//   mode; moving to another row posts it; Escape cancels the row's edit (a new row goes away);
// - Insert inserts a row before the current one, Down on the last row appends one (not after a
//   new row still empty), Up on a new row still empty drops it, Ctrl+Delete deletes the current row
//   after the question "Excluir registro?";
// - a text cell takes no more characters than its field holds.
// A row that the data set's BeforePost refuses is dropped as the data set's handler decides.
#include <QObject>

class QTableView;
class QWidget;

namespace ui {

class DataSetModel;

class DataSetGrid : public QObject {
public:
    // Sets the view's delegate and watches its keys; lives as long as the view.
    DataSetGrid(QTableView* view, DataSetModel* model);

    // Writes an open cell editor into its field and closes it; the row stays in edit mode. Buttons
    // that post or save call it first, since a click by keyboard moves no focus out of the editor.
    // False while a typed value is refused: the cell is edited again and the caller stops.
    bool commitEditor();
    // Asks "Excluir registro?" (OK, Cancel) and on OK deletes the current row.
    void deleteCurrentRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* openEditor() const;
    void insertRow(int row);

    QTableView* view_;
    DataSetModel* model_;
};

}  // namespace ui
