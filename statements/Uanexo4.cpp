#include "statements/Uanexo4.h"

#include "app/udmPrev.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/FitToText.h"
#include "statements/udmPrevAnexoII.h"
#include "ui_Uanexo4.h"

Tfrmanexo4* frmanexo4 = nullptr;

Tfrmanexo4::Tfrmanexo4(QWidget* owner) : BimonthlyAnnexForm(owner), ui_(std::make_unique<Ui::Tfrmanexo4>())
{
    ui_->setupUi(this);
    takeWidgets(*ui_);
    setUpGrid(dmPrevAnexoII->CDSMES,
              {{"DESCR", "DESCRIÇÃO", true, ""}, {"VALOR1", {}, true, ""}, {"VALOR2", {}, true, ""},
               {"FILTRO", {}, true, ""}},
              {412, 105, 134}, &Tfrmanexo4::DBGrid1DrawColumnCell);
    ui::fitWindowToTitle(*this);
    runFormCreate(this, frmanexo4);
}

Tfrmanexo4::~Tfrmanexo4()
{
    if (frmanexo4 == this) frmanexo4 = nullptr;
}

void Tfrmanexo4::FormCreate()
{
    dmPrevAnexoII->Inicializa_AnexoII();
    showMonthsAndFilter(dmPrevAnexoII->M);
}

void Tfrmanexo4::BitBtn1Click()
{
    dmPrevAnexoII->Importa_AnexoII();
}

void Tfrmanexo4::btnOkClick()
{
    // The refused lines are told once, by the reconcile handler, and stay pending: the form stays
    // open to correct them or cancel. A bimester that another user stored meanwhile is read again,
    // with what was typed here pending over it.
    const bool salvo = save(
        dmPrevAnexoII->CDSMES,
        [](const db::EReconcileError& E) {
            TdmPrev::TReconcileAction acao = TdmPrev::TReconcileAction::raSkip;
            dmPrev->CDSGERALReconcileError(E, acao);
        },
        [] { dmPrevAnexoII->Inicializa_AnexoII(); });
    if (salvo) closeWith(ui::Button::Ok);
}

std::string Tfrmanexo4::GroupTitle(int Grupo) const
{
    return TdmPrevAnexoII::TituloGrupo(Grupo);
}

void Tfrmanexo4::BtnCancelarClick()
{
    // No keeps the form open with every change pending, the line in edit still in edit with its value
    // (it is asked for too, not cancelled first).
    if (!discardChanges(dmPrevAnexoII->CDSMES)) return;
    closeWith(ui::Button::Cancel);
}

ui::CellColours Tfrmanexo4::DBGrid1DrawColumnCell(const db::ClientDataSet& DataSet, int Row, int, ui::CellState State)
{
    return bimonthlyCellColours(DataSet, Row, State);
}
