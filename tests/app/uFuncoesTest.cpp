/*
 * Tests the uFuncoes helpers, mostly as tables of input and expected rows that are each checked
 * and report the input on failure. Most checks are plain string, number or date results. The LIKE
 * filter is also run through a real query on a temporary database, to show that quoted input stays
 * inside the pattern. MENSAGEM is checked through scripted dialogs that record what would have
 * been shown. UTILIZA_ESTRUTURA_2018 is checked through a fake engine installed with
 * SetEngineSource, and the fixture clears that source after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/uFuncoes.h"
#include "ledger/uIPCASP.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Query.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/TestDb.h"

namespace {

// ---- LIMPA_NUMERO ----

struct CleanCase {
    std::string text;
    char separator;
    std::string expected;
};

// Only the first character may stay as a sign, only the last copy of the chosen separator stays,
// and every other non-digit is dropped. For example, "1,2,3" keeps only its second comma and gives
// "12,3", and "--5" keeps the leading minus but loses the second one.
TEST(LIMPA_NUMERO, KeepsDigitsFirstSignAndLastSeparator)
{
    const std::vector<CleanCase> cases = {
        {"-1.234,56", ',', "-1234,56"},
        {"1,2,3", ',', "12,3"},   // only the last separator stays
        {" -5", ',', "5"},        // a sign that is not the first character goes
        {"R$ 10,00", ',', "10,00"},
        {"1.5", ',', "15"},
        {"", ',', ""},
        {"+7", ',', "+7"},
        {"7-", ',', "7"},
        {"--5", ',', "-5"},
        {"(1.234,56)", ',', "1234,56"},
        {"R$ −3,5 mil", ',', "3,5"},  // a non-ASCII minus is not a sign
        {"1.234,56", '.', "1.23456"},
        {"-1,234.56", '.', "-1234.56"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LIMPA_NUMERO(c.text, c.separator), c.expected) << "'" << c.text << "' with '" << c.separator << "'";
}

// ---- JUNTA_CONDICOES ----

struct JoinCase {
    std::vector<std::string> items;
    std::string op;
    std::string expected;
};

// An empty list, or a list holding only an empty string, gives "" rather than "()". An empty item
// among others still keeps its slot, as in "( AND A)".
TEST(JUNTA_CONDICOES, JoinsWithTheOperatorInParentheses)
{
    const std::vector<JoinCase> cases = {
        {{"A=1", "B=2"}, "AND", "(A=1 AND B=2)"},
        {{"X"}, "OR", "(X)"},
        {{"", "A"}, "AND", "( AND A)"},
        {{"A=1", "B=2", "C=3"}, "OR", "(A=1 OR B=2 OR C=3)"},
        {{}, "AND", ""},
        {{""}, "AND", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(JUNTA_CONDICOES(c.items, c.op), c.expected) << c.expected;
}

// ---- MONTA_FILTRO_LIKE ----

struct LikeCase {
    std::string search;
    std::string expected;
};

// The search is split on ';' and each word is upper-cased. The first word gets only a trailing %,
// later words get % on both sides, and the parts are joined with " AND ". Every word except the
// last is trimmed, which is why "caixa; banco" keeps its space.
TEST(MONTA_FILTRO_LIKE, FirstWordBeginsLaterWordsAreContained)
{
    const std::vector<LikeCase> cases = {
        {"caixa", " (Upper(TITCO) like 'CAIXA%')"},
        {"caixa;banco", " (Upper(TITCO) like 'CAIXA%') AND  (Upper(TITCO) like '%BANCO%')"},
        {"caixa; banco", " (Upper(TITCO) like 'CAIXA%') AND  (Upper(TITCO) like '% BANCO%')"},  // last kept as typed
        {" caixa ;banco", " (Upper(TITCO) like 'CAIXA%') AND  (Upper(TITCO) like '%BANCO%')"},  // others trimmed
        {"", " (Upper(TITCO) like '%')"},
        {";", " (Upper(TITCO) like '%') AND  (Upper(TITCO) like '%%')"},
        {"a;;b", " (Upper(TITCO) like 'A%') AND  (Upper(TITCO) like '%%') AND  (Upper(TITCO) like '%B%')"},
        {"previdência", " (Upper(TITCO) like 'PREVIDÊNCIA%')"},
        // single quotes typed in a word are doubled, so they stay part of the pattern
        {"d'agua", " (Upper(TITCO) like 'D''AGUA%')"},
        {"caixa;x') OR (1=1", " (Upper(TITCO) like 'CAIXA%') AND  (Upper(TITCO) like '%X'') OR (1=1%')"},
    };
    for (const auto& c : cases) EXPECT_EQ(MONTA_FILTRO_LIKE("TITCO", c.search), c.expected) << c.search;
}

// Runs the built filter in a real SELECT. Text meant to close the quote must match no row, and
// "d'" must find only the title with an apostrophe.
TEST(MONTA_FILTRO_LIKE, QuoteInASearchWordFindsTheTitleAndNothingElse)
{
    testdb::TempDir dir;
    const std::string path = dir.file("F.FDB");
    // Each run gets a new database file inside its own temporary directory, so the CREATE TABLE
    // below does not collide with an earlier table.
    testdb::createDatabase(path, {});
    db::Connection conexao("Conexao");
    conexao.params = testdb::ownerParams(path);
    conexao.connect();
    conexao.execute("CREATE TABLE CONPLA_TCE (BALCO VARCHAR(20), TITCO VARCHAR(80))");
    conexao.execute("INSERT INTO CONPLA_TCE VALUES ('1', 'Caixa d''água')");
    conexao.execute("INSERT INTO CONPLA_TCE VALUES ('2', 'Caixa geral')");

    // Sorting by BALCO makes the rows come back in insertion order ('1' before '2'), so whole
    // vectors can be compared.
    auto titles = [&](const std::string& search) {
        db::Query q(&conexao);
        q.setSql("SELECT TITCO FROM CONPLA_TCE WHERE" + MONTA_FILTRO_LIKE("TITCO", search) + " ORDER BY BALCO");
        q.open();
        std::vector<std::string> found;
        for (; !q.eof(); q.next()) found.push_back(q.fieldByName("TITCO").asString());
        return found;
    };
    EXPECT_EQ(titles("caixa;d'"), std::vector<std::string>{"Caixa d'água"});
    // With its quote doubled, the whole tail stays one literal word that no title contains, so the
    // result is empty rather than every row.
    EXPECT_EQ(titles("caixa;x') OR (1=1"), std::vector<std::string>{});
    EXPECT_EQ(titles("caixa"), (std::vector<std::string>{"Caixa d'água", "Caixa geral"}));
}

// ---- ARREDONDA ----

struct RoundCase {
    std::int32_t decimals;
    double value;
    double expected;
};

// The value is written out to 18 significant digits and cut after the requested decimals, and a 5
// at the cut rounds away from zero. For example, 2.675 is stored as 2.67499999999999982, so the
// digit after the cut is 4 and the result is 2.67. A negative count of decimals acts as 0.
TEST(ARREDONDA, RoundsTheEighteenDigitExpansionHalfAwayFromZero)
{
    const std::vector<RoundCase> cases = {
        {2, 2.675, 2.67},    // 2.67499999999999982: just below the half
        {2, 0.125, 0.13},    // exactly on the half
        {2, -0.125, -0.13},
        {0, 2.5, 3.0},
        {0, -2.5, -3.0},
        {2, 1.005, 1.0},     // 1.00499999999999989
        {2, 99.995, 100.0},  // 99.9950000000000045, carried into a new digit
        {1, 9.96, 10.0},
        {3, 1234.5675, 1234.568},
        {1, 0.95, 0.9},      // 0.949999999999999956
        {2, 0.005, 0.01},    // the cut falls on the first significant digit
        {2, 0.0049, 0.0},
        {2, 0.0004, 0.0},    // the cut falls before the first significant digit
        {4, 1.0 / 3, 0.3333},
        {4, 0.1 + 0.2, 0.3},
        {2, 0.0, 0.0},
        {2, 1e20, 1e20},     // more digits before the point than the text holds
        {2, 1.2345678901234569e23, 1.23456789012345686e23},
        {-1, 2.5, 3.0},      // no fewer than 0 decimals
    };
    // EXPECT_EQ compares doubles exactly, so each expected value must be the same double as the
    // written literal, for example 0.3 for 4 decimals of 0.1 + 0.2.
    for (const auto& c : cases)
        EXPECT_EQ(ARREDONDA(c.decimals, c.value), c.expected) << c.decimals << " decimals of " << c.value;
}

// ---- ULTIMO_DIA_MES ----

struct LastDayCase {
    std::uint16_t month, year, expected;
};

// The day is taken from the date one day before the 1st of the next month. So month 0 lands in
// December of the year before, and month 12 or any higher month makes the next month January of
// the following year, which gives 31.
TEST(ULTIMO_DIA_MES, GivesTheDayBeforeTheFirstOfTheNextMonth)
{
    const std::vector<LastDayCase> cases = {
        {2, 2020, 29}, {2, 2019, 28}, {4, 2019, 30}, {12, 2019, 31}, {1, 2019, 31},  {6, 2019, 30},
        {2, 2000, 29}, {2, 1900, 28}, {0, 2019, 31},  // the December before
        {13, 2019, 31}, {65534, 2019, 31},              // any month from 12 up: January of the next year
        {11, 9999, 30}, {1, 1, 31},
        {0, 1, 0},  // the day before 1 January of year 1 decodes as day 0
    };
    for (const auto& c : cases) EXPECT_EQ(ULTIMO_DIA_MES(c.month, c.year), c.expected) << c.month << "/" << c.year;
}

// Every row must throw EConvertError, including 12/9999, whose next month would fall in year
// 10000.
TEST(ULTIMO_DIA_MES, DateThatCannotBeEncodedIsAConversionError)
{
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> cases = {
        {1, 0}, {1, 10000}, {12, 9999}, {65535, 2019}, {3, 65535},
    };
    for (const auto& [month, year] : cases)
        EXPECT_THROW(ULTIMO_DIA_MES(month, year), EConvertError) << month << "/" << year;
}

// ---- TIRA_MASCARA and TROCA_BRANCO_CURINGA ----

struct TextCase {
    std::string text, expected;
};

// Only '-', '.' and '/' are removed. Parentheses, spaces and accented letters pass through
// unchanged.
TEST(TIRA_MASCARA, RemovesHyphensDotsAndSlashesOnly)
{
    const std::vector<TextCase> cases = {
        {"01.234-5/6", "0123456"},
        {"12.345.678/0001-90", "12345678000190"},
        {"(11) 1234-5678", "(11) 12345678"},
        {"Ação", "Ação"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TIRA_MASCARA(c.text), c.expected) << c.text;
}

// Each space becomes '_', the SQL LIKE single-character wildcard. Tabs and other whitespace are
// kept.
TEST(TROCA_BRANCO_CURINGA, BlanksBecomeTheSingleCharacterWildcard)
{
    const std::vector<TextCase> cases = {
        {"CAIXA GERAL", "CAIXA_GERAL"},
        {"  A  B ", "__A__B_"},
        {"A\tB", "A\tB"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TROCA_BRANCO_CURINGA(c.text), c.expected) << c.text;
}

// ---- MENSAGEM ----

struct MessageCase {
    TMsgDlgType type;
    std::string caption;
    ui::Icon icon;
};

// Each message type must give one dialog with its own caption and icon, while the text, including
// its '\r' line break, and the button list pass through untouched.
TEST(MENSAGEM, TypeGivesIconAndCaption)
{
    const std::vector<MessageCase> cases = {
        {TMsgDlgType::mtError, "Erro", ui::Icon::Error},
        {TMsgDlgType::mtInformation, "Informação", ui::Icon::Information},
        {TMsgDlgType::mtWarning, "Aviso", ui::Icon::Warning},
        {TMsgDlgType::mtConfirmation, "Confirmação", ui::Icon::Question},
        {TMsgDlgType::mtCustom, "", ui::Icon::None},  // the application's title
    };
    for (const auto& c : cases) {
        // Created inside the loop so that shown() holds only this row's dialog. One Ok answer is
        // queued for the single dialog.
        ui::ScriptedDialogs dialogs;
        dialogs.answer(ui::Button::Ok);
        MENSAGEM("Linha 1\rLinha 2", c.type, {ui::Button::Ok});
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const auto& shown = dialogs.shown().front();
        EXPECT_EQ(shown.text, "Linha 1\rLinha 2");
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.buttons, std::vector<ui::Button>{ui::Button::Ok});
    }
}

// ---- UTILIZA_ESTRUTURA_2018 ----

class FakeEngine : public IPCASP {
public:
    // Only GetUtilizaEstrutura2018 depends on the constructor argument. Every other override
    // returns a fixed value just to satisfy IPCASP.
    explicit FakeEngine(bool estrutura2018) : estrutura2018_(estrutura2018) {}
    bool GetUtilizaPcasp() override { return true; }
    bool GetUtilizaPcaspEstadual() override { return false; }
    bool GetUtilizaPlanoPadrao() override { return false; }
    std::string Get_UF_RECEITA() override { return "SP"; }
    std::string Get_UF_DESPESA() override { return "SP"; }
    std::string Get_UF_PLANO() override { return "SP"; }
    bool GetUtilizaEstrutura2018() override { return estrutura2018_; }
    int GetNiveisReceita() override { return 0; }
    std::string GetMascaraReceita() override { return ""; }
    int GetTamanhoSubdesdobro(const std::string&) override { return 2; }
    std::shared_ptr<IPCASPDespesaResult> ConsultaDespesa(const std::string&) override { return {}; }
    std::shared_ptr<IPCASPReceitaResult> ConsultaReceita(const std::string&) override { return {}; }
    std::string GetContaEvento(const std::string&) override { return ""; }
    PcaspVariant GetInfoComplementarMSC(int, const std::string&) override { return {}; }
    PcaspVariant GetArquivoAuxiliar(const std::string&) override { return {}; }
    std::string GetFiltroFonteLivre(const std::string&) override { return ""; }
    bool ExisteNaturezaMSC(const std::string&, bool) override { return false; }
    std::string GetFiltroNaturezaMSC(const std::string&) override { return ""; }
    std::string GetFiltroFonteRecurso(const std::string&, const std::string&, std::uint8_t, TComponent*) override
    {
        return "";
    }
    PcaspVariant GetContaCorrente(int, const std::string&) override { return {}; }

private:
    // Returned as is by GetUtilizaEstrutura2018.
    bool estrutura2018_;
};

class EngineSource : public ::testing::Test {
protected:
    // Clearing the source after each test keeps a lambda that points at an already destroyed
    // FakeEngine from reaching a later test.
    void TearDown() override { SetEngineSource({}); }
};

TEST_F(EngineSource, AnswerIsTheEngines)
{
    for (bool answer : {true, false}) {
        FakeEngine engine(answer);
        // The lambda holds engine by reference. Engine lives only for this loop pass, so the
        // source is replaced on the next pass and cleared by TearDown.
        SetEngineSource([&engine]() -> IPCASP* { return &engine; });
        EXPECT_EQ(UTILIZA_ESTRUTURA_2018(), answer);
    }
}

TEST_F(EngineSource, NoEngineIsAClearError)
{
    const std::string expected =
        "O plano de contas do estado não foi carregado; não é possível saber se a estrutura de 2018 se aplica.";
    // Both an empty std::function and one that returns nullptr must produce the same message.
    const std::vector<std::function<IPCASP*()>> sources = {{}, []() -> IPCASP* { return nullptr; }};
    for (const auto& source : sources) {
        SetEngineSource(source);
        try {
            UTILIZA_ESTRUTURA_2018();
            // Reached only if no exception was thrown. An Exception goes to the catch, where its
            // message text is compared.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), expected);
        }
    }
}

}  // namespace
