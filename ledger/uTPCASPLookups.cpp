#include "ledger/uTPCASPLookups.h"

#include <functional>
#include <initializer_list>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

namespace {

const std::string MarcaConta = "/*CONTA*/";
const std::string ColunaConta = "BALCO";

// A value between the quotes of an SQL literal: its quotes doubled, so that a code or name holding
// a quote finds no row instead of changing the query.
std::string Literal(const std::string& s)
{
    return text::replaceAll(s, "'", "''");
}

// Stored filters name the account column through this marker, and it is replaced by the BALCO
// column before the filter is handed on.
std::string TrocaMarcaConta(const std::string& filtro)
{
    return text::replaceAll(filtro, MarcaConta, ColunaConta);
}

// The two filter columns are taken from the packet's first row with the marker replaced; the two
// account columns are copied unchanged.
void PreencheDespesa(IPCASPDespesaResult& r, const DataPacket& p)
{
    r.SetFiltroDebito(TrocaMarcaConta(TextoPrimeiraLinha(p, "EMPENHO_DEBITO")));
    r.SetFiltroCredito(TrocaMarcaConta(TextoPrimeiraLinha(p, "EMPENHO_CREDITO")));
    r.SetContaDebito(TextoPrimeiraLinha(p, "CONTA_VARIACAO"));
    r.SetContaCredito(TextoPrimeiraLinha(p, "CONTA_COMPETEN"));
}

// Guards the indexing into the per-state arrays TamanhoCodre and SubdesdobroPadrao; callers treat
// an index out of range as having no per-state rule.
bool UfValida(TPCASPUF Uf)
{
    return Uf >= 0 && Uf < QuantidadeUF;
}

// The state's own, unlinked funding sources; states not listed have none.
struct FonteLivre {
    // Several states can share one condition, for example MT and MS.
    std::vector<std::string_view> estados;
    // Builds the SQL condition on the given table alias, which is pasted in unquoted; for alias
    // "F" and state CE it gives " ( CAST(F.FONCODIGO AS INTEGER) IN (1) ) ".
    std::function<std::string(const std::string&)> condicao;
};

const std::vector<FonteLivre>& FontesLivres()
{
    // Function-local static, built on the first call and shared by later calls.
    static const std::vector<FonteLivre> tabela = {
    {{"BA"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (0,01) ) "; }},
    {{"CE"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (1) ) "; }},
    {{"GO"},
     [](const std::string& Alias) -> std::string { return " ((CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR " + " (CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (90,91,92,93) AND " + Alias + ".VINGRUPO IN ('024','028','032'))) "; }},
    {{"MT", "MS"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (0,1) ) "; }},
    {{"PA"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONGRUPO AS INTEGER) IN (1,3) ) "; }},
    {{"PI", "RR"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONGRUPO AS INTEGER) IN (1,901) ) "; }},
    {{"SP"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONGRUPO AS INTEGER) IN (1,4,91,94) ) "; }},
    {{"RS"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (0001,0020) ) "; }},
    {{"MG"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".VINGRUPO AS INTEGER) IN (000,001) ) "; }},
    {{"AM"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (010) ) "; }},
    {{"AP", "MA", "RO"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (00,01) ) "; }},
    {{"RN"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (00,000) ) "; }},
    {{"PB"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (00,001,111) ) "; }},
    {{"RJ"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (0,00,11) ) "; }},
    {{"TO"},
     [](const std::string& Alias) -> std::string { return " ( CAST(" + Alias + ".FONCODIGO AS INTEGER) IN (00) ) "; }},
    };
    return tabela;
}

// The parts of an expense nature written with or without dots.
struct PartesNatureza {
    // Category and group are one digit each, and modality, element and detail are two digits each.
    std::string C, G, M, E, D;
};

PartesNatureza Partes(const std::string& Natureza)
{
    const std::string s = text::replaceAll(Natureza, ".", "");
    // With 1-based positions, "3.3.90.39.00" becomes "33903900" and splits into C "3", G "3", M
    // "90", E "39", D "00".
    return {text::copy(s, 1, 1), text::copy(s, 2, 1), text::copy(s, 3, 2), text::copy(s, 5, 2), text::copy(s, 7, 2)};
}

// The rows of the national list as texts (null reads as ""); a missing column raises.
std::vector<LinhaNaturezaMSC> LinhasNaturezas(const DataPacket& p)
{
    // An empty packet returns before the column check, so a missing column raises only when there
    // are rows.
    if (p.rows.empty()) return {};
    for (const char* coluna : {"C", "G", "M", "E", "D", "TIPO"})
        if (p.indexOf(coluna) < 0) throw EDatabaseError(std::string("Field '") + coluna + "' not found");
    std::vector<LinhaNaturezaMSC> linhas;
    linhas.reserve(p.rows.size());
    for (size_t i = 0; i < p.rows.size(); ++i)
        linhas.push_back({p.value(i, "C").asString(), p.value(i, "G").asString(), p.value(i, "M").asString(),
                          p.value(i, "E").asString(), p.value(i, "D").asString(), p.value(i, "TIPO").asString()});
    return linhas;
}

}  // namespace

// --- codes ---

// clang-format off
const std::array<std::array<int, QuantidadeUF>, 3> TamanhoCodre = {{
    //AC AL  AM AP BA  CE  DF ES GO MA MG MS MT  PA  PB PE PI PR  RJ RN  RO  RR RS  SC SE SP  TO
    { 8, 16, 8, 8, 8,  8,  8, 8, 8, 8, 8, 8, 10, 10, 8, 8, 8, 12, 8, 8,  14, 8, 14, 8, 8, 8,  16},  // up to 2017
    {10, 14, 8, 8, 12, 10, 8, 8, 8, 8, 8, 8, 14, 10, 8, 8, 8, 14, 8, 10, 14, 8, 14, 8, 8, 8,  16},  // 2018
    {10, 14, 8, 8, 12, 10, 8, 8, 8, 8, 8, 8, 14, 10, 8, 8, 8, 14, 8, 10, 14, 8, 14, 8, 8, 10, 16},  // 2019 on
}};
// clang-format on

std::vector<std::string> PartesDelimitadas(const std::string& Value, char Delimiter)
{
    // Splits on the delimiter, skipping characters 1 to 32 around each part; a quoted part may
    // hold the delimiter and blanks. Whitespace inside an unquoted part also ends it, so "a b"
    // gives two parts. For example, ` 3. "a""b" .x` gives "3", `a"b` and "x"; "a..b" keeps the
    // empty middle part; "" gives no parts.
    const char Aspas = '"';
    auto branco = [](char c) { return c >= 1 && c <= ' '; };
    std::vector<std::string> partes;
    size_t p = 0;
    const size_t fim = Value.size();
    while (p < fim && branco(Value[p])) ++p;
    while (p < fim) {
        std::string parte;
        if (Value[p] == Aspas) {
            // Doubled quotes stand for one; an unclosed part runs to the end.
            ++p;
            while (p < fim) {
                if (Value[p] == Aspas) {
                    if (p + 1 < fim && Value[p + 1] == Aspas) {
                        parte += Aspas;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                parte += Value[p++];
            }
        } else {
            const size_t inicio = p;
            while (p < fim && static_cast<unsigned char>(Value[p]) > ' ' && Value[p] != Delimiter) ++p;
            parte = Value.substr(inicio, p - inicio);
        }
        partes.push_back(parte);
        while (p < fim && branco(Value[p])) ++p;
        // Only the first delimiter after a part is consumed here, so a second delimiter in a row
        // is read on the next pass as an empty unquoted part.
        if (p < fim && Value[p] == Delimiter) {
            if (p + 1 == fim) partes.emplace_back();  // a trailing delimiter ends with an empty part
            do {
                ++p;
            } while (p < fim && branco(Value[p]));
        }
    }
    return partes;
}

// "3.3.90.39.00" fills Categoria to Desdobro in order. Any parts past the fifth are joined without
// dots into Subdesdobro, so ".01.02" gives "0102". With fewer parts the later fields are not
// assigned, and an empty Value assigns none.
TCatec::TCatec(const std::string& Value)
{
    if (Value.empty()) return;
    const auto partes = PartesDelimitadas(Value, '.');
    std::string* campos[] = {&Categoria, &Grupo, &Modalidade, &Elemento, &Desdobro};
    for (size_t i = 0; i < partes.size(); ++i) {
        if (i < 5)
            *campos[i] = partes[i];
        else
            Subdesdobro += partes[i];
    }
}

// The first four parts are always joined with dots even when they are empty; the detail and
// sub-detail are added only when non-empty.
std::string TCatec::ToString() const
{
    std::string s = Categoria + "." + Grupo + "." + Modalidade + "." + Elemento;
    if (!Desdobro.empty()) s += "." + Desdobro;
    if (!Subdesdobro.empty()) s += "." + Subdesdobro;
    return s;
}

std::string TCatec::ToString(TPCASPUF Uf, const std::string& /*_Exerc*/) const
{
    // Builds the undotted code; when there is no sub-detail and the state index is valid, the
    // state's default sub-detail is appended. The exercise argument is not used.
    std::string s = Categoria + Grupo + Modalidade + Elemento + Desdobro;
    if (!Subdesdobro.empty())
        s += Subdesdobro;
    else if (UfValida(Uf))
        s += SubdesdobroPadrao[static_cast<size_t>(Uf)];
    return s;
}

std::string TCodre::ToString(TPCASPUF Uf, const std::string& _Exerc) const
{
    const auto ano = StrToInt(_Exerc);
    // Any year from 2019 on selects the last band, exactly 2018 the middle band, and anything else
    // the first band.
    const BandaCodre banda = ano >= 2019 ? BandaDesde2019 : ano == 2018 ? Banda2018 : BandaAte2017;
    const std::string digitos = text::replaceAll(Codre, ".", "");
    if (!UfValida(Uf)) return digitos;
    // For MT in exercise "2018" the row gives 14, so only the first 14 digits are kept; in "2017"
    // MT keeps 10.
    return text::copy(digitos, 1, TamanhoCodre[banda][static_cast<size_t>(Uf)]);
}

// --- expense and revenue lookups ---

std::shared_ptr<IPCASPDespesaResult> TPCASP::ConsultaDespesa(const std::string& Catec)
{
    // The nature is normalised through TCatec, so the query uses the undotted code with the
    // state's default sub-detail when the nature has none.
    const TCatec codigo(Catec);
    const auto Uf = static_cast<TPCASPUF>(IndiceUF(FEstado));

    const DataPacket layout = FDataAccess->ConsultaPlano(
        "select * from TABCATEC where CATEC = '" + Literal(codigo.ToString(Uf, FExercicio)) + "' " + "and uf = '" +
        Literal(F_UF_DESPESA) + "' " + "and ano = '" + Literal(FExercicio) + "' ");

    auto resultado = std::make_shared<TPCASPDespesaResult>();
    // Only RS with no layout row looks in tabcatec_sub, and it matches the raw Catec text as
    // passed in. If that also finds nothing, all four values are set empty; other states always go
    // through PreencheDespesa, even with no rows.
    if (Uf == UfRS && layout.rows.empty()) {
        // RS keeps the sub-details of its own in the accounting database.
        const DataPacket sub = FDataAccess->ConsultaBase("select * from tabcatec_sub where catecsub = '" +
                                                         Literal(Catec) +
                                                         "' and valido = 'S' and importado = 'N' ");
        if (sub.rows.empty()) {
            resultado->SetFiltroDebito("");
            resultado->SetFiltroCredito("");
            resultado->SetContaDebito("");
            resultado->SetContaCredito("");
        } else {
            PreencheDespesa(*resultado, sub);
        }
        return resultado;
    }
    PreencheDespesa(*resultado, layout);
    return resultado;
}

std::shared_ptr<IPCASPReceitaResult> TPCASP::ConsultaReceita(const std::string& Codre)
{
    const TCodre codigo(Codre);
    const auto Uf = static_cast<TPCASPUF>(IndiceUF(FEstado));
    const std::string digitos = text::replaceAll(codigo.ToString(Uf, FExercicio), ".", "");

    const DataPacket layout = FDataAccess->ConsultaPlano(
        "select * from tabreceita where codre = '" + Literal(digitos) + "' " + "and uf = '" + Literal(F_UF_RECEITA) +
        "' " + "and ano = '" + Literal(FExercicio) + "' ");

    auto resultado = std::make_shared<TPCASPReceitaResult>();
    // The variation and accrual filter columns fill the V and C filters with the marker replaced;
    // the account columns below are copied unchanged.
    resultado->SetFILTRO_BALCO_PATRIM_V(TrocaMarcaConta(TextoPrimeiraLinha(layout, "FILTRO_VARIACAO")));
    resultado->SetFILTRO_BALCO_PATRIM_C(TrocaMarcaConta(TextoPrimeiraLinha(layout, "FILTRO_COMPETEN")));
    resultado->SetCONTA_BALCO_PATRIM_V(TextoPrimeiraLinha(layout, "CONTA_VARIACAO"));
    resultado->SetCONTA_BALCO_PATRIM_C(TextoPrimeiraLinha(layout, "CONTA_COMPETEN"));
    return resultado;
}

// --- auxiliary lookups ---

std::string TPCASP::GetContaEvento(const std::string& Conta)
{
    // Events are read for the year before the exercise, so an exercise of 2019 queries ANO '2018'.
    const std::string anoAnterior = std::to_string(ExercicioNumero() - 1);
    const DataPacket linhas = FDataAccess->ConsultaPlano(
        "select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO='" +
        Literal(anoAnterior) + "' AND UF = '" + Literal(F_UF_PLANO) + "' ORDER BY GRUPO");
    TextoPrimeiraLinha(linhas, "CONTA");
    TextoPrimeiraLinha(linhas, "D_C");

    // Rows come ordered by GRUPO, and only the first row whose account equals Conta is used. With
    // rows (2111, D) then (2112, C), asking for 2111 returns "2112", and asking for 2112 returns
    // empty because that row is not a debit.
    for (size_t i = 0; i < linhas.rows.size(); ++i) {
        if (linhas.value(i, "CONTA").asString() != Conta) continue;
        if (linhas.value(i, "D_C").asString() != "D") return {};
        // The credit line follows its debit line; a debit line at the end stands for itself.
        const size_t proxima = i + 1 < linhas.rows.size() ? i + 1 : i;
        return linhas.value(proxima, "CONTA").asString();
    }
    return {};
}

PcaspVariant TPCASP::GetArquivoAuxiliar(const std::string& NomeArquivo)
{
    // The file name is upper-cased before matching nomearq.
    const DataPacket arquivo = FDataAccess->ConsultaPlano("select codigo,dados from arq_aux where nomearq = '" +
                                                          Literal(text::upperAscii(NomeArquivo)) + "'");
    TextoPrimeiraLinha(arquivo, "DADOS");
    // No row, or a null DADOS, gives a null variant; binary data comes back as bytes, and anything
    // else comes back as text.
    if (arquivo.rows.empty()) return PcaspVariant::null();
    const Value& dados = arquivo.value(0, "DADOS");
    if (dados.isNull()) return PcaspVariant::null();
    if (std::holds_alternative<Bytes>(dados.storage())) return PcaspVariant::bytes(dados.asBytes());
    return PcaspVariant(dados.asString());
}

std::string TPCASP::GetFiltroFonteLivre(const std::string& Alias)
{
    // The first table entry listing FEstado wins; the comparison is exact and case-sensitive, and
    // an unlisted state gets an empty filter.
    for (const auto& fonte : FontesLivres())
        for (auto estado : fonte.estados)
            if (FEstado == estado) return fonte.condicao(Alias);
    return {};
}

// --- national list of expense natures ---

void TPCASP::CarregaNaturezasMSC()
{
    // The flag is set only after LinhasNaturezas returns, so a raised error leaves the list
    // unloaded and the next call retries. An empty result is kept too, and is not reloaded.
    if (FNaturezasMSCCarregadas) return;
    // Rows with uf 'ZZ' for the current exercise form the national list.
    _CdsNMSC = LinhasNaturezas(FDataAccess->ConsultaPlano(
        "select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec where uf = 'ZZ' and "
        "ano = '" +
        Literal(FExercicio) + "' "));
    FNaturezasMSCCarregadas = true;
}

// All five parts must match, including the detail. Analitica accepts only type "A" rows, otherwise
// "S" or "A" rows are accepted, and an empty list always gives false.
bool TPCASP::ExisteNaturezaMSC(const std::string& Natureza, bool Analitica)
{
    CarregaNaturezasMSC();
    const auto& linhas = _CdsNMSC;
    if (linhas.empty()) return false;
    const auto n = Partes(Natureza);
    auto existe = [&](const char* tipo) {
        for (const auto& l : linhas)
            if (l.C == n.C && l.G == n.G && l.M == n.M && l.E == n.E && l.D == n.D && l.TIPO == tipo) return true;
        return false;
    };
    if (Analitica) return existe("A");
    return existe("S") || existe("A");
}

std::string TPCASP::GetFiltroNaturezaMSC(const std::string& Natureza)
{
    CarregaNaturezasMSC();
    const auto& linhas = _CdsNMSC;
    if (linhas.empty()) return {};
    auto n = Partes(Natureza);

    if (FEstado == "GO") {
        const std::string cgme = n.C + n.G + n.M + n.E;
        if (cgme == "339094" || cgme == "339001" || cgme == "339003")
            n.G = "1";
        else if (cgme == "319034")
            n.G = "3";
    }

    // From the element up to the category: the first level that the national list holds.
    auto ha = [&](int partes) {
        // ha(k) compares only the first k parts (category, group, modality, element), never the
        // detail.
        for (const auto& l : linhas)
            if (l.C == n.C && (partes < 2 || l.G == n.G) && (partes < 3 || l.M == n.M) && (partes < 4 || l.E == n.E))
                return true;
        return false;
    };
    // The prefix is placed in the LIKE pattern without Literal; every prefix built here comes from
    // digits of the nature or from constants.
    auto like = [](const std::string& prefixo) { return " TABCATEC.CATEC LIKE '" + prefixo + "%' "; };
    // If the list holds "3390" entries but none for element 39, "3.3.90.39.00" fails ha(4), passes
    // ha(3) and returns LIKE '3390%'.
    if (ha(4)) return like(n.C + n.G + n.M + n.E);
    if (ha(3)) return like(n.C + n.G + n.M);
    if (ha(2)) return like(n.C + n.G);
    if (ha(1)) return like(n.C);

    // Category 7 falls back to the national catch-all nature.
    if (n.C == "7")
        for (const auto& l : linhas)
            if (l.C == "9" && l.G == "9" && l.M == "99" && l.E == "99" && l.D == "99") return like("99999999");
    // When no level and no fallback matches, the pattern returned is LIKE '-1%'.
    return like("-1");
}
