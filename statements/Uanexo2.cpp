#include "statements/Uanexo2.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "app/uPrincipalPrev.h"
#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "statements/udmPrevAnexoIV.h"
#include "ui_Uanexo2.h"

Tfrmanexo2* frmanexo2 = nullptr;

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

Tfrmanexo2::Tfrmanexo2(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::Tfrmanexo2>())
{
    ui_->setupUi(this);
    Panel3 = ui_->Panel3;
    BitBtn1 = ui_->BitBtn1;
    DBGrid1 = ui_->DBGrid1;
    Panel1 = ui_->Panel1;
    btnOk = ui_->btnOk;
    BtnCancelar = ui_->BtnCancelar;

    DataSource2 = new ui::DataSetModel(dmPrevAnexoIV->CDSMES,
                                       {{"DESCR", "DESCRIÇÃO", true, ""},
                                        {"VALOR1", {}, true, ""},
                                        {"VALOR2", {}, true, ""},
                                        {"FILTRO", {}, true, ""}}, this);
    DataSource2->setCellColours(&Tfrmanexo2::DBGrid1DrawColumnCell);
    DBGrid1->setModel(DataSource2);
    DBGrid1->setItemDelegate(new ui::DataSetDelegate(DBGrid1));
    DBGrid1->setColumnWidth(0, 417);
    DBGrid1->setColumnWidth(1, 115);
    DBGrid1->setColumnWidth(2, 123);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);

    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(btnOk, &QPushButton::clicked, this, guarded([this] { btnOkClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, guarded([this] { BtnCancelarClick(); }));

    frmanexo2 = this;
    try {
        FormCreate();
    } catch (...) {
        frmanexo2 = nullptr;
        throw;
    }
}

Tfrmanexo2::~Tfrmanexo2()
{
    if (frmanexo2 == this) frmanexo2 = nullptr;
}

std::pair<QString, QString> Tfrmanexo2::TitulosMeses(int Bimestre)
{
    if (Bimestre < 1 || Bimestre > 6) return {};
    return {QString::fromUtf8(kMeses[Bimestre - 1][0]), QString::fromUtf8(kMeses[Bimestre - 1][1])};
}

void Tfrmanexo2::FormCreate()
{
    dmPrevAnexoIV->Inicializa_AnexoIV();
    auto [primeiro, segundo] = TitulosMeses(dmPrevAnexoIV->M);
    DataSource2->setColumnTitle(1, primeiro);
    DataSource2->setColumnTitle(2, segundo);
    DBGrid1->setColumnHidden(3, !(PrincipalPrev && PrincipalPrev->UsuarioAdm));
}

QString Tfrmanexo2::ColumnTitle(int Column) const
{
    return DataSource2->headerData(Column, Qt::Horizontal).toString();
}

bool Tfrmanexo2::ColumnVisible(int Column) const
{
    return !DBGrid1->isColumnHidden(Column);
}

void Tfrmanexo2::BitBtn1Click()
{
    dmPrevAnexoIV->Importa_AnexoIV();
}

bool Tfrmanexo2::Salva()
{
    db::ClientDataSet& mes = dmPrevAnexoIV->CDSMES;
    if (editing(mes)) {
        try {
            mes.post();
        } catch (const EAbort&) {
            // A row without group was dropped by the posting guard; the rest is saved.
        }
    }
    // A refused row is shown and stays pending, so that it can be corrected or cancelled.
    mes.OnReconcileError = [](db::ClientDataSet& ds, const db::EReconcileError& E, db::UpdateKind kind,
                              db::ReconcileAction& Action) {
        dmPrevAnexoIV->CDSGERALReconcileError(ds, E, kind, Action);
    };
    struct Desliga {
        db::ClientDataSet& ds;
        ~Desliga() { ds.OnReconcileError = nullptr; }
    } desliga{mes};
    return mes.ApplyUpdates(-1) == 0;
}

void Tfrmanexo2::btnOkClick()
{
    // With a refused row the form stays open.
    if (!Salva()) return;
    ModalResult = ui::Button::Ok;
    done(QDialog::Accepted);
}

void Tfrmanexo2::BtnCancelarClick()
{
    db::ClientDataSet& mes = dmPrevAnexoIV->CDSMES;
    // Nothing posted: the form closes, a cell being edited is left as it is.
    if (mes.ChangeCount() > 0) {
        if (ui::showMessage("Deseja cancelar as alterações?", "Atenção", ui::Icon::None,
                            {ui::Button::Yes, ui::Button::No}, ui::Button::No) == ui::Button::Yes) {
            if (editing(mes)) mes.cancel();
            mes.CancelUpdates();
        } else {
            // No keeps the changes: they are saved as by the confirm button.
            btnOkClick();
            return;
        }
    }
    ModalResult = ui::Button::Cancel;
    done(QDialog::Rejected);
}

void Tfrmanexo2::reject()
{
    guarded([this] { BtnCancelarClick(); })();
}

ui::CellColours Tfrmanexo2::DBGrid1DrawColumnCell(const db::ClientDataSet& DataSet, int Row, int, ui::CellState State)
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
