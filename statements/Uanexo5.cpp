#include "statements/Uanexo5.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "statements/Uanexo4.h"
#include "statements/udmPrevAnexoIII.h"
#include "ui_Uanexo5.h"

Tfrmanexo5* frmanexo5 = nullptr;

namespace {

// A handler wired to a control: what it raises goes to the application's handler.
template <class F>
auto guarded(F f)
{
    return [f] {
        try {
            f();
        } catch (...) {
            ui::application().HandleCurrentException();
        }
    };
}

bool editing(const db::ClientDataSet& ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

}  // namespace

Tfrmanexo5::Tfrmanexo5(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::Tfrmanexo5>())
{
    ui_->setupUi(this);
    Panel3 = ui_->Panel3;
    BitBtn1 = ui_->BitBtn1;
    DBGrid1 = ui_->DBGrid1;
    Panel1 = ui_->Panel1;
    btnOk = ui_->btnOk;
    BtnCancelar = ui_->BtnCancelar;

    DataSource2 = new ui::DataSetModel(dmPrevAnexoIII->CDSMES, {{"DESCR", "DESCRIÇÃO", true, ""}, {"VALOR1", {}, true, ""}},
                                       this);
    DataSource2->setCellColours(&Tfrmanexo5::DBGrid1DrawColumnCell);
    DBGrid1->setModel(DataSource2);
    DBGrid1->setItemDelegate(new ui::DataSetDelegate(DBGrid1));
    DBGrid1->setColumnWidth(0, 460);
    DBGrid1->setColumnWidth(1, 130);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);

    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(btnOk, &QPushButton::clicked, this, guarded([this] { btnOkClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, guarded([this] { BtnCancelarClick(); }));

    frmanexo5 = this;
    try {
        FormCreate();
    } catch (...) {
        frmanexo5 = nullptr;
        throw;
    }
}

Tfrmanexo5::~Tfrmanexo5()
{
    if (frmanexo5 == this) frmanexo5 = nullptr;
}

QString Tfrmanexo5::TituloValor(int Bimestre)
{
    return Tfrmanexo4::TitulosMeses(Bimestre).second;
}

void Tfrmanexo5::FormCreate()
{
    dmPrevAnexoIII->Inicializa_AnexoIII();
    DataSource2->setColumnTitle(1, TituloValor(dmPrevAnexoIII->M));
}

QString Tfrmanexo5::ColumnTitle(int Column) const
{
    return DataSource2->headerData(Column, Qt::Horizontal).toString();
}

void Tfrmanexo5::BitBtn1Click()
{
    dmPrevAnexoIII->Importa_AnexoIII();
}

void Tfrmanexo5::btnOkClick()
{
    db::ClientDataSet& mes = dmPrevAnexoIII->CDSMES;
    if (editing(mes)) {
        try {
            mes.post();
        } catch (const EAbort&) {
            // A row without group was dropped by the posting guard; the rest is saved.
        }
    }
    // A refused row is shown by the module's reconcile handler and stays pending: the form stays
    // open to correct it or cancel.
    mes.OnReconcileError = [](db::ClientDataSet& ds, const db::EReconcileError& E, db::UpdateKind kind,
                              db::ReconcileAction& Action) {
        dmPrevAnexoIII->CDSGERALReconcileError(ds, E, kind, Action);
    };
    int recusadas = 0;
    try {
        recusadas = mes.ApplyUpdates(-1);
    } catch (...) {
        mes.OnReconcileError = nullptr;
        throw;
    }
    mes.OnReconcileError = nullptr;
    if (recusadas > 0) return;
    ModalResult = ui::Button::Ok;
    done(QDialog::Accepted);
}

void Tfrmanexo5::BtnCancelarClick()
{
    db::ClientDataSet& mes = dmPrevAnexoIII->CDSMES;
    if (editing(mes)) mes.cancel();
    if (mes.ChangeCount() > 0) {
        if (ui::showMessage("Deseja cancelar as alterações?", "Atenção", ui::Icon::None,
                            {ui::Button::Yes, ui::Button::No}, ui::Button::No) != ui::Button::Yes)
            return;  // the changes stay pending and the form open
        mes.CancelUpdates();
    }
    ModalResult = ui::Button::Cancel;
    done(QDialog::Rejected);
}

void Tfrmanexo5::reject()
{
    guarded([this] { BtnCancelarClick(); })();
}

ui::CellColours Tfrmanexo5::DBGrid1DrawColumnCell(const db::ClientDataSet& DataSet, int Row, int Column,
                                                  ui::CellState State)
{
    return Tfrmanexo4::DBGrid1DrawColumnCell(DataSet, Row, Column, State);
}
