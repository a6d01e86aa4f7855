// The conta-corrente column sets of PI.
#include <gtest/gtest.h>

#include "ContaCorrenteCasos.h"
#include "platform/core/Exceptions.h"

namespace {

// Eight keys shared by kind 11 in 2015 and 2016 and by kind 15 in 2015. The direct table test
// shows kind 14 answers the same list.
const std::vector<std::string> Liquidacao = {"UG", "BALCO", "CODLO", "UO", "DATA_XML", "ANO_DOC", "NDOC", "NUMLIQ"};

}  // namespace

// Cases for the PI table, each one checked on its own through ConfereCaso.
class ContaCorrentePI : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrentePI, AnswersFromTheTableOfPI)
{
    ConfereCaso(GetParam());
}

// Kind 11 keeps the Liquidacao keys in both years, but its S and G texts end at NDOC in 2015 and
// add NUMLIQ from 2016, with 2030 following the 2016 form. Kind 15 grows its key list in 2016 by
// NDOC_TIPO. Kind 1 casts FONGRUPO to INTEGER with 0 when it is null. Kind 0 answers A and S,
// while G is Intocado.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrentePI, testing::Values(
    CasoContaCorrente{"PI", "2019", 0, "A", Chaves({"UG", "BALCO"})},
    CasoContaCorrente{"PI", "2019", 0, "S", Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO ")},
    CasoContaCorrente{"PI", "2019", 0, "G", Intocado},
    CasoContaCorrente{"PI", "2019", 1, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO,  CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER), "
                          "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.IE")},
    CasoContaCorrente{"PI", "2019", 3, "A", Chaves({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "ISF"})},
    CasoContaCorrente{"PI", "2019", 3, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
    CasoContaCorrente{"PI", "2015", 11, "A", Chaves(Liquidacao)},
    CasoContaCorrente{"PI", "2016", 11, "A", Chaves(Liquidacao)},
    CasoContaCorrente{"PI", "2015", 11, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, "
                          "CONDIA_TCE.NDOC ")},
    CasoContaCorrente{"PI", "2016", 11, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, "
                          "CONDIA_TCE.NDOC, CONDIA_TCE.NUMLIQ ")},
    CasoContaCorrente{"PI", "2015", 11, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, "
                          "CONDIA_TCE.NDOC ")},
    CasoContaCorrente{"PI", "2030", 11, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.DATA_XML, "
                          "CONDIA_TCE.NDOC, CONDIA_TCE.NUMLIQ ")},
    CasoContaCorrente{"PI", "2015", 15, "A", Chaves(Liquidacao)},
    CasoContaCorrente{"PI", "2016", 15, "A",
                      Chaves({"UG", "BALCO", "CODLO", "UO", "DATA_XML", "ANO_DOC", "NDOC", "NDOC_TIPO", "NUMLIQ"})},
    CasoContaCorrente{"PI", "2015", 16, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.NDOC, "
                          "CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                          "CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA_TIPO, "
                          "CONDIA_TCE.ORDPGSEQ  ")},
    CasoContaCorrente{"PI", "2016", 16, "S",
                      Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODLO, CONDIA_TCE.UO, CONDIA_TCE.NDOC, "
                          "CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                          "CONDIA_TCE.DVAGENCIA, CONDIA_TCE.NUMLIQ, CONDIA_TCE.FONGRUPO, CONDIA_TCE.CONTA_XML, "
                          "CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA_TIPO, CONDIA_TCE.ORDPGSEQ, CONDIA_TCE.NDOC_TIPO, "
                          "CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CONTA  ")},
    CasoContaCorrente{"PI", "2019", 20, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO, "
                          "CONDIA_TCE.ANO_DOC, CONDIA_TCE.DATA_XML, CONDIA_TCE.NUMLIQ, CONDIA_TCE.IE")},
    CasoContaCorrente{"PI", "2019", 21, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
    CasoContaCorrente{"PI", "2019", 22, "A", Intocado},
    CasoContaCorrente{"PI", "2019", -1, "S", Intocado},
    // up to 2013 PI used the standard layout
    CasoContaCorrente{"PI", "2013", 0, "A", Chaves({"UG", "BALCO", "ISF"})}),
    NomeDoCaso);

// Across kinds -1 to 22, lower-case a, s and g, TCES, TCEG and an empty part all get no answer.
// Only the exact upper-case codes match.
TEST(ContaCorrentePIRows, PartCodesAreExactAndCaseSensitive)
{
    auto motor = MotorContaCorrente("PI", "2019");
    for (int tipo = -1; tipo <= 22; ++tipo)
        for (const char* parte : {"a", "s", "g", "TCES", "TCEG", ""})
            EXPECT_TRUE(motor->GetContaCorrente(tipo, parte).isUnassigned()) << tipo << " " << parte;
}

// highBound is the last index, so each length is one more. Kind 12 has 20 keys; kind 16 has 14
// keys in 2015 and 18 in 2016; kind 0 has the two keys UG and BALCO.
TEST(ContaCorrentePIRows, KeyListLengths)
{
    EXPECT_EQ(MotorContaCorrente("PI", "2019")->GetContaCorrente(12, "A").highBound(), 19);
    EXPECT_EQ(MotorContaCorrente("PI", "2015")->GetContaCorrente(16, "A").highBound(), 13);
    EXPECT_EQ(MotorContaCorrente("PI", "2016")->GetContaCorrente(16, "A").highBound(), 17);
    EXPECT_EQ(MotorContaCorrente("PI", "2019")->GetContaCorrente(0, "A").highBound(), 1);
}

// Kind 6 must give exactly what kind 5 gives for every part tried, the unmatched part X included.
TEST(ContaCorrentePIRows, KindsFiveAndSixAnswerAlike)
{
    auto motor = MotorContaCorrente("PI", "2019");
    for (const char* parte : {"A", "S", "G", "X"})
        EXPECT_EQ(Descreve(motor->GetContaCorrente(6, parte)), Descreve(motor->GetContaCorrente(5, parte)));
}

TEST(ContaCorrentePIRows, YearSplitKindsReadTheYearBeforeThePart)
{
    // An engine of PI cannot be made with such a year; the table is asked directly.
    ContextoDeTeste teste{"dois mil", ""};
    // Declared without a value, so the check after the throws can tell whether any call wrote to
    // it.
    PcaspVariant resultado;
    // These kinds read the year even for part X, so the conversion fails before the part is
    // compared.
    for (int tipo : {11, 15, 16})
        EXPECT_THROW(contacorrente::Responde(contacorrente::TabelaPI(), tipo, "X", teste.contexto(), resultado),
                     EConvertError)
            << tipo;
    // None of the three failing calls stored an answer.
    EXPECT_TRUE(resultado.isUnassigned());
    // Kind 14 has no year forms, so it answers Liquidacao with dois mil as the year.
    contacorrente::Responde(contacorrente::TabelaPI(), 14, "A", teste.contexto(), resultado);
    EXPECT_EQ(Descreve(resultado), Descreve(Chaves(Liquidacao)));
    contacorrente::Responde(contacorrente::TabelaPI(), 22, "A", teste.contexto(), resultado);
    // Three reads in total, one for each of kinds 11, 15 and 16; kinds 14 and 22 read none.
    EXPECT_EQ(teste.leituras, 3);
}
