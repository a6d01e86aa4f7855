#include "statements/Uanexo5.h"

#include "platform/db/ClientDataSet.h"
#include "platform/ui/FitToText.h"
#include "statements/udmPrevAnexoIII.h"
#include "ui_Uanexo5.h"

Tfrmanexo5* frmanexo5 = nullptr;

Tfrmanexo5::Tfrmanexo5(QWidget* owner) : BimonthlyAnnexForm(owner), ui_(std::make_unique<Ui::Tfrmanexo5>())
{
    ui_->setupUi(this);
    takeWidgets(*ui_);
    setUpGrid(dmPrevAnexoIII->CDSMES, {{"DESCR", "DESCRIÇÃO", true, ""}, {"VALOR1", {}, true, ""}}, {460, 130},
              &Tfrmanexo5::DBGrid1DrawColumnCell);
    ui::fitWindowToTitle(*this);
    runFormCreate(this, frmanexo5);
}

Tfrmanexo5::~Tfrmanexo5()
{
    if (frmanexo5 == this) frmanexo5 = nullptr;
}

QString Tfrmanexo5::TituloValor(int Bimestre)
{
    return bimonthlyMonthTitles(Bimestre).second;
}

void Tfrmanexo5::FormCreate()
{
    dmPrevAnexoIII->Inicializa_AnexoIII();
    DataSource2->setColumnTitle(1, TituloValor(dmPrevAnexoIII->M));
}

void Tfrmanexo5::BitBtn1Click()
{
    dmPrevAnexoIII->Importa_AnexoIII();
}

void Tfrmanexo5::btnOkClick()
{
    // The refused lines are told once, by the reconcile handler, and stay pending: the form stays
    // open to correct them or cancel. A bimester that another user stored meanwhile is read again,
    // with what was typed here pending over it.
    const bool salvo = save(
        dmPrevAnexoIII->CDSMES,
        [](const db::EReconcileError& E) {
            db::ReconcileAction acao = db::ReconcileAction::Skip;
            dmPrevAnexoIII->CDSGERALReconcileError(dmPrevAnexoIII->CDSMES, E, db::UpdateKind::Modify, acao);
        },
        [] { dmPrevAnexoIII->Inicializa_AnexoIII(); });
    if (salvo) closeWith(ui::Button::Ok);
}

void Tfrmanexo5::BtnCancelarClick()
{
    // No keeps the form open with every change pending, the line in edit still in edit with its value
    // (it is asked for too, not cancelled first).
    if (!discardChanges(dmPrevAnexoIII->CDSMES)) return;
    closeWith(ui::Button::Cancel);
}

ui::CellColours Tfrmanexo5::DBGrid1DrawColumnCell(const db::ClientDataSet& DataSet, int Row, int, ui::CellState State)
{
    return bimonthlyCellColours(DataSet, Row, State);
}
