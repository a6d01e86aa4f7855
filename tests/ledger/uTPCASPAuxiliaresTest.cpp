/*
 * Checks the engine's lookups of helper data: the counterpart account of event 8.13-22, auxiliary
 * files, each state's free-funding filter and the national list of expense natures. Each test gets
 * a data fake and an engine from NovoMotor and registers with plano the exact SQL texts the engine
 * should send, so the builders below must match the engine's texts character by character. The
 * fake's log then shows which queries were sent and in what order, which proves when a lookup
 * makes no query and that a fetched list is kept.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "uTPCASPLookupsFixture.h"

namespace {

// Event query for a given year and state. The tests pass the year before the engine's own, for
// example 2018 for a 2019 engine, because that is the year the engine asks for.
std::string SqlGrupo(const std::string& ano, const std::string& uf)
{
    return "select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO='" + ano +
           "' AND UF = '" + uf + "' ORDER BY GRUPO";
}

// Event lines in the order of GRUPO: a debit line and its credit line, then a debit line alone.
DataPacket LinhasEvento()
{
    // Trace for account 211110101: its line at GRUPO 1 is D and the next line, GRUPO 2, is C, so
    // its counterpart is 221110101. Account 214110101 is D on the last line, so the account itself
    // comes back.
    return Packet({"GRUPO", "CONTA", "D_C"}, {{1, "211110101", "D"},
                                              {2, "221110101", "C"},
                                              {3, "212110101", "C"},
                                              {4, "213110101", "d"},
                                              {5, "214110101", "D"}});
}

// Expected file query. The name is given here already upper-cased and with its quotes doubled, as
// the engine sends it.
std::string SqlArquivo(const std::string& nome)
{
    return "select codigo,dados from arq_aux where nomearq = '" + nome + "'";
}

// The national list is queried under uf 'ZZ' and the engine's year, and its trailing blank must
// match as well.
const std::string SqlNaturezas2019 =
    "select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec where uf = 'ZZ' and "
    "ano = '2019' ";

// The national list: category 3 with group 1 and 3, modality 90, elements 94 and 30 (30 with a detail).
DataPacket Naturezas(bool comCoringa = true)
{
    std::vector<std::vector<Value>> linhas = {
        {"3", "1", "90", "94", "00", "A"}, {"3", "3", "90", "30", "00", "S"}, {"3", "3", "90", "30", "01", "A"},
        {"3", "3", "90", "39", Value(), "A"}, {"4", "4", "90", "51", "00", "A"}, {"3", "1", "90", "11", "00", "S"},
    };
    if (comCoringa) linhas.push_back({"9", "9", "99", "99", "99", "A"});
    return Packet({"C", "G", "M", "E", "D", "TIPO"}, linhas);
}

}  // namespace

// --- counterpart account of event 8.13-22 ---

struct CasoEvento {
    std::string conta, contrapartida;
    std::string nome() const { return NomeDoCaso({conta}); }
    friend void PrintTo(const CasoEvento& c, std::ostream* os) { *os << c.conta; }
};

class TPCASPContaEvento : public testing::TestWithParam<CasoEvento> {};

TEST_P(TPCASPContaEvento, CreditLineAfterTheAccountsDebitLine)
{
    const auto& c = GetParam();
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlGrupo("2018", "SP"), LinhasEvento());
    EXPECT_EQ(motor->GetContaEvento(c.conta), c.contrapartida);
}

INSTANTIATE_TEST_SUITE_P(Casos, TPCASPContaEvento, testing::Values(
    CasoEvento{"211110101", "221110101"},  // debit line followed by a credit line
    CasoEvento{"221110101", ""},           // a credit line
    CasoEvento{"212110101", ""},
    CasoEvento{"213110101", ""},           // "d" is not a debit
    CasoEvento{"214110101", "214110101"},  // debit line at the end: the account itself
    CasoEvento{"299999999", ""},           // absent
    CasoEvento{"21111010", ""}),           // whole value only
    NomeDosCasosLookups);

// Each engine queries the year before its own. The state is SP for GO with the plan text "NNS" and
// for PE in 2013, and it is the engine's own state for SP and MT. An empty packet with the right
// columns yields an empty account after exactly one query.
TEST(TPCASPContaEvento, PreviousYearAndThePlansState)
{
    struct Caso {
        std::string estado, exercicio, padrao, sql;
    };
    const std::vector<Caso> casos = {
        {"SP", "2019", "NNN", SqlGrupo("2018", "SP")},
        {"MT", "2015", "NNN", SqlGrupo("2014", "MT")},
        {"GO", "2019", "NNS", SqlGrupo("2018", "SP")},
        {"PE", "2013", "NNN", SqlGrupo("2012", "SP")},
    };
    for (const auto& c : casos) {
        auto [dados, motor] = NovoMotor(c.estado, c.exercicio, c.padrao);
        dados->plano(c.sql, Packet({"GRUPO", "CONTA", "D_C"}));
        EXPECT_EQ(motor->GetContaEvento("211110101"), "");
        EXPECT_EQ(dados->log, std::vector<std::string>{"plano: " + c.sql}) << c.estado;
    }
}

// EConvertError comes from parsing the year before any SQL is built, so the log stays empty and no
// query needs to be registered.
TEST(TPCASPContaEvento, YearThatIsNotANumberRaisesBeforeTheQuery)
{
    auto [dados, motor] = NovoMotor("SP", "20x8");
    EXPECT_THROW(motor->GetContaEvento("211110101"), EConvertError);
    EXPECT_TRUE(dados->log.empty());
}

// The packet has no rows, yet D_C is still looked up by name, and the EDatabaseError message names
// that absent field.
TEST(TPCASPContaEvento, MissingColumnRaisesEvenWithoutRows)
{
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlGrupo("2018", "SP"), Packet({"GRUPO", "CONTA"}));
    try {
        motor->GetContaEvento("211110101");
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Field 'D_C' not found");
    }
}

// --- auxiliary files ---

TEST(TPCASPArquivoAuxiliar, NameIsLookedUpInUpperCase)
{
    // The lower-case name is sent upper-cased, and the DADOS blob comes back as bytes unchanged,
    // 0x00 and 0xff included.
    auto [dados, motor] = NovoMotor("SP", "2019");
    DataPacket arquivo;
    arquivo.fields = {{"CODIGO", FieldType::Integer, 0, 0}, {"DADOS", FieldType::Blob, 0, 0}};
    arquivo.rows = {{7, Bytes{0x50, 0x4b, 0x00, 0xff}}};
    dados->plano(SqlArquivo("LEIAUTE_MSC.XML"), arquivo);
    const PcaspVariant v = motor->GetArquivoAuxiliar("leiaute_msc.xml");
    ASSERT_TRUE(v.isBytes());
    EXPECT_EQ(v.byteValues(), (Bytes{0x50, 0x4b, 0x00, 0xff}));
}

// No row and a row with a null DADOS both give null rather than an empty text. A text in DADOS
// comes back as a text value.
TEST(TPCASPArquivoAuxiliar, AbsentFileIsNullNotAnEmptyText)
{
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlArquivo("NADA.TXT"), Packet({"CODIGO", "DADOS"}));
    dados->plano(SqlArquivo("VAZIO.TXT"), Packet({"CODIGO", "DADOS"}, {{1, Value()}}));
    dados->plano(SqlArquivo("TEXTO.TXT"), Packet({"CODIGO", "DADOS"}, {{2, "conteúdo"}}));
    EXPECT_TRUE(motor->GetArquivoAuxiliar("nada.txt").isNull());
    EXPECT_TRUE(motor->GetArquivoAuxiliar("Vazio.txt").isNull());
    EXPECT_EQ(motor->GetArquivoAuxiliar("texto.TXT"), PcaspVariant("conteúdo"));
}

// The quote in d'agua.txt is doubled inside the SQL literal, so the registered text reads
// D''AGUA.TXT.
TEST(TPCASPArquivoAuxiliar, QuoteInTheNameIsDoubled)
{
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlArquivo("D''AGUA.TXT"), Packet({"CODIGO", "DADOS"}));
    EXPECT_TRUE(motor->GetArquivoAuxiliar("d'agua.txt").isNull());
}

// --- the state's own funding sources ---

struct CasoFonteLivre {
    std::string estado, filtro;
    std::string nome() const { return NomeDoCaso({estado}); }
    friend void PrintTo(const CasoFonteLivre& c, std::ostream* os) { *os << c.estado; }
};

class TPCASPFonteLivre : public testing::TestWithParam<CasoFonteLivre> {};

// The filter is built from the state alone without any query, and each column in it is prefixed
// with the alias passed in, here T.
TEST_P(TPCASPFonteLivre, ConditionOnTheAlias)
{
    const auto& c = GetParam();
    auto [dados, motor] = NovoMotor(c.estado, "2019");
    EXPECT_EQ(motor->GetFiltroFonteLivre("T"), c.filtro);
    EXPECT_TRUE(dados->log.empty());
}

// The column that is cast depends on the state: FONCODIGO, FONGRUPO or VINGRUPO. GO adds a second
// branch that also tests VINGRUPO. States without a rule and the lower-case "sp" get an empty
// text, so the state is matched with its case.
INSTANTIATE_TEST_SUITE_P(Casos, TPCASPFonteLivre, testing::Values(
    CasoFonteLivre{"BA", " ( CAST(T.FONCODIGO AS INTEGER) IN (0,01) ) "},
    CasoFonteLivre{"CE", " ( CAST(T.FONCODIGO AS INTEGER) IN (1) ) "},
    CasoFonteLivre{"GO", " ((CAST(T.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(T.FONCODIGO AS INTEGER) IN "
                         "(90,91,92,93) AND T.VINGRUPO IN ('024','028','032'))) "},
    CasoFonteLivre{"MT", " ( CAST(T.FONCODIGO AS INTEGER) IN (0,1) ) "},
    CasoFonteLivre{"MS", " ( CAST(T.FONCODIGO AS INTEGER) IN (0,1) ) "},
    CasoFonteLivre{"PA", " ( CAST(T.FONGRUPO AS INTEGER) IN (1,3) ) "},
    CasoFonteLivre{"PI", " ( CAST(T.FONGRUPO AS INTEGER) IN (1,901) ) "},
    CasoFonteLivre{"RR", " ( CAST(T.FONGRUPO AS INTEGER) IN (1,901) ) "},
    CasoFonteLivre{"SP", " ( CAST(T.FONGRUPO AS INTEGER) IN (1,4,91,94) ) "},
    CasoFonteLivre{"RS", " ( CAST(T.FONCODIGO AS INTEGER) IN (0001,0020) ) "},
    CasoFonteLivre{"MG", " ( CAST(T.VINGRUPO AS INTEGER) IN (000,001) ) "},
    CasoFonteLivre{"AM", " ( CAST(T.FONCODIGO AS INTEGER) IN (010) ) "},
    CasoFonteLivre{"AP", " ( CAST(T.FONCODIGO AS INTEGER) IN (00,01) ) "},
    CasoFonteLivre{"MA", " ( CAST(T.FONCODIGO AS INTEGER) IN (00,01) ) "},
    CasoFonteLivre{"RO", " ( CAST(T.FONCODIGO AS INTEGER) IN (00,01) ) "},
    CasoFonteLivre{"RN", " ( CAST(T.FONCODIGO AS INTEGER) IN (00,000) ) "},
    CasoFonteLivre{"PB", " ( CAST(T.FONCODIGO AS INTEGER) IN (00,001,111) ) "},
    CasoFonteLivre{"RJ", " ( CAST(T.FONCODIGO AS INTEGER) IN (0,00,11) ) "},
    CasoFonteLivre{"TO", " ( CAST(T.FONCODIGO AS INTEGER) IN (00) ) "},
    CasoFonteLivre{"AC", ""}, CasoFonteLivre{"AL", ""}, CasoFonteLivre{"DF", ""}, CasoFonteLivre{"ES", ""},
    CasoFonteLivre{"PE", ""}, CasoFonteLivre{"PR", ""}, CasoFonteLivre{"SC", ""}, CasoFonteLivre{"SE", ""},
    CasoFonteLivre{"sp", ""}),
    NomeDosCasosLookups);

// --- national list of expense natures ---

struct CasoExisteNatureza {
    // The nature is a text with or without dots. When analitica is set, only rows of TIPO A count.
    std::string natureza;
    bool analitica, existe;
    std::string nome() const { return NomeDoCaso({natureza, analitica ? "A" : "S"}); }
    friend void PrintTo(const CasoExisteNatureza& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPExisteNaturezaMSC : public testing::TestWithParam<CasoExisteNatureza> {};

// Trace: 3.3.90.30.00 is listed only with TIPO S, so it is found when any row counts and missed
// when only analytic rows count.
TEST_P(TPCASPExisteNaturezaMSC, AnalyticRowsOnlyOrAnyRow)
{
    const auto& c = GetParam();
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlNaturezas2019, Naturezas());
    EXPECT_EQ(motor->ExisteNaturezaMSC(c.natureza, c.analitica), c.existe);
}

INSTANTIATE_TEST_SUITE_P(Casos, TPCASPExisteNaturezaMSC, testing::Values(
    CasoExisteNatureza{"3.3.90.30.00", false, true},   // synthetic row only
    CasoExisteNatureza{"3.3.90.30.00", true,  false},
    CasoExisteNatureza{"3.3.90.30.01", true,  true},   // analytic row
    CasoExisteNatureza{"3.3.90.30.01", false, true},
    CasoExisteNatureza{"33903001",     true,  true},   // without dots
    CasoExisteNatureza{"3.3.90.30",    false, false},  // the detail is part of the key
    CasoExisteNatureza{"3.3.90.39",    true,  true},   // a null detail reads as empty
    CasoExisteNatureza{"3.3.90.30.02", false, false},
    CasoExisteNatureza{"",             false, false}),
    NomeDosCasosLookups);

struct CasoFiltroNatureza {
    std::string estado, natureza, filtro;
    std::string nome() const { return NomeDoCaso({estado, natureza}); }
    friend void PrintTo(const CasoFiltroNatureza& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPFiltroNaturezaMSC : public testing::TestWithParam<CasoFiltroNatureza> {};

TEST_P(TPCASPFiltroNaturezaMSC, NearestNationalNature)
{
    const auto& c = GetParam();
    auto [dados, motor] = NovoMotor(c.estado, "2019");
    dados->plano(SqlNaturezas2019, Naturezas());
    EXPECT_EQ(motor->GetFiltroNaturezaMSC(c.natureza), c.filtro);
}

INSTANTIATE_TEST_SUITE_P(Casos, TPCASPFiltroNaturezaMSC, testing::Values(
    CasoFiltroNatureza{"SP", "3.3.90.30.01", " TABCATEC.CATEC LIKE '339030%' "},
    CasoFiltroNatureza{"SP", "3.3.90.30",    " TABCATEC.CATEC LIKE '339030%' "},
    CasoFiltroNatureza{"SP", "3.3.90.94",    " TABCATEC.CATEC LIKE '3390%' "},   // element not in the list
    CasoFiltroNatureza{"GO", "3.3.90.94",    " TABCATEC.CATEC LIKE '319094%' "},  // GO reads it as group 1
    CasoFiltroNatureza{"GO", "3.3.90.01",    " TABCATEC.CATEC LIKE '3190%' "},
    CasoFiltroNatureza{"GO", "3.1.90.34",    " TABCATEC.CATEC LIKE '3390%' "},   // ... and 3.1.90.34 as group 3
    CasoFiltroNatureza{"SP", "3.1.90.34",    " TABCATEC.CATEC LIKE '3190%' "},
    CasoFiltroNatureza{"SP", "3.3.91.30",    " TABCATEC.CATEC LIKE '33%' "},
    CasoFiltroNatureza{"SP", "3.2.90.30",    " TABCATEC.CATEC LIKE '3%' "},
    CasoFiltroNatureza{"SP", "5.1.90.30",    " TABCATEC.CATEC LIKE '-1%' "},
    CasoFiltroNatureza{"SP", "7.1.90.30",    " TABCATEC.CATEC LIKE '99999999%' "}),
    NomeDosCasosLookups);

TEST(TPCASPFiltroNaturezaMSC, CategorySevenWithoutTheCatchAllRow)
{
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlNaturezas2019, Naturezas(false));
    EXPECT_EQ(motor->GetFiltroNaturezaMSC("7.1.90.30"), " TABCATEC.CATEC LIKE '-1%' ");
}

// An empty list gives an empty filter rather than '-1%', and it gives false, from a single query
// shared by both calls.
TEST(TPCASPNaturezasMSC, EmptyNationalListAnswersEmptyAndFalse)
{
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlNaturezas2019, Packet({"C", "G", "M", "E", "D", "TIPO"}));
    EXPECT_EQ(motor->GetFiltroNaturezaMSC("3.3.90.30"), "");
    EXPECT_FALSE(motor->ExisteNaturezaMSC("3.3.90.30.01", false));
    EXPECT_EQ(dados->log.size(), 1u);
}

// Three rounds of both lookups cost only one query, so the engine keeps the list after its first
// fetch.
TEST(TPCASPNaturezasMSC, NationalListIsFetchedOncePerEngine)
{
    auto [dados, motor] = NovoMotor("SP", "2019");
    dados->plano(SqlNaturezas2019, Naturezas());
    for (int vez = 0; vez < 3; ++vez) {
        EXPECT_TRUE(motor->ExisteNaturezaMSC("3.3.90.30.01", true));
        EXPECT_EQ(motor->GetFiltroNaturezaMSC("3.3.90.30.01"), " TABCATEC.CATEC LIKE '339030%' ");
        // a filter of one call does not narrow the next
        EXPECT_EQ(motor->GetFiltroNaturezaMSC("4.4.90.51"), " TABCATEC.CATEC LIKE '449051%' ");
    }
    EXPECT_EQ(dados->log, std::vector<std::string>{"plano: " + SqlNaturezas2019});
}

// The first fetch passes TDBXError on to the caller, and the failure is not kept. The next call
// fetches again and succeeds, for two calls in all.
TEST(TPCASPNaturezasMSC, FailedFetchIsTriedAgain)
{
    auto [dados, motor] = NovoMotor("SP", "2019");
    int chamadas = 0;
    dados->plano(SqlNaturezas2019, [&chamadas]() -> DataPacket {
        if (++chamadas == 1) throw TDBXError("Unable to complete network request to host \"servidor\".");
        return Naturezas();
    });
    EXPECT_THROW(motor->ExisteNaturezaMSC("3.3.90.30.01", true), TDBXError);
    EXPECT_TRUE(motor->ExisteNaturezaMSC("3.3.90.30.01", true));
    EXPECT_EQ(chamadas, 2);
}

TEST(TPCASPNaturezasMSC, ListOfTheEnginesYear)
{
    auto [dados, motor] = NovoMotor("SP", "2017");
    dados->plano("select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec where uf = "
                 "'ZZ' and ano = '2017' ",
                 Naturezas());
    EXPECT_TRUE(motor->ExisteNaturezaMSC("4.4.90.51.00", true));
}
