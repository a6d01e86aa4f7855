// The conta-corrente column sets of PE, whose grouping texts join a row's key into one code.
#include <gtest/gtest.h>

#include "ContaCorrenteCasos.h"
#include "platform/core/Exceptions.h"

namespace {

// Kind 3 grouping up to 2014. Three zeros are appended to CODRE and RIGHT keeps the last 11
// characters. VINCODIGO.VINCODIGO_TCE is then joined, and REPLACE strips every dot from the whole
// joined code.
const char* const CodreAte2014 = "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)|| VINCODIGO.VINCODIGO_TCE), '.', '')";
const char* const Codre2015a2017 =
    "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '')";
// From 2018, with 2030 as a far later year, only the first 8 characters of CODRE are padded. An
// 8-character CODRE such as 12345678 becomes 12345678000, exactly 11 characters, so RIGHT drops
// nothing.
const char* const CodreDesde2018 =
    "REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.VINGRUPO||"
    "CONDIA_TCE.VINCODIGO)), '.', '')";
const char* const IsfPE =
    "CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN "
    "coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END";

}  // namespace

// Each parameter carries a state, a year, a kind and a part code, matching what the row tests pass
// to MotorContaCorrente and GetContaCorrente, plus the expected answer as Sql text, a Chaves key
// list or Intocado.
class ContaCorrentePE : public testing::TestWithParam<CasoContaCorrente> {};

TEST_P(ContaCorrentePE, AnswersFromTheTableOfPE)
{
    ConfereCaso(GetParam());
}

// Kinds 2 and 7 switch from VINCODIGO.VINCODIGO_TCE to VINGRUPO||VINCODIGO from 2015. In kind 6
// each bank field is left-padded with zeros and cut by RIGHT, so BANCO 1 becomes 001 and AGENCIA
// 12 becomes 00012. Kind 8 and kind -1 expect Intocado.
INSTANTIATE_TEST_SUITE_P(Casos, ContaCorrentePE, testing::Values(
    CasoContaCorrente{"PE", "2019", 0, "S",
                      Sql("CONDIA_TCE.UG,CONDIA_TCE.BALCO,COALESCE(CONDIA_TCE.ISF, "
                          "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
    CasoContaCorrente{"PE", "2019", 0, "G",
                      Sql(std::string("CONDIA_TCE.UG||CONDIA_TCE.BALCO||") + IsfPE + "  AS ISF ")},
    CasoContaCorrente{"PE", "2019", 1, "G", Sql(IsfPE)},
    CasoContaCorrente{"PE", "2014", 2, "G",
                      Sql("REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                          "for 9)||VINCODIGO.VINCODIGO_TCE),'.','') ")},
    CasoContaCorrente{"PE", "2015", 2, "G",
                      Sql("REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                          "for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)),'.','') ")},
    CasoContaCorrente{"PE", "2014", 3, "G", Sql(CodreAte2014)},
    CasoContaCorrente{"PE", "2015", 3, "G", Sql(Codre2015a2017)},
    CasoContaCorrente{"PE", "2017", 3, "G", Sql(Codre2015a2017)},
    CasoContaCorrente{"PE", "2018", 3, "G", Sql(CodreDesde2018)},
    CasoContaCorrente{"PE", "2030", 3, "G", Sql(CodreDesde2018)},
    CasoContaCorrente{"PE", "2014", 3, "A", Chaves({"UG", "BALCO", "CODRE", "VINGRUPO", "VINCODIGO"})},
    CasoContaCorrente{"PE", "2019", 4, "G",
                      Sql("REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING("
                          "CONDIA_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)),'.','') ")},
    CasoContaCorrente{"PE", "2019", 5, "G",
                      Sql("REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                          "for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)||CONDIA_TCE.ANO_DOC),'.','') ")},
    CasoContaCorrente{"PE", "2014", 5, "G",
                      Sql("REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 "
                          "for 9)||VINCODIGO.VINCODIGO_TCE||CONDIA_TCE.ANO_DOC),'.','') ")},
    CasoContaCorrente{"PE", "2019", 6, "A",
                      Chaves({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "ISF"})},
    CasoContaCorrente{"PE", "2019", 6, "G",
                      Sql(std::string("REPLACE(( RIGHT(('000'||CONDIA_TCE.BANCO),3)    || RIGHT(('000000'||"
                                      "CONDIA_TCE.AGENCIA),5) || RIGHT(('0'||CONDIA_TCE.DVAGENCIA),1) ||  "
                                      "RIGHT(('00000000000'||CONDIA_TCE.CONTA_XML),11) || RIGHT(('0'||"
                                      "CONDIA_TCE.DVCONTA_XML),1) || ") +
                          IsfPE + "),'.','') ")},
    CasoContaCorrente{"PE", "2014", 7, "G", Sql("VINCODIGO.VINCODIGO_TCE ")},
    CasoContaCorrente{"PE", "2015", 7, "G", Sql("(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO) ")},
    CasoContaCorrente{"PE", "2019", 8, "A", Intocado},
    CasoContaCorrente{"PE", "2019", -1, "S", Intocado},
    // up to 2013 PE used the standard plan layout
    CasoContaCorrente{"PE", "2013", 0, "A", Chaves({"UG", "BALCO", "ISF"})}),
    NomeDoCaso);

