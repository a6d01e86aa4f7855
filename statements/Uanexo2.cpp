#include "statements/Uanexo2.h"

#include "platform/db/ClientDataSet.h"
#include "platform/ui/FitToText.h"
#include "statements/udmPrevAnexoIV.h"
#include "ui_Uanexo2.h"

Tfrmanexo2* frmanexo2 = nullptr;

Tfrmanexo2::Tfrmanexo2(QWidget* owner) : BimonthlyAnnexForm(owner), ui_(std::make_unique<Ui::Tfrmanexo2>())
{
    ui_->setupUi(this);
    takeWidgets(*ui_);
    setUpGrid(dmPrevAnexoIV->CDSMES,
              {{"DESCR", "DESCRIÇÃO", true, ""}, {"VALOR1", {}, true, ""}, {"VALOR2", {}, true, ""},
               {"FILTRO", {}, true, ""}},
              {417, 115, 123}, &Tfrmanexo2::DBGrid1DrawColumnCell);
    ui::fitWindowToTitle(*this);
    runFormCreate(this, frmanexo2);
}

Tfrmanexo2::~Tfrmanexo2()
{
    if (frmanexo2 == this) frmanexo2 = nullptr;
}

void Tfrmanexo2::FormCreate()
{
    dmPrevAnexoIV->Inicializa_AnexoIV();
    showMonthsAndFilter(dmPrevAnexoIV->M);
}

void Tfrmanexo2::BitBtn1Click()
{
    dmPrevAnexoIV->Importa_AnexoIV();
}

void Tfrmanexo2::btnOkClick()
{
    // The refused lines are told once, by the reconcile handler, and stay pending: the form stays
    // open to correct them or cancel. A bimester that another user stored meanwhile is read again,
    // with what was typed here pending over it.
    const bool salvo = save(
        dmPrevAnexoIV->CDSMES,
        [](const db::EReconcileError& E) {
            db::ReconcileAction acao = db::ReconcileAction::Skip;
            dmPrevAnexoIV->CDSGERALReconcileError(dmPrevAnexoIV->CDSMES, E, db::UpdateKind::Modify, acao);
        },
        [] { dmPrevAnexoIV->Inicializa_AnexoIV(); });
    if (salvo) closeWith(ui::Button::Ok);
}

std::string Tfrmanexo2::GroupTitle(int Grupo) const
{
    return TdmPrevAnexoIV::TituloGrupo(Grupo);
}

void Tfrmanexo2::BtnCancelarClick()
{
    db::ClientDataSet& mes = dmPrevAnexoIV->CDSMES;
    // Nothing typed: the form closes, a cell opened in edit is left as it is. A line in edit with a
    // changed value is asked for as a posted change is, so that a lone value typed is never dropped unasked.
    if (typedChanges(mes)) {
        if (!confirmCancel()) {
            // No keeps the changes: they are saved as by the confirm button, the line in edit included.
            // A store that fails keeps the form open with everything pending.
            btnOkClick();
            return;
        }
        mes.CancelUpdates();  // the line in edit too
    }
    closeWith(ui::Button::Cancel);
}

ui::CellColours Tfrmanexo2::DBGrid1DrawColumnCell(const db::ClientDataSet& DataSet, int Row, int, ui::CellState State)
{
    return bimonthlyCellColours(DataSet, Row, State);
}
