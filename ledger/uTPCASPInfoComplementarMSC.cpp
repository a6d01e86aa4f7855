/*
 * Holds a constant table of SQL fragments for MSC complementary information, and a lookup that
 * picks one fragment from it. Each fragment is keyed by combination type, by part ("S", "L" or
 * "G"), by exercise and by revenue-code level count. GetInfoComplementarMSC scans the table in
 * order and returns the first fragment that matches the requested type and part, the current
 * exercise and, where a fragment depends on it, the level count from GetNiveisReceita. The "G"
 * fragments begin with a comma, so they append to an existing grouping list. The level count is
 * read only when a candidate fragment needs it.
 */
#include <optional>
#include <string_view>

#include "ledger/uTPCASP.h"

namespace {

// Qualquer matches either exercise, Ano2018 matches only when FExercicio is exactly "2018", and
// Outro matches every other exercise text.
enum Exercicio { Qualquer, Ano2018, Outro };

// One SQL piece of a combination of MSC complementary information.
struct PecaMSC {
    // Combination number, from 0 to 9 in the table; type 0 has an empty text for each of its three
    // parts.
    int tipo;
    std::string_view parte;  // "S" select-list items, "L" joins, "G" grouping items
    Exercicio exercicio;     // the exercise "2018", any other, or both
    int niveis;              // revenue-code levels; 0: any
    // The fragment returned to the caller; each non-empty text starts with a space, so it can be
    // joined to surrounding SQL without a separator.
    std::string_view texto;
};

// clang-format off
constexpr PecaMSC PecasMSC[] = {
    {0, "S", Qualquer, 0,
     ""},
    {0, "L", Qualquer, 0,
     ""},
    {0, "G", Qualquer, 0,
     ""},
    {1, "S", Qualquer, 0,
     " C.CONTA_MATRIZ AS PO, "},
    {1, "L", Qualquer, 0,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "},
    {1, "G", Qualquer, 0,
     " ,C.CONTA_MATRIZ "},
    {2, "S", Qualquer, 0,
     " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP,  "},
    {2, "L", Qualquer, 0,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "},
    {2, "G", Qualquer, 0,
     " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END "},
    {3, "S", Ano2018, 0,
     " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, '0' DC "},
    {3, "S", Outro, 0,
     " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, '0' DC, "},
    {3, "L", Qualquer, 0,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "},
    {3, "G", Qualquer, 0,
     " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END "},
    {4, "S", Qualquer, 0,
     " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, A.FONTE_STN FR, "},
    {4, "L", Qualquer, 0,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "},
    {4, "G", Qualquer, 0,
     " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, A.FONTE_STN "},
    {5, "S", Qualquer, 0,
     " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, "},
    {5, "L", Qualquer, 0,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "},
    {5, "G", Qualquer, 0,
     " ,C.CONTA_MATRIZ, A.FONTE_STN "},
    {6, "S", Qualquer, 0,
     " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, D.CONTA_MATRIZ AS NR, "},
    {6, "L", Ano2018, 8,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 FOR 8)||'00' "},
    {6, "L", Ano2018, 9,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 10)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    {6, "L", Ano2018, 10,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 12)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    {6, "L", Ano2018, 11,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 14)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "},
    {6, "L", Outro, 8,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE WHEN A.CODRE LIKE '9%' THEN substring(A.CODRE from 2 for 8) ||'00'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S'"},
    // Joined through the matched revenue row F to its origin row D.
    {6, "L", Outro, 9,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE WHEN A.CODRE LIKE '9%' THEN substring(A.CODRE from 2 for 8)||'0000' ELSE substring(A.CODRE from 1 for 8)||'0000' END  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM AND D.VALIDO = 'S' "},
    {6, "L", Outro, 10,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE WHEN A.CODRE LIKE '9%' THEN substring(A.CODRE from 2 for 12)||'00' ELSE substring(A.CODRE from 1 for 12)||'00' END  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM AND D.VALIDO = 'S' "},
    {6, "L", Outro, 11,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE WHEN A.CODRE LIKE '9%' THEN substring(A.CODRE from 2 for 14)||'00' ELSE substring(A.CODRE from 1 for 14)||'00' END  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM AND D.VALIDO = 'S' "},
    {6, "G", Qualquer, 0,
     " ,C.CONTA_MATRIZ, A.FONTE_STN, D.CONTA_MATRIZ "},
    {7, "S", Ano2018, 0,
     " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) AS ND, "},
    {7, "S", Outro, 0,
     " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, "},
    {7, "L", Ano2018, 0,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC  LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO "},
    {7, "L", Outro, 0,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO "},
    {7, "G", Ano2018, 0,
     " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) "},
    {7, "G", Outro, 0,
     " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END "},
    {8, "S", Ano2018, 0,
     " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) else null end FP, '0' AS DC, A.FONTE_STN AS FR,  "},
    {8, "S", Outro, 0,
     " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) else null end FP, A.FONTE_STN AS FR,  case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end DC, "},
    {8, "L", Qualquer, 0,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "},
    {8, "G", Ano2018, 0,
     " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, A.FONTE_STN "},
    {8, "G", Outro, 0,
     " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, A.FONTE_STN, case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end "},
    {9, "S", Outro, 0,
     " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, A.ANO_DOC AS AI, "},
    {9, "L", Outro, 0,
     " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO "},
    {9, "G", Outro, 0,
     " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END, A.ANO_DOC "},
};
// clang-format on

}  // namespace

// Returns the first table entry whose type, part, exercise and (if nonzero) level count all match.
// For example, Tipo 6, Parte "L", exercise "2019" and 10 levels skips the Ano2018 entries and the
// Outro entries for 8 and 9 levels, then returns the Outro 10-level join. Tipo 9 in exercise
// "2018" has only Outro entries, so it falls through to the unassigned result.
PcaspVariant TPCASP::GetInfoComplementarMSC(int Tipo, const std::string& Parte)
{
    // The exercise is the exact text "2018", not the 2018 codification.
    const Exercicio exercicio = FExercicio == "2018" ? Ano2018 : Outro;
    // Read at most once per call, and only when an entry that already passed the type, part and
    // exercise checks has a nonzero level count; in the table that is only type 6 "L". A count
    // other than 8 to 11 leaves type 6 "L" with no match.
    std::optional<int> niveis;  // counted only for a piece that depends on them
    for (const auto& peca : PecasMSC) {
        // Parte is compared as exact text, so only the upper-case "S", "L" and "G" can match.
        if (peca.tipo != Tipo || peca.parte != Parte) continue;
        if (peca.exercicio != Qualquer && peca.exercicio != exercicio) continue;
        if (peca.niveis != 0) {
            if (!niveis) niveis = GetNiveisReceita();
            if (peca.niveis != *niveis) continue;
        }
        // The view's text is copied into an owned string before it is wrapped in the variant.
        return PcaspVariant(std::string(peca.texto));
    }
    return {};  // no entry: unassigned
}
