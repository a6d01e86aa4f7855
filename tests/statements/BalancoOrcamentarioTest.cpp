/*
 * Checks how TFrmBalancoOrcamentario computes the budget balance over the ledger fixture: the
 * revenue rows in CDSATIVO, the expense rows in CDSPASSIVO split into supplementary and special
 * credits, their sums, the twelve result texts, the filters and the end date. Fixture tests seed
 * or change rows with inst.exec and queue dialog answers, then call compute(), whose callback
 * inspects the filled form. dialogs.shown() afterwards lists the messages in the order they
 * appeared. Further tests cover the ESPECIAL normalisation, the warnings for untitled revenues and
 * an open diary, failures partway through, CalculaResultado and the SQL builders on their own, the
 * reconcile handlers and the run from the annual list.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "StatementFixture.h"
#include "app/BaseDados.h"
#include "app/UAguardeVista.h"
#include "statements/UBALANCOORCAMENTARIO.h"
#include "support/AnnualList.h"

namespace {

using balanco_orcamentario::CalculaResultado;
using balanco_orcamentario::Resultado;
using balanco_orcamentario::Somas;
using statementtest::amount;
using statementtest::budgetRows;
using statementtest::Rows;


Rows receitas(const TFrmBalancoOrcamentario& f)
{
    // Revenue rows keyed by both title levels; each key is followed by its forecast, collection
    // and difference.
    return budgetRows(f.CDSATIVO, {"N1", "NOME1", "N2", "NOME2"});
}

Rows despesas(const TFrmBalancoOrcamentario& f)
{
    // Expense rows keyed by ORDEM, kind, codes and names. Indexes 8 to 10 hold the authorised,
    // committed and difference amounts.
    return budgetRows(f.CDSPASSIVO,
                {"ORDEM", "TIPO", "CATEGORIA", "GRUPO", "MODALIDADE", "NCATEGORIA", "NGRUPO", "NMODALIDADE"});
}

std::vector<std::string> sums(const Somas& s)
{
    return {amount(s.PREVISAO), amount(s.EXECUCAO), amount(s.DIFERENCA)};
}

std::vector<std::string> texts(const Resultado& r)
{
    // The twelve result texts in print order: deficit, revenue total, surplus, expense total, each
    // as forecast, execution and difference.
    return {r.PDEFICIT,   r.EDEFICIT,   r.DDEFICIT, r.RPTOTAL, r.RETOTAL, r.RDTOTAL,
            r.PSUPERAVIT, r.ESUPERAVIT, r.DSUPERAVIT, r.DPTOTAL, r.DETOTAL, r.DDTOTAL};
}

const std::string kCorrentes = "RECEITAS CORRENTES";
const std::string kIntra = "RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS";
const std::string kSuplementar = "CRÉD. ORÇAM. SUPLEMENTAR";
const std::string kEspecial = "CRÉDITO ESPECIAL";
const std::string kDespCorrentes = "DESPESAS CORRENTES";
const std::string kDiretas = "APLICAÇÕES DIRETAS";
// The message texts are compared verbatim, spacing and punctuation included.
const std::string kSemFinalizacao =
    "Não foi encontrada data de finalização do Diário TCE ! Finalize primeiro o Diário!";
const std::string kTitulosFaltando =
    "Foram encontradas receitas que o título não foi encontrado na tabela da receita! Isso poderá causar problemas "
    "no relatório!SOLUÇÃO: Entre nos cadastros auxíliares - tabela da receita e cadastre os seguintes Títulos de "
    "receita: ";

// The revenues of the fixture budget, company 7, up to 29.02.2012.
const Rows kReceitas = {
    {"1000.00.00.00", kCorrentes, "1200.00.00.00", "RECEITA DE CONTRIBUIÇÕES", "15.000,00", "2.350,50", "12.649,50"},
    {"1000.00.00.00", kCorrentes, "1300.00.00.00", "RECEITA PATRIMONIAL", "5.000,00", "410,25", "4.589,75"},
    {"7000.00.00.00", kIntra, "7200.00.00.00", "RECEITA DE CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS", "20.000,00",
     "3.500,00", "16.500,00"},
    {"9999", "MOV. FINANCEIRA", "9999", "Aporte para Cobertura de Déficit", "0,00", "250,00", "-250,00"},
    {"9999", "MOV. FINANCEIRA", "9999", "Repasse Previdenciário Recebido", "0,00", "3.400,00", "-3.400,00"},
};

// The expenses, in the order of the index: kind, category, group, modality.
const Rows kDespesas = {
    {"1", kSuplementar, "3", "1", "90", kDespCorrentes, "PESSOAL E ENCARGOS SOCIAIS", kDiretas, "40.000,00",
     "19.700,00", "20.300,00"},
    {"1", kSuplementar, "3", "3", "90", kDespCorrentes, "OUTRAS DESPESAS CORRENTES", kDiretas, "4.000,00", "800,40",
     "3.199,60"},
    {"1", kSuplementar, "4", "4", "90", "DESPESAS DE CAPITAL", "INVESTIMENTOS", kDiretas, "2.000,00", "300,00",
     "1.700,00"},
    {"2", kEspecial, "3", "3", "20", kDespCorrentes, "OUTRAS DESPESAS CORRENTES", "", "600,00", "150,00", "450,00"},
    // 714 and 715, with 718 (negative dotation: 50,00 committed) and 719 (no dotation: 300,00 authorised).
    {"2", kEspecial, "3", "3", "90", kDespCorrentes, "OUTRAS DESPESAS CORRENTES", kDiretas, "5.800,00", "1.050,00",
     "4.750,00"},
};

// 52.400 - 40.000 = 12.400 of deficit forecast, and likewise for the other columns. Both TOTAL
// lines read 52.400,00 because the deficit tops up the revenue side, and with no surplus that line
// is zero.
const std::vector<std::string> kResultado = {
    "12.400,00", "12.089,65", "310,35", "52.400,00", "22.000,40", "30.399,60",
    "0,00",      "0,00",      "0,0",    "52.400,00", "22.000,40", "30.399,60",
};

class BalancoOrcamentarioTest : public statementtest::StatementTest<TFrmBalancoOrcamentario> {
protected:
    BalancoOrcamentarioTest() : StatementTest("anexo12_ledger.sql") {}

    // FICHA and ESPECIAL ("<null>" for null) of every expense item, read inside a program run.
    static Rows flags()
    {
        Rows out;
        const DataPacket p = DM->Conexao.select("SELECT FICHA, ESPECIAL FROM DESDIS ORDER BY FICHA");
        for (const auto& row : p.rows)
            out.push_back({row[0].asString(), row[1].isNull() ? "<null>" : row[1].asString()});
        return out;
    }
};

TEST_F(BalancoOrcamentarioTest, BothSidesAndResultsUpToTheClosingMonthForThePensionFund)
{
    compute([](TFrmBalancoOrcamentario& f) {
        // The year comes from the entity and final month 2 from the closing entry. The filters
        // name the pension-fund company 7, for the items and for the managing unit.
        EXPECT_EQ(f.EXERCICIO, "2012");
        EXPECT_EQ(f.MES_FINAL, 2);
        EXPECT_EQ(f.DATA_FINAL, "29.02.2012");
        EXPECT_EQ(f.FILTRO, " AND (DESDIS.EMPRESA=7)");
        EXPECT_EQ(f.FILTRO_UG, " AND (CONDIA_TCE.UG =7)");
        EXPECT_EQ(receitas(f), kReceitas);
        EXPECT_EQ(despesas(f), kDespesas);
        EXPECT_EQ(sums(f.RECEITA), (std::vector<std::string>{"40.000,00", "9.910,75", "30.089,25"}));
        EXPECT_EQ(sums(f.DESPESA), (std::vector<std::string>{"52.400,00", "22.000,40", "30.399,60"}));
        EXPECT_EQ(texts(f.RESULTADO), kResultado);
    });
    // The fixture shows no message.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(BalancoOrcamentarioTest, SpecialCreditFlagsAreNormalisedForEveryCompanyAndStay)
{
    // The state after SqlNormalizaEspecial's four updates. These carry no company filter, so items
    // outside company 7 change too.
    const Rows expected = {{"101", "N"},      {"102", "N"},      {"711", "N"},      {"712", "N"},
                           {"713", "<null>"}, {"714", "S"},      {"715", "<null>"}, {"716", "<null>"},
                           {"717", "<null>"}, {"718", "S"},      {"719", "S"},      {"720", "N"}};
    // Read inside the same run as the computation, since flags() goes through DM.
    compute([&](TFrmBalancoOrcamentario&) { EXPECT_EQ(flags(), expected); });
    // A later run finds them so.
    testprog::runProgram(testprog::kLauncher, [&] { EXPECT_EQ(flags(), expected); });
}

// One expense item of the pension fund: its dotation and flags, and the kind it must count under.
struct ItemCase {
    const char* DOTAC;     // SQL literal
    const char* CREDITO;   // SQL literal
    const char* ESPECIAL;  // SQL literal, as stored before the normalisation
    const char* TIPO;      // the kind it is listed under
};

// Every dotation sign under every flag the normalisation leaves: 'N', 'S', NULL (also from ''), another letter.
const ItemCase kItens[] = {
    {"NULL", "'OR'", "'N'", "CRÉD. ORÇAM. SUPLEMENTAR"},     {"NULL", "'ES'", "'S'", "CRÉDITO ESPECIAL"},
    {"NULL", "NULL", "NULL", "CRÉDITO ESPECIAL"},            {"NULL", "'ES'", "''", "CRÉDITO ESPECIAL"},
    {"NULL", "'SU'", "'X'", "CRÉDITO ESPECIAL"},             {"0", "'OR'", "'N'", "CRÉD. ORÇAM. SUPLEMENTAR"},
    {"0", "'ES'", "'S'", "CRÉDITO ESPECIAL"},                {"0", "NULL", "NULL", "CRÉDITO ESPECIAL"},
    {"0", "'ES'", "''", "CRÉDITO ESPECIAL"},                 {"0", "'SU'", "'X'", "CRÉDITO ESPECIAL"},
    {"-250", "'OR'", "'N'", "CRÉD. ORÇAM. SUPLEMENTAR"},     {"-250", "'ES'", "'S'", "CRÉDITO ESPECIAL"},
    {"-250", "NULL", "NULL", "CRÉDITO ESPECIAL"},            {"-250", "'ES'", "''", "CRÉDITO ESPECIAL"},
    {"-250", "'SU'", "'X'", "CRÉDITO ESPECIAL"},             {"1000", "'OR'", "'N'", "CRÉD. ORÇAM. SUPLEMENTAR"},
    {"1000", "'ES'", "'S'", "CRÉD. ORÇAM. SUPLEMENTAR"},     {"1000", "NULL", "NULL", "CRÉD. ORÇAM. SUPLEMENTAR"},
    {"1000", "'ES'", "''", "CRÉD. ORÇAM. SUPLEMENTAR"},      {"1000", "'SU'", "'X'", "CRÉD. ORÇAM. SUPLEMENTAR"},
};

TEST_F(BalancoOrcamentarioTest, EveryExpenseItemCountsUnderExactlyOneKind)
{
    // Item i: modality 40 + i of its own, alteration 100 + i, committed 10 + i in February.
    for (int i = 0; i < static_cast<int>(std::size(kItens)); ++i) {
        const ItemCase& c = kItens[i];
        const std::string ficha = std::to_string(800 + i);
        // Dotation and flags go in as SQL literals; item 10, for instance, stores DOTAC -250,
        // ALTDO 110, CREDITO 'OR' and ESPECIAL 'N'.
        inst.exec("INSERT INTO DESDIS (FICHA, EMPRESA, CATEGORIA, GRUPO, MODALIDADE, DOTAC, ALTDO, CREDITO, "
                  "ESPECIAL) VALUES (" + ficha + ", 7, '3', '3', '" + std::to_string(40 + i) + "', " + c.DOTAC +
                  ", " + std::to_string(100 + i) + ", " + c.CREDITO + ", " + c.ESPECIAL + ")");
        inst.exec("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (" + ficha + ", " + ficha +
                  ", '10.02.2012', " + std::to_string(10 + i) + ")");
    }
    compute([](TFrmBalancoOrcamentario& f) {
        for (int i = 0; i < static_cast<int>(std::size(kItens)); ++i) {
            const ItemCase& c = kItens[i];
            SCOPED_TRACE(std::string("DOTAC ") + c.DOTAC + ", ESPECIAL " + c.ESPECIAL);
            // A default Currency for a NULL dotation, which the sum adds as zero.
            const Currency dotacao = std::string(c.DOTAC) == "NULL" ? Currency() : Currency::parse(c.DOTAC);
            int linhas = 0;
            for (const auto& row : despesas(f)) {
                if (row[4] != std::to_string(40 + i)) continue;
                ++linhas;
                EXPECT_EQ(row[1], c.TIPO);
                // Authorised is dotation plus alteration: item 10 gives -250 + 110 = -140,00 and
                // still counts as supplementary, since its flag is 'N'.
                EXPECT_EQ(row[8], amount(dotacao + Currency::parse(std::to_string(100 + i))));
                EXPECT_EQ(row[9], amount(Currency::parse(std::to_string(10 + i))));
            }
            // Exactly one line per item. The supplementary condition (DOTAC > 0 or ESPECIAL = 'N')
            // and the special one (COALESCE(DOTAC, 0) <= 0 with ESPECIAL other than 'N' or null)
            // never both hold and never both fail.
            EXPECT_EQ(linhas, 1);
        }
        // Both kinds together hold every item of the fund, each once.
        const DataPacket autorizado = DM->Conexao.select(
            "SELECT SUM(COALESCE(DOTAC, 0) + COALESCE(ALTDO, 0)) FROM DESDIS WHERE EMPRESA = 7");
        const DataPacket empenhado = DM->Conexao.select(
            "SELECT SUM(D.VADEM) FROM DESPES D JOIN DESDIS I ON I.FICHA = D.FICHA WHERE I.EMPRESA = 7 AND "
            "D.DATAE BETWEEN '01.01.2012' AND '29.02.2012'");
        // The totals over both kinds equal the ledger's own sums for company 7, so no item is lost
        // or counted twice.
        EXPECT_EQ(amount(f.DESPESA.PREVISAO), amount(autorizado.rows.at(0).at(0).asCurrency()));
        EXPECT_EQ(amount(f.DESPESA.EXECUCAO), amount(empenhado.rows.at(0).at(0).asCurrency()));
        EXPECT_EQ(amount(f.DESPESA.DIFERENCA),
                  amount(autorizado.rows.at(0).at(0).asCurrency() - empenhado.rows.at(0).at(0).asCurrency()));
    });
}

TEST_F(BalancoOrcamentarioTest, ItemsWithNegativeOrNoDotationCountAsSpecialCredits)
{
    // Without 714 and 715 the special 3.3.90 line is 718 (50,00 committed) and 719 (300,00 authorised) alone.
    inst.exec("DELETE FROM DESPES WHERE FICHA IN (714, 715)");
    inst.exec("DELETE FROM DESDIS WHERE FICHA IN (714, 715)");
    compute([](TFrmBalancoOrcamentario& f) {
        EXPECT_EQ(despesas(f).back(), (std::vector<std::string>{"2", kEspecial, "3", "3", "90", kDespCorrentes,
                                                                "OUTRAS DESPESAS CORRENTES", kDiretas, "300,00",
                                                                "50,00", "250,00"}));
    });
}

TEST_F(BalancoOrcamentarioTest, WithoutAPensionFundCompanyEveryCompanyAndManagingUnitCounts)
{
    // With no company of TIPO 8 both filters are empty. Company 1's tax revenue then comes first,
    // by its code 1100, the transfer grows to 4.177,00 and the first expense line takes in every
    // company's personnel items.
    inst.exec("DELETE FROM TABEMPRESA WHERE TIPO = 8");
    dialogs.answer(ui::Button::Ok);  // the main window's warning at start
    compute([](TFrmBalancoOrcamentario& f) {
        EXPECT_EQ(f.FILTRO, "");
        EXPECT_EQ(f.FILTRO_UG, "");
        Rows r = kReceitas;
        r.insert(r.begin(), {"1000.00.00.00", kCorrentes, "1100.00.00.00", "RECEITA TRIBUTÁRIA", "50.000,00",
                             "4.000,00", "46.000,00"});
        r.back() = {"9999", "MOV. FINANCEIRA", "9999", "Repasse Previdenciário Recebido", "0,00", "4.177,00",
                    "-4.177,00"};
        EXPECT_EQ(receitas(f), r);
        Rows d = kDespesas;
        d[0][8] = "140.000,00";
        d[0][9] = "27.700,00";
        d[0][10] = "112.300,00";
        EXPECT_EQ(despesas(f), d);
    });
    // Only the start-up warning; the statement itself shows none.
    ASSERT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(BalancoOrcamentarioTest, FirstOfSeveralPensionFundCompaniesGivesEveryFilter)
{
    // A second fund, company 9, with one-unit revenue, expense and movement entries; if its filter
    // were taken, the figures below would move.
    inst.exec("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (9, 'OUTRO FUNDO', 8)");
    inst.exec("INSERT INTO RECDIS (FICHA, CODRE, EXTRA, EMPRESA, ORCADA) VALUES (901, '1328.00.00.00', 'N', 9, 1)");
    inst.exec("INSERT INTO DESDIS (FICHA, EMPRESA, CATEGORIA, GRUPO, MODALIDADE, DOTAC, ALTDO, CREDITO, ESPECIAL) "
              "VALUES (901, 9, '3', '1', '90', 1, 0, 'OR', 'N')");
    inst.exec("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('10.01.2012', 15, 9, '612170201', "
              "0, 1)");
    compute([](TFrmBalancoOrcamentario& f) {
        EXPECT_EQ(f.FILTRO, " AND (DESDIS.EMPRESA=7)");
        EXPECT_EQ(f.FILTRO_UG, " AND (CONDIA_TCE.UG =7)");
        EXPECT_EQ(receitas(f), kReceitas);
        EXPECT_EQ(despesas(f), kDespesas);
    });
}

TEST_F(BalancoOrcamentarioTest, MissingTitlesWarnFirstThenTheOpenDiaryStopsBeforeAnyChange)
{
    // Two items whose titles are not in the revenue table, one of them outside company 7, followed
    // by an open diary.
    inst.exec("INSERT INTO RECDIS (FICHA, CODRE, EXTRA, EMPRESA, ORCADA) VALUES (709, '1922.10.00.00', 'N', 7, 10)");
    inst.exec("INSERT INTO RECDIS (FICHA, CODRE, EXTRA, EMPRESA, ORCADA) VALUES (102, '2110.00.00.00', 'N', 1, 10)");
    inst.exec("DELETE FROM CONDIA_TCE WHERE IE = 33");
    dialogs.answer(ui::Button::Ok);
    dialogs.answer(ui::Button::Ok);
    compute([](TFrmBalancoOrcamentario& f) {
        EXPECT_FALSE(f.CDSATIVO.active());
        EXPECT_FALSE(f.CDSPASSIVO.active());
        EXPECT_EQ(texts(f.RESULTADO), std::vector<std::string>(12));
        // Item 102 keeps its stored 'S', because the diary check stops the run before the ESPECIAL
        // updates.
        EXPECT_EQ(flags()[1], (std::vector<std::string>{"102", "S"}));  // no update ran
    });
    ASSERT_EQ(dialogs.shown().size(), 2u);
    // The warning lists the absent titles of both companies, each code cut to its first two digits
    // (1922.10.00.00 shows as 1900.00.00.00) and each after a carriage return. It comes before the
    // diary message.
    EXPECT_EQ(dialogs.shown()[0].text, kTitulosFaltando + "\r1900.00.00.00\r2100.00.00.00");
    EXPECT_EQ(dialogs.shown()[0].caption, "Atenção");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(dialogs.shown()[0].buttons, std::vector<ui::Button>{ui::Button::Ok});
    EXPECT_EQ(dialogs.shown()[1].text, kSemFinalizacao);
}

TEST_F(BalancoOrcamentarioTest, MissingTitlesStillComputeTheStatement)
{
    inst.exec("INSERT INTO RECDIS (FICHA, CODRE, EXTRA, EMPRESA, ORCADA) VALUES (709, '1922.10.00.00', 'N', 7, 10)");
    dialogs.answer(ui::Button::Ok);
    compute([](TFrmBalancoOrcamentario& f) {
        const Rows r = receitas(f);
        ASSERT_EQ(r.size(), 6u);
        // The untitled item forms its own line with an empty name, third in code order under the
        // current revenues.
        EXPECT_EQ(r[2], (std::vector<std::string>{"1000.00.00.00", kCorrentes, "1900.00.00.00", "", "10,00", "0,00",
                                                  "10,00"}));
        EXPECT_EQ(despesas(f), kDespesas);
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, kTitulosFaltando + "\r1900.00.00.00");
}

TEST_F(BalancoOrcamentarioTest, NoFinancialMovementLeavesNoSuchGroup)
{
    inst.exec("DELETE FROM CONDIA_TCE WHERE BALCO LIKE '61217%'");
    compute([](TFrmBalancoOrcamentario& f) {
        // Without movement entries the 9999 group disappears. Execution falls by 3.650 to
        // 6.260,75, and the difference rises to 33.739,25.
        EXPECT_EQ(receitas(f), Rows(kReceitas.begin(), kReceitas.begin() + 3));
        EXPECT_EQ(sums(f.RECEITA), (std::vector<std::string>{"40.000,00", "6.260,75", "33.739,25"}));
    });
}

// expected is the last day of the closing entry's month in the entity year. The closing entry's
// own year plays no part, as the first two cases show.
struct EndDateCase {
    const char* name;
    const char* year;     // CADCLI.MEXER
    const char* closing;  // date of the closing entry
    const char* expected;
};

class BalancoOrcamentarioEndDateTest : public BalancoOrcamentarioTest,
                                       public ::testing::WithParamInterface<EndDateCase> {};

TEST_P(BalancoOrcamentarioEndDateTest, EndDateIsTheLastDayOfTheClosingMonthInTheEntityYear)
{
    // MEXER sets the year, and the date of the IE 33 entry sets the month.
    inst.exec(std::string("UPDATE CADCLI SET MEXER = '") + GetParam().year + "'");
    inst.exec(std::string("UPDATE CONDIA_TCE SET DATAE = '") + GetParam().closing + "' WHERE IE = 33");
    compute([](TFrmBalancoOrcamentario& f) { EXPECT_EQ(f.DATA_FINAL, GetParam().expected); });
}

// February 2020 has 29 days and February 2019 has 28; September prints as 09.
INSTANTIATE_TEST_SUITE_P(
    Months, BalancoOrcamentarioEndDateTest,
    ::testing::Values(EndDateCase{"February2020", "2020", "15.02.2012", "29.02.2020"},
                      EndDateCase{"February2019", "2019", "15.02.2012", "28.02.2019"},
                      EndDateCase{"SeptemberHasTwoDigits", "2012", "03.09.2012", "30.09.2012"},
                      EndDateCase{"December", "2012", "31.12.2012", "31.12.2012"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalancoOrcamentarioTest, ClosingInDecemberTakesTheLaterRevenueAndCommitments)
{
    // A December closing takes in the fixture's March collection, transfer and commitments.
    inst.exec("UPDATE CONDIA_TCE SET DATAE = '31.12.2012' WHERE IE = 33");
    compute([](TFrmBalancoOrcamentario& f) {
        EXPECT_EQ(receitas(f)[0][5], "3.349,50");  // the March collection counts
        EXPECT_EQ(receitas(f)[4][5], "4.900,00");  // so does the March transfer
        EXPECT_EQ(despesas(f)[0][9], "29.699,00");
    });
}

struct FailureCase {
    const char* name;
    const char* setup;     // SQL on the year database
    const char* error;     // a part of the error's text
    const char* flag102;   // ESPECIAL of item 102 afterwards: "N" when the updates ran
    bool revenues;         // the revenue side was filled before the failure
};

class BalancoOrcamentarioFailureTest : public BalancoOrcamentarioTest,
                                       public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BalancoOrcamentarioFailureTest, AFailureStopsTheComputationWhereItArose)
{
    const FailureCase& c = GetParam();
    inst.exec(c.setup);
    bool raised = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        TFrmBalancoOrcamentario form(PrincipalPrev);
        try {
            // FormCreate is called directly, so the exception reaches this catch rather than the
            // application's handler.
            form.FormCreate();
        } catch (const std::exception& e) {
            raised = true;
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        // The revenue side stays filled only when the failure comes after it; the expense side and
        // the results stay empty in both cases.
        EXPECT_EQ(form.CDSATIVO.active() ? receitas(form) : Rows{}, c.revenues ? kReceitas : Rows{});
        EXPECT_FALSE(form.CDSPASSIVO.active());
        EXPECT_EQ(form.RESULTADO.PDEFICIT, "");
        EXPECT_EQ(flags()[1], (std::vector<std::string>{"102", c.flag102}));
    });
    EXPECT_TRUE(raised);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, BalancoOrcamentarioFailureTest,
    ::testing::Values(
        FailureCase{"MissingNameTableAfterTheUpdates", "DROP TABLE TABMODALIDADE", "TABMODALIDADE", "N", true},
        FailureCase{"YearThatIsNotANumber", "UPDATE CADCLI SET MEXER = NULL", "is not a valid integer value", "S",
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LogoCase {
    const char* name;
    const char* setup;  // SQL on the year database
};

class BalancoOrcamentarioLogoTest : public BalancoOrcamentarioTest, public ::testing::WithParamInterface<LogoCase> {};

// The logo table holds a picture only: the year is the entity's, whatever the logo row says.
TEST_P(BalancoOrcamentarioLogoTest, YearComesFromTheEntityWhateverTheLogoHolds)
{
    inst.exec(GetParam().setup);
    compute([](TFrmBalancoOrcamentario& f) {
        EXPECT_EQ(f.EXERCICIO, "2012");
        EXPECT_EQ(f.DATA_FINAL, "29.02.2012");
        EXPECT_EQ(receitas(f), kReceitas);
        EXPECT_EQ(despesas(f), kDespesas);
        EXPECT_EQ(texts(f.RESULTADO), kResultado);
    });
    EXPECT_TRUE(dialogs.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Logo, BalancoOrcamentarioLogoTest,
                         ::testing::Values(LogoCase{"AnotherYear", "UPDATE LOGO SET MEXER = '2011'"},
                                           LogoCase{"NoRow", "DELETE FROM LOGO"},
                                           LogoCase{"NoYear", "UPDATE LOGO SET MEXER = NULL"},
                                           LogoCase{"NoYearColumn", "ALTER TABLE LOGO DROP MEXER"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResultCase {
    const char* name;
    Somas R, D;
    // PDEFICIT, EDEFICIT, DDEFICIT, RPTOTAL, RETOTAL, RDTOTAL, then the surplus side in the same order.
    std::vector<std::string> expected;
};

Currency c(const char* v)
{
    // Parses text with a point as the decimal mark, as in "1234.56".
    return Currency::parse(v);
}

class BalancoOrcamentarioResultTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(BalancoOrcamentarioResultTest, DeficitSurplusAndTotals)
{
    // Set here because this test has no fixture, so amounts print as "1.234,56".
    report::setRegionalSettings(report::brazilianSettings());
    EXPECT_EQ(texts(CalculaResultado(GetParam().R, GetParam().D)), GetParam().expected);
}

// ForecastBelowAuthorised: 1.500 - 1.000 = 500 of deficit, and the revenue total is 1.000 + 500.
// DifferenceColumnComparesTheDifferences: the deficit difference is 300 - 100 = 200, the surplus
// execution 900 - 500 = 400 and its forecast 1.000 - 800 = 200, so both halves total 1.000, 900
// and 300. DeficitEntersTheTotalAsPrinted: 10,0098 - 10,0049 prints as 0,00, so the revenue total
// stays 10,00 while the expense total rounds to 10,01.
INSTANTIATE_TEST_SUITE_P(
    Sums, BalancoOrcamentarioResultTest,
    ::testing::Values(
        ResultCase{"ForecastBelowAuthorised",
                   {c("1000"), c("0"), c("0")},
                   {c("1500"), c("0"), c("0")},
                   {"500,00", "0,00", "0,0", "1.500,00", "0,00", "0,00", "0,00", "0,00", "0,0", "1.500,00", "0,00",
                    "0,00"}},
        ResultCase{"EqualSums",
                   {c("1234.56"), c("1000"), c("234.56")},
                   {c("1234.56"), c("1000"), c("234.56")},
                   {"0,00", "0,00", "0,0", "1.234,56", "1.000,00", "234,56", "0,00", "0,00", "0,0", "1.234,56",
                    "1.000,00", "234,56"}},
        ResultCase{"RevenueAboveExpense",
                   {c("5000"), c("4200.10"), c("799.90")},
                   {c("3000"), c("2500"), c("500")},
                   {"0,00", "0,00", "0,0", "5.000,00", "4.200,10", "799,90", "2.000,00", "1.700,10", "299,90",
                    "5.000,00", "4.200,10", "799,90"}},
        ResultCase{"DifferenceColumnComparesTheDifferences",
                   {c("1000"), c("900"), c("100")},
                   {c("800"), c("500"), c("300")},
                   {"0,00", "0,00", "200,00", "1.000,00", "900,00", "300,00", "200,00", "400,00", "0,0", "1.000,00",
                    "900,00", "300,00"}},
        ResultCase{"DeficitEntersTheTotalAsPrinted",
                   {c("10.0049"), c("0"), c("0")},
                   {c("10.0098"), c("0"), c("0")},
                   {"0,00", "0,00", "0,0", "10,00", "0,00", "0,00", "0,00", "0,00", "0,0", "10,01", "0,00", "0,00"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BalancoOrcamentarioSql, ExpenseAndRevenueTexts)
{
    using namespace balanco_orcamentario;
    // Compared verbatim, spaces included, so any change in a builder's text shows here.
    EXPECT_EQ(SqlReceitas("2012", "29.02.2012", " AND (B.EMPRESA=7)"),
              "SELECT  A.N1, A.NOME1, A.N2, A.NOME2, CAST(SUM(COALESCE(A.ORCADA_ATUAL,0)) AS DOUBLE PRECISION)PREVISAO, "
              "CAST(SUM(COALESCE(A.ATUAL,0)) AS DOUBLE PRECISION)EXECUCAO, CAST(SUM(COALESCE(A.ORCADA_ATUAL,0)-"
              "COALESCE(A.ATUAL,0)) AS DOUBLE PRECISION)DIFERENCA FROM RECEITA_NIVEL('01.01.2012', '29.02.2012')A INNER JOIN RECDIS B ON "
              "A.FICHA=B.FICHA  AND (B.EMPRESA=7) GROUP BY 1,2,3,4 ");
    EXPECT_EQ(SqlMovFinanceira("29.02.2012", ""),
              "SELECT CONPLA_TCE.TITCO,CAST(SUM(COALESCE(CONDIA_TCE.CREDI,0))-SUM(COALESCE(CONDIA_TCE.DEBIT,0)) AS "
              "NUMERIC(14,2)) SALDO FROM "
              "CONDIA_TCE  INNER JOIN CONPLA_TCE ON CONDIA_TCE.BALCO=CONPLA_TCE.BALCO WHERE IE<=33 AND "
              "CONDIA_TCE.DATAE<='29.02.2012' AND (CONPLA_TCE.BALCO LIKE '61217%' )  GROUP BY 1");
    // The company filter follows each kind's condition.
    EXPECT_EQ(SqlDespesas("2012", "29.02.2012", " AND (DESDIS.EMPRESA=7)"),
              "SELECT    A.CATEGORIA, A.GRUPO, A.MODALIDADE, SUM(COALESCE(A.DOTAC,0)+COALESCE(A.ALTDO,0)) PREVISAO, "
              "SUM(COALESCE(EMPATUAL,0))EXECUCAO,   SUM(COALESCE(A.DOTAC,0)+COALESCE(A.ALTDO,0)) - "
              "SUM(COALESCE(EMPATUAL,0)) DIFERENCA,  CAST('CRÉD. ORÇAM. "
              "SUPLEMENTAR' AS VARCHAR(50)) TIPO, CAST(1 AS INTEGER) ORDEM FROM DESPESA_NIVEL('01.01.2012', "
              "'29.02.2012') A INNER JOIN DESDIS ON A.FICHA=DESDIS.FICHA  WHERE  (DESDIS.DOTAC> 0 OR "
              "ESPECIAL='N')  AND (DESDIS.EMPRESA=7) GROUP BY 1,2,3 UNION SELECT    A.CATEGORIA, A.GRUPO, "
              "A.MODALIDADE, SUM(COALESCE(A.DOTAC,0)+COALESCE(A.ALTDO,0)), SUM(COALESCE(EMPATUAL,0)),   "
              "SUM(COALESCE(A.DOTAC,0)+COALESCE(A.ALTDO,0)) - SUM(COALESCE(EMPATUAL,0)),   "
              "CAST('CRÉDITO ESPECIAL' AS  VARCHAR(50)) TIPO,CAST(2 AS INTEGER) FROM DESPESA_NIVEL('01.01.2012', "
              "'29.02.2012') A   INNER JOIN DESDIS ON A.FICHA=DESDIS.FICHA  WHERE   (COALESCE(DESDIS.DOTAC,0)<=0 AND "
              "(DESDIS.ESPECIAL<>'N' OR DESDIS.ESPECIAL IS NULL)) AND (DESDIS.EMPRESA=7)  GROUP BY 1,2,3 ");
    // The blank-to-null update runs first, then 'ES' to 'S', 'OR' to 'N', and null CREDITO to null
    // ESPECIAL.
    EXPECT_EQ(SqlNormalizaEspecial(),
              (std::vector<std::string>{
                  "UPDATE DESDIS SET ESPECIAL=NULL WHERE ESPECIAL=''",
                  "UPDATE DESDIS SET ESPECIAL='S' WHERE CREDITO='ES' and ESPECIAL<>'S' ",
                  "UPDATE DESDIS SET ESPECIAL='N' WHERE CREDITO='OR' AND  ESPECIAL<>'N' ",
                  "UPDATE DESDIS SET ESPECIAL=NULL WHERE CREDITO IS NULL AND  ESPECIAL IS NOT NULL ",
              }));
}

TEST(BalancoOrcamentarioReconcileTest, RefusedRowIsReportedAndSkipped)
{
    testsupport::ensureQtApp();
    ui::ScriptedDialogs dialogs;
    dialogs.answer(ui::Button::Ok);
    dialogs.answer(ui::Button::Ok);
    TFrmBalancoOrcamentario form;
    // Constructing the form registers it in the global FrmBalancoOrcamentario.
    EXPECT_EQ(FrmBalancoOrcamentario, &form);
    db::ReconcileAction ativo = db::ReconcileAction::Abort, passivo = db::ReconcileAction::Abort;
    form.CDSATIVOReconcileError(Exception("Key violation"), ativo);
    form.CDSPASSIVOReconcileError(Exception("Key violation"), passivo);
    // Both handlers show the error and skip the row instead of aborting.
    EXPECT_EQ(ativo, db::ReconcileAction::Skip);
    EXPECT_EQ(passivo, db::ReconcileAction::Skip);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const auto& d : dialogs.shown())
        EXPECT_EQ(d.text, "Atenção: O seguinte erro ocorreu: \r\rKey violation\r\rOperação Cancelada !!!");
}

TEST(BalancoOrcamentarioDemoTest, DemoLedgerGivesRealFiguresOnBothSides)
{
    statementtest::computeOnDemoLedger<TFrmBalancoOrcamentario>([](TFrmBalancoOrcamentario& f) {
        // The demo ledger closes in December.
        EXPECT_EQ(f.DATA_FINAL, "31.12.2012");
        EXPECT_GE(f.CDSATIVO.recordCount(), 4);
        EXPECT_GE(f.CDSPASSIVO.recordCount(), 4);
        EXPECT_GT(f.RECEITA.EXECUCAO, Currency());
        EXPECT_GT(f.DESPESA.EXECUCAO, Currency());
        EXPECT_TRUE(f.CDSPASSIVO.locate("TIPO", {Value(kEspecial)}));  // the special credit of item 721
        EXPECT_TRUE(f.CDSATIVO.locate("NOME1", {Value("MOV. FINANCEIRA")}));
    });
}

TEST_F(BalancoOrcamentarioTest, AnnualListPreviewsTheStatementUnderTheWaitForm)
{
    bool previewed = false;
    // The preview runs while the form is alive and the wait form is shown; both globals are
    // cleared once the run ends.
    dialogs.answerPreview([&](const report::Document& doc) {
        previewed = true;
        EXPECT_TRUE(frmAguardeVista && frmAguardeVista->isVisible());
        ASSERT_NE(FrmBalancoOrcamentario, nullptr);
        EXPECT_EQ(FrmBalancoOrcamentario->RESULTADO.PDEFICIT, "12.400,00");
        EXPECT_EQ(doc.title, "ANEXO 12 - BALANÇO ORÇAMENTÁRIO DO RPPS");
    });
    // Clicks the first entry of the annual list; 0 is the state of a run that ends normally.
    const int state = testsupport::runClickingAnnual(0);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(FrmBalancoOrcamentario, nullptr);
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
}

TEST_F(BalancoOrcamentarioTest, AnnualListOnAnOpenDiaryWarnsOnlyFromTheStatementAndPreviewsItEmpty)
{
    inst.exec("DELETE FROM CONDIA_TCE WHERE IE = 33");
    dialogs.answer(ui::Button::Ok);
    bool previewed = false;
    dialogs.answerPreview([&](const report::Document& doc) {
        previewed = true;
        EXPECT_EQ(doc.pages.size(), 1u);
        ASSERT_NE(FrmBalancoOrcamentario, nullptr);
        EXPECT_FALSE(FrmBalancoOrcamentario->CDSATIVO.active());
    });
    const int state = testsupport::runClickingAnnual(0);
    EXPECT_TRUE(previewed);
    // Only the statement's diary message; the list itself adds none.
    EXPECT_EQ(testsupport::messageTexts(dialogs), std::vector<std::string>{kSemFinalizacao});
    EXPECT_EQ(state, 0);
}

TEST_F(BalancoOrcamentarioTest, AnnualListReportsAFailedComputationAndPreviewsNothing)
{
    inst.exec("DROP TABLE TABMODALIDADE");
    dialogs.answer(ui::Button::Ok);  // the application's handler
    const int state = testsupport::runClickingAnnual(0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, ui::RecordedDialog::Message);
    EXPECT_NE(dialogs.shown()[0].text.find("TABMODALIDADE"), std::string::npos) << dialogs.shown()[0].text;
    EXPECT_EQ(FrmBalancoOrcamentario, nullptr);
    EXPECT_EQ(frmAguardeVista, nullptr);
    // -1 marks the failed run, and neither form is left behind.
    EXPECT_EQ(state, -1);
}

}  // namespace
