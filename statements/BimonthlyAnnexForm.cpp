#include "statements/BimonthlyAnnexForm.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <algorithm>
#include <string>
#include <vector>

#include "app/uPrincipalPrev.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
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

// What a store that met another user's store tells; nothing of it was written.
const char* const kGravadoPorOutro =
    "Outro usuário gravou este bimestre enquanto os dados eram digitados!\r\r"
    "As linhas gravadas por ele foram carregadas e o que foi digitado aqui continua pendente.\r"
    "Confira e clique em Ok para gravar por cima, ou em Cancela para descartar o que foi digitado.";
const char* const kAlteradoPorOutro =
    "Outro usuário alterou este bimestre enquanto os dados eram digitados!\r\r"
    "As linhas como ele as gravou foram carregadas e o que foi digitado aqui continua pendente.\r"
    "Confira e clique em Ok para gravar por cima, ou em Cancela para descartar o que foi digitado.";
const char* const kGravandoOutro =
    "Outro usuário está gravando este bimestre neste momento!\r\r"
    "Nada foi gravado e o que foi digitado aqui continua pendente.\r"
    "Clique em Ok para gravar novamente em instantes, ou em Cancela para descartar o que foi digitado.";

// Seconds a store waits for another user's store in progress to end.
constexpr int kEsperaGravacao = 5;

// How many of the lines both users changed a message names.
constexpr size_t kConflitosNomeados = 5;

// How many lines of one reason a message names, and how many reasons it gives.
constexpr size_t kLinhasNomeadas = 5;
constexpr size_t kMotivosDados = 10;

// A line the database refused: its name and why.
struct Recusa {
    std::string linha;
    std::string motivo;
    bool naoEncontrada = false;  // no longer found as read: its sentence names it
};

// Each refused line named with its reason (lines of one reason together), how many lines the database
// refused and how many stay pending: a store is written whole or not at all.
std::string refusedLinesText(const std::vector<Recusa>& Recusas, int Pendentes)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> motivos;  // in the order first met
    for (const Recusa& r : Recusas) {
        if (r.naoEncontrada) {
            motivos.push_back({"A linha \"" + r.linha + "\" não foi encontrada no banco de dados como foi lida.", {}});
            continue;
        }
        auto it = std::find_if(motivos.begin(), motivos.end(), [&](const auto& m) { return m.first == r.motivo; });
        if (it == motivos.end()) it = motivos.insert(motivos.end(), {r.motivo, {}});
        it->second.push_back(r.linha);
    }
    std::string texto;
    for (size_t i = 0; i < motivos.size() && i < kMotivosDados; ++i) {
        const auto& [motivo, linhas] = motivos[i];
        texto += i > 0 ? "\r\r" : "";
        if (linhas.empty()) {
            texto += motivo;
            continue;
        }
        if (motivos.size() == 1 && static_cast<int>(linhas.size()) == Pendentes && linhas.size() > 1) {
            texto += "Todas as linhas: " + motivo;
            continue;
        }
        for (size_t l = 0; l < linhas.size() && l < kLinhasNomeadas; ++l)
            texto += (l > 0 ? ", \"" : "\"") + linhas[l] + "\"";
        if (linhas.size() > kLinhasNomeadas)
            texto += " e mais " + std::to_string(linhas.size() - kLinhasNomeadas) + " linha(s)";
        texto += ": " + motivo;
    }
    if (motivos.size() > kMotivosDados)
        texto += "\r\r(e outros " + std::to_string(motivos.size() - kMotivosDados) + " motivos)";
    return texto + "\r\r" + std::to_string(Recusas.size()) + " linha(s) recusada(s). Nada foi gravado; as " +
           std::to_string(Pendentes) + " linha(s) alterada(s) continuam pendentes.";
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

    // Keys: Ok stays the form's default button, but Enter in the grid opens or closes a cell and never
    // works Ok there (the grid's editing sees it first); Ok is reached by its button or Alt+O (Tab moves
    // between the grid's cells). A button that has the keyboard is the default meanwhile: Enter presses it.
    // A cell still open in its editor is written to its row first, as leaving the grid does.
    // A typed value refused there keeps the form as it is, to be corrected.
    // After "Importar", whatever its answer, the keys go back to the grid: the next Enter opens a cell and
    // does not import again.
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] {
                if (edicao_->commitEditor()) keysBackToGridAfter([this] { BitBtn1Click(); });
            }));
    connect(btnOk, &QPushButton::clicked, this, guarded([this] {
                if (edicao_->commitEditor()) btnOkClick();
            }));
    connect(BtnCancelar, &QPushButton::clicked, this, guarded([this] { cancelClicked(); }));
}

