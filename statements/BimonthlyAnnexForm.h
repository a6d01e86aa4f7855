#pragma once
// What the three bimonthly annex entry forms share: a grid over the lines of the chosen bimester,
// an import button, a confirm and a cancel button, and how the buttons close the form.
#include <QDialog>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/ClientDataSet.h"
#include "platform/ui/DataSetModel.h"
#include "statements/BimesterStore.h"
#include "platform/ui/Dialogs.h"

class QFrame;
class QPushButton;
class QTableView;

namespace ui {
class DataSetGrid;
}

// The month names that title the amount columns for a bimester (1 to 6); empty outside.
std::pair<QString, QString> bimonthlyMonthTitles(int Bimestre);

// The colours of a cell of an annex grid: odd and even rows, blue for groups above 3, the selected
// or focused cell highlighted.
ui::CellColours bimonthlyCellColours(const db::ClientDataSet& DataSet, int Row, ui::CellState State);

class BimonthlyAnnexForm : public QDialog {
public:
    virtual void BitBtn1Click() = 0;
    virtual void btnOkClick() = 0;
    virtual void BtnCancelarClick() = 0;

    // The title of a grid column.
    QString ColumnTitle(int Column) const;
    bool ColumnVisible(int Column) const;

    QFrame* Panel3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* BtnCancelar = nullptr;
    ui::DataSetModel* DataSource2 = nullptr;  // the grid's model over the module's CDSMES
    // How the buttons closed the form: None while it is open, Ok when saved, Cancel when cancelled.
    ui::Button ModalResult = ui::Button::None;

protected:
    explicit BimonthlyAnnexForm(QWidget* owner) : QDialog(owner) {}

    // Takes the widgets of a form's layout (after setupUi).
    template <class Layout>
    void takeWidgets(const Layout& l)
    {
        Panel3 = l.Panel3;
        BitBtn1 = l.BitBtn1;
        DBGrid1 = l.DBGrid1;
        Panel1 = l.Panel1;
        btnOk = l.btnOk;
        BtnCancelar = l.BtnCancelar;
    }
    // Puts the grid over Lines with these columns and widths, its cells coloured by Colours, and
    // wires the three buttons to their handlers.
    void setUpGrid(db::ClientDataSet& Lines, std::vector<ui::DataSetColumn> Columns, std::initializer_list<int> Widths,
                   ui::CellColourFunction Colours);
    // Titles the two amount columns (1 and 2) with the months of a bimester; the filter column (3)
    // shows to the administrator only.
    void showMonthsAndFilter(int Bimestre);

    // Posts a pending edit (a row without group is dropped by the posting guard) and stores every
    // change in one transaction, whole or not at all, under the wait cursor while another user's store in
    // progress is waited for. A row the database refuses leaves everything unwritten and pending; it is
    // told once through Report, whose error holds the database's reasons, how many lines it refused and
    // how many stay pending; false then.
    // A store that meets another user's store writes nothing: Reload reads the stored lines again (the
    // module's initialisation), what was typed here is put back over them as pending changes, and the
    // user is told what happened instead, with the lines where the other user's store met what was typed
    // here (changedByBothText).
    bool save(db::ClientDataSet& Lines, const std::function<void(const db::EReconcileError&)>& Report,
              const std::function<void()>& Reload);
    // Asks whether the pending changes are to be cancelled; true on Yes.
    static bool confirmCancel();
    // Whether cancelling would drop something typed: a change in the log, or a line in edit whose
    // values differ from what they were before the edit. A bimester never stored where nothing was done
    // since the form opened has none: its lines are the form's own.
    static bool typedChanges(const db::ClientDataSet& Lines);
    // No line of the bimester was read from the table, and the lines are as the form opened with them
    // (nothing typed, imported, inserted or deleted that is still there).
    static bool untouchedNewBimester(const db::ClientDataSet& Lines);
    // With something typed, asks and on Yes cancels every change, the line in edit included; without,
    // cancels a line opened in edit. False on No: nothing is touched and the form stays open.
    static bool discardChanges(db::ClientDataSet& Lines);
    static bool editing(const db::ClientDataSet& Lines);

    // Closes the form as saved (Ok) or cancelled (Cancel).
    void closeWith(ui::Button Result);

    // Makes the form the one its global names and runs FormCreate; a failed creation clears the global.
    template <class Form>
    static void runFormCreate(Form* form, Form*& global)
    {
        global = form;
        try {
            form->FormCreate();
            form->keepStartingLines();
        } catch (...) {
            global = nullptr;
            throw;
        }
    }

    // Escape and the window's close box go the way of the cancel button.
    void reject() override;
    // The form opens for typing: the grid holds the focus, on the first line's first amount.
    void showEvent(QShowEvent* event) override;

    // The title of the report's section that prints a group ("" when there is none).
    virtual std::string GroupTitle(int) const { return {}; }

private:
    // The lines where another user's store met what was typed here, to be checked: each line's description,
    // the column's title and both values as the grid shows them, or a line deleted here that the other user
    // changed (shown again); the first few, then how many more. Empty when there are none.
    std::string changedByBothText(const db::ClientDataSet& Lines,
                                  const std::vector<bimonthly::CellConflict>& Cells) const;
    // How a message names a line: its description, with its group's title where another line has the same
    // description ("Outras (II. Despesa)").
    std::string lineName(const db::ClientDataSet& Lines, int Row) const;
    // The same for a line of that description and group, shown or not (notShown: counted with the lines
    // shown).
    std::string lineName(const db::ClientDataSet& Lines, const std::string& Descricao, const Value& Grupo,
                         bool notShown = false) const;
    // Takes the lines as the initialisation left them as the base of what is typed.
    void keepStartingLines();
    // "Cancela", by its button, Escape or the close box: an open cell written first, then BtnCancelarClick;
    // a form kept open gives the focus back to the grid.
    void cancelClicked();
    // Runs Action; then, the form still open, the keys go back to the grid on the cell where they were.
    void keysBackToGridAfter(const std::function<void()>& Action);

    ui::DataSetGrid* edicao_ = nullptr;  // the grid's editing: rows, keys and cell editors
    bool shown_ = false;                 // shown once: the grid took the focus
};
