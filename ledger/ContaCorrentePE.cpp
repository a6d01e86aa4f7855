// The conta-corrente column sets of the PE layout, whose grouping texts join a row's key into one
// code.
#include "ledger/ContaCorrenteTabela.h"
#include "ledger/uTPCASP.h"

namespace contacorrente {

// Column sets for the PE plan, kinds 0 to 7. S lists columns as in the other plans, but each G
// concatenates the key into a single code. Within G, ISF becomes '1' for F, '2' for P and '99'
// otherwise, and REPLACE strips dots from the codes that use it. Kind 1's G is only that ISF code,
// without UG or BALCO.
const Tabela& TabelaPE()
{
    // Several rows hold more than one G, each limited to a span of years. FormaDe reads the year
    // and takes the first form whose span contains it, so kind 3 in 2016 uses the Entre(2015,
    // 2017) form. Up to 2014 the codes use VINCODIGO.VINCODIGO_TCE; later ones use
    // VINGRUPO||VINCODIGO. Kind 3 appends '000' to CODRE and keeps the rightmost 11 characters, so
    // an 8-character CODRE becomes itself plus '000'. From 2018, only CODRE's first 8 characters
    // go in. Kind 5 matches kind 4, except that ANO_DOC moves from the front of the code to the
    // end.
    static const Tabela tabela{{
        {{0}, {
            {"A", Nomes({"UG", "BALCO", "ISF"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO,COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
            {"G", Texto("CONDIA_TCE.UG||CONDIA_TCE.BALCO||CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END  AS ISF ")},
        }},
        {{1}, {
            {"A", Nomes({"UG", "BALCO", "ISF"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
            {"G", Texto("CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END")},
        }},
        {{2}, {
            {"A", Nomes({"UG", "BALCO", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "VINGRUPO", "VINCODIGO"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDCATEC, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
            {"G", Ate(2014), Texto("REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||VINCODIGO.VINCODIGO_TCE),'.','') ")},
            {"G", Desde(2015), Texto("REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)),'.','') ")},
        }},
        {{3}, {
            {"A", Nomes({"UG", "BALCO", "CODRE", "VINGRUPO", "VINCODIGO"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
            {"G", Ate(2014), Texto("REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)|| VINCODIGO.VINCODIGO_TCE), '.', '')")},
            {"G", Entre(2015, 2017), Texto("REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '')")},
            {"G", Desde(2018), Texto("REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '')")},
        }},
        {{4}, {
            {"A", Nomes({"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "VINGRUPO", "VINCODIGO"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDCATEC, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
            {"G", Ate(2014), Texto("REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||VINCODIGO.VINCODIGO_TCE),'.','') ")},
            {"G", Desde(2015), Texto("REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)),'.','') ")},
        }},
        {{5}, {
            {"A", Nomes({"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "VINGRUPO", "VINCODIGO"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDCATEC, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
            {"G", Ate(2014), Texto("REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||VINCODIGO.VINCODIGO_TCE||CONDIA_TCE.ANO_DOC),'.','') ")},
            {"G", Desde(2015), Texto("REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)||CONDIA_TCE.ANO_DOC),'.','') ")},
        }},
        {{6}, {
            {"A", Nomes({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "ISF"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.DVAGENCIA, CONDIA_TCE.CONTA_XML, CONDIA_TCE.DVCONTA_XML, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF  ")},
            {"G", Texto("REPLACE(( RIGHT(('000'||CONDIA_TCE.BANCO),3)    || RIGHT(('000000'||CONDIA_TCE.AGENCIA),5) || RIGHT(('0'||CONDIA_TCE.DVAGENCIA),1) ||  RIGHT(('00000000000'||CONDIA_TCE.CONTA_XML),11) || RIGHT(('0'||CONDIA_TCE.DVCONTA_XML),1) || CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END),'.','') ")},
        }},
        {{7}, {
            {"A", Nomes({"UG", "BALCO", "VINGRUPO", "VINCODIGO"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
            {"G", Ate(2014), Texto("VINCODIGO.VINCODIGO_TCE ")},
            {"G", Desde(2015), Texto("(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO) ")},
        }},
    }};
    // Kind 6 left-pads by prefixing zeros and keeping the rightmost characters: BANCO '1' becomes
    // '0001', then '001'. AGENCIA is cut to 5 characters, CONTA_XML to 11, and each check digit to
    // 1. The table is built once, as a function-local static.
    return tabela;
}

}  // namespace contacorrente

// Answers PE requests from TabelaPE, using the same row and part lookup as the table-driven UFs.
void TPCASP::ContaCorrentePE(int Tipo, const std::string& Parte, PcaspVariant& Result)
{
    // For any other UF it returns at once, leaving Result as the caller passed it.
    if (F_UF_PLANO != "PE") return;
    // The year is deferred here too, so only rows whose G is split by year, or rows flagged to
    // read it first, call ExercicioNumero.
    const contacorrente::Contexto contexto{[this] { return ExercicioNumero(); }, FFiltroFonte};
    contacorrente::Responde(contacorrente::TabelaPE(), Tipo, Parte, contexto, Result);
}
