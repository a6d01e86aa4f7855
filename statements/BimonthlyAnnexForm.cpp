#include "statements/BimonthlyAnnexForm.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "app/uPrincipalPrev.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataSetGrid.h"

namespace {

using ui::guarded;

const char* const kMeses[6][2] = {
    {"JANEIRO", "FEVEREIRO"}, {"MARÇO", "ABRIL"},       {"MAIO", "JUNHO"},
    {"JULHO", "AGOSTO"},      {"SETEMBRO", "OUTUBRO"}, {"NOVEMBRO", "DEZEMBRO"},
};

}  // namespace

std::pair<QString, QString> bimonthlyMonthTitles(int Bimestre)
{
    if (Bimestre < 1 || Bimestre > 6) return {};
    return {QString::fromUtf8(kMeses[Bimestre - 1][0]), QString::fromUtf8(kMeses[Bimestre - 1][1])};
}

ui::CellColours bimonthlyCellColours(const db::ClientDataSet& DataSet, int Row, ui::CellState State)
{
    ui::CellColours c;
    const Value& grupo = DataSet.valueAt(Row, "GRUPO");
    c.foreground = !grupo.isNull() && grupo.asInteger() > 3 ? QColor(0, 0, 255) : QColor(0, 0, 0);
    const int recNo = Row + 1;
    c.background = recNo % 2 == 1 ? QColor(239, 239, 230) : QColor(247, 247, 239);
    if (State.selected || State.focused) {
        c.background = QColor(247, 222, 156);
        c.foreground = QColor(0, 0, 0);
    }
    return c;
}

QString BimonthlyAnnexForm::ColumnTitle(int Column) const
{
    return DataSource2->headerData(Column, Qt::Horizontal).toString();
}

bool BimonthlyAnnexForm::ColumnVisible(int Column) const
{
    return !DBGrid1->isColumnHidden(Column);
}

void BimonthlyAnnexForm::setUpGrid(db::ClientDataSet& Lines, std::vector<ui::DataSetColumn> Columns,
                                   std::initializer_list<int> Widths, ui::CellColourFunction Colours)
{
    DataSource2 = new ui::DataSetModel(Lines, std::move(Columns), this);
    DataSource2->setCellColours(std::move(Colours));
    DBGrid1->setModel(DataSource2);
    edicao_ = new ui::DataSetGrid(DBGrid1, DataSource2);
    int coluna = 0;
    for (int largura : Widths) DBGrid1->setColumnWidth(coluna++, largura);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);

    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    // A cell still open in its editor is written to its row first, as leaving the grid does.
    connect(btnOk, &QPushButton::clicked, this, guarded([this] {
                edicao_->commitEditor();
                btnOkClick();
            }));
    connect(BtnCancelar, &QPushButton::clicked, this, guarded([this] {
                edicao_->commitEditor();
                BtnCancelarClick();
            }));
}

void BimonthlyAnnexForm::showMonthsAndFilter(int Bimestre)
{
    auto [primeiro, segundo] = bimonthlyMonthTitles(Bimestre);
    DataSource2->setColumnTitle(1, primeiro);
    DataSource2->setColumnTitle(2, segundo);
    DBGrid1->setColumnHidden(3, !(PrincipalPrev && PrincipalPrev->UsuarioAdm));
}

bool BimonthlyAnnexForm::editing(const db::ClientDataSet& Lines)
{
    return Lines.state() == db::DataSetState::Edit || Lines.state() == db::DataSetState::Insert;
}

bool BimonthlyAnnexForm::save(db::ClientDataSet& Lines, decltype(db::ClientDataSet::OnReconcileError) OnRefused)
{
    if (editing(Lines)) {
        try {
            Lines.post();
        } catch (const EAbort&) {
            // A row without group was dropped by the posting guard; the rest is saved.
        }
    }
    Lines.OnReconcileError = std::move(OnRefused);
    struct Desliga {
        db::ClientDataSet& ds;
        ~Desliga() { ds.OnReconcileError = nullptr; }
    } desliga{Lines};
    return Lines.ApplyUpdates(-1) == 0;
}

bool BimonthlyAnnexForm::confirmCancel()
{
    return ui::showMessage("Deseja cancelar as alterações?", "Atenção", ui::Icon::None,
                           {ui::Button::Yes, ui::Button::No}, ui::Button::No) == ui::Button::Yes;
}

bool BimonthlyAnnexForm::discardChanges(db::ClientDataSet& Lines)
{
    if (editing(Lines)) Lines.cancel();
    if (Lines.ChangeCount() > 0) {
        if (!confirmCancel()) return false;
        Lines.CancelUpdates();
    }
    return true;
}

void BimonthlyAnnexForm::closeWith(ui::Button Result)
{
    ModalResult = Result;
    done(Result == ui::Button::Ok ? QDialog::Accepted : QDialog::Rejected);
}

void BimonthlyAnnexForm::reject()
{
    guarded([this] {
        if (edicao_) edicao_->commitEditor();
        BtnCancelarClick();
    })();
}
