#include "statements/BimonthlyAnnexData.h"

#include <QComboBox>
#include <any>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/uPrincipalPrev.h"
#include "app/AmountOnLine.h"
#include "app/udmPrev.h"
#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"

namespace bimonthly {

namespace {

const std::vector<std::string> kCamposGeral = {
    "ENTE_NOME",     "ENTE_UF",      "ENTE_CNPJ",     "ENTE_ENDER",    "ENTE_CEP",      "ENTE_LEGAL",
    "ENTE_CPF",      "ENTE_CARGO",   "ENTE_DDD",      "ENTE_FONE",     "ENTE_EMAIL",    "UNIDADE_NOME",
    "UNIDADE_UF",    "UNIDADE_CNPJ", "UNIDADE_ENDER", "UNIDADE_CEP",   "UNIDADE_LEGAL", "UNIDADE_CPF",
    "UNIDADE_CARGO", "UNIDADE_DDD",  "UNIDADE_FONE",  "UNIDADE_EMAIL",
};

}  // namespace

void defineIdentification(db::ClientDataSet& Geral, db::Provider& Provider)
{
    Geral.provider = &Provider;
    Geral.commandText = "SELECT * FROM PREV_RESPONSAVEL";
    for (const auto& f : kCamposGeral) Geral.addFieldDef(FieldDef{f, FieldType::String, 0, 0});
}

void defineLineKeyFields(db::ClientDataSet& ds)
{
    ds.addFieldDef(FieldDef{"BIM", FieldType::Integer, 0, 0});
    ds.addFieldDef(FieldDef{"GRUPO", FieldType::Integer, 0, 0});
    ds.addFieldDef(FieldDef{"SEQ", FieldType::Integer, 0, 0});
    ds.addFieldDef(FieldDef{"FILTRO", FieldType::String, 200, 0});
    ds.addFieldDef(FieldDef{"DESCR", FieldType::String, 150, 0});
}

std::string sectionSql(const std::string& Table, int Grupo)
{
    return "SELECT * FROM " + Table + " WHERE\nGRUPO=" + std::to_string(Grupo) + " AND BIM=:BIM";
}

void defineSection(db::ClientDataSet& ds, db::Provider& Provider, const std::string& Sql,
                   const std::function<void(db::ClientDataSet&)>& DefineFields)
{
    ds.provider = &Provider;
    ds.commandText = Sql;
    DefineFields(ds);
    ds.setIndexFieldNames("SEQ");
}

int chosenBimester()
{
    if (!PrincipalPrev) throw Exception("A janela principal não existe; não há bimestre escolhido.");
    return PrincipalPrev->cbBim->currentIndex() + 1;
}

const char* filterOf(const FixedLine& Line, bool Estrutura2018)
{
    return Line.Filtro2018 && Estrutura2018 ? Line.Filtro2018 : Line.Filtro;
}

void initialiseBimester(db::ClientDataSet& Lines, const std::string& Table, int Bimestre,
                        std::span<db::ClientDataSet* const> Sections, const std::function<void()>& WriteFixedLines)
{
    Lines.close();
    Lines.commandText = "SELECT * FROM " + Table + " WHERE BIM=" + std::to_string(Bimestre);
    Lines.open();

    WriteFixedLines();

    for (db::ClientDataSet* secao : Sections) {
        secao->close();
        secao->setParam("BIM", Bimestre);
    }
    Lines.first();
}

void loadLine(db::ClientDataSet& Lines, int BIM, int GRUPO, int SEQ, const std::string& DESCR,
              const std::string& FILTRO, bool SOBRESCREVE, std::initializer_list<const char*> Zeroed)
{
    if (Lines.locate("BIM;GRUPO;SEQ", {BIM, GRUPO, SEQ})) {
        Lines.edit();
        if (SOBRESCREVE) Lines.fieldByName("DESCR").setAsString(DESCR);
        Lines.fieldByName("FILTRO").setAsString(FILTRO);
        Lines.post();
        return;
    }
    Lines.append();
    Lines.fieldByName("BIM").setAsInteger(BIM);
    Lines.fieldByName("SEQ").setAsInteger(SEQ);
    Lines.fieldByName("GRUPO").setAsInteger(GRUPO);
    Lines.fieldByName("DESCR").setAsString(DESCR);
    Lines.fieldByName("FILTRO").setAsString(FILTRO);
    for (const char* campo : Zeroed) Lines.fieldByName(campo).setAsFloat(0);
    Lines.post();
}

void markLineKey(db::UpdateRow& Row)
{
    for (const char* campo : {"SEQ", "GRUPO", "BIM"}) {
        if (Row.indexOf(campo) < 0) continue;
        db::ProviderFlags& f = Row.flagsOf(campo);
        f.inUpdate = true;
        f.inWhere = true;
        f.inKey = true;
    }
}

namespace {

// What one store learned: whether the database holds the key table, and the lines of each bimester
// stored when its first line was added (read again after a line is deleted).
struct StoreMemo {
    std::optional<bool> keyTable;
    std::map<std::pair<std::string, std::int64_t>, std::set<std::pair<std::int64_t, std::int64_t>>> stored;
};

StoreMemo& memoOf(db::UpdateRow& Row)
{
    if (!Row.applyState->has_value()) Row.applyState->emplace<StoreMemo>();
    return std::any_cast<StoreMemo&>(*Row.applyState);
}

bool hasKeyTable(db::UpdateRow& Row)
{
    StoreMemo& memo = memoOf(Row);
    if (!memo.keyTable)
        memo.keyTable = !Row.transaction->select("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PREV_ANEXO_CHAVE'")
                             .rows.empty();
    return *memo.keyTable;
}

const std::set<std::pair<std::int64_t, std::int64_t>>& linesStored(db::UpdateRow& Row, const std::string& Table,
                                                                     std::int64_t Bim)
{
    auto& stored = memoOf(Row).stored;
    auto it = stored.find({Table, Bim});
    if (it == stored.end()) {
        std::set<std::pair<std::int64_t, std::int64_t>> lines;
        for (const auto& r :
             Row.transaction->select("SELECT GRUPO, SEQ FROM " + Table + " WHERE BIM = ?", {Value(Bim)}).rows)
            if (!r[0].isNull() && !r[1].isNull()) lines.insert({r[0].asInteger(), r[1].asInteger()});
        it = stored.emplace(std::make_pair(Table, Bim), std::move(lines)).first;
    }
    return it->second;
}

[[noreturn]] void lineStoredAlready(const std::vector<Value>& Chave)
{
    throw db::EKeyTaken("A linha " + Chave[2].asString() + "/" + Chave[3].asString() + " do bimestre " +
                        Chave[1].asString() + " já está gravada em " + Chave[0].asString());
}

// A key insert refused because another transaction holds or committed that key.
bool heldElsewhere(const TDBXError& e)
{
    return db::refusedAsDuplicate(e.statusCodes()) || db::refusedByLock(e.statusCodes());
}

// Takes the line's key; false where this user may not use the key table.
bool takeKey(db::Transaction& Tr, const std::string& Table, const std::vector<Value>& Chave)
{
    const char* const toma = "INSERT INTO PREV_ANEXO_CHAVE (TABELA, BIM, GRUPO, SEQ) VALUES (?, ?, ?, ?)";
    try {
        Tr.execute(toma, Chave);
        return true;
    } catch (const TDBXError& e) {
        if (db::refusedForLackOfRights(e.statusCodes())) return false;
        if (!heldElsewhere(e)) throw;
        // A key left by a line since deleted, or by a line the database refused after its key was taken,
        // is taken over; a key whose line is stored, or that another store holds, is not.
        const TDBXError recusa = e;
        std::uint64_t livre = 0;
        try {
            livre = Tr.execute("DELETE FROM PREV_ANEXO_CHAVE K WHERE K.TABELA = ? AND K.BIM = ? AND K.GRUPO = ? AND "
                               "K.SEQ = ? AND NOT EXISTS (SELECT 1 FROM " +
                                   Table + " A WHERE A.BIM = K.BIM AND A.GRUPO = K.GRUPO AND A.SEQ = K.SEQ)",
                               Chave);
        } catch (const TDBXError& d) {
            if (!db::refusedForLackOfRights(d.statusCodes())) throw;
        }
        if (livre == 0) throw db::EKeyTaken(recusa.what(), recusa.statusCodes());
        try {
            Tr.execute(toma, Chave);
        } catch (const TDBXError& again) {
            // Taken by another store since the stale key was removed.
            if (heldElsewhere(again)) throw db::EKeyTaken(again.what(), again.statusCodes());
            throw;
        }
        return true;
    }
}

}  // namespace

void claimLineKey(db::UpdateRow& Row, const std::string& Table)
{
    if (!Row.transaction || !Row.applyState || Row.kind == db::UpdateKind::Modify) return;
    if (Row.indexOf("BIM") < 0 || Row.indexOf("GRUPO") < 0 || Row.indexOf("SEQ") < 0) return;
    db::Transaction& tr = *Row.transaction;
    if (Row.kind == db::UpdateKind::Delete) {
        memoOf(Row).stored.erase({Table, Row.oldValue("BIM").isNull() ? 0 : Row.oldValue("BIM").asInteger()});
        return;
    }
    const std::vector<Value> chave = {Value(Table), Row.newValue("BIM"), Row.newValue("GRUPO"), Row.newValue("SEQ")};
    for (size_t i = 1; i < chave.size(); ++i)
        if (chave[i].isNull()) return;
    if (hasKeyTable(Row)) {
        // A line stored without its key (before the key table was made, or by a user who may not use it).
        if (linesStored(Row, Table, chave[1].asInteger()).count({chave[2].asInteger(), chave[3].asInteger()}))
            lineStoredAlready(chave);
        if (takeKey(tr, Table, chave)) return;
    }
    // Without a key table, a line stored already (by this store, or by another store committed before this
    // line is added) is refused as a key taken.
    const DataPacket gravada = tr.select("SELECT 1 FROM " + Table + " WHERE BIM = ? AND GRUPO = ? AND SEQ = ?",
                                         {chave[1], chave[2], chave[3]});
    if (!gravada.rows.empty()) lineStoredAlready(chave);
}

void dropLineWithoutGroup(db::ClientDataSet& DataSet)
{
    if (DataSet.fieldByName("GRUPO").asString().empty()) {
        DataSet.cancel();
        throw EAbort();
    }
}

void importAmounts(db::ClientDataSet& Lines, const char* Question, const MonthSql& Sql)
{
    if (ui::showMessage(Question, "Atenção", ui::Icon::None, {ui::Button::Yes, ui::Button::No}, ui::Button::No) !=
        ui::Button::Yes)
        return;

    const int b = chosenBimester();
    const int meses[2] = {2 * b - 1, 2 * b};
    db::Query& q = dmPrev->qratualiza;

    Lines.first();
    while (!Lines.eof()) {
        const std::string filtro = text::trim(Lines.fieldByName("FILTRO").asString());
        Currency valores[2];
        if (!filtro.empty()) {
            q.close();
            const std::int64_t grupo = Lines.fieldByName("GRUPO").asInteger();
            for (int i = 0; i < 2; ++i) {
                // The SQL may run its own query on qratualiza (the company filter) before it is set.
                q.setSql(Sql(filtro, grupo, meses[i], i == 0));
                q.open();
                valores[i] = amountsOfLine(Lines.fieldByName("DESCR").asString(),
                                           [&] { return q.fieldByName("valor").asCurrency(); });
                if (i == 0) q.close();
            }
        }
        Lines.edit();
        Lines.fieldByName("VALOR1").setAsFloat(valores[0].toDouble());
        Lines.fieldByName("VALOR2").setAsFloat(valores[1].toDouble());
        Lines.post();
        Lines.next();
    }

    Lines.first();
    ui::showMessage("Calculo efetuado! Lembrando que as informações podem ser alteradas manualmente!", "Atenção",
                    ui::Icon::Warning);
}

}  // namespace bimonthly
