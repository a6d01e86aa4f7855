// The conta-corrente column sets: the dispatch by plan layout, the default row and the layouts of
// AM and MG.
#include <gtest/gtest.h>

#include "ContaCorrenteCasos.h"
#include "platform/core/Exceptions.h"

namespace {

// Default row for every layout without a table of its own. The S text keeps the COALESCE under the
// alias ISF, while the G text joins the same three values with || and carries no alias.
const char* const PadraoS =
    "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ";
const char* const PadraoG = "CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)";

// Funding expression that the MG cases of 2019 expect inside TCES and TCEG texts. FonteMGAntiga is
// the expression the 2017 engine with the old tax number puts in the same place.
const char* const FonteMG =
    " SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2) ";
const char* const FonteMGAntiga = " CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ";

}  // namespace

// --- the default row ---

class ContaCorrentePadrao : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrentePadrao, AnyOtherLayoutAnswersTheDefaultRowForEveryKind)
{
    ConfereCaso(GetParam());
}

// Any kind number, even 12345 or -1, gets the same default row. Only parts A, S and G are matched,
// with their case: "TCES", "a" and the empty part leave the result untouched.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrentePadrao, testing::Values(
    CasoContaCorrente{"TO", "2019", 12345, "A", Chaves({"UG", "BALCO", "ISF"})},
    CasoContaCorrente{"TO", "2019", 12345, "G", Sql(PadraoG)},
    CasoContaCorrente{"TO", "2019", -1, "S", Sql(PadraoS)},
    CasoContaCorrente{"GO", "2019", 0, "S", Sql(PadraoS)},
    CasoContaCorrente{"", "2019", 7, "A", Chaves({"UG", "BALCO", "ISF"})},
    CasoContaCorrente{"", "2019", 7, "G", Sql(PadraoG)},
    // the layout names are compared with their case
    CasoContaCorrente{"am", "2019", 5, "A", Chaves({"UG", "BALCO", "ISF"})},
    CasoContaCorrente{"sp", "2019", 2, "S", Sql(PadraoS)},
    // the default row reads no year
    CasoContaCorrente{"TO", "", 3, "G", Sql(PadraoG)},
    CasoContaCorrente{"TO", "2019", 3, "TCES", Intocado},
    CasoContaCorrente{"TO", "2019", 3, "a", Intocado},
    CasoContaCorrente{"TO", "2019", 3, "", Intocado}),
    NomeDoCaso);

