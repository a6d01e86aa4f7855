// The Annex II lines of a bimester: initialisation, import from the ledger, saving and cancelling.
#include <iterator>

#include "AnexoIIFixture.h"
#include "platform/core/Text.h"
#include "statements/udmPrevAnexoIII.h"
#include "statements/udmPrevAnexoIV.h"
#include "support/ReportFiles.h"

namespace {

using anexo2::AnexoIITest;
using ui::Button;

// Expected amounts of one line, in "#,0.00".
struct Linha {
    // grupo and seq pick the row by its GRUPO and SEQ columns; valor1 is compared with the row's
    // VALOR1 and valor2 with VALOR2, both as text formatted by anexo2::brl, so the two must agree
    // to the cent.
    int grupo, seq;
    const char* valor1;
    const char* valor2;
};

// ano is the year handed to install, and it selects the codification whose filters the import
// uses.
struct Codificacao {
    const char* ano;
    std::vector<Linha> linhas;  // groups 1 and 2; every other line imports 0,00
};

// Sums worked out by hand from annex2_ledger.sql (months 5 and 6 of company 7, EXTRA = 'N').
const Codificacao kCodificacoes[] = {
    {"2018",
     {
         {1, 10, "1.500,15", "1.100,20"},  // 1218.03 and 7218.03
         {1, 20, "0,00", "0,00"},
         {1, 30, "2.000,00", "2.100,00"},  // 1218.01.1
         {1, 40, "340,34", "310,00"},      // 1218.01.2 and 1218.01.3
         {1, 50, "0,00", "0,00"},
         {1, 60, "0,00", "0,00"},
         {1, 70, "0,00", "77,70"},     // 1321
         {1, 80, "12,34", "0,00"},     // 1990.03.1
         {1, 90, "1.458,88", "1.641,65"},  // 1610 and the older codes; 1990.99 excluded
         {2, 10, "1.200,00", "1.250,00"},  // 3.1.90.01
         {2, 20, "0,00", "0,00"},
         {2, 30, "500,00", "99,90"},  // 4.4.90.52, 3.1.90.05
         {2, 40, "0,00", "250,25"},   // 3.3.90.39.03; May has no row (null sum)
         {2, 50, "60,00", "0,00"},    // 3.3.20.01
         {2, 60, "8,00", "8,80"},     // 3.3.90.08
     }},
    {"2012",
     {
         {1, 10, "800,00", "900,00"},  // 1210.29.01 and 7210.29
         {1, 20, "0,00", "0,00"},
         {1, 30, "600,00", "610,00"},  // 1210.29.07
         {1, 40, "20,00", "25,00"},    // 1210.29.09 and 1210.29.11
         {1, 50, "0,00", "0,00"},
         {1, 60, "0,00", "0,00"},
         {1, 70, "33,33", "44,44"},  // 1328
         {1, 80, "0,00", "55,55"},   // 1922.10.00
         {1, 90, "3.868,37", "3.594,56"},  // the 2018 codes and 1990.99
         {2, 10, "1.500,00", "1.600,00"},  // 3.3.90.01
         {2, 20, "0,00", "0,00"},
         {2, 30, "745,00", "710,50"},  // 3.1.90.11 and 3.3.90.30
         {2, 40, "0,00", "250,25"},
         {2, 50, "60,00", "0,00"},
         {2, 60, "8,00", "13,85"},  // 3.3.90.08 and 3.3.90.05
     }},
};

// Runs the same import test once per entry of kCodificacoes, over the one ledger, so any
// difference in the sums comes from the year's filters.
class AnexoIIImportTest : public AnexoIITest, public ::testing::WithParamInterface<Codificacao> {};

TEST_P(AnexoIIImportTest, ImportsTheFundsMonthsOfTheBimesterToTheCent)
{
    const Codificacao& c = GetParam();
    install(c.ano);
    withForm([&](Tfrmanexo4& form) {
        import(form);
        // 37 is the size of kLinhasAnexoII; the import fills the existing lines and appends none.
        ASSERT_EQ(mes().recordCount(), 37);
        for (int r = 0; r < mes().recordCount(); ++r) {
            const int grupo = static_cast<int>(mes().valueAt(r, "GRUPO").asInteger());
            const int seq = static_cast<int>(mes().valueAt(r, "SEQ").asInteger());
            // Lines missing from c.linhas must import 0,00. If c.linhas held two entries for the
            // same line, the later one would win.
            std::string v1 = "0,00", v2 = "0,00";
            for (const Linha& l : c.linhas)
                if (l.grupo == grupo && l.seq == seq) v1 = l.valor1, v2 = l.valor2;
            // Comparing formatted text rather than raw doubles absorbs sums such as 1500.1499999
            // that print as 1.500,15; the streamed group/seq tells which line failed.
            EXPECT_EQ(anexo2::brl(mes().valueAt(r, "VALOR1").asDouble()), v1) << grupo << "/" << seq;
            EXPECT_EQ(anexo2::brl(mes().valueAt(r, "VALOR2").asDouble()), v2) << grupo << "/" << seq;
        }
        EXPECT_EQ(mes().recNo(), 1) << "the import ends on the first line";
    });
    // Exactly two dialogs are expected, the confirmation question and then the completion message,
    // so any extra error dialog fails here.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    const ui::RecordedDialog& pergunta = dialogs.shown()[0];
    bimestertest::expectYesNoQuestion(pergunta, "Deseja que o programa importe as informações da contabilidade ?");
    const ui::RecordedDialog& fim = dialogs.shown()[1];
    bimestertest::expectImportDone(fim);
}

// The generator builds names such as "Year2018". Test names may hold only letters, digits and
// underscores, so ano must stay numeric.
INSTANTIATE_TEST_SUITE_P(Codifications, AnexoIIImportTest, ::testing::ValuesIn(kCodificacoes),
                         [](const auto& info) { return std::string("Year") + info.param.ano; });

// The SQL builders are static, so their text is checked without running any query.
TEST_F(AnexoIITest, ImportSendsTheSumsAsWrittenWithTheCompanyFilter)
{
    // The filter goes after R.EXTRA = 'N', the month after that, and the company suffix last.
    // COALESCE makes a month with no rows sum to 0 instead of NULL.
    EXPECT_EQ(TdmPrevAnexoII::SqlReceita("(R.codre like '1321%')", 5, " AND (R.EMPRESA=7)"),
              "SELECT COALESCE(SUM(C.VAREC),0) AS VALOR FROM RECEIT C  INNER JOIN RECDIS R ON R.FICHA=C.FICHA  WHERE "
              "R.EXTRA = 'N' AND (R.codre like '1321%') AND EXTRACT(MONTH FROM C.DTLAN)=5  AND (R.EMPRESA=7)");
    // With true, the "<E DIFERENTES>) " placeholder is replaced by the exclusion of 3.3.90.39.03
    // and of the listed nine-character CATEC prefixes. The expected text has no COALESCE, so a
    // month without rows gives NULL.
    EXPECT_EQ(TdmPrevAnexoII::SqlDespesa("(X <E DIFERENTES>) ", 11, true, ""),
              "SELECT SUM(D.VADEM) AS VALOR  FROM DESPES D  INNER JOIN DESDIS I ON I.FICHA=D.FICHA WHERE (X  AND ((NOT "
              "D.CATEGORIA LIKE '3.3.90.39.03%')AND SUBSTRING(D.CATEC FROM 1 FOR 9) NOT "
              "IN('3.3.90.01','3.3.90.03','3.3.90.05','3.3.90.08','3.3.90.09','3.3.90.10') )   AND EXTRACT(MONTH "
              "FROM D.DATAE)=11 ");
    // With false, the filter is copied unchanged, the sum is wrapped in COALESCE, and the company
    // suffix follows the month condition.
    EXPECT_EQ(TdmPrevAnexoII::SqlDespesa("(Y) ", 12, false, " AND (I.EMPRESA=7)"),
              "SELECT COALESCE(SUM(D.VADEM),0) AS VALOR  FROM DESPES D  INNER JOIN DESDIS I ON I.FICHA=D.FICHA WHERE "
              "(Y)   AND EXTRACT(MONTH FROM D.DATAE)=12  AND (I.EMPRESA=7)");
}

// Needs no installation: a default db::Connection is enough to construct the modules and read
// their command text.
TEST(BimonthlySections, EachSectionSelectsOneGroupOfTheBimesterOfItsTable)
{
    db::Connection conexao;
    TdmPrevAnexoII anexoII(conexao);
    TdmPrevAnexoIII anexoIII(conexao);
    TdmPrevAnexoIV anexoIV(conexao);
    // The section names do not follow the group numbers. Annex IV's CDSGRUPO3 reads group 4, and
    // CDSOBS1 and CDSOBS2 read groups 3 and 5, so this table is the reference.
    const struct {
        const db::ClientDataSet& secao;
        const char* comando;
    } casos[] = {
        {anexoII.CDSGRUPO1, "SELECT * FROM PREV_ANEXO4 WHERE\nGRUPO=1 AND BIM=:BIM"},
        {anexoII.CDSGRUPO6, "SELECT * FROM PREV_ANEXO4 WHERE\nGRUPO=6 AND BIM=:BIM"},
        {anexoIII.CDSGRUPO1, "SELECT * FROM PREV_ANEXO5 WHERE\nGRUPO=1 AND BIM=:BIM"},
        {anexoIII.CDSGRUPO2, "SELECT * FROM PREV_ANEXO5 WHERE\nGRUPO=2 AND BIM=:BIM"},
        {anexoIV.CDSGRUPO3, "SELECT * FROM PREV_ANEXO2 WHERE\nGRUPO=4 AND BIM=:BIM"},
        {anexoIV.CDSOBS1, "SELECT * FROM PREV_ANEXO2 WHERE\nGRUPO=3 AND BIM=:BIM"},
        {anexoIV.CDSOBS2, "SELECT * FROM PREV_ANEXO2 WHERE\nGRUPO=5 AND BIM=:BIM"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.secao.commandText, c.comando);
        // Constructing a module leaves every section closed, so the :BIM parameter can be set
        // before anything opens.
        EXPECT_FALSE(c.secao.active()) << c.comando << ": creating the module opens nothing";
    }
}

TEST_F(AnexoIITest, RevenueFiltersOfThe2018CodificationExcludeByPrefixWithinTwoHundredCharacters)
{
    // Filtro2018 may be null for lines without a 2018 variant, so it is measured only when
    // present. Filtro is measured for every line.
    for (const auto& l : TdmPrevAnexoII::LinhasFixas()) {
        if (l.Filtro2018) {
            EXPECT_LE(text::length(l.Filtro2018), 200u) << l.GRUPO << "/" << l.SEQ;
        }
        EXPECT_LE(text::length(l.Filtro), 200u) << l.GRUPO << "/" << l.SEQ;
    }
    const auto& linhas = TdmPrevAnexoII::LinhasFixas();
    EXPECT_EQ(std::string(linhas[3].DESCR), "Contribuição dos servidores inativos e pensionistas civis");
    EXPECT_EQ(std::string(linhas[3].Filtro2018), "(R.codre like '1218.01.2%' or R.codre like '1218.01.3%' )");
    EXPECT_EQ(std::string(linhas[8].DESCR), "Outras");
    // find returning npos proves that text is absent. A '%' inside an IN list would only match
    // literally, so the prefix exclusions must be written as separate LIKE conditions.
    EXPECT_EQ(std::string(linhas[8].Filtro2018).find("NOT IN('1218.03%'"), std::string::npos);
}

TEST_F(AnexoIITest, FirstInitialisationAppendsThirtySevenLinesAndWritesNothing)
{
    install("2018");
    withForm([&](Tfrmanexo4&) {
        // M is the bimester number, and every appended row stores the same value in BIM.
        EXPECT_EQ(dmPrevAnexoII->M, 3);
        ASSERT_EQ(mes().recordCount(), 37);
        // All 37 lines count as pending changes because they were appended in memory; the empty
        // stored() at the end shows that opening the form writes nothing.
        EXPECT_EQ(mes().ChangeCount(), 37);
        EXPECT_EQ(mes().recNo(), 1);
        // In the fixed order; XII took over the row of XI under SEQ 80.
        std::vector<std::string> linhas;
        for (int r = 0; r < mes().recordCount(); ++r) {
            EXPECT_EQ(mes().valueAt(r, "BIM").asInteger(), 3);
            EXPECT_EQ(mes().valueAt(r, "VALOR1").asDouble(), 0.0);
            linhas.push_back(mes().valueAt(r, "GRUPO").asString() + "/" + mes().valueAt(r, "SEQ").asString() + " " +
                             mes().valueAt(r, "DESCR").asString());
        }
        EXPECT_EQ(linhas[0], "1/10 Contribuição do ente relativa à renumeração dos servidores civis");
        EXPECT_EQ(linhas[8], "1/90 Outras");
        EXPECT_EQ(linhas[14], "2/60 Outras");
        // Index 22 is the last group-3 line, carrying SEQ 80.
        EXPECT_EQ(linhas[22], "3/80 XII. Base de calculo da contribuição dos Pensionistas Militares");
        EXPECT_EQ(linhas[23], "4/10 Quantidade de Civis Ativos");
        EXPECT_EQ(linhas[35], "5/70 Alíquotas do Ente Público");
        EXPECT_EQ(linhas[36], "6/10 Observações:");
        // locate(grupo, seq) moves the current record, so fieldByName below reads that line.
        locate(2, 40);
        // The filter text keeps its trailing space, which the SQL builders concatenate as given.
        EXPECT_EQ(mes().fieldByName("FILTRO").asString(), "(D.CATEC LIKE '3.3.90.39.03%') ");
        locate(3, 10);
        // Group 3 lines carry no filter, so the import has no query for them.
        EXPECT_EQ(mes().fieldByName("FILTRO").asString(), "");
    });
    EXPECT_TRUE(stored().rows.empty());
}

// Every line of a first initialisation, in the grid's order: group, sequence and caption, blanks included.
struct LinhaAnexoII {
    int GRUPO;
    int SEQ;
    const char* DESCR;
};

// The order of these 37 entries is the grid's row order, so row r of the model is checked against
// kLinhasAnexoII[r].
const LinhaAnexoII kLinhasAnexoII[] = {
    {1, 10, "Contribuição do ente relativa à renumeração dos servidores civis"},
    {1, 20, "Contribuição do ente relativa à renumeração dos militares"},
    {1, 30, "Contribuição dos servidores civis ativos"},
    {1, 40, "Contribuição dos servidores inativos e pensionistas civis"},
    {1, 50, "Contribuição dos militares ativos"},
    {1, 60, "Contribuição dos militares da reserva, reformados e seus pensionistas"},
    {1, 70, "Receitas de aplicações de recursos"},
    {1, 80, "Recebimentos oriundos da compensação financeira"},
    {1, 90, "Outras"},
    {2, 10, "Despesas com inativos e pensionistas civis"},
    {2, 20, "Despesas com inativos e pensionistas militares"},
    {2, 30, "Despesas administrativas"},
    {2, 40, "Despesas com aplicações de recursos"},
    {2, 50, "Pagamentos decorrentes da compensação financeira"},
    {2, 60, "Outras"},
    {3, 10, "IV.  Saldo financeiro do Regime Próprio de Previdência Social"},
    {3, 20, "V.   Remuneração dos Servidores Ativos"},
    {3, 30, "VI.  Remuneração dos Militares Ativos"},
    {3, 40, "VII. Base de calculo da contribuição dos Servidores Ativos"},
    {3, 50, "VIII.Base de calculo da contribuição dos Militares Ativos"},
    {3, 60, "IX.  Base de calculo da contribuição dos Inativos Civis"},
    {3, 70, "X.   Base de calculo da contribuição dos Inativos Militares"},
    {3, 80, "XII. Base de calculo da contribuição dos Pensionistas Militares"},  // over XI, same SEQ
    {4, 10, "Quantidade de Civis Ativos"},
    {4, 20, "Quantidade de Civis Inativos"},
    {4, 30, "Quantidade de Civis Pensionistas"},
    {4, 40, "Quantidade de Militares Ativos"},
    {4, 50, "Quantidade de Militares Inativos"},
    {4, 60, "Quantidade de Militares Pensionistas"},
    {5, 10, "Alíquotas de Civis Ativos"},
    {5, 20, "Alíquotas de Civis Inativos"},
    {5, 30, "Alíquotas de Civis Pensionistas"},
    {5, 40, "Alíquotas de Militares Ativos"},
    {5, 50, "Alíquotas de Militares Inativos"},
    {5, 60, "Alíquotas de Militares Pensionistas"},
    {5, 70, "Alíquotas do Ente Público"},
    {6, 10, "Observações:"},
};

TEST_F(AnexoIITest, GridShowsTheCaptionsOfAllThirtySevenLines)
{
    install("2018");
    withForm([&](Tfrmanexo4& form) {
        const QAbstractItemModel* grade = form.DBGrid1->model();
        // The grid's model must hold exactly one row per entry, neither fewer nor more.
        ASSERT_EQ(grade->rowCount(), static_cast<int>(std::size(kLinhasAnexoII)));
        for (int r = 0; r < grade->rowCount(); ++r) {
            const LinhaAnexoII& l = kLinhasAnexoII[r];
            SCOPED_TRACE(std::to_string(l.GRUPO) + "/" + std::to_string(l.SEQ));
            EXPECT_EQ(mes().valueAt(r, "GRUPO").asInteger(), l.GRUPO);
            EXPECT_EQ(mes().valueAt(r, "SEQ").asInteger(), l.SEQ);
            // Column 0 of the grid's model displays DESCR.
            EXPECT_EQ(grade->index(r, 0).data(Qt::DisplayRole).toString().toStdString(), l.DESCR);
        }
    });
}

TEST_F(AnexoIITest, ReinitialisationRewritesCaptionsAndFiltersKeepsAmountsAndTheTypedObservation)
{
    install("2018");
    // Clicking Ok stores the 37 new lines, so the second opening finds a saved bimester.
    withForm([&](Tfrmanexo4& form) { form.btnOk->click(); });
    ASSERT_EQ(stored("WHERE BIM = 3").rows.size(), 37u);
    // The doubled quotes in the SQL literal store the filter R.codre like '9%'.
    inst->exec("UPDATE PREV_ANEXO4 SET DESCR = 'velho', FILTRO = 'R.codre like ''9%''', VALOR1 = 12.5, VALOR2 = 7 "
               "WHERE GRUPO = 1 AND SEQ = 30");
    inst->exec("UPDATE PREV_ANEXO4 SET DESCR = 'Observações: repasse em atraso', VALOR2 = 1 WHERE GRUPO = 6");

    withForm([&](Tfrmanexo4&) {
        EXPECT_EQ(mes().recordCount(), 37) << "no line is appended";
        EXPECT_EQ(mes().ChangeCount(), 1);
        locate(1, 30);
        EXPECT_EQ(mes().fieldByName("DESCR").asString(), "Contribuição dos servidores civis ativos");
        EXPECT_EQ(mes().fieldByName("FILTRO").asString(), "(R.codre like '1218.01.1%')");
        // The stored amounts survive the rewrite; only the caption and filter come from the fixed
        // definitions.
        EXPECT_EQ(mes().fieldByName("VALOR1").asDouble(), 12.5);
        EXPECT_EQ(mes().fieldByName("VALOR2").asDouble(), 7.0);
        locate(6, 10);
        EXPECT_EQ(mes().fieldByName("DESCR").asString(), "Observações: repasse em atraso");
        EXPECT_EQ(mes().fieldByName("VALOR2").asDouble(), 1.0);
    });
}

TEST_F(AnexoIITest, ImportAnsweredNoChangesNothing)
{
    install("2018");
    withForm([&](Tfrmanexo4& form) {
        // A value typed before importing shows whether a refused import touches the rows.
        setValor(3, 10, "VALOR1", 99.0);
        const int antes = mes().ChangeCount();
        // The answer is queued before the click because the question is modal and reads the next
        // queued answer.
        dialogs.answer(Button::No);
        form.BitBtn1->click();
        EXPECT_EQ(mes().ChangeCount(), antes);
        locate(3, 10);
        EXPECT_EQ(mes().fieldByName("VALOR1").asDouble(), 99.0);
        locate(1, 30);
        // Under 2018 the import would put 2.000,00 here, so 0,00 shows nothing was imported.
        EXPECT_EQ(mes().fieldByName("VALOR1").asDouble(), 0.0);
    });
    EXPECT_EQ(dialogs.shown().size(), 1u) << "no completion message";
}

TEST_F(AnexoIITest, OkSavesEveryLineOfTheBimesterAndClosesTheForm)
{
    install("2012");
    withForm([&](Tfrmanexo4& form) {
        import(form);
        // A typed amount being edited is posted before saving.
        locate(4, 10);
        // The record is left in edit mode on purpose; Ok must post it before applying updates.
        mes().edit();
        mes().fieldByName("VALOR2").setAsFloat(42);
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::Ok);
        // After a successful save no changes remain pending in CDSMES.
        EXPECT_EQ(mes().ChangeCount(), 0);
    });
    const DataPacket rows = stored();
    ASSERT_EQ(rows.rows.size(), 37u);
    // Row columns, as the checks below use them: 0 BIM, 1 GRUPO, 2 SEQ, 3 FILTRO, 4 DESCR, 5
    // VALOR1, 6 VALOR2. The throw turns a missing line into a test error instead of undefined
    // access.
    auto linha = [&](int grupo, int seq) -> const std::vector<Value>& {
        for (const auto& r : rows.rows)
            if (r[1].asInteger() == grupo && r[2].asInteger() == seq) return r;
        throw std::runtime_error("missing line");
    };
    // Exact double equality holds only if the stored value is the same one the import computed,
    // e.g. 3868.37.
    EXPECT_EQ(linha(1, 90)[5].asDouble(), 3868.37);
    EXPECT_EQ(linha(1, 90)[6].asDouble(), 3594.56);
    // The 2012 "Outras" filter excludes the other lines' ten-character codes with NOT IN and the
    // remaining prefixes with LIKE.
    EXPECT_EQ(linha(1, 90)[3].asString(),
              "(SUBSTRING(R.CODRE FROM 1 FOR 10) NOT IN('1210.29.01','1210.29.07','1210.29.09','1210.29.11','1922.10.00'))"
              "AND(NOT R.CODRE LIKE '1325%')AND(NOT R.CODRE LIKE '1328%')AND(NOT R.CODRE LIKE '7210.29%')");
    EXPECT_EQ(linha(2, 30)[5].asDouble(), 745.0);
    EXPECT_EQ(linha(4, 10)[6].asDouble(), 42.0);
    EXPECT_EQ(linha(3, 80)[4].asString(), "XII. Base de calculo da contribuição dos Pensionistas Militares");
    for (const auto& r : rows.rows) EXPECT_EQ(r[0].asInteger(), 3);