void BimonthlyAnnexForm::cancelClicked()
{
    if (edicao_ && !edicao_->commitEditor()) return;
    // Kept open ("Não", or a store that failed): the keys go back to the grid, however "Cancela" was reached.
    keysBackToGridAfter([this] { BtnCancelarClick(); });
}

void BimonthlyAnnexForm::keysBackToGridAfter(const std::function<void()>& Action)
{
    const QModelIndex onde = DBGrid1 ? DBGrid1->currentIndex() : QModelIndex();
    // Also when Action throws: the error is told over a form whose keys are in the grid.
    struct Volta {
        BimonthlyAnnexForm& form;
        int row, column;
        ~Volta()
        {
            if (form.ModalResult != ui::Button::None || !form.isVisible() || !form.DBGrid1 || !form.DataSource2) return;
            // A reading of the lines (a reset of the grid) leaves no current cell.
            ui::DataSetModel& linhas = *form.DataSource2;
            if (!form.DBGrid1->currentIndex().isValid() && linhas.rowCount() > 0 && row >= 0 && column >= 0)
                form.DBGrid1->setCurrentIndex(linhas.index(std::min(row, linhas.rowCount() - 1), column));
            form.DBGrid1->setFocus(Qt::OtherFocusReason);
        }
    } volta{*this, onde.row(), onde.column()};
    Action();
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
    // The refusals are gathered and told once, each line named with its reason (a read-only database or a
    // missing right refuses every line).
    std::vector<Recusa> recusas;
    std::vector<std::int64_t> codigos;
    Lines.OnReconcileError = [&](db::ClientDataSet& DataSet, const db::EReconcileError& E, db::UpdateKind Kind,
                                 db::ReconcileAction& Action) {
        // A line deleted here is no longer shown: it counts among the lines of its description, and says so.
        const bool excluida = Kind == db::UpdateKind::Delete;
        const std::string linha = lineName(DataSet, E.asRead("DESCR").asString(), E.asRead("GRUPO"), excluida) +
                                  (excluida ? " (excluída)" : "");
        recusas.push_back(E.rowNotFound() ? Recusa{linha, {}, true}
                                          : Recusa{linha, bimonthly::refusalReason(E.what(), E.statusCodes())});
        if (codigos.empty()) codigos = E.statusCodes();
        Action = db::ReconcileAction::Skip;
    };
    struct Desliga {
        db::ClientDataSet& ds;
        ~Desliga() { ds.OnReconcileError = nullptr; }
    } desliga{Lines};
    bimonthly::StoreResult gravacao;
    {
        // Another user's store in progress is waited for.
        ui::CursorScope espera(ui::Cursor::Wait);
        gravacao = bimonthly::storeWhole(Lines, "BIM;GRUPO;SEQ", kEsperaGravacao, Reload);
    }
    // What another user's store did, told after the lines the database refused, in the same message.
    std::string outro;
    switch (gravacao.conflict) {
    case bimonthly::StoreConflict::None:
        break;
    case bimonthly::StoreConflict::KeyTaken:
        outro = kGravadoPorOutro + changedByBothText(Lines, gravacao.cells);
        break;
    case bimonthly::StoreConflict::RowChanged:
        outro = kAlteradoPorOutro + changedByBothText(Lines, gravacao.cells);
        break;
    case bimonthly::StoreConflict::StillLocked:
        outro = kGravandoOutro;
        break;
    }
    if (recusas.empty()) {
        if (outro.empty()) return true;
        ui::showMessage(outro, "Atenção", ui::Icon::Warning);
        return false;
    }
    Report(db::EReconcileError(refusedLinesText(recusas, Lines.ChangeCount()) + (outro.empty() ? "" : "\r\r" + outro),
                               std::move(codigos)));
    return false;
}