// With the standard-plan flag set, GO reports SP as its plan state and answers from SP's rows
// instead of the default row. Kind 3 A gives SP's four keys, and G stays untouched where the
// default row would give PadraoG.
TEST(ContaCorrenteDispatch, StateOnTheStandardLayoutAnswersWithTheRowsOfSP)
{
    auto motor = MotorContaCorrente("GO", "2019", /*planoPadrao=*/true);
    ASSERT_EQ(motor->Get_UF_PLANO(), "SP");
    EXPECT_EQ(Descreve(motor->GetContaCorrente(3, "A")),
              Descreve(Chaves({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"})));
    EXPECT_EQ(Descreve(motor->GetContaCorrente(3, "G")), "untouched");
}

// The single key CODRE of AM kind 5 comes back as an array with lowBound and highBound both 0. A
// second request compares equal to the first.
TEST(ContaCorrenteDispatch, KeyListIsAnArrayFromZeroBuiltAfreshOnEachCall)
{
    auto motor = MotorContaCorrente("AM", "2019");
    const PcaspVariant primeiro = motor->GetContaCorrente(5, "A");
    ASSERT_TRUE(primeiro.isArray());
    EXPECT_EQ(primeiro.lowBound(), 0);
    EXPECT_EQ(primeiro.highBound(), 0);
    EXPECT_EQ(primeiro[0], "CODRE");
    EXPECT_EQ(motor->GetContaCorrente(5, "A"), primeiro);
}

// AC is not answered by the default row here, because its kind 0 S is an empty text. That empty
// text still counts as an answer, distinct from the unassigned result of part "X".
TEST(ContaCorrenteDispatch, EmptyTextIsAnAnswerOfItsOwn)
{
    auto motor = MotorContaCorrente("AC", "2019");
    const PcaspVariant s = motor->GetContaCorrente(0, "S");
    ASSERT_TRUE(s.isText());
    EXPECT_EQ(s.text(), "");
    EXPECT_TRUE(motor->GetContaCorrente(0, "X").isUnassigned());
}

// --- AM ---

class ContaCorrenteAM : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrenteAM, AnswersFromTheTableOfAM)
{
    ConfereCaso(GetParam());
}

// AM's key lists differ from the other layouts: kind 2 starts with FONCODIGO instead of UG, and
// kind 5 has CODRE alone. Kind 0 has no G text. Kinds 34 and -1 and the parts "a" and "TCES" have
// no row. Several G texts read columns of DESFOR, DF_CONTR, DF_CONC and RECTAB besides CONDIA_TCE.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrenteAM, testing::Values(
    CasoContaCorrente{"AM", "2019", 0, "A", Chaves({"UG", "BALCO", "CODLO", "ISF"})},
    CasoContaCorrente{"AM", "2019", 0, "S",
                      Sql(" CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
    CasoContaCorrente{"AM", "2019", 0, "G", Intocado},
    CasoContaCorrente{"AM", "2019", 2, "A", Chaves({"FONCODIGO", "BANCO", "AGENCIA", "CONTA"})},
    CasoContaCorrente{"AM", "2019", 2, "G",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                          "CONDIA_TCE.CONTA ")},
    CasoContaCorrente{"AM", "2019", 5, "A", Chaves({"CODRE"})},
    CasoContaCorrente{"AM", "2019", 5, "a", Intocado},
    CasoContaCorrente{"AM", "2019", 5, "TCES", Intocado},
    CasoContaCorrente{"AM", "2019", 6, "G",
                      Sql(" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME, "
                          "CONDIA_TCE.CODIF ")},
    CasoContaCorrente{"AM", "2019", 9, "A", Chaves({"UG", "BALCO", "CODLO", "FORN_TIPO", "FORN_IDENT", "CODIF", "DATA_XML"})},
    CasoContaCorrente{"AM", "2019", 13, "G",
                      Sql(" CONDIA_TCE.UG, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_TIPO, "
                          "CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO, COALESCE(CONDIA_TCE.FORN_IDENT, "
                          "DF_CONTR.AUDESP_NUMERO), COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP), "
                          "COALESCE(DESFOR.NOME, DF_CONTR.NOME) ")},
    CasoContaCorrente{"AM", "2019", 17, "G",
                      Sql(" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CODIF, CONDIA_TCE.FONCODIGO")},
    CasoContaCorrente{"AM", "2019", 19, "G",
                      Sql(" CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
                          "SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1), CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CASE "
                          "WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END ")},
    CasoContaCorrente{"AM", "2019", 22, "G",
                      Sql(" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, COALESCE(DESFOR.NOME, "
                          "DF_CONC.NOME) ")},
    CasoContaCorrente{"AM", "2019", 24, "S",
                      Sql(" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME ")},
    CasoContaCorrente{"AM", "2019", 30, "G", Sql(" CONDIA_TCE.UG, CONDIA_TCE.CODRE, RECTAB.NOMRE ")},
    CasoContaCorrente{"AM", "2019", 32, "G", Sql(" CONDIA_TCE.UG, RECTAB.NOMRE ")},
    CasoContaCorrente{"AM", "2019", 33, "A",
                      Chaves({"UG", "BALCO", "CODLO", "CDPROGRAMA", "CDPROJATIV", "CDACAO"})},
    CasoContaCorrente{"AM", "2019", 34, "A", Intocado},
    CasoContaCorrente{"AM", "2019", -1, "S", Intocado},
    // AM reads no year
    CasoContaCorrente{"AM", "", 14, "S",
                      Sql(" CONDIA_TCE.UG, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_TIPO, "
                          "CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO ")}),
    NomeDoCaso);

// Kinds in one group share a row, so each answers in every part exactly as the group's first kind
// does. For example, kinds 21, 23, 24 and 25 give kind 20's keys and texts.
TEST(ContaCorrenteAMRows, KindsSharingARowAnswerAlike)
{
    auto motor = MotorContaCorrente("AM", "2019");
    const std::vector<std::vector<int>> grupos = {{8, 9}, {10, 11}, {15, 30}, {20, 21, 23, 24, 25}, {26, 27, 29}, {31, 32}};
    for (const auto& grupo : grupos)
        for (const char* parte : {"A", "S", "G"})
            for (int tipo : grupo)
                EXPECT_EQ(Descreve(motor->GetContaCorrente(tipo, parte)),
                          Descreve(motor->GetContaCorrente(grupo.front(), parte)))
                    << "Tipo " << tipo << " part " << parte;
}

// Fixes the extent of AM's table: A and S exist for every kind from 0 to 33, and G for all of them
// but kind 0. MG's part name TCEG is never matched.
TEST(ContaCorrenteAMRows, EveryKindFromZeroTo33AnswersKeysAndSelectList)
{
    auto motor = MotorContaCorrente("AM", "2019");
    for (int tipo = 0; tipo <= 33; ++tipo) {
        EXPECT_TRUE(motor->GetContaCorrente(tipo, "A").isArray()) << tipo;
        EXPECT_TRUE(motor->GetContaCorrente(tipo, "S").isText()) << tipo;
        EXPECT_EQ(motor->GetContaCorrente(tipo, "G").isText(), tipo != 0) << tipo;
        EXPECT_TRUE(motor->GetContaCorrente(tipo, "TCEG").isUnassigned()) << tipo;
    }
}

// --- MG ---

class ContaCorrenteMG : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrenteMG, AnswersFromTheTableOfMG)
{
    ConfereCaso(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrenteMG, testing::Values(
    CasoContaCorrente{"MG", "2019", 0, "A", Chaves({"UG", "BALCO", "ISF"})},
    CasoContaCorrente{"MG", "2019", 0, "S", Sql(PadraoS)},
    CasoContaCorrente{"MG", "2019", 0, "G", Intocado},
    CasoContaCorrente{"MG", "2019", 0, "TCES", Intocado},
    CasoContaCorrente{"MG", "2019", 1, "A", Intocado},
    CasoContaCorrente{"MG", "2019", 5, "S", Intocado},
    CasoContaCorrente{"MG", "2019", 10, "A", Intocado},
    CasoContaCorrente{"MG", "2019", 29, "A", Intocado},
    CasoContaCorrente{"MG", "2019", 11, "TCES",
                      Sql(std::string("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, "
                                      "CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, "
                                      "CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, ") +
                          FonteMG + " AS FONTERECURSO ")},
    CasoContaCorrente{"MG", "2019", 12, "TCEG",
                      Sql(std::string("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, ") + FonteMG)},
    CasoContaCorrente{"MG", "2019", 13, "TCEG",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, "
                          "CONDIA_TCE.CDACAO ")},
    CasoContaCorrente{"MG", "2019", 14, "TCES",
                      Sql(std::string("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, "
                                      "CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, "
                                      "CONDIA_TCE.CDPROJATIV, COALESCE(CONDIA_TCE.CDACAO, '0000') AS CDACAO, ") +
                          FonteMG + " AS FONTERECURSO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC ")},
    CasoContaCorrente{"MG", "2019", 15, "TCEG",
                      Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.IE ")},
    CasoContaCorrente{"MG", "2019", 19, "A", Chaves({"UG", "BALCO", "FORN_IDENT", "FORN_TIPO"})},
    CasoContaCorrente{"MG", "2019", 20, "TCES",
                      Sql(std::string("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, "
                                      "CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, "
                                      "CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, ") +
                          FonteMG +
                          " AS FONTERECURSO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CASE WHEN "
                          "((CONDIA_TCE.ANO_DOC = (SELECT CADCLI.MEXER FROM CADCLI)) OR "
                          "(NULLIF(CONDIA_TCE.ANO_DOC, '')) IS NULL) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_DOC END "
                          "AS  TIPORECURSO ")},
    CasoContaCorrente{"MG", "2019", 22, "TCEG",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.CONTA ")},
    CasoContaCorrente{"MG", "2019", 24, "S", Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO ")},
    CasoContaCorrente{"MG", "2019", 24, "TCEG", Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO")},
    CasoContaCorrente{"MG", "2019", 27, "TCEG",
                      Sql(std::string("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, ") + FonteMG +
                          ", COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) ")},
    CasoContaCorrente{"MG", "2019", 28, "A", Chaves({"UG", "BALCO", "CONTA", "FONCODIGO", "VINGRUPO"})}),
    NomeDoCaso);

// Kind 18 carries only UG, BALCO and the funding expression, so it isolates which expression the
// engine picks. The TCES form differs from the TCEG form only by the trailing alias.
TEST(ContaCorrenteMGRows, TceTextsCarryTheFundingExpressionOfTheMoment)
{
    // The old tax number up to 2017 keeps the old expression.
    auto motor = MotorContaCorrente("MG", "2017", false, "99999999/0001-99");
    EXPECT_EQ(Descreve(motor->GetContaCorrente(18, "TCEG")),
              Descreve(Sql(std::string("CONDIA_TCE.UG,CONDIA_TCE.BALCO, ") + FonteMGAntiga)));
    EXPECT_EQ(Descreve(motor->GetContaCorrente(18, "TCES")),
              Descreve(Sql(std::string("CONDIA_TCE.UG,CONDIA_TCE.BALCO, ") + FonteMGAntiga + " AS FONTERECURSO ")));
}

// Calls the MG table directly with a context made from "2019" and an empty second value. The
// funding piece is then empty, and the two literal pieces around it meet, leaving "CDACAO,  AS
// FONTERECURSO" with a doubled blank.
TEST(ContaCorrenteMGRows, WithoutFundingExpressionTheLiteralPiecesJoinDirectly)
{
    ContextoDeTeste teste{"2019", ""};
    PcaspVariant resultado;
    contacorrente::Responde(contacorrente::TabelaMG(), 11, "TCES", teste.contexto(), resultado);
    EXPECT_EQ(Descreve(resultado),
              Descreve(Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, "
                           "CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, "
                           "CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO,  AS FONTERECURSO ")));
}

// --- looking a table up ---

TEST(ContaCorrenteTabela, ARequestWithoutEntryLeavesTheResultAsItWas)
{
    // Responde writes the result only when the table has a row for the kind and part. Neither AM
    // kind 34 nor AM kind 0 part G has one, so the text "antes" set beforehand survives both
    // calls.
    ContextoDeTeste teste{"2019", ""};
    PcaspVariant resultado("antes");
    contacorrente::Responde(contacorrente::TabelaAM(), 34, "A", teste.contexto(), resultado);
    contacorrente::Responde(contacorrente::TabelaAM(), 0, "G", teste.contexto(), resultado);
    EXPECT_EQ(Descreve(resultado), "\"antes\"");
}

// RemoveAliases drops each " AS name" together with its leading blank and keeps what follows. For
// example, "X AS A1, Y AS B_2 " becomes "X, Y ", with digits and underscores read as part of the
// name. An AS with no name after it stays, and an empty text stays empty.
TEST(ContaCorrenteTabela, AliasesAreRemovedWithTheirIdentifier)
{
    EXPECT_EQ(contacorrente::RemoveAliases("DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.CODIF "),
              "DESFOR.NOME, CONDIA_TCE.CODIF ");
    EXPECT_EQ(contacorrente::RemoveAliases("COALESCE(A, B) AS ISF"), "COALESCE(A, B)");
    EXPECT_EQ(contacorrente::RemoveAliases("X AS A1, Y AS B_2 "), "X, Y ");
    EXPECT_EQ(contacorrente::RemoveAliases("CLASS AS , BASIS"), "CLASS AS , BASIS");
    EXPECT_EQ(contacorrente::RemoveAliases(""), "");
}

// None of these layouts parses the year for kind 2, so "dois mil" raises nothing here, whereas in
// SP and BA kind 2 raises EConvertError.
TEST(ContaCorrenteTabela, LayoutsWithoutYearTestsAnswerWhateverTheYearText)
{
    for (const char* uf : {"AM", "MG", "PA", "AC", "PR", "TO"}) {
        auto motor = MotorContaCorrente(uf, "dois mil");
        EXPECT_NO_THROW(motor->GetContaCorrente(2, "A")) << uf;
        EXPECT_NO_THROW(motor->GetContaCorrente(2, "S")) << uf;
    }
}
