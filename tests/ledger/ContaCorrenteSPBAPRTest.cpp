// The conta-corrente column sets of SP, BA and PR.
#include <gtest/gtest.h>

#include "ContaCorrenteCasos.h"
#include "platform/core/Exceptions.h"

namespace {

// Key list the cases expect for kind 2 part A on SP in 2017 and on BA in 2015. BancoSP2018 holds
// the same seven names followed by FONGRUPO, VINGRUPO and VINCODIGO, which is the list SP answers
// from 2018 on.
const std::vector<std::string> BancoSP = {"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML"};
const std::vector<std::string> BancoSP2018 = {"UG",          "BALCO",    "BANCO",    "AGENCIA",  "DVAGENCIA",
                                              "CONTA_XML",   "DVCONTA_XML", "FONGRUPO", "VINGRUPO", "VINCODIGO"};
// Key list of kind 8 part A in 2013, the same on SP and on BA. Later years expect it with
// NUMEROATO and TIPOATO appended through Mais.
const std::vector<std::string> EmpenhoSP = {"UG",       "BALCO",    "CDCATEC",   "CODLO",      "UO",
                                            "UE",       "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
                                            "FONGRUPO", "VINGRUPO", "VINCODIGO", "DATA_XML"};
// Takes the first list by value, so the shared constants are left as they are, and appends the
// second list in order. For example, Mais(EmpenhoSP, {"NUMEROATO", "TIPOATO"}) gives the 14 names
// of EmpenhoSP followed by those two, 16 in all.
std::vector<std::string> Mais(std::vector<std::string> nomes, const std::vector<std::string>& outros)
{
    nomes.insert(nomes.end(), outros.begin(), outros.end());
    return nomes;
}
// Select list of kind 0 part S on SP. BA answers the same text for kind 0 up to 2015 and for kind
// 1 from 2016, so those cases share this constant.
const char* const SP0S =
    "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ";
// Select list of kind 99 part S on BA. It is expected both for 2015 and for 2030, so this row
// reads the same on either side of BA's change of table in 2016.
const char* const BA99S = "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FICHA_DES";

}  // namespace

// Each parameter holds a state, a year text, a kind, a part and the expected answer, and
// ConfereCaso checks them.
class ContaCorrenteSP : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrenteSP, AnswersFromTheTableOfSP)
{
    ConfereCaso(GetParam());
}

// In SP only kinds 2 and 8 change with the year: kind 2 gains FONGRUPO, VINGRUPO and VINCODIGO
// from 2018, and kind 8 gains NUMEROATO and TIPOATO from 2014. Kinds 36 and 99 have no row, and
// part G has no text for kinds 0 to 35, so those requests leave the result untouched.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrenteSP, testing::Values(
    CasoContaCorrente{"SP", "2019", 0, "S", Sql(SP0S)},
    CasoContaCorrente{"SP", "2017", 2, "A", Chaves(BancoSP)},
    CasoContaCorrente{"SP", "2018", 2, "A", Chaves(BancoSP2018)},
    CasoContaCorrente{"SP", "2017", 2, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                          "CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML ")},
    CasoContaCorrente{"SP", "2018", 2, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                          "CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.FONGRUPO, "
                          "CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
    CasoContaCorrente{"SP", "2013", 8, "A", Chaves(EmpenhoSP)},
    CasoContaCorrente{"SP", "2014", 8, "A", Chaves(Mais(EmpenhoSP, {"NUMEROATO", "TIPOATO"}))},
    CasoContaCorrente{"SP", "2014", 8, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.UO, "
                          "CONDIA_TCE.UE, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,CONDIA_TCE.CDPROGRAMA,"
                          "CONDIA_TCE.CDPROJATIV,CONDIA_TCE.FONGRUPO,CONDIA_TCE.VINGRUPO,CONDIA_TCE.VINCODIGO,"
                          "CONDIA_TCE.DATA_XML,CONDIA_TCE.NUMEROATO,CONDIA_TCE.TIPOATO ")},
    CasoContaCorrente{"SP", "2019", 29, "A", Chaves({"UG", "BALCO", "CODLO", "UO", "UE", "DATA_XML", "ANO_DOC", "NDOC"})},
    CasoContaCorrente{"SP", "2019", 28, "S",
                      Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO,  CONDIA_TCE.CODLO, CONDIA_TCE.UO,CONDIA_TCE.UE,"
                          "CONDIA_TCE.NDOC,CONDIA_TCE.ANO_DOC ")},
    CasoContaCorrente{"SP", "2019", 35, "A",
                      Chaves({"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "ANO_CONTRATO", "NUMCONTRATO",
                              "FORN_TIPO", "FORN_IDENT", "DATA_XML"})},
    CasoContaCorrente{"SP", "2019", 36, "A", Intocado},
    CasoContaCorrente{"SP", "2019", 99, "A", Intocado},
    CasoContaCorrente{"SP", "2019", 3, "G", Intocado}),
    NomeDoCaso);

