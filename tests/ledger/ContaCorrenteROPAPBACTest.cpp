// The conta-corrente column sets of RO, PA, PB and AC.
#include <gtest/gtest.h>

#include "ContaCorrenteCasos.h"
#include "platform/core/Exceptions.h"

namespace {

// Five supplier keys, the RO answer for kind 3 in 2016 and for kind 6 in 2017.
const std::vector<std::string> FornecedorRO = {"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "ISF"};
// Eight source keys, used by RO kind 1 in 2016 and by kinds 3 and 9 in 2017.
const std::vector<std::string> FonteRO = {"UG", "BALCO", "FONGRUPO", "FONCODIGO", "FONRO", "VINGRUPO", "VINCODIGO", "ISF"};
// Select text that follows FonteRO column for column. COALESCE gives FONCODIGO '00' and FONRO 0
// when they are null, and ISF falls back to the plan's IDENTIFICADOR_SUP_FINAN. RO kind 1 in 2016
// and kinds 3 and 13 in 2017 answer S with it.
const char* const FonteROS =
    "CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONGRUPO, COALESCE(CONDIA_TCE.FONCODIGO,'00')AS "
    "FONCODIGO,COALESCE(CONDIA_TCE.FONRO,0)AS FONRO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, "
    "COALESCE(CONDIA_TCE.ISF,CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ";

// PB kind 4 grouping for 2016: CODRE with its dots removed.
const char* const PBCodreAte2016 = "REPLACE(CONDIA_TCE.CODRE,'.','') ";
const char* const PBCodreDesde2017 =
    "case  when CONDIA_TCE.CODRE like '95%' then (select first 1                                        "
    "left(replace(D.CODRE, '.', ''), 8)                                         from RECORC_DEDUCOES D      "
    "                                   where D.COD_TCE = CONDIA_TCE.CODRE)  else coalesce((select first 1 "
    "RECDIS.COD_TCE                 from RECDIS                 inner join RECTAB on RECDIS.CODRE = "
    "RECTAB.CODRE                 where RECTAB.CODRENUMERO = CONDIA_TCE.CODRE), (replace(left(CONDIA_TCE.CODRE, "
    "8), '.', ''))) end || VINCODIGO.VINCODIGO_TCE || VINCODIGO.VINCODIGO_TCE";

}  // namespace

class ContaCorrenteRO : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrenteRO, AnswersFromTheTableOfItsYear)
{
    ConfereCaso(GetParam());
}

// RO renumbers its kinds in 2017. Kind 1 gives the source keys in 2016 but only UG, BALCO and ISF
// in 2017. The source keys move to kinds 3 and 9, with 13 giving their S text, and suppliers move
// from kind 3 to kind 6. Kinds 5 and 6 are Intocado in 2016, kind 5 in 2017 as well.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrenteRO, testing::Values(
    CasoContaCorrente{"RO", "2016", 0, "A", Chaves({"UG", "BALCO", "ISF"})},
    CasoContaCorrente{"RO", "2016", 1, "A", Chaves(FonteRO)},
    CasoContaCorrente{"RO", "2016", 1, "S", Sql(FonteROS)},
    CasoContaCorrente{"RO", "2016", 3, "A", Chaves(FornecedorRO)},
    CasoContaCorrente{"RO", "2016", 4, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF")},
    CasoContaCorrente{"RO", "2016", 5, "A", Intocado},
    CasoContaCorrente{"RO", "2016", 6, "A", Intocado},
    CasoContaCorrente{"RO", "2016", 1, "G", Intocado},
    CasoContaCorrente{"RO", "2017", 1, "A", Chaves({"UG", "BALCO", "ISF"})},
    CasoContaCorrente{"RO", "2017", 3, "A", Chaves(FonteRO)},
    CasoContaCorrente{"RO", "2017", 3, "S", Sql(FonteROS)},
    CasoContaCorrente{"RO", "2017", 6, "A", Chaves(FornecedorRO)},
    CasoContaCorrente{"RO", "2017", 9, "A", Chaves(FonteRO)},
    CasoContaCorrente{"RO", "2017", 13, "S", Sql(FonteROS)},
    CasoContaCorrente{"RO", "2017", 2, "A",
                      Chaves({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "ISF"})},
    CasoContaCorrente{"RO", "2017", 5, "A", Intocado},
    CasoContaCorrente{"RO", "2017", 7, "S", Intocado},
    CasoContaCorrente{"RO", "2017", 8, "A", Intocado},
    CasoContaCorrente{"RO", "2017", 12, "A", Intocado},
    CasoContaCorrente{"RO", "2030", 14, "A", Intocado}),
    NomeDoCaso);

TEST(ContaCorrenteRORows, EveryRequestReadsTheYearFirst)
{
    // The engine is made with the year 2017a without failing; the conversion fails only once a
    // request reads the year.
    auto motor = MotorContaCorrente("RO", "2017a");
    // Even kind 999 with part X throws, so the year is converted before the kind or the part is
    // matched.
    EXPECT_THROW(motor->GetContaCorrente(999, "X"), EConvertError);
    // The exact message is pinned, quoting the year text as it was given.
    try {
        motor->GetContaCorrente(0, "A");
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'2017a' is not a valid integer value");
    }
}