    // Saved again after a change: the row is updated, not added.
    withForm([&](Tfrmanexo4& form) {
        // Changing one line of a stored bimester leaves a single modified row for Ok to apply.
        setValor(1, 90, "VALOR1", 1.25);
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    // Still 37 rows after the second save, so the existing row was updated and not inserted again.
    EXPECT_EQ(stored().rows.size(), 37u);
    EXPECT_EQ(stored("WHERE GRUPO = 1 AND SEQ = 90").rows.at(0)[5].asDouble(), 1.25);
}

// Cancelling, with and without pending changes.
struct Cancelamento {
    // nome becomes the instance's test name, so it must be a valid identifier.
    const char* nome;
    bool salvoAntes;       // the bimester is stored before the form opens
    bool altera;           // a value is changed in the form
    Button resposta;       // answer to the question (None: no question expected)
    Button resultado;      // how the form closed: None while it stays open
    // For a bimester never stored, the 37 appended lines count as pending even if nothing was
    // typed.
    int pendentes;         // changes left in CDSMES
    bool escape = false;   // closed with Escape instead of the button
};

// For example, "NoKeepsTheFormOpenWithTheChangesPending" saves first and then types one value, so
// answering No leaves 1 pending change and the form open.
const Cancelamento kCancelamentos[] = {
    {"NoChangeAsksNothing", true, false, Button::None, Button::Cancel, 0},
    {"YesDiscardsTheChanges", true, true, Button::Yes, Button::Cancel, 0},
    {"NoKeepsTheFormOpenWithTheChangesPending", true, true, Button::No, Button::None, 1},
    {"NewBimesterTypedAnsweredYesDiscardsTheAppendedLines", false, true, Button::Yes, Button::Cancel, 0},
    {"NewBimesterTypedAnsweredNoKeepsTheFormOpen", false, true, Button::No, Button::None, 37},
    // The lines a new bimester starts with are the form's own: nothing to cancel, nothing stored.
    {"NewBimesterUntouchedAsksNothing", false, false, Button::None, Button::Cancel, 37},
    {"NewBimesterUntouchedEscapeAsksNothing", false, false, Button::None, Button::Cancel, 37, true},
    {"EscapeAsksAsTheButtonDoes", true, true, Button::No, Button::None, 1, true},
};

class AnexoIICancelTest : public AnexoIITest, public ::testing::WithParamInterface<Cancelamento> {};

TEST_P(AnexoIICancelTest, CancelButton)
{
    const Cancelamento& c = GetParam();
    install("2018");
    // Saving beforehand makes the form read stored rows, so the only pending change is the one
    // typed below.
    if (c.salvoAntes) withForm([&](Tfrmanexo4& form) { form.btnOk->click(); });
    // Dialogs from the earlier save session are skipped by counting them first.
    const size_t antes = dialogs.shown().size();
    withForm([&](Tfrmanexo4& form) {
        if (c.altera) setValor(1, 30, "VALOR1", 5.0);
        // The answer is queued before the action that shows the modal question.
        if (c.resposta != Button::None) dialogs.answer(c.resposta);
        if (c.escape) {
            // Invoking the dialog's reject slot by name stands in for pressing Escape, so that
            // path asks the same question as the button.
            QMetaObject::invokeMethod(&form, "reject");
        } else {
            form.BtnCancelar->click();
        }
        EXPECT_EQ(form.ModalResult, c.resultado);
        EXPECT_EQ(mes().ChangeCount(), c.pendentes);
        // Yes on a stored bimester reverts the rows to the values read from the database.
        if (c.resposta == Button::Yes && c.salvoAntes) {
            locate(1, 30);
            EXPECT_EQ(mes().fieldByName("VALOR1").asDouble(), 0.0) << "the rows are back as read";
        }
        // Yes on a new bimester discards the appended lines, leaving the dataset empty.
        if (c.resposta == Button::Yes && !c.salvoAntes) {
            EXPECT_EQ(mes().recordCount(), 0);
        }
        // The user may still correct and save after answering No.
        if (c.resposta == Button::No) {
            // After No the form is still usable, and Ok saves the pending value; that is why 5.0
            // is found stored below.
            form.btnOk->click();
            EXPECT_EQ(form.ModalResult, Button::Ok);
        }
    });
    // Keeps only the dialogs shown during this session.
    const std::vector<ui::RecordedDialog> mostrados(dialogs.shown().begin() + static_cast<long>(antes),
                                                    dialogs.shown().end());
    if (c.resposta == Button::None) {
        EXPECT_TRUE(mostrados.empty());
    } else {
        ASSERT_EQ(mostrados.size(), 1u);
        bimestertest::expectYesNoQuestion(mostrados[0], "Deseja cancelar as alterações?");
    }
    if (c.resposta == Button::No) {
        EXPECT_EQ(stored("WHERE GRUPO = 1 AND SEQ = 30").rows.at(0)[5].asDouble(), 5.0);
    } else if (!c.salvoAntes) {
        // A new bimester that was cancelled, or left untouched, must not leave any row in the
        // table.
        EXPECT_EQ(stored().rows.size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnexoIICancelTest, ::testing::ValuesIn(kCancelamentos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AnexoIITest, RowRefusedByTheDatabaseIsReportedAndStaysPendingWithTheFormOpen)
{
    install("2018");
    // A table made ahead whose column refuses large second-month amounts.
    inst->exec(anexo2::createAnexo4("VALOR2 < 1000000"));
    // Without the grant the form's connection could not write to the table made here.
    inst->exec("GRANT ALL ON PREV_ANEXO4 TO PUBLIC");
    withForm([&](Tfrmanexo4& form) {
        // 5.000.000 breaks the check VALOR2 < 1000000.
        setValor(3, 20, "VALOR2", 5000000.0);
        // The queued Ok dismisses the error message.
        dialogs.answer(Button::Ok);
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::None) << "the form stays open";
        // One refused row leaves all 37 unstored and pending, so the save is all or nothing.
        EXPECT_EQ(mes().ChangeCount(), 37) << "nothing stored, every line pending";
        EXPECT_EQ(stored().rows.size(), 0u);
        locate(3, 20);
        // The refused row stays an insert with its typed value, so a later Ok retries it as an
        // insert.
        EXPECT_EQ(mes().updateStatus(), db::UpdateStatus::Inserted);
        EXPECT_EQ(mes().fieldByName("VALOR2").asDouble(), 5000000.0);

        // Corrected, it is saved.
        setValor(3, 20, "VALOR2", 500.0);
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const std::string& texto = dialogs.shown()[0].text;
    // The message wraps the database error between the warning and "Operação Cancelada !!!", each
    // separated by \r\r; the error text must name the table.
    EXPECT_TRUE(text::startsWith(texto, "Atenção: O seguinte erro ocorreu: \r\r")) << texto;
    EXPECT_NE(texto.find("PREV_ANEXO4"), std::string::npos) << texto;
    EXPECT_TRUE(text::endsWith(texto, "\r\rOperação Cancelada !!!")) << texto;
    EXPECT_EQ(stored().rows.size(), 37u);
    EXPECT_EQ(stored("WHERE GRUPO = 3 AND SEQ = 20").rows.at(0)[6].asDouble(), 500.0);
}

TEST_F(AnexoIITest, LineAddedWithoutGroupIsDroppedSilentlyWhenPosted)
{
    install("2018");
    withForm([&](Tfrmanexo4& form) {
        // A new row is inserted through the grid's model after the last line, given a caption but
        // no GRUPO.
        ASSERT_TRUE(form.DataSource2->insertRows(37, 1));
        ASSERT_TRUE(form.DataSource2->setData(form.DataSource2->index(37, 0), "linha nova"));
        // submit fails and the row is dropped: the dataset keeps 37 records, returns to Browse,
        // and shows no dialog.
        EXPECT_FALSE(form.DataSource2->submit());
        EXPECT_EQ(mes().recordCount(), 37);
        EXPECT_EQ(mes().state(), db::DataSetState::Browse);
    });
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(AnexoIITest, GridTitlesTheMonthsAndShowsTheFilterToAdministratorsOnly)
{
    install("2018");
    struct Caso {
        std::vector<std::string> args;
        int bim;
        const char* mes1;
        const char* mes2;
        bool filtro;
    };
    // bim is a 0-based bimester index: 2 titles the months 5 and 6 (MAIO, JUNHO), 0 titles JANEIRO
    // and FEVEREIRO. Only the launcher arguments make the FILTRO column visible; the other
    // arguments hide it.
    const Caso casos[] = {
        {testprog::kLauncher, 2, "MAIO", "JUNHO", true},
        {{"zv", "x", "MARIA", "SOUZA"}, 0, "JANEIRO", "FEVEREIRO", false},
        {testprog::kLauncher, 5, "NOVEMBRO", "DEZEMBRO", true},
    };
    for (const Caso& c : casos) {
        withForm(
            [&](Tfrmanexo4& form) {
                EXPECT_EQ(form.windowTitle().toStdString(), "Demonstrativo das receitas e despesas do RPPS - Anexo II");
                EXPECT_EQ(form.ColumnTitle(0).toStdString(), "DESCRIÇÃO");
                EXPECT_EQ(form.ColumnTitle(1).toStdString(), c.mes1);
                EXPECT_EQ(form.ColumnTitle(2).toStdString(), c.mes2);
                EXPECT_EQ(form.ColumnTitle(3).toStdString(), "FILTRO");
                EXPECT_EQ(form.ColumnVisible(3), c.filtro);
                // Column widths are fixed pixel values.
                EXPECT_EQ(form.DBGrid1->columnWidth(0), 412);
                EXPECT_EQ(form.DBGrid1->columnWidth(1), 105);
                EXPECT_EQ(form.DBGrid1->columnWidth(2), 134);
                EXPECT_EQ(form.btnOk->text().toStdString(), "&Ok");
                EXPECT_TRUE(form.btnOk->isDefault());
                EXPECT_EQ(form.BtnCancelar->text().toStdString(), "&Cancela");
                EXPECT_EQ(form.BitBtn1->text().toStdString(), "Importar");
            },
            c.bim, c.args);
    }
}

TEST_F(AnexoIITest, CellColoursFollowTheRowTheGroupAndTheFocus)
{
    install("2018");
    struct Caso {
        int row;  // 0-based: record number row + 1
        ui::CellState state;
        QColor fundo, fonte;
    };
    // impar is used for odd record numbers, par for even ones, foco for focused or selected cells;
    // group-4 rows use a blue font.
    const QColor azul(0, 0, 255), preto(0, 0, 0), impar(239, 239, 230), par(247, 247, 239), foco(247, 222, 156);
    // row 0 is record 1, so odd rows in this table are even records. Setting either flag of the
    // state switches to foco with a black font, whatever the group.
    const Caso casos[] = {
        {0, {false, false}, impar, preto},  // group 1, odd record
        {1, {false, false}, par, preto},    // group 1, even record
        {23, {false, false}, par, azul},    // group 4, record 24
        {24, {false, false}, impar, azul},  // group 4, record 25
        {24, {false, true}, foco, preto},   // the focused cell of a group-4 row
        {24, {true, false}, foco, preto},
        {2, {true, true}, foco, preto},
    };
    withForm([&](Tfrmanexo4&) {
        for (const Caso& c : casos) {
            // The colour rule is a static function of the dataset, row, column and state, so it is
            // tested without painting the grid.
            const ui::CellColours cores = Tfrmanexo4::DBGrid1DrawColumnCell(mes(), c.row, 0, c.state);
            EXPECT_EQ(cores.background, c.fundo) << c.row;
            EXPECT_EQ(cores.foreground, c.fonte) << c.row;
        }
    });
}

TEST_F(AnexoIITest, EntityWithoutPensionFundCompanyImportsEveryCompany)
{
    install("2012");
    // TIPO = 1 marks company 7 as having no pension fund, so the import drops the company filter.
    inst->exec("UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 7");
    // Queued before the form opens, because the main window shows its warning first.
    dialogs.answer(Button::Ok);  // the main window's warning that the entity has no fund
    withForm([&](Tfrmanexo4& form) {
        import(form);
        locate(1, 10);
        // Without the company filter company 1's 88.888,00 is added to company 7's 800,00, giving
        // 89.688,00.
        EXPECT_EQ(anexo2::brl(mes().fieldByName("VALOR1").asDouble()), "89.688,00");  // 800,00 + company 1's 88.888,00
        locate(2, 10);
        EXPECT_EQ(anexo2::brl(mes().fieldByName("VALOR1").asDouble()), "51.500,00");
    });
}

}  // namespace

namespace {

// The demo installation's ledger (year 2012) gives Annex II of bimester 3 real figures.
TEST_F(AnexoIITest, DemoLedgerGivesBimesterThreeRealFigures)
{
    // The demo schema and seed replace the test ledger, so these totals come only from that seed.
    createInstallation("2012", {"qorv_schema.sql", "qorv_demo_seed.sql"});
    withForm([&](Tfrmanexo4& form) {
        import(form);
        // Currency accumulates exact cents, so summing many lines does not build up double
        // rounding error; the first index is group minus 1 and the second is the month.
        Currency totais[2][2];  // revenue and expense, per month
        for (int r = 0; r < mes().recordCount(); ++r) {
            const std::int64_t grupo = mes().valueAt(r, "GRUPO").asInteger();
            // Only groups 1 and 2 hold amounts of money; groups 3 to 6 are skipped, which also
            // keeps grupo - 1 within 0 and 1.
            if (grupo > 2) continue;
            totais[grupo - 1][0] += Currency::fromDouble(mes().valueAt(r, "VALOR1").asDouble());
            totais[grupo - 1][1] += Currency::fromDouble(mes().valueAt(r, "VALOR2").asDouble());
        }
        EXPECT_EQ(anexo2::brl(totais[0][0].toDouble()), "77.282,50");
        EXPECT_EQ(anexo2::brl(totais[0][1].toDouble()), "91.175,20");
        EXPECT_EQ(anexo2::brl(totais[1][0].toDouble()), "31.065,56");
        EXPECT_EQ(anexo2::brl(totais[1][1].toDouble()), "31.888,90");
    });
}

}  // namespace

namespace {

TEST_F(AnexoIITest, LinkFilterJoinsOneConditionPerLinkAndLeavesTheScratchQueryClosed)
{
    install("2018");
    // The link table is created after install and starts empty, which must give an empty filter.
    inst->exec("CREATE TABLE CONPLA_PR_VINCODIGO (BALCO VARCHAR(15) NOT NULL, VINGRUPO VARCHAR(10) NOT NULL, "
               "VINCODIGO VARCHAR(20) NOT NULL)");
    inst->exec("GRANT ALL ON CONPLA_PR_VINCODIGO TO PUBLIC");
    run([&] {
        EXPECT_EQ(dmPrevAnexoII->RETORNA_FILTRO("R"), "");
        // RETORNA_FILTRO runs through the shared qratualiza query and must close it when done.
        EXPECT_FALSE(dmPrev->qratualiza.active());
    });
    inst->exec("INSERT INTO CONPLA_PR_VINCODIGO VALUES ('111', '01', '110')");
    inst->exec("INSERT INTO CONPLA_PR_VINCODIGO VALUES ('112', '02', '220')");
    run([&] {
        const std::string f = dmPrevAnexoII->RETORNA_FILTRO("R");
        const std::string a = "(R.VINGRUPO ='01' AND R.VINCODIGO ='110')";
        const std::string b = "(R.VINGRUPO ='02' AND R.VINCODIGO ='220')";
        // The order of the links read from the table is not fixed, so both orders of the OR are
        // accepted; the result starts with " AND  (" so it can be appended to a WHERE clause.
        EXPECT_TRUE(f == " AND  (" + a + " OR " + b + ")" || f == " AND  (" + b + " OR " + a + ")") << f;
        EXPECT_FALSE(dmPrev->qratualiza.active());
    });
}

}  // namespace

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

namespace {

TEST_F(AnexoIITest, ScreenshotOfTheEntryForm)
{
    install("2012");
    QImage shot;
    withForm([&](Tfrmanexo4& form) {
        import(form);
        shot = grab(form);
    });
    ASSERT_FALSE(shot.isNull());
    // 807 pixels is the expected width of the grabbed form.
    EXPECT_EQ(shot.width(), 807);
    // The PNG goes to the test artifact path; a failed save fails the test.
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::artifactPath("Uanexo4.png")), "PNG"));
}

}  // namespace
