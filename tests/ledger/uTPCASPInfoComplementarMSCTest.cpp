/*
 * Tests GetInfoComplementarMSC, which returns one SQL piece of an MSC combination: "S" for the
 * select list, "L" for the joins and "G" for the extra group-by columns. The text depends on the
 * engine's state and year, and the revenue joins also depend on how many levels the state's
 * revenue code has. A type or part with no entry gives an unassigned PcaspVariant. Part letters
 * are matched exactly, so lower case, empty or two-letter parts have no entry.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "uTPCASPLookupsFixture.h"

namespace {

// Join that brings in the entity table as C; every non-empty "L" piece in the cases starts with
// it.
const std::string JoinEmpresa = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ";
// Select-list column FP: for balance accounts starting with 1 or 2, it is '1' when the diary's
// ISF, or else the plan's identifier X, is 'F', and '2' otherwise; for any other account it is
// null.
const std::string FP =
    "case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when "
    "'F' then '1' else '2' end) else null end FP";

}  // namespace

struct CasoMSC {
    std::string estado, exercicio;
    int tipo;
    std::string parte;
    // The expected text; nullopt means the lookup must return an unassigned value rather than an
    // empty text.
    std::optional<std::string> texto;  // nullopt: no entry, the answer stays unassigned
    std::string nome() const { return NomeDoCaso({estado, exercicio, std::to_string(tipo), parte}); }
    friend void PrintTo(const CasoMSC& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPInfoComplementarMSC : public testing::TestWithParam<CasoMSC> {};

// Each case runs on a fresh engine, and the data object's log must stay empty, so no piece is
// looked up through the data object.
TEST_P(TPCASPInfoComplementarMSC, PieceOfTheCombination)
{
    const auto& c = GetParam();
    auto [dados, motor] = NovoMotor(c.estado, c.exercicio);
    const PcaspVariant v = motor->GetInfoComplementarMSC(c.tipo, c.parte);
    if (c.texto) {
        ASSERT_TRUE(v.isText());
        EXPECT_EQ(v.text(), *c.texto);
    } else {
        EXPECT_TRUE(v.isUnassigned());
    }
    EXPECT_TRUE(dados->log.empty());
}

// Type 0 is empty text in all three parts. The 2018 select list of type 3 lacks the trailing comma
// that the 2019 one has. In the 2018 revenue joins, the code's length grows with the levels: 8
// characters for SP, 10 for AC, 12 for BA and 14 for RS and TO. The 2019 joins drop a leading 9
// and also require VALIDO = 'S'. SP 2017 has no revenue-join entry.
INSTANTIATE_TEST_SUITE_P(Casos, TPCASPInfoComplementarMSC, testing::Values(
    CasoMSC{"SP", "2019", 0, "S", ""},
    CasoMSC{"SP", "2019", 0, "L", ""},
    CasoMSC{"SP", "2018", 0, "G", ""},
    CasoMSC{"SP", "2019", 1, "S", " C.CONTA_MATRIZ AS PO, "},
    CasoMSC{"SP", "2018", 1, "L", JoinEmpresa},
    CasoMSC{"SP", "2019", 1, "G", " ,C.CONTA_MATRIZ "},
    CasoMSC{"SP", "2019", 2, "S", " C.CONTA_MATRIZ AS PO, " + FP + ",  "},
    CasoMSC{"SP", "2018", 3, "S", " C.CONTA_MATRIZ AS PO, " + FP + ", '0' DC "},
    CasoMSC{"SP", "2019", 3, "S", " C.CONTA_MATRIZ AS PO, " + FP + ", '0' DC, "},
    CasoMSC{"TO", "2018", 3, "S", " C.CONTA_MATRIZ AS PO, " + FP + ", '0' DC "},  // the year's text, not the codification
    CasoMSC{"SP", "2017", 5, "G", " ,C.CONTA_MATRIZ, A.FONTE_STN "},
    CasoMSC{"SP", "2019", 6, "S", " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, D.CONTA_MATRIZ AS NR, "},
    CasoMSC{"SP", "2019", 6, "G", " ,C.CONTA_MATRIZ, A.FONTE_STN, D.CONTA_MATRIZ "},
    // Revenue joins by the levels of the revenue code.
    CasoMSC{"SP", "2018", 6, "L", JoinEmpresa + " LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 FOR 8)||'00' "},
    CasoMSC{"AC", "2018", 6, "L", JoinEmpresa + " LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 10)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    CasoMSC{"BA", "2018", 6, "L", JoinEmpresa + " LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 12)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    CasoMSC{"RS", "2018", 6, "L", JoinEmpresa + " LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 14)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    CasoMSC{"TO", "2018", 6, "L", JoinEmpresa + " LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 14)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    CasoMSC{"GO", "2019", 6, "L", JoinEmpresa + " LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE WHEN A.CODRE LIKE '9%' THEN substring(A.CODRE from 2 for 8) ||'00'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S'"},
    CasoMSC{"SP", "2019", 6, "L", JoinEmpresa + " LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE WHEN A.CODRE LIKE '9%' THEN substring(A.CODRE from 2 for 8)||'0000' ELSE substring(A.CODRE from 1 for 8)||'0000' END  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM AND D.VALIDO = 'S' "},
    CasoMSC{"BA", "2019", 6, "L", JoinEmpresa + " LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE WHEN A.CODRE LIKE '9%' THEN substring(A.CODRE from 2 for 12)||'00' ELSE substring(A.CODRE from 1 for 12)||'00' END  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM AND D.VALIDO = 'S' "},
    CasoMSC{"RS", "2017", 6, "L", JoinEmpresa + " LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE WHEN A.CODRE LIKE '9%' THEN substring(A.CODRE from 2 for 12)||'00' ELSE substring(A.CODRE from 1 for 12)||'00' END  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM AND D.VALIDO = 'S' "},
    CasoMSC{"TO", "2019", 6, "L", JoinEmpresa + " LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE WHEN A.CODRE LIKE '9%' THEN substring(A.CODRE from 2 for 14)||'00' ELSE substring(A.CODRE from 1 for 14)||'00' END  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM AND D.VALIDO = 'S' "},
    CasoMSC{"SP", "2017", 6, "L", std::nullopt},  // 7 levels
    CasoMSC{"SP", "2018", 7, "S", " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) AS ND, "},
    CasoMSC{"SP", "2019", 7, "S", " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, "},
    CasoMSC{"SP", "2018", 7, "L", JoinEmpresa + " LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC  LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO "},
    CasoMSC{"SP", "2019", 7, "L", JoinEmpresa + " LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO "},
    CasoMSC{"SP", "2018", 8, "S", " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) else null end FP, '0' AS DC, A.FONTE_STN AS FR,  "},
    CasoMSC{"SP", "2019", 8, "G", " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, A.FONTE_STN, case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end "},
    CasoMSC{"SP", "2019", 9, "S", " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, A.ANO_DOC AS AI, "},
    CasoMSC{"SP", "2017", 9, "G", " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END, A.ANO_DOC "},
    // No entry.
    CasoMSC{"SP", "2018", 9, "S", std::nullopt},
    CasoMSC{"SP", "2019", 10, "S", std::nullopt},
    CasoMSC{"SP", "2018", 10, "L", std::nullopt},
    CasoMSC{"SP", "2019", -1, "S", std::nullopt},
    CasoMSC{"SP", "2019", 1, "s", std::nullopt},
    CasoMSC{"SP", "2019", 1, "", std::nullopt},
    CasoMSC{"SP", "2019", 1, "SL", std::nullopt},
    CasoMSC{"SP", "2019", 1, "X", std::nullopt}),
    NomeDosCasosLookups);

// For each year, types 0 up to the last one (8 in 2018, 9 otherwise) have text in every part, and
// the next type has none.
TEST(TPCASPInfoComplementarMSC, EveryCombinationHasThreePieces)
{
    for (const std::string ano : {"2017", "2018", "2019"}) {
        auto [dados, motor] = NovoMotor("RS", ano);  // 10 or 11 revenue-code levels
        const int ultimo = ano == "2018" ? 8 : 9;
        for (int tipo = 0; tipo <= ultimo; ++tipo)
            for (const std::string parte : {"S", "L", "G"})
                EXPECT_TRUE(motor->GetInfoComplementarMSC(tipo, parte).isText()) << ano << " " << tipo << parte;
        EXPECT_TRUE(motor->GetInfoComplementarMSC(ultimo + 1, "S").isUnassigned()) << ano;
    }
}

// Type 0 is skipped because its empty text has no last character. Trailing spaces are ignored, and
// only the 2018 type-3 select list may end without a comma.
TEST(TPCASPInfoComplementarMSC, SelectListsEndReadyForTheCallersNextColumn)
{
    for (const std::string ano : {"2018", "2019"}) {
        auto [dados, motor] = NovoMotor("SP", ano);
        for (int tipo = 1; tipo <= 9; ++tipo) {
            const PcaspVariant s = motor->GetInfoComplementarMSC(tipo, "S");
            if (s.isUnassigned()) continue;
            const bool semVirgula = ano == "2018" && tipo == 3;
            const auto fim = s.text().find_last_not_of(' ');
            EXPECT_EQ(s.text()[fim] == ',', !semVirgula) << ano << " " << tipo;
        }
    }
}

// A year that is not a number only breaks the revenue joins, which convert it and throw
// EConvertError; the other pieces are looked up by the year text and still come back.
TEST(TPCASPInfoComplementarMSC, OnlyTheRevenueJoinsConvertTheYear)
{
    auto [dados, motor] = NovoMotor("SP", "20x8");
    EXPECT_THROW(motor->GetInfoComplementarMSC(6, "L"), EConvertError);
    EXPECT_TRUE(motor->GetInfoComplementarMSC(6, "S").isText());
    EXPECT_TRUE(motor->GetInfoComplementarMSC(9, "G").isText());
    EXPECT_TRUE(motor->GetInfoComplementarMSC(1, "L").isText());
}