class ContaCorrentePA : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrentePA, AnswersFromTheTableOfPA)
{
    ConfereCaso(GetParam());
}

// Most PA key lists end with EVTCE and HISTOTCE. Kind 7 gives six entries, its S text carries only
// FORN_IDENT after UG and BALCO, and kinds 16 and 19 and the G of kind 1 are Intocado.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrentePA, testing::Values(
    CasoContaCorrente{"PA", "2019", 0, "A", Chaves({"UG", "BALCO", "EVTCE", "HISTOTCE"})},
    CasoContaCorrente{"PA", "2019", 12, "S", Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO ")},
    CasoContaCorrente{"PA", "2019", 18, "A", Chaves({"UG", "BALCO", "ISF", "EVTCE", "HISTOTCE"})},
    CasoContaCorrente{"PA", "2019", 7, "A", Chaves({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "", ""})},
    CasoContaCorrente{"PA", "2019", 7, "S", Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT")},
    CasoContaCorrente{"PA", "2019", 11, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.FONGRUPO, "
                          "CONDIA_TCE.FONCODIGO ")},
    CasoContaCorrente{"PA", "2019", 14, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, "
                          "CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.EXERC_COMPET ")},
    CasoContaCorrente{"PA", "2019", 16, "A", Intocado},
    CasoContaCorrente{"PA", "2019", 19, "A", Intocado},
    CasoContaCorrente{"PA", "2019", 1, "G", Intocado},
    // PA reads no year
    CasoContaCorrente{"PA", "", 2, "A", Chaves({"UG", "BALCO", "BANCO", "AGENCIA", "CONTA_XML", "EVTCE", "HISTOTCE"})}),
    NomeDoCaso);

TEST(ContaCorrentePARows, SeventhKindHasSixKeysTheLastTwoEmpty)
{
    // Taken once and kept const, so every check below looks at the same answer.
    const PcaspVariant chaves = MotorContaCorrente("PA", "2019")->GetContaCorrente(7, "A");
    ASSERT_TRUE(chaves.isArray());
    // highBound 5 means six entries, indices 0 to 5.
    EXPECT_EQ(chaves.highBound(), 5);
    EXPECT_EQ(chaves[4], "");
    EXPECT_EQ(chaves[5], "");
}

TEST(ContaCorrentePARows, EighthKindHasTwentyFourKeys)
{
    const PcaspVariant chaves = MotorContaCorrente("PA", "2019")->GetContaCorrente(8, "A");
    ASSERT_TRUE(chaves.isArray());
    // The last index is 23, so there are 24 keys. The list ends with HISTOTCE, as the other PA key
    // lists do.
    EXPECT_EQ(chaves.highBound(), 23);
    EXPECT_EQ(chaves[23], "HISTOTCE");
}

class ContaCorrentePB : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrentePB, AnswersFromTheTableOfPB)
{
    ConfereCaso(GetParam());
}

