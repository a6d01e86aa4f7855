// The conta-corrente column sets of RR, several of whose rows change from the exercise year 2019.
#include <gtest/gtest.h>

#include "ContaCorrenteCasos.h"
#include "platform/core/Exceptions.h"

class ContaCorrenteRR : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrenteRR, AnswersFromTheTableOfRR)
{
    ConfereCaso(GetParam());
}

// From 2019 kind 1 gains FONINDUSO and FONRO. Its FONGRUPO column treats an empty FONGRUPOTCE as
// missing through NULLIF, then tries FONGRUPO.FONGRUPO, then 0, before the INTEGER cast. An empty
// FONGRUPOTCE with FONGRUPO 7 therefore gives 7. Kind 4 S gains the same two columns between the
// 2014 and 2030 cases, and kind 12 goes from 17 keys in 2018 to 21 in 2019.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrenteRR, testing::Values(
    CasoContaCorrente{"RR", "2019", 0, "A", Chaves({"UG", "BALCO"})},
    CasoContaCorrente{"RR", "2019", 0, "S", Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO ")},
    CasoContaCorrente{"RR", "2019", 0, "G", Intocado},
    CasoContaCorrente{"RR", "2018", 1, "A", Chaves({"UG", "BALCO", "FONGRUPO", "ISF"})},
    CasoContaCorrente{"RR", "2019", 1, "A", Chaves({"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONRO", "ISF"})},
    CasoContaCorrente{"RR", "2018", 1, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO,  CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), "
                          "NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER), COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
    CasoContaCorrente{"RR", "2019", 1, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CAST(COALESCE(NULLIF("
                          "FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER), "
                          "CONDIA_TCE.FONRO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
    CasoContaCorrente{"RR", "2019", 2, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                          "CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.CONTA_TIPO, "
                          "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) ")},
    CasoContaCorrente{"RR", "2019", 3, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
    CasoContaCorrente{"RR", "2014", 4, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CAST(COALESCE(NULLIF("
                          "FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER) AS FONGRUPO, "
                          "COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
    CasoContaCorrente{"RR", "2030", 4, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONINDUSO, CAST(COALESCE("
                          "NULLIF(FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER) AS "
                          "FONGRUPO, CONDIA_TCE.FONRO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "
                          "AS ISF ")},
    CasoContaCorrente{"RR", "2019", 6, "A", Chaves({"UG", "BALCO", "CODRE", "FONINDUSO", "FONGRUPO", "FONRO"})},
    CasoContaCorrente{"RR", "2018", 12, "A",
                      Chaves({"UG", "BALCO", "CODLO", "UO", "NDOC", "ANO_DOC", "ORDPGSEQ", "FONGRUPO", "VINGRUPO",
                              "VINCODIGO", "DATA_XML", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML",
                              "CONTA_TIPO"})},
    CasoContaCorrente{"RR", "2019", 12, "A",
                      Chaves({"UG", "BALCO", "CODLO", "UO", "NDOC", "ANO_DOC", "ORDPGSEQ", "FONINDUSO", "FONGRUPO",
                              "FONRO", "VINGRUPO", "VINCODIGO", "DATA_XML", "BANCO", "AGENCIA", "DVAGENCIA",
                              "CONTA_XML", "DVCONTA_XML", "CONTA_TIPO", "NUMLIQ", "FORN_IDENT"})},
    CasoContaCorrente{"RR", "2019", 10, "A",
                      Chaves({"UG", "BALCO", "CODLO", "UO", "DATA_XML", "ANO_DOC", "NDOC", "ANO_DOC"})},
    CasoContaCorrente{"RR", "2019", 13, "A",
                      Chaves({"UG", "BALCO", "CODLO", "UO", "DTREF", "ANO_DOC", "NDOC", "CONDIA_TCE.NDOC_TIPO"})},
    CasoContaCorrente{"RR", "2019", 17, "A",
                      Chaves({"UG", "BALCO", "CODLO", "UO", "DATA_XML", "ANO_DOC", "NDOC", "FORN_TIPO", "FORN_IDENT",
                              "ANO_DOC"})},
    CasoContaCorrente{"RR", "2019", 20, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CODLO ")},
    CasoContaCorrente{"RR", "2019", 21, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
    CasoContaCorrente{"RR", "2019", 22, "A", Intocado},
    CasoContaCorrente{"RR", "2019", -1, "S", Intocado},
    CasoContaCorrente{"RR", "2019", 1, "TCES", Intocado}),
    NomeDoCaso);

TEST(ContaCorrenteRRRows, RowsWithoutYearFormsAnswerAlikeInEveryYear)
{
    // These kinds leave out 1, 4, 5, 6, 7, 8 and 12, the year-split kinds that the last test
    // names. Every year must therefore give exactly what 2019 gives.
    const std::vector<int> tipos = {0, 2, 3, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    // The 2019 engine serves as the reference answer.
    auto referencia = MotorContaCorrente("RR", "2019");
    // 2014 and 2018 fall on the earlier side of the 2019 change, and 2030 on the later side.
    for (const char* exercicio : {"2014", "2018", "2030"}) {
        auto motor = MotorContaCorrente("RR", exercicio);
        // Each failure names the year, kind and part, so a single differing row can be found among
        // the 135 comparisons.
        for (int tipo : tipos)
            for (const char* parte : {"A", "S", "G"})
                EXPECT_EQ(Descreve(motor->GetContaCorrente(tipo, parte)),
                          Descreve(referencia->GetContaCorrente(tipo, parte)))
                    << exercicio << " Tipo " << tipo << " part " << parte;
    }
}

TEST(ContaCorrenteRRRows, KindsFiveAndSixAnswerAlike)
{
    // 2018 and 2019 put the check on both sides of the change.
    for (const char* exercicio : {"2018", "2019"}) {
        auto motor = MotorContaCorrente("RR", exercicio);
        for (const char* parte : {"A", "S", "G"})
            EXPECT_EQ(Descreve(motor->GetContaCorrente(6, parte)), Descreve(motor->GetContaCorrente(5, parte)));
    }
}

TEST(ContaCorrenteRRRows, YearIsReadOnlyOnceAPartOfAYearSplitRowMatched)
{
    // An engine of RR cannot be made with such a year; the table is asked directly.
    ContextoDeTeste teste{"dois mil", ""};
    PcaspVariant resultado;
    // TCES matches no part of these year-split rows, so the year is never read and nothing throws.
    for (int tipo : {1, 4, 5, 6, 7, 8, 12})
        EXPECT_NO_THROW(contacorrente::Responde(contacorrente::TabelaRR(), tipo, "TCES", teste.contexto(), resultado));
    // These kinds have no year forms, so part S answers without reading the year.
    for (int tipo : {0, 2, 3, 9, 13, 21})
        EXPECT_NO_THROW(contacorrente::Responde(contacorrente::TabelaRR(), tipo, "S", teste.contexto(), resultado));
    // Zero reads: the year waits until a part of a year-split row has matched.
    EXPECT_EQ(teste.leituras, 0);
    // Once A, S or G matches in a year-split kind, reading dois mil throws EConvertError for every
    // one of the 21 pairs.
    for (int tipo : {1, 4, 5, 6, 7, 8, 12})
        for (const char* parte : {"A", "S", "G"})
            EXPECT_THROW(contacorrente::Responde(contacorrente::TabelaRR(), tipo, parte, teste.contexto(), resultado),
                         EConvertError)
                << "Tipo " << tipo << " part " << parte;
}