// Part codes are matched exactly. Lower-case a and g, TCES and an empty part get no answer for any
// kind from -1 to 8.
TEST(ContaCorrentePERows, LowerCasePartCodesAreNotAnswered)
{
    auto motor = MotorContaCorrente("PE", "2019");
    for (int tipo = -1; tipo <= 8; ++tipo)
        for (const char* parte : {"g", "a", "TCES", ""})
            EXPECT_TRUE(motor->GetContaCorrente(tipo, parte).isUnassigned()) << tipo << " " << parte;
}

// Kind 4 puts ANO_DOC at the start of its grouping code, while kind 5 joins it at the end.
// Everything else they answer is the same.
TEST(ContaCorrentePERows, KindsFourAndFiveDifferOnlyInTheirGrouping)
{
    auto motor = MotorContaCorrente("PE", "2019");
    EXPECT_EQ(Descreve(motor->GetContaCorrente(4, "A")), Descreve(motor->GetContaCorrente(5, "A")));
    EXPECT_EQ(Descreve(motor->GetContaCorrente(4, "S")), Descreve(motor->GetContaCorrente(5, "S")));
    EXPECT_NE(Descreve(motor->GetContaCorrente(4, "G")), Descreve(motor->GetContaCorrente(5, "G")));
}

TEST(ContaCorrentePERows, OnlyYearSplitGroupingsReadTheYear)
{
    // An engine of PE cannot be made with such a year; the table is asked directly.
    ContextoDeTeste teste{"dois mil", ""};
    // The year text dois mil cannot be read as an integer, and teste.leituras counts how often the
    // table reads the year.
    PcaspVariant resultado;
    // Parts A and S need no year for kinds 0 to 7, so none of these calls throws.
    for (int tipo = 0; tipo <= 7; ++tipo) {
        EXPECT_NO_THROW(contacorrente::Responde(contacorrente::TabelaPE(), tipo, "A", teste.contexto(), resultado));
        EXPECT_NO_THROW(contacorrente::Responde(contacorrente::TabelaPE(), tipo, "S", teste.contexto(), resultado));
    }
    // The groupings of kinds 0, 1 and 6 have one form for every year.
    for (int tipo : {0, 1, 6})
        EXPECT_NO_THROW(contacorrente::Responde(contacorrente::TabelaPE(), tipo, "G", teste.contexto(), resultado));
    // Still no read, so the year is fetched only by groupings that have year forms, not before
    // each request.
    EXPECT_EQ(teste.leituras, 0);
    // Kinds 2, 3, 4, 5 and 7 have year forms for G, so converting dois mil raises EConvertError.
    for (int tipo : {2, 3, 4, 5, 7})
        EXPECT_THROW(contacorrente::Responde(contacorrente::TabelaPE(), tipo, "G", teste.contexto(), resultado),
                     EConvertError)
            << tipo;
}
