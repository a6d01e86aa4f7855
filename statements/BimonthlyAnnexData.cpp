/*
 * Builds the data sets shared by the bimonthly annexes and fills their lines. The identification
 * row, the line key columns and the section data sets are defined once over a provider; the
 * sections read one group of one bimester through :BIM. initialiseBimester reopens the lines of a
 * bimester before the fixed-line callback runs, so loadLine finds rows already stored and only
 * refreshes them. markLineKey and dropLineWithoutGroup are hooks for saving and posting a line;
 * importAmounts fills the two monthly amounts through dmPrev->qratualiza.
 */
#include "statements/BimonthlyAnnexData.h"

#include <QComboBox>
#include <vector>

#include "app/uPrincipalPrev.h"
#include "app/AmountOnLine.h"
#include "app/udmPrev.h"
#include "platform/core/Currency.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

namespace bimonthly {

namespace {

// Every identification column is defined as a string of size 0.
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
    // The combo's index counts from 0, so index 0 is bimester 1; an index of -1 with nothing
    // chosen yields 0.
    return PrincipalPrev->cbBim->currentIndex() + 1;
}

const char* filterOf(const FixedLine& Line, bool Estrutura2018)
{
    // Filtro2018 is taken only when it is set and the 2018 structure applies; otherwise Filtro is
    // taken.
    return Line.Filtro2018 && Estrutura2018 ? Line.Filtro2018 : Line.Filtro;
}

void initialiseBimester(db::ClientDataSet& Lines, const std::string& Table, int Bimestre,
                        std::span<db::ClientDataSet* const> Sections, const std::function<void()>& WriteFixedLines)
{
    Lines.close();
    Lines.commandText = "SELECT * FROM " + Table + " WHERE BIM=" + std::to_string(Bimestre);
    Lines.open();

    // The lines are already open on the bimester here, so the callback's loadLine calls locate
    // stored rows instead of appending them twice.
    WriteFixedLines();

    for (db::ClientDataSet* secao : Sections) {
        // The sections are left closed with the new :BIM, so whatever opens them next reads the
        // chosen bimester.
        secao->close();
        secao->setParam("BIM", Bimestre);
    }
    Lines.first();
}

void loadLine(db::ClientDataSet& Lines, int BIM, int GRUPO, int SEQ, const std::string& DESCR,
              const std::string& FILTRO, bool SOBRESCREVE, std::initializer_list<const char*> Zeroed)
{
    // A stored line keeps its amounts; only FILTRO, and DESCR when SOBRESCREVE, are written over.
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
    // Zeroed columns are set only on a newly appended line.
    for (const char* campo : Zeroed) Lines.fieldByName(campo).setAsFloat(0);
    Lines.post();
}

void markLineKey(db::UpdateRow& Row)
{
    for (const char* campo : {"SEQ", "GRUPO", "BIM"}) {
        // A row lacking a column is skipped for that column, not refused.
        if (Row.indexOf(campo) < 0) continue;
        db::ProviderFlags& f = Row.flagsOf(campo);
        f.inUpdate = true;
        f.inWhere = true;
        f.inKey = true;
    }
}

void dropLineWithoutGroup(db::ClientDataSet& DataSet)
{
    if (DataSet.fieldByName("GRUPO").asString().empty()) {
        // The row is cancelled before EAbort, so no half-posted row remains; save catches EAbort
        // and stores the rest.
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
    // For bimester 3 this gives months 5 and 6.
    const int meses[2] = {2 * b - 1, 2 * b};
    db::Query& q = dmPrev->qratualiza;

    Lines.first();
    while (!Lines.eof()) {
        const std::string filtro = text::trim(Lines.fieldByName("FILTRO").asString());
        Currency valores[2];
        // A line with an empty trimmed filter runs no query, and its amounts are written as
        // default-constructed Currency values.
        if (!filtro.empty()) {
            q.close();
            const std::int64_t grupo = Lines.fieldByName("GRUPO").asInteger();
            for (int i = 0; i < 2; ++i) {
                // The SQL may run its own query on qratualiza (the company filter) before it is set.
                q.setSql(Sql(filtro, grupo, meses[i], i == 0));
                q.open();
                valores[i] = amountsOfLine(Lines.fieldByName("DESCR").asString(),
                                           [&] { return q.fieldByName("valor").asCurrency(); });
                // The first month's query is closed before the second SQL is set; the second stays
                // open until the next filtered line closes it.
                if (i == 0) q.close();
            }
        }
        // Every line is edited, so each line's VALOR1 and VALOR2 are overwritten.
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
