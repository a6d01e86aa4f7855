// The conta-corrente column sets of MT: one table for the exercise "2015", one for every other.
#include <gtest/gtest.h>

#include "ContaCorrenteCasos.h"

class ContaCorrenteMT : public testing::TestWithParam<CasoContaCorrente> {};

// ConfereCaso builds a fresh engine with MT's own plan layout for each case and compares the
// descriptions, so a failure shows both answers as text.
TEST_P(ContaCorrenteMT, AnswersFromTheTableOfTheExercise)
{
    ConfereCaso(GetParam());
}

// The cases show that only the exact year "2015" picks the first table. "2014", "2016" and "2030"
// all read the other one, e.g. kind 28 part "A" is untouched in 2015 but answers keys in 2016. "
// 2015", with a leading space, answers like 2016. "dois mil", which is no number, still answers
// kind 37. Part "S" answers are column texts, part "A" answers are key names, and part "G" of kind
// 0 is untouched.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrenteMT, testing::Values(
    CasoContaCorrente{"MT", "2015", 0, "S",
                      Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
    CasoContaCorrente{"MT", "2016", 0, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
    CasoContaCorrente{"MT", "2015", 10, "A",
                      Chaves({"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "GRUPO_DES", "MES",
                              "EXERC_COMPET"})},
    CasoContaCorrente{"MT", "2016", 10, "A",
                      Chaves({"UG", "BALCO", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDCATEC",
                              "SUBDESDOBRO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "DECRETO_TIPOALT"})},
    CasoContaCorrente{"MT", "2015", 3, "S", Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT")},
    CasoContaCorrente{"MT", "2014", 3, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT")},
    CasoContaCorrente{"MT", "2015", 12, "A", Chaves({"UG", "BALCO", "NDOC", "ANO_DOC", "FORN_TIPO", "FORN_IDENT"})},
    CasoContaCorrente{"MT", "2030", 12, "A", Chaves({"UG", "BALCO", "CODLO", "NDOC", "ANO_DOC"})},
    CasoContaCorrente{"MT", "2015", 28, "A", Intocado},
    CasoContaCorrente{"MT", "2016", 28, "A", Chaves({"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"})},
    CasoContaCorrente{"MT", "2014", 28, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODDIVIDA_FUNDADA, CONDIA_TCE.PROCESSO")},
    CasoContaCorrente{"MT", " 2015", 28, "A", Chaves({"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"})},
    CasoContaCorrente{"MT", "dois mil", 37, "S", Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO")},
    CasoContaCorrente{"MT", "2019", 47, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO, "
                          "CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONRO ")},
    CasoContaCorrente{"MT", "2019", 61, "A", Chaves({"UG", "BALCO", "CODRE"})},
    CasoContaCorrente{"MT", "2015", 35, "A", Intocado},
    CasoContaCorrente{"MT", "2016", 35, "A", Intocado},
    CasoContaCorrente{"MT", "2016", 62, "S", Intocado},
    CasoContaCorrente{"MT", "2016", -1, "S", Intocado},
    CasoContaCorrente{"MT", "2015", 0, "G", Intocado}),
    NomeDoCaso);

// In both tables, kinds that have no row, such as 35, 36 and 62, and the kind -1 answer nothing
// for parts "A", "S" and "G"; part "G" also answers nothing for every kind from 0 to 61.
TEST(ContaCorrenteMTRows, NoKindWithoutEntryAnswersInEitherTable)
{
    for (const char* exercicio : {"2015", "2016"}) {
        auto motor = MotorContaCorrente("MT", exercicio);
        for (int tipo : {35, 36, 38, 39, 45, 46, 51, 52, 53, 54, 62, -1})
            for (const char* parte : {"A", "S", "G"})
                EXPECT_TRUE(motor->GetContaCorrente(tipo, parte).isUnassigned()) << exercicio << " " << tipo;
        for (int tipo = 0; tipo <= 61; ++tipo)
            EXPECT_TRUE(motor->GetContaCorrente(tipo, "G").isUnassigned()) << exercicio << " " << tipo;
    }
}

// Each pair is a kind and the earlier kind whose row it repeats, e.g. 27 repeats 4 and 58 repeats
// 43; parts "A" and "S" must describe identically in both tables.
TEST(ContaCorrenteMTRows, KindsThatRepeatAnEarlierRowAnswerAlike)
{
    const std::vector<std::pair<int, int>> pares = {{27, 4}, {57, 48}, {49, 48}, {44, 43}, {58, 43},
                                                    {59, 43}, {60, 43}, {61, 43}};
    for (const char* exercicio : {"2015", "2016"}) {
        auto motor = MotorContaCorrente("MT", exercicio);
        for (const auto& [tipo, igual] : pares)
            for (const char* parte : {"A", "S"})
                EXPECT_EQ(Descreve(motor->GetContaCorrente(tipo, parte)), Descreve(motor->GetContaCorrente(igual, parte)))
                    << exercicio << " Tipo " << tipo << " part " << parte;
    }
}

// The listed kinds answer alike for 2015 and 2016. Kind 0 keeps the same keys, but its "S" text
// differs: the 2015 text has no space after "CONDIA_TCE.UG,".
TEST(ContaCorrenteMTRows, SomeKindsAreTheSameInBothTables)
{
    auto de2015 = MotorContaCorrente("MT", "2015");
    auto outro = MotorContaCorrente("MT", "2016");
    for (int tipo : {1, 2, 7, 8, 9, 13, 15, 17, 18, 19, 20, 21, 22, 23})
        for (const char* parte : {"A", "S"})
            EXPECT_EQ(Descreve(de2015->GetContaCorrente(tipo, parte)), Descreve(outro->GetContaCorrente(tipo, parte)))
                << "Tipo " << tipo << " part " << parte;
    EXPECT_EQ(Descreve(de2015->GetContaCorrente(0, "A")), Descreve(outro->GetContaCorrente(0, "A")));
    EXPECT_NE(Descreve(de2015->GetContaCorrente(0, "S")), Descreve(outro->GetContaCorrente(0, "S")));
}