// Sweeps kinds 0 to 35, which all have a row. Each answers a key array for A and a select text for
// S, while G stays unassigned.
TEST(ContaCorrenteSPRows, NoKindAnswersAGroupingText)
{
    auto motor = MotorContaCorrente("SP", "2019");
    for (int tipo = 0; tipo <= 35; ++tipo) {
        EXPECT_TRUE(motor->GetContaCorrente(tipo, "A").isArray()) << tipo;
        EXPECT_TRUE(motor->GetContaCorrente(tipo, "S").isText()) << tipo;
        EXPECT_TRUE(motor->GetContaCorrente(tipo, "G").isUnassigned()) << tipo;
    }
}

// The year text "dois mil" is not a number. Kinds 2 and 8 raise EConvertError even for part "X",
// which has no row, so they parse the year before looking at the part. Kind 3 still answers its
// fixed keys, and kind 36, which has no row, raises nothing.
TEST(ContaCorrenteSPRows, OnlyKindsTwoAndEightReadTheYearAndBeforeThePart)
{
    auto motor = MotorContaCorrente("SP", "dois mil");
    EXPECT_THROW(motor->GetContaCorrente(2, "X"), EConvertError);
    EXPECT_THROW(motor->GetContaCorrente(8, "X"), EConvertError);
    EXPECT_EQ(Descreve(motor->GetContaCorrente(3, "A")), Descreve(Chaves({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"})));
    EXPECT_NO_THROW(motor->GetContaCorrente(36, "A"));
}

class ContaCorrenteBA : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrenteBA, AnswersFromTheTableOfItsYear)
{
    ConfereCaso(GetParam());
}

// Up to 2015, BA answers its shared kinds from SP's rows and adds its own kinds 19 and 99, while
// kinds 9, 12, 18 and 26 leave the result untouched. From 2016 BA has rows of its own: kind 0 S is
// gone, kind 1 S takes SP's kind 0 text, and kinds 9 to 11 add FONGRUPO. Kind 99 answers the same
// in every year shown.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrenteBA, testing::Values(
    CasoContaCorrente{"BA", "2015", 0, "S", Sql(SP0S)},
    CasoContaCorrente{"BA", "2016", 0, "S", Intocado},
    CasoContaCorrente{"BA", "2015", 2, "A", Chaves(BancoSP)},
    CasoContaCorrente{"BA", "2013", 8, "A", Chaves(EmpenhoSP)},
    CasoContaCorrente{"BA", "2015", 8, "A", Chaves(Mais(EmpenhoSP, {"NUMEROATO", "TIPOATO"}))},
    CasoContaCorrente{"BA", "2015", 9, "A", Intocado},
    CasoContaCorrente{"BA", "2015", 12, "S", Intocado},
    CasoContaCorrente{"BA", "2015", 18, "A", Intocado},
    CasoContaCorrente{"BA", "2015", 26, "A", Intocado},
    CasoContaCorrente{"BA", "2015", 19, "A",
                      Chaves({"UG", "BALCO", "CODLO", "UO", "UE", "DATA_XML", "ANO_DOC", "NDOC", "FORN_TIPO",
                              "FORN_IDENT", "AD_PERIODO"})},
    CasoContaCorrente{"BA", "2015", 35, "A",
                      Chaves({"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "ANO_CONTRATO", "NUMCONTRATO",
                              "FORN_TIPO", "FORN_IDENT", "DATA_XML"})},
    CasoContaCorrente{"BA", "2015", 99, "A", Chaves({"UG", "BALCO", "FICHA_DES"})},
    CasoContaCorrente{"BA", "2015", 99, "S", Sql(BA99S)},
    CasoContaCorrente{"BA", "2016", 99, "A", Chaves({"UG", "BALCO", "FICHA_DES"})},
    CasoContaCorrente{"BA", "2030", 99, "S", Sql(BA99S)},
    CasoContaCorrente{"BA", "2016", 1, "S", Sql(SP0S)},
    CasoContaCorrente{"BA", "2016", 9, "S", Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, CONDIA_TCE.ISF")},
    CasoContaCorrente{"BA", "2016", 10, "S", Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO ")},
    CasoContaCorrente{"BA", "2016", 11, "S", Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO")},
    CasoContaCorrente{"BA", "2016", 14, "A",
                      Chaves({"UG", "BALCO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "EXERC_COMPET"})},
    CasoContaCorrente{"BA", "2016", 12, "A", Intocado},
    CasoContaCorrente{"BA", "2016", 13, "A", Intocado},
    CasoContaCorrente{"BA", "2016", 15, "A", Intocado},
    CasoContaCorrente{"BA", "2016", 16, "A", Intocado},
    CasoContaCorrente{"BA", "2016", 19, "A", Intocado},
    CasoContaCorrente{"BA", "2016", 3, "G", Intocado}),
    NomeDoCaso);

// From 2016 several BA kinds reuse an SP row under another number, in both parts. For example, BA
// kind 4 answers as SP kind 7, and BA kind 8 answers as SP kind 28.
TEST(ContaCorrenteBARows, FromTwentySixteenSomeKindsRepeatRowsOfSP)
{
    auto ba = MotorContaCorrente("BA", "2016");
    auto sp = MotorContaCorrente("SP", "2016");
    const std::vector<std::pair<int, int>> pares = {{3, 1}, {4, 7}, {5, 5}, {17, 5}, {18, 5}, {6, 3}, {7, 3}, {8, 28}};
    for (const auto& [tipoBA, tipoSP] : pares)
        for (const char* parte : {"A", "S"})
            EXPECT_EQ(Descreve(ba->GetContaCorrente(tipoBA, parte)), Descreve(sp->GetContaCorrente(tipoSP, parte)))
                << "BA Tipo " << tipoBA << " part " << parte;
}

// In 2013 and in 2015 every listed kind answers exactly as SP does for the same year, part G
// included. So BA's kind 8 in 2013 also lacks NUMEROATO and TIPOATO.
TEST(ContaCorrenteBARows, UpToTwentyFifteenTheSharedKindsAnswerAsSP)
{
    for (const char* exercicio : {"2013", "2015"}) {
        auto ba = MotorContaCorrente("BA", exercicio);
        auto sp = MotorContaCorrente("SP", exercicio);
        for (int tipo : {0, 1, 2, 3, 4, 5, 6, 7, 8, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35})
            for (const char* parte : {"A", "S", "G"})
                EXPECT_EQ(Descreve(ba->GetContaCorrente(tipo, parte)), Descreve(sp->GetContaCorrente(tipo, parte)))
                    << exercicio << " Tipo " << tipo << " part " << parte;
    }
}

// SP parses the year only for kinds 2 and 8, but BA parses it on every request. Even kind 999 with
// part "X" raises EConvertError, as kind 99 does.
TEST(ContaCorrenteBARows, EveryRequestReadsTheYearFirst)
{
    auto motor = MotorContaCorrente("BA", "dois mil");
    EXPECT_THROW(motor->GetContaCorrente(999, "X"), EConvertError);
    EXPECT_THROW(motor->GetContaCorrente(99, "A"), EConvertError);
}

class ContaCorrentePR : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrentePR, AnswersFromTheTableOfPR)
{
    ConfereCaso(GetParam());
}

// The case with the year text "dois mil" still answers kind 9 S, so PR does not parse the year. PR
// fills part G for kinds 0 and 3 but not for kinds 2 and 14. Its kind 2 A keys place CONTA between
// AGENCIA and DVAGENCIA.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrentePR, testing::Values(
    CasoContaCorrente{"PR", "2019", 0, "A", Chaves({"UG", "BALCO", "ISF"})},
    CasoContaCorrente{"PR", "2019", 0, "G",
                      Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
                          "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
    CasoContaCorrente{"PR", "2019", 2, "G", Intocado},
    CasoContaCorrente{"PR", "2019", 2, "A",
                      Chaves({"UG", "BALCO", "BANCO", "AGENCIA", "CONTA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML",
                              "FONGRUPO", "VINGRUPO", "VINCODIGO"})},
    CasoContaCorrente{"PR", "2019", 3, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, "
                          "CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
    CasoContaCorrente{"PR", "2019", 15, "S",
                      Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODLO,CONDIA_TCE.UO,CONDIA_TCE.UE,"
                          "CONDIA_TCE.DATA_XML,CONDIA_TCE.ANO_DOC,CONDIA_TCE.NDOC ")},
    CasoContaCorrente{"PR", "2019", 14, "G", Intocado},
    CasoContaCorrente{"PR", "2019", 1, "A", Intocado},
    CasoContaCorrente{"PR", "2019", 4, "S", Intocado},
    CasoContaCorrente{"PR", "dois mil", 9, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC,CONDIA_TCE.CODLO,CONDIA_TCE.UO,"
                          "CONDIA_TCE.UE,CONDIA_TCE.CDFUNCAO,CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA,"
                          "CONDIA_TCE.CDPROJATIV,CONDIA_TCE.FONGRUPO,CONDIA_TCE.VINGRUPO,CONDIA_TCE.VINCODIGO,"
                          "CONDIA_TCE.DATA_XML, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC,CONDIA_TCE.TPEM_NDOC, "
                          "CONDIA_TCE.LICIT,CONDIA_TCE.NUMLIC,CONDIA_TCE.REGIMEDESPESA,CONDIA_TCE.FORN_TIPO,"
                          "CONDIA_TCE.FORN_IDENT ")}),
    NomeDoCaso);
