// The conta-corrente column sets: the dispatch by plan UF, the default row and the tables of AM
// and MG.
#include "ledger/ContaCorrenteTabela.h"
#include "ledger/uTPCASP.h"

namespace contacorrente {

// Builds the fallback set that GetContaCorrente uses for any plan UF it does not name. Its single
// row has an empty kind list, and LinhaDe takes such a row for every Tipo, so each kind gets the
// same three parts. A is the list of names. S selects the columns separately, with ISF falling
// back to CONPLA_TCE.IDENTIFICADOR_SUP_FINAN when CONDIA_TCE.ISF is null. G joins the same three
// with || into one expression. Any other part code finds no form, and Responde then leaves the
// result as it was.
const Tabela& TabelaPadrao()
{
    // One row for every kind.
    static const Tabela tabela{{
        {{}, {
            {"A", Nomes({"UG", "BALCO", "ISF"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
            {"G", Texto("CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
        }},
    }};
    // The table is a function-local static, so it is built on the first call only. The returned
    // reference stays valid for the rest of the program, and every caller shares that one
    // instance.
    return tabela;
}

// Column sets for the AM plan, keyed by conta-corrente kind. Each kind from 0 to 33 appears in
// exactly one row. A kind outside that range finds no row, and Responde returns without touching
// the result.
const Tabela& TabelaAM()
{
    // A G that reads MesmoTexto("S") resolves to the row's S text unchanged. One that reads
    // SemAliases("S") takes S and drops each " AS name" clause. For kinds 15 and 30, "
    // CONDIA_TCE.UG, CONDIA_TCE.CODRE, RECTAB.NOMRE AS RECTAB_NOME " yields " CONDIA_TCE.UG,
    // CONDIA_TCE.CODRE, RECTAB.NOMRE ". Row 0 has no G, so asking for G with kind 0 leaves the
    // result as it was. Row 19 writes its G out in full, as S's expressions without aliases. Its
    // CASE gives '2' for FICHA_DES from 8000 up to but not including 9000, so 8500 gives '2' and
    // 9000 gives '1'.
    static const Tabela tabela{{
        {{0}, {
            {"A", Nomes({"UG", "BALCO", "CODLO", "ISF"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
        }},
        {{1}, {
            {"A", Nomes({"UG", "CODLO", "FONCODIGO"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO ")},
            {"G", MesmoTexto("S")},
        }},
        {{2}, {
            {"A", Nomes({"FONCODIGO", "BANCO", "AGENCIA", "CONTA"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA ")},
            {"G", MesmoTexto("S")},
        }},
        {{3}, {
            {"A", Nomes({"BANCO", "AGENCIA", "CONTA"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.BANCO, CONDIA_TCE.AGENCIA, CONDIA_TCE.CONTA ")},
            {"G", MesmoTexto("S")},
        }},
        {{4}, {
            {"A", Nomes({"CODLO", "CDCATEC"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.CDCATEC ")},
            {"G", MesmoTexto("S")},
        }},
        {{5}, {
            {"A", Nomes({"CODRE"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.CODRE ")},
            {"G", MesmoTexto("S")},
        }},
        {{6}, {
            {"A", Nomes({"UG", "BALCO", "CODLO", "FORN_TIPO", "FORN_IDENT", "CODIF"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.CODIF ")},
            {"G", SemAliases("S")},
        }},
        {{7}, {
            {"A", Nomes({"UG", "BALCO", "CODLO", "FORN_TIPO", "FORN_IDENT", "CODIF", "NUMLIC", "LICIT"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.LICIT, CONDIA_TCE.NUMLIC, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CONDIA_TCE.CODIF ")},
            {"G", SemAliases("S")},
        }},
        {{8, 9}, {
            {"A", Nomes({"UG", "BALCO", "CODLO", "FORN_TIPO", "FORN_IDENT", "CODIF", "DATA_XML"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.DATA_XML ")},
            {"G", SemAliases("S")},
        }},
        {{10, 11}, {
            {"A", Nomes({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "CODIF"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME ")},
            {"G", SemAliases("S")},
        }},
        {{12}, {
            {"A", Nomes({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "CODLO", "NDOC"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CONDIA_TCE.CODIF, CONDIA_TCE.CODLO ")},
            {"G", SemAliases("S")},
        }},
        {{13}, {
            {"A", Nomes({"UG", "BALCO", "CONTRATO", "ANO_CONTRATO", "CONTRATO_TIPO", "CONTRATO_ADIT", "CONTRATO_ADIT_ANO", "CODIF"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_TIPO, CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO, COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO) AS FORN_IDENT, COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP) AS FORN_TIPO, COALESCE(DESFOR.NOME, DF_CONTR.NOME) AS DESFOR_NOME ")},
            {"G", SemAliases("S")},
        }},
        {{14}, {
            {"A", Nomes({"UG", "BALCO", "CONTRATO", "ANO_CONTRATO", "CONTRATO_TIPO", "CONTRATO_ADIT", "CONTRATO_ADIT_ANO"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.CONTRATO, CONDIA_TCE.ANO_CONTRATO, CONDIA_TCE.CONTRATO_TIPO, CONDIA_TCE.CONTRATO_ADIT, CONDIA_TCE.CONTRATO_ADIT_ANO ")},
            {"G", MesmoTexto("S")},
        }},
        {{15, 30}, {
            {"A", Nomes({"UG", "BALCO", "CODRE"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.CODRE, RECTAB.NOMRE AS RECTAB_NOME ")},
            {"G", SemAliases("S")},
        }},
        {{16}, {
            {"A", Nomes({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "CODIF"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.CODIF ")},
            {"G", SemAliases("S")},
        }},
        {{17}, {
            {"A", Nomes({"UG", "BALCO", "CODLO", "FORN_TIPO", "FORN_IDENT", "CODIF", "FONCODIGO"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CODIF, CONDIA_TCE.FONCODIGO")},
            {"G", MesmoTexto("S")},
        }},
        {{18}, {
            {"A", Nomes({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "CODIF"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.CODIF ")},
            {"G", MesmoTexto("S")},
        }},
        {{19}, {
            {"A", Nomes({"UG", "BALCO", "CODLO", "FONCODIGO", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "ANO_DOC", "NDOC"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO,  SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1) AS CATEC_GRUPO, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END AS TIPO_RECURSO ")},
            {"G", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FONCODIGO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1), CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC, CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END ")},
        }},
        {{20, 21, 23, 24, 25}, {
            {"A", Nomes({"UG", "BALCO", "ANO_CONV", "NUMCONV", "FORN_TIPO", "FORN_IDENT"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, DESFOR.NOME AS DESFOR_NOME ")},
            {"G", SemAliases("S")},
        }},
        {{22}, {
            {"A", Nomes({"UG", "BALCO", "ANO_CONV", "NUMCONV", "FORN_TIPO", "FORN_IDENT"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.ANO_CONV, CONDIA_TCE.NUMCONV, COALESCE(DESFOR.NOME, DF_CONC.NOME) AS DESFOR_NOME ")},
            {"G", SemAliases("S")},
        }},
        {{26, 27, 29}, {
            {"A", Nomes({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, DESFOR.NOME AS DESFOR_NOME ")},
            {"G", SemAliases("S")},
        }},
        {{28}, {
            {"A", Nomes({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "CODLO", "NDOC"})},
            {"S", Texto(" CONDIA_TCE.UG, DESFOR.NOME AS DESFOR_NOME, CONDIA_TCE.ANO_DOC, CONDIA_TCE.NDOC ")},
            {"G", SemAliases("S")},
        }},
        {{31, 32}, {
            {"A", Nomes({"UG", "BALCO", "CODRE"})},
            {"S", Texto(" CONDIA_TCE.UG, RECTAB.NOMRE AS RECTAB_NOME ")},
            {"G", SemAliases("S")},
        }},
        {{33}, {
            {"A", Nomes({"UG", "BALCO", "CODLO", "CDPROGRAMA", "CDPROJATIV", "CDACAO"})},
            {"S", Texto(" CONDIA_TCE.UG, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO ")},
            {"G", MesmoTexto("S")},
        }},
    }};
    // References such as MesmoTexto("S") are stored as part codes and resolved by TextoDe on each
    // request. Changing a row's S therefore also changes every part that refers to it, while parts
    // written out as Texto keep their own copy.
    return tabela;
}

// Column sets for the MG plan. Rows cover kind 0 and kinds 11 to 28 only; kinds 1 to 10, and any
// kind outside these, find no row and leave the result as it was. Row 0 has only A and S. Each row
// from kind 11 on also carries TCES and TCEG parts.
const Tabela& TabelaMG()
{
    // In a ComFonte part the first piece ends with a comma, and in TCES the second piece starts
    // with " AS FONTERECURSO", so whatever is placed between them becomes that column. In TCEG the
    // second piece has no alias and may be empty. A MesmoTexto part follows the chain. For kind
    // 13, TCEG names G, which names S, so all four text parts give S's text. For kind 15, TCEG
    // names G, which is S without aliases, giving "CONDIA_TCE.UG,CONDIA_TCE.BALCO,
    // COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.IE ".
    static const Tabela tabela{{
        {{0}, {
            {"A", Nomes({"UG", "BALCO", "ISF"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
        }},
        {{11}, {
            {"A", Nomes({"UG", "BALCO", "CDCATEC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDACAO", "FONCODIGO", "VINGRUPO", "VINCODIGO"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
            {"G", MesmoTexto("S")},
            {"TCES", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, ", " AS FONTERECURSO "})},
            {"TCEG", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, TABUNIDADE.CODTCE, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, ", ""})},
        }},
        {{12}, {
            {"A", Nomes({"UG", "BALCO", "CODRE", "FONCODIGO", "VINGRUPO", "VINCODIGO"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
            {"G", MesmoTexto("S")},
            {"TCES", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, ", " AS FONTERECURSO "})},
            {"TCEG", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, ", ""})},
        }},
        {{13}, {
            {"A", Nomes({"UG", "BALCO", "CDPROGRAMA", "CDPROJATIV", "CDACAO"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO ")},
            {"G", MesmoTexto("S")},
            {"TCES", MesmoTexto("S")},
            {"TCEG", MesmoTexto("G")},
        }},
        {{14}, {
            {"A", Nomes({"UG", "BALCO", "CDCATEC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDACAO", "FONCODIGO", "VINGRUPO", "VINCODIGO", "NDOC", "ANO_DOC"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, COALESCE(CONDIA_TCE.CDACAO, '0000') AS CDACAO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC ")},
            {"G", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, COALESCE(CONDIA_TCE.CDACAO, '0000'), CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC  ")},
            {"TCES", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, COALESCE(CONDIA_TCE.CDACAO, '0000') AS CDACAO, ", " AS FONTERECURSO, CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC "})},
            {"TCEG", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, COALESCE(CONDIA_TCE.CDACAO, '0000'), ", ", CONDIA_TCE.NDOC, CONDIA_TCE.ANO_DOC  "})},
        }},
        {{15}, {
            {"A", Nomes({"UG", "BALCO", "ISF"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_TCE.IE ")},
            {"G", SemAliases("S")},
            {"TCES", MesmoTexto("S")},
            {"TCEG", MesmoTexto("G")},
        }},
        {{16}, {
            {"A", Nomes({"UG", "BALCO", "ISF", "FONCODIGO", "VINGRUPO", "VINCODIGO"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FONCODIGO ")},
            {"G", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.VINGRUPO ")},
            {"TCES", ComFonte({"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, ", " AS FONTERECURSO "})},
            {"TCEG", ComFonte({"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), ", ""})},
        }},
        {{17}, {
            {"A", Nomes({"UG", "BALCO", "ISF", "FONCODIGO", "VINGRUPO", "VINCODIGO", "CONTA"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.CONTA ")},
            {"G", SemAliases("S")},
            {"TCES", ComFonte({"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, ", " AS FONTERECURSO, CONDIA_TCE.CONTA "})},
            {"TCEG", ComFonte({"CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN), ", ", CONDIA_TCE.CONTA "})},
        }},
        {{18}, {
            {"A", Nomes({"UG", "BALCO", "FONCODIGO", "VINGRUPO", "VINCODIGO"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO ")},
            {"G", MesmoTexto("S")},
            {"TCES", ComFonte({"CONDIA_TCE.UG,CONDIA_TCE.BALCO, ", " AS FONTERECURSO "})},
            {"TCEG", ComFonte({"CONDIA_TCE.UG,CONDIA_TCE.BALCO, ", ""})},
        }},
        {{19}, {
            {"A", Nomes({"UG", "BALCO", "FORN_IDENT", "FORN_TIPO"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT ")},
            {"G", MesmoTexto("S")},
            {"TCES", MesmoTexto("S")},
            {"TCEG", MesmoTexto("G")},
        }},
        {{20}, {
            {"A", Nomes({"UG", "BALCO", "CDCATEC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDACAO", "FONCODIGO", "VINGRUPO", "VINCODIGO", "FORN_IDENT", "FORN_TIPO", "ANO_DOC"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, CONDIA_TCE.VINCODIGO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC ")},
            {"G", MesmoTexto("S")},
            {"TCES", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, ", " AS FONTERECURSO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT CADCLI.MEXER FROM CADCLI)) OR (NULLIF(CONDIA_TCE.ANO_DOC, '')) IS NULL) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_DOC END AS  TIPORECURSO "})},
            {"TCEG", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO, CONDIA_TCE.CDFUNCAO, CONDIA_TCE.CDSUBFUNCAO, CONDIA_TCE.CDPROGRAMA, CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDACAO, ", ", CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.ANO_DOC "})},
        }},
        {{21}, {
            {"A", Nomes({"UG", "BALCO", "FONCODIGO", "VINGRUPO", "FORN_IDENT", "FORN_TIPO"})},
            {"S", Texto("CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO ")},
            {"G", MesmoTexto("S")},
            {"TCES", ComFonte({"CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, ", " AS FONTERECURSO "})},
            {"TCEG", ComFonte({"CONDIA_TCE.UG,CONDIA_TCE.BALCO, CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FORN_TIPO, ", ""})},
        }},
        {{22}, {
            {"A", Nomes({"UG", "BALCO", "ISF", "CONTA"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_TCE.CONTA ")},
            {"G", SemAliases("S")},
            {"TCES", MesmoTexto("S")},
            {"TCEG", MesmoTexto("G")},
        }},
        {{23}, {
            {"A", Nomes({"UG", "BALCO", "CODRE"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE ")},
            {"G", MesmoTexto("S")},
            {"TCES", MesmoTexto("S")},
            {"TCEG", MesmoTexto("G")},
        }},
        {{24}, {
            {"A", Nomes({"UG", "BALCO", "CODLO"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO ")},
            {"G", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO")},
            {"TCES", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO")},
            {"TCEG", MesmoTexto("G")},
        }},
        {{25}, {
            {"A", Nomes({"UG", "BALCO", "CODRE", "ISF"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODRE, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
            {"G", SemAliases("S")},
            {"TCES", MesmoTexto("S")},
            {"TCEG", MesmoTexto("G")},
        }},
        {{26}, {
            {"A", Nomes({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "ISF"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
            {"G", SemAliases("S")},
            {"TCES", MesmoTexto("S")},
            {"TCEG", MesmoTexto("G")},
        }},
        {{27}, {
            {"A", Nomes({"UG", "BALCO", "CODLO", "FONCODIGO", "VINGRUPO", "ISF"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ")},
            {"G", SemAliases("S")},
            {"TCES", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, ", " AS FONTERECURSO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF "})},
            {"TCEG", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CODLO, ", ", COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) "})},
        }},
        {{28}, {
            {"A", Nomes({"UG", "BALCO", "CONTA", "FONCODIGO", "VINGRUPO"})},
            {"S", Texto("CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTA, CONDIA_TCE.FONCODIGO, CONDIA_TCE.VINGRUPO ")},
            {"G", MesmoTexto("S")},
            {"TCES", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTA, ", " AS FONTERECURSO "})},
            {"TCEG", ComFonte({"CONDIA_TCE.UG, CONDIA_TCE.BALCO, CONDIA_TCE.CONTA, ", ""})},
        }},
    }};
    // Kinds 14, 16 and 24 write G out as Texto, so an edit to their S does not reach G. In kinds
    // 14 and 16, G also orders FONCODIGO, VINGRUPO and VINCODIGO differently from S. In kind 20's
    // TCES, TIPORECURSO is '10000' when ANO_DOC equals CADCLI.MEXER or is null or empty, and
    // otherwise it is '2' followed by ANO_DOC. An ANO_DOC of '2019' that differs from CADCLI.MEXER
    // therefore gives '22019'.
    return tabela;
}

}  // namespace contacorrente

using namespace contacorrente;

// Returns part Parte of the conta-corrente row for kind Tipo under the plan's UF. Most UFs pass a
// table to Responde, which writes either a list of names (the A parts in these tables) or an SQL
// text into Result. MT, PI and PE go instead to their own members, which receive Result to fill.
PcaspVariant TPCASP::GetContaCorrente(int Tipo, const std::string& Parte)
{
    // Starts default-constructed and is returned as is when no branch writes it.
    PcaspVariant Result;
    // The year is passed as a callable rather than a number, so ExercicioNumero runs only if the
    // chosen row and part need it. FFiltroFonte is the text placed between the pieces of a Texto
    // value that has several items.
    const Contexto contexto{[this] { return ExercicioNumero(); }, FFiltroFonte};
    // Captures by reference, so every table branch below writes into this function's Result, using
    // the same contexto.
    const auto responde = [&](const Tabela& tabela) { Responde(tabela, Tipo, Parte, contexto, Result); };

    // The UF is compared as a whole string. Any UF not listed in this chain falls to the default
    // table at the end.
    if (F_UF_PLANO == "AM") {
        responde(TabelaAM());
    } else if (F_UF_PLANO == "MG") {
        responde(TabelaMG());
    } else if (F_UF_PLANO == "RO") {
        // RO splits on the year, read here directly: 2016 or earlier takes one table, and 2017 on
        // takes the other.
        responde(ExercicioNumero() <= 2016 ? TabelaROAte2016() : TabelaRODesde2017());
    } else if (F_UF_PLANO == "MT") {
        // MT's set comes from a separate member that writes Result itself; PI and PE below work
        // the same way.
        ContaCorrenteMT(Tipo, Parte, Result);
    } else if (F_UF_PLANO == "PA") {
        responde(TabelaPA());
    } else if (F_UF_PLANO == "PB") {
        responde(TabelaPB());
    } else if (F_UF_PLANO == "AC") {
        responde(TabelaAC());
    } else if (F_UF_PLANO == "PI") {
        ContaCorrentePI(Tipo, Parte, Result);
    } else if (F_UF_PLANO == "PE") {
        ContaCorrentePE(Tipo, Parte, Result);
    } else if (F_UF_PLANO == "RR") {
        responde(TabelaRR());
    } else if (F_UF_PLANO == "SP") {
        responde(TabelaSP());
    } else if (F_UF_PLANO == "BA") {
        // BA picks by year first, then by kind. From 2016 on, every kind goes to the 2016 table.
        // Before 2016, kind 99 uses the earlier table, kinds 9 to 18 and 26 get nothing, and any
        // other kind is answered from SP's table. So BA in 2015 with Tipo 12 returns the default
        // Result, while Tipo 5 is looked up in TabelaSP.
        if (ExercicioNumero() >= 2016)
            responde(TabelaBADesde2016());
        else if (Tipo == 99)
            responde(TabelaBAAte2015());
        else if (!((Tipo >= 9 && Tipo <= 18) || Tipo == 26))  // up to 2015 BA shares SP's other rows
            responde(TabelaSP());
    } else if (F_UF_PLANO == "PR") {
        responde(TabelaPR());
    } else {
        // Every UF not named above lands here, so a UF with its own table needs its own branch
        // before this else.
        responde(TabelaPadrao());
    }
    // A default-constructed value here means no row or form matched for this UF, kind, part and
    // year.
    return Result;
}