// Kind 0 groups by the constant text 'Sem conta corrente'. From 2017, kind 5 joins the bank; the
// agency without hyphens, left-padded to 6; the account without hyphens, padded to 13; a digit
// from DESCON_DETALHE.BALCO_TCE; and ISF. A BALCO_TCE of 111115002 gives 4, and anything outside
// the six listed codes gives 1. Kind 6 pads CODLO on the right to 5 characters, so 12 gives 12000,
// or uses XXXXX when it is null, and pads CDFUNCAO 4 to 04.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrentePB, testing::Values(
    CasoContaCorrente{"PB", "2019", 0, "A", Chaves({"UG", "BALCO"})},
    CasoContaCorrente{"PB", "2019", 0, "G", Sql("'Sem conta corrente'")},
    CasoContaCorrente{"PB", "2019", 1, "G", Sql("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
    CasoContaCorrente{"PB", "2019", 3, "G", Sql("COALESCE(VINCODIGO.VINCODIGO_TCE, '00')")},
    CasoContaCorrente{"PB", "2016", 4, "G", Sql(PBCodreAte2016)},
    CasoContaCorrente{"PB", "2017", 4, "G", Sql(PBCodreDesde2017)},
    CasoContaCorrente{"PB", "2016", 4, "S", Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE, VINCODIGO.VINCODIGO_TCE")},
    CasoContaCorrente{"PB", "2017", 4, "S", Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO,CONDIA_TCE.CODRE, VINCODIGO.VINCODIGO_TCE")},
    CasoContaCorrente{"PB", "2017", 4, "A", Chaves({"UG", "BALCO", "CODRE", "VINCODIGO_TCE"})},
    CasoContaCorrente{"PB", "2016", 5, "G",
                      Sql("RIGHT('0000000000000'||CONDIA_TCE.CONTA,13)||COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) ")},
    CasoContaCorrente{"PB", "2017", 5, "G",
                      Sql("DESCON.BANCO||RIGHT('000000'||replace(DESCON.AGENCIA, '-', ''),6)||RIGHT('0000000000000'||"
                          "replace(CONDIA_TCE.CONTA, '-', ''),13)||CASE DESCON_DETALHE.BALCO_TCE WHEN '111115000' "
                          "THEN 2 WHEN '111115001' THEN 3 WHEN '111115002' THEN 4 WHEN '111115003' THEN 5 WHEN "
                          "'111115004' THEN 6 WHEN '111115099' THEN 7 ELSE 1 END|| COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) ")},
    CasoContaCorrente{"PB", "2016", 6, "G",
                      Sql("REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE."
                          "CDFUNCAO,2)||RIGHT('000'||CONDIA_TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE.CDPROGRAMA,"
                          "4)||RIGHT('0000'||CONDIA_TCE.CDPROJATIV,4)||CONDIA_TCE.CDCATEC,'.','') ")},
    CasoContaCorrente{"PB", "2017", 6, "G",
                      Sql("REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE."
                          "CDFUNCAO,2)||RIGHT('000'||CONDIA_TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE.CDPROGRAMA,"
                          "4)||RIGHT('0000'||CONDIA_TCE.CDPROJATIV,4)||LEFT(CONDIA_TCE.CDCATEC,9),'.','')||"
                          "VINCODIGO.VINCODIGO_TCE")},
    CasoContaCorrente{"PB", "2019", 10, "G",
                      Sql("CONDIA_TCE.EXERC_COMPET||CONDIA_TCE.CDPROGRAMA||CONDIA_TCE.CDPROJATIV ")},
    CasoContaCorrente{"PB", "2019", 11, "A", Intocado},
    CasoContaCorrente{"PB", "2019", 2, "TCES", Intocado}),
    NomeDoCaso);

TEST(ContaCorrentePBRows, OnlyTheYearSplitGroupingsReadTheYear)
{
    // An engine of PB cannot be made with such a year; the table is asked directly.
    ContextoDeTeste teste{"dois mil", ""};
    PcaspVariant resultado;
    // Kinds 4, 5 and 6 answer A, S and even X without reading the year.
    for (int tipo : {4, 5, 6}) {
        EXPECT_NO_THROW(contacorrente::Responde(contacorrente::TabelaPB(), tipo, "A", teste.contexto(), resultado));
        EXPECT_NO_THROW(contacorrente::Responde(contacorrente::TabelaPB(), tipo, "S", teste.contexto(), resultado));
        EXPECT_NO_THROW(contacorrente::Responde(contacorrente::TabelaPB(), tipo, "X", teste.contexto(), resultado));
    }
    // No read yet: only the year-split groupings read the year.
    EXPECT_EQ(teste.leituras, 0);
    // A known value is stored first, so the next check can show what a failing call leaves in
    // resultado.
    resultado = PcaspVariant("antes");
    EXPECT_THROW(contacorrente::Responde(contacorrente::TabelaPB(), 4, "G", teste.contexto(), resultado),
                 EConvertError);
    // The failed year read left resultado as it was; Descreve shows the string in quotes.
    EXPECT_EQ(Descreve(resultado), "\"antes\"");
    // Kind 7 G does not read the year, so dois mil causes no error.
    EXPECT_NO_THROW(contacorrente::Responde(contacorrente::TabelaPB(), 7, "G", teste.contexto(), resultado));
}

class ContaCorrenteAC : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrenteAC, AnswersFromTheTableOfAC)
{
    ConfereCaso(GetParam());
}

// AC gives S and G texts without UG and BALCO for kinds 1, 2, 6 and 9, while kind 5 S starts with
// them. Kind 7 lists 13 keys, and kinds 10 and -1 are Intocado.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrenteAC, testing::Values(
    CasoContaCorrente{"AC", "2019", 0, "A", Chaves({"UG", "BALCO"})},
    CasoContaCorrente{"AC", "2019", 0, "S", Sql("")},
    CasoContaCorrente{"AC", "2019", 0, "G", Sql("")},
    CasoContaCorrente{"AC", "2019", 1, "G", Sql("CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT")},
    CasoContaCorrente{"AC", "2019", 2, "S", Sql("CONDIA_TCE.CODRE")},
    CasoContaCorrente{"AC", "2019", 5, "S",
                      Sql("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, "
                          "CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, CONDIA_TCE.FONGRUPO, "
                          "CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
    CasoContaCorrente{"AC", "2019", 6, "S", Sql("CONDIA_TCE.FONGRUPO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
    CasoContaCorrente{"AC", "2019", 7, "A",
                      Chaves({"UG", "BALCO", "NDOC", "ANO_DOC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA",
                              "CDPROJATIV", "CDCATEC", "FONGRUPO", "FORN_IDENT", "FORN_TIPO"})},
    CasoContaCorrente{"AC", "2019", 9, "G", Sql("CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO")},
    CasoContaCorrente{"AC", "2019", 10, "A", Intocado},
    CasoContaCorrente{"AC", "2019", -1, "A", Intocado}),
    NomeDoCaso);
