#include "statements/Uanexo4.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "statements/udmPrevAnexoII.h"
#include "ui_Uanexo4.h"

Tfrmanexo4* frmanexo4 = nullptr;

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

const char* const kMeses[6][2] = {
    {"JANEIRO", "FEVEREIRO"}, {"MARÇO", "ABRIL"},       {"MAIO", "JUNHO"},
    {"JULHO", "AGOSTO"},      {"SETEMBRO", "OUTUBRO"}, {"NOVEMBRO", "DEZEMBRO"},
};

bool editing(const db::ClientDataSet& ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

}  // namespace

Tfrmanexo4::Tfrmanexo4(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::Tfrmanexo4>())
{
    ui_->setupUi(this);
    Panel3 = ui_->Panel3;
    BitBtn1 = ui_->BitBtn1;
    DBGrid1 = ui_->DBGrid1;
    Panel1 = ui_->Panel1;
    btnOk = ui_->btnOk;
    BtnCancelar = ui_->BtnCancelar;

    DataSource2 = new ui::DataSetModel(dmPrevAnexoII->CDSMES,
                                       {{"DESCR", "DESCRIÇÃO", true, ""},
                                        {"VALOR1", {}, true, ""},
                                        {"VALOR2", {}, true, ""},
                                        {"FILTRO", {}, true, ""}}, this);
    DataSource2->setCellColours(&Tfrmanexo4::DBGrid1DrawColumnCell);
    DBGrid1->setModel(DataSource2);
    DBGrid1->setItemDelegate(new ui::DataSetDelegate(DBGrid1));
    DBGrid1->setColumnWidth(0, 412);
    DBGrid1->setColumnWidth(1, 105);
    DBGrid1->setColumnWidth(2, 134);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);

    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(btnOk, &QPushButton::clicked, this, guarded([this] { btnOkClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, guarded([this] { BtnCancelarClick(); }));

    frmanexo4 = this;
    try {
        FormCreate();
    } catch (...) {
        frmanexo4 = nullptr;
        throw;
    }
}

Tfrmanexo4::~Tfrmanexo4()
{
    if (frmanexo4 == this) frmanexo4 = nullptr;
}

std::pair<QString, QString> Tfrmanexo4::TitulosMeses(int Bimestre)
{
    if (Bimestre < 1 || Bimestre > 6) return {};
    return {QString::fromUtf8(kMeses[Bimestre - 1][0]), QString::fromUtf8(kMeses[Bimestre - 1][1])};
}

void Tfrmanexo4::FormCreate()
{
    dmPrevAnexoII->Inicializa_AnexoII();
    auto [primeiro, segundo] = TitulosMeses(dmPrevAnexoII->M);
    DataSource2->setColumnTitle(1, primeiro);
    DataSource2->setColumnTitle(2, segundo);
    DBGrid1->setColumnHidden(3, !(PrincipalPrev && PrincipalPrev->UsuarioAdm));
}

QString Tfrmanexo4::ColumnTitle(int Column) const
{
    return DataSource2->headerData(Column, Qt::Horizontal).toString();
}

bool Tfrmanexo4::ColumnVisible(int Column) const
{
    return !DBGrid1->isColumnHidden(Column);
}

void Tfrmanexo4::BitBtn1Click()
{
    dmPrevAnexoII->Importa_AnexoII();
}

void Tfrmanexo4::btnOkClick()
{
    db::ClientDataSet& mes = dmPrevAnexoII->CDSMES;
    if (editing(mes)) {
        try {
            mes.post();
        } catch (const EAbort&) {
            // A row without group was dropped by the posting guard; the rest is saved.
        }
    }
    // A refused row is shown and stays pending: the form stays open to correct it or cancel.
    mes.OnReconcileError = [](db::ClientDataSet&, const db::EReconcileError& E, db::UpdateKind,
                              db::ReconcileAction& Action) {
        TdmPrev::TReconcileAction acao = TdmPrev::TReconcileAction::raSkip;
        dmPrev->CDSGERALReconcileError(E, acao);
        Action = acao == TdmPrev::TReconcileAction::raSkip ? db::ReconcileAction::Skip : db::ReconcileAction::Abort;
    };
    const int recusadas = mes.ApplyUpdates(-1);
    mes.OnReconcileError = nullptr;
    if (recusadas > 0) return;
    ModalResult = ui::Button::Ok;
    done(QDialog::Accepted);
}

void Tfrmanexo4::BtnCancelarClick()
{
    db::ClientDataSet& mes = dmPrevAnexoII->CDSMES;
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

void Tfrmanexo4::reject()
{
    guarded([this] { BtnCancelarClick(); })();
}

ui::CellColours Tfrmanexo4::DBGrid1DrawColumnCell(const db::ClientDataSet& DataSet, int Row, int, ui::CellState State)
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