std::string BimonthlyAnnexForm::changedByBothText(const db::ClientDataSet& Lines,
                                                  const std::vector<bimonthly::CellConflict>& Cells) const
{
    if (Cells.empty()) return {};
    std::string texto = "\r\rAlterado também por ele:";
    for (size_t i = 0; i < Cells.size() && i < kConflitosNomeados; ++i) {
        const bimonthly::CellConflict& c = Cells[i];
        texto += '\r';
        texto += lineName(Lines, c.row);
        if (c.what == bimonthly::Met::DeletedHere) {
            texto += ": excluída aqui, alterada por ele";
            continue;
        }
        if (c.what == bimonthly::Met::DeletedThere) {
            texto += ": excluída por ele, alterada aqui";
            continue;
        }
        // The month (or other title) and the values as the grid shows them.
        std::string titulo = c.field, dele = c.theirs.asString(), daqui = c.typed.asString();
        for (int coluna = 0; DataSource2 && coluna < DataSource2->columnCount(); ++coluna)
            if (text::sameText(DataSource2->column(coluna).field, c.field)) {
                titulo = ColumnTitle(coluna).toStdString();
                dele = DataSource2->displayText(coluna, c.theirs).toStdString();
                daqui = DataSource2->displayText(coluna, c.typed).toStdString();
                break;
            }
        const auto ouVazio = [](const std::string& v) { return v.empty() ? std::string("(vazio)") : v; };
        texto += ", " + titulo + ": " + ouVazio(dele) + " gravado por ele, " + ouVazio(daqui) + " digitado aqui";
    }
    if (Cells.size() > kConflitosNomeados) texto += "\re mais " + std::to_string(Cells.size() - kConflitosNomeados);
    return texto;
}

std::string BimonthlyAnnexForm::lineName(const db::ClientDataSet& Lines, int Row) const
{
    if (Lines.fieldIndex("DESCR") < 0 || Row < 0 || Row >= Lines.recordCount()) return {};
    return lineName(Lines, Lines.valueAt(Row, "DESCR").asString(), Lines.valueAt(Row, "GRUPO"));
}

std::string BimonthlyAnnexForm::lineName(const db::ClientDataSet& Lines, const std::string& descricao,
                                         const Value& grupo, bool notShown) const
{
    int iguais = notShown ? 1 : 0;
    for (int r = 0; r < Lines.recordCount(); ++r) iguais += Lines.valueAt(r, "DESCR").asString() == descricao;
    if (iguais < 2 || grupo.isNull()) return descricao;
    const std::string titulo = GroupTitle(static_cast<int>(grupo.asInteger()));
    return descricao + " (" + (titulo.empty() ? "grupo " + grupo.asString() : titulo) + ")";
}

void BimonthlyAnnexForm::keepStartingLines()
{
    if (DataSource2) DataSource2->dataSet().keepTypingBase();
}

bool BimonthlyAnnexForm::confirmCancel()
{
    return ui::showMessage("Deseja cancelar as alterações?", "Atenção", ui::Icon::None,
                           {ui::Button::Yes, ui::Button::No}, ui::Button::No) == ui::Button::Yes;
}

bool BimonthlyAnnexForm::typedChanges(const db::ClientDataSet& Lines)
{
    // A bimester nobody typed is never stored by cancelling (Annex IV's "Não" stores): the lines it starts
    // with are in the log as added, but they are the form's, not the user's.
    if (untouchedNewBimester(Lines)) return false;
    return Lines.ChangeCount() > 0 || Lines.editChanged();
}

bool BimonthlyAnnexForm::untouchedNewBimester(const db::ClientDataSet& Lines)
{
    if (!Lines.active() || !Lines.asTypingBase()) return false;
    const auto linhas = Lines.loggedRows();
    return std::all_of(linhas.begin(), linhas.end(),
                       [](const db::ClientDataSet::LoggedRow& r) { return r.status == db::UpdateStatus::Inserted; });
}

bool BimonthlyAnnexForm::discardChanges(db::ClientDataSet& Lines)
{
    // The line in edit is asked for with the rest, and kept in edit on No.
    if (typedChanges(Lines)) {
        if (!confirmCancel()) return false;
        Lines.CancelUpdates();
    } else if (editing(Lines)) {
        Lines.cancel();
    }
    return true;
}

void BimonthlyAnnexForm::closeWith(ui::Button Result)
{
    ModalResult = Result;
    done(Result == ui::Button::Ok ? QDialog::Accepted : QDialog::Rejected);
}

void BimonthlyAnnexForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_ || event->spontaneous() || !DBGrid1 || !DataSource2) return;
    shown_ = true;
    int valor = 0;  // the first amount's column
    while (valor + 1 < DataSource2->columnCount() && !text::sameText(DataSource2->column(valor).field, "VALOR1"))
        ++valor;
    if (DataSource2->rowCount() > 0) DBGrid1->setCurrentIndex(DataSource2->index(0, valor));
    // Taken before the dialog would give the focus to its default button.
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void BimonthlyAnnexForm::reject()
{
    guarded([this] { cancelClicked(); })();
}
