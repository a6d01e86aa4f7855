#include "statements/BimonthlyAnnexForm.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <variant>
#include <string>
#include <vector>

#include "app/uPrincipalPrev.h"
#include "platform/core/Exceptions.h"
#include "platform/core/DataPacket.h"
#include "platform/db/Connection.h"
#include "platform/db/Provider.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataSetGrid.h"

namespace {

using ui::guarded;

const char* const kMeses[6][2] = {
    {"JANEIRO", "FEVEREIRO"}, {"MARÇO", "ABRIL"},       {"MAIO", "JUNHO"},
    {"JULHO", "AGOSTO"},      {"SETEMBRO", "OUTUBRO"}, {"NOVEMBRO", "DEZEMBRO"},
};

const char* const kGravadoPorOutro =
    "Outro usuário gravou este bimestre enquanto os dados eram digitados!\r\r"
    "As linhas gravadas por ele foram carregadas e o que foi digitado aqui continua pendente.\r"
    "Confira e clique em Ok para gravar por cima, ou em Cancela para descartar o que foi digitado.";

// A line's BIM, GRUPO and SEQ, in a packet or in a data set's view.
using Chave = std::vector<Value>;
Chave keyOf(const DataPacket& p, int row)
{
    const auto r = static_cast<size_t>(row);
    return {p.value(r, "BIM"), p.value(r, "GRUPO"), p.value(r, "SEQ")};
}
Chave keyOf(const db::ClientDataSet& ds, int row)
{
    return {ds.valueAt(row, "BIM"), ds.valueAt(row, "GRUPO"), ds.valueAt(row, "SEQ")};
}
// The row of the n-th line (from 0) with the key among the first count rows; -1 when there is none.
template <class Rows>
int nthWithKey(const Rows& rows, int count, const Chave& chave, int n)
{
    for (int r = 0; r < count; ++r)
        if (keyOf(rows, r) == chave && n-- == 0) return r;
    return -1;
}
// How many lines before row have the key: a table may already hold a line twice.
int occurrence(const DataPacket& p, int row, const Chave& chave)
{
    int n = 0;
    for (int r = 0; r < row; ++r)
        if (keyOf(p, r) == chave) ++n;
    return n;
}

// A value as the user left it: a cell only opened and left holds an empty text where it held nothing.
bool sameAsLeft(const Value& a, const Value& b)
{
    if (a == b) return true;
    const auto empty = [](const Value& v) {
        const auto* text = std::get_if<std::string>(&v.storage());
        return v.isNull() || (text && text->empty());
    };
    return empty(a) && empty(b);
}

// The database's reasons (the first three that differ) and how many lines stayed unsaved.
std::string refusedLinesText(const std::vector<std::string>& Motivos, int Recusadas)
{
    std::string texto;
    for (size_t i = 0; i < Motivos.size() && i < 3; ++i) texto += (i > 0 ? "\r\r" : "") + Motivos[i];
    if (Motivos.size() > 3) texto += "\r\r(e outros motivos)";
    return texto + "\r\r" + std::to_string(Recusadas) + " linha(s) não foram gravadas e continuam pendentes.";
}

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

    // A cell still open in its editor is written to its row first, as leaving the grid does.
    // A typed value refused there keeps the form as it is, to be corrected.
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] {
                if (edicao_->commitEditor()) BitBtn1Click();
            }));
    connect(btnOk, &QPushButton::clicked, this, guarded([this] {
                if (edicao_->commitEditor()) btnOkClick();
            }));
    connect(BtnCancelar, &QPushButton::clicked, this, guarded([this] {
                if (edicao_->commitEditor()) BtnCancelarClick();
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

bool BimonthlyAnnexForm::save(db::ClientDataSet& Lines, const std::function<void(const db::EReconcileError&)>& Report,
                              const std::function<void()>& Reload)
{
    if (editing(Lines)) {
        try {
            Lines.post();
        } catch (const EAbort&) {
            // A row without group was dropped by the posting guard; the rest is saved.
        }
    }
    // A read-only database or a missing right refuses every line alike: the refusals are gathered and told once.
    std::vector<std::string> motivos;
    std::vector<std::int64_t> codigos;
    // A line whose key another user's store holds: that user stored the bimester meanwhile.
    bool gravadoPorOutro = false;
    Lines.OnReconcileError = [&](db::ClientDataSet&, const db::EReconcileError& E, db::UpdateKind Kind,
                                 db::ReconcileAction& Action) {
        if (std::find(motivos.begin(), motivos.end(), E.what()) == motivos.end()) motivos.push_back(E.what());
        if (codigos.empty()) codigos = E.statusCodes();
        gravadoPorOutro =
            gravadoPorOutro || (Kind == db::UpdateKind::Insert && db::refusedByConcurrentKey(E.statusCodes()));
        Action = db::ReconcileAction::Skip;
    };
    struct Desliga {
        db::ClientDataSet& ds;
        ~Desliga() { ds.OnReconcileError = nullptr; }
    } desliga{Lines};
    const int recusadas = Lines.ApplyUpdates(-1);
    if (recusadas == 0) return true;
    if (gravadoPorOutro) {
        reloadKeepingTyped(Lines, Reload);
        ui::showMessage(kGravadoPorOutro, "Atenção", ui::Icon::Warning);
    } else {
        Report(db::EReconcileError(refusedLinesText(motivos, recusadas), std::move(codigos)));
    }
    return false;
}

void BimonthlyAnnexForm::keepStartingLines()
{
    if (DataSource2) inicio_ = DataSource2->dataSet().packet();
}

void BimonthlyAnnexForm::reloadKeepingTyped(db::ClientDataSet& Lines, const std::function<void()>& Reload)
{
    const DataPacket digitado = Lines.packet();
    const DataPacket inicio = std::move(inicio_);
    Reload();
    keepStartingLines();

    const int nDigitado = static_cast<int>(digitado.rows.size());
    const int nInicio = static_cast<int>(inicio.rows.size());
    for (int r = 0; r < nDigitado; ++r) {
        const Chave chave = keyOf(digitado, r);
        const int n = occurrence(digitado, r, chave);
        const int base = nthWithKey(inicio, nInicio, chave, n);
        std::vector<std::pair<std::string, Value>> campos;
        for (size_t c = 0; c < digitado.fields.size(); ++c) {
            const std::string& nome = digitado.fields[c].name;
            if (nome == "BIM" || nome == "GRUPO" || nome == "SEQ" || Lines.fieldIndex(nome) < 0) continue;
            const Value& valor = digitado.rows[static_cast<size_t>(r)][c];
            if (base >= 0 && sameAsLeft(valor, inicio.value(static_cast<size_t>(base), nome))) continue;
            campos.emplace_back(nome, valor);
        }
        if (campos.empty()) continue;
        const int alvo = nthWithKey(Lines, Lines.recordCount(), chave, n);
        if (alvo >= 0) {
            Lines.setRecNo(alvo + 1);
            Lines.edit();
        } else {
            Lines.append();
            Lines.fieldByName("BIM").setValue(chave[0]);
            Lines.fieldByName("GRUPO").setValue(chave[1]);
            Lines.fieldByName("SEQ").setValue(chave[2]);
        }
        for (const auto& [nome, valor] : campos) Lines.fieldByName(nome).setValue(valor);
        Lines.post();
    }
    Lines.first();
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
        if (edicao_ && !edicao_->commitEditor()) return;
        BtnCancelarClick();
    })();
}
