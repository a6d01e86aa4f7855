/*
 * Implements the engine's state profile. The constructor reads CADCLI (the PCASP flag and, for MG,
 * the tax number that picks the funding-source expression) and then the state's ESTADOS_PCASP row,
 * which fixes the UF whose revenue, expense and plan layouts apply. Later getters work from those
 * fields and the exercise year. Whether PCASP is in use is asked of the database on first demand
 * and kept. Revenue levels and edit masks come from two ordered tables where the first match wins,
 * and the mask depends on the levels.
 */
#include "ledger/uTPCASP.h"

#include <algorithm>
#include <initializer_list>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

namespace {

const std::string CgcFiltroFonteAntigo = "99999999/0001-99";
// MG's funding-source expression for the one tax number above while the year is 2017 or earlier.
const std::string FiltroFonteAntigo = " CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ";
const std::string FiltroFonteMG =
    " SUBSTRING(CONDIA_TCE.foncodigo from 2 for 1) ||  SUBSTRING(CONDIA_TCE.vingrupo from 2 for 2) ";

// Levels of the revenue code; the first matching row wins.
struct LinhaNiveis {
    bool estrutura2018;
    std::vector<std::string_view> estados;  // empty: any state
    bool receitaSP2019;                     // only when revenue follows "SP" and the year is 2019 or later
    int niveis;
};

const std::vector<LinhaNiveis>& NiveisReceita()
{
    // Order matters: within each half the rows that name states come first, then the row that
    // depends on SP revenue, then the catch-all. Example: 2018 structure, state SC, revenue
    // following SP, year 2019 gives no state match, then the receitaSP2019 row, so 9; the same
    // state with its own revenue gives 8.
    static const std::vector<LinhaNiveis> tabela = {
        {true, {"RS", "MT", "TO", "RO", "PR", "AL"}, false, 11},
        {true, {"BA"}, false, 10},
        {true, {"AC", "CE", "PA", "RN"}, false, 9},
        {true, {}, true, 9},
        {true, {}, false, 8},
        {false, {"TO", "AL"}, false, 11},
        {false, {"RO", "RS"}, false, 10},
        {false, {"PR"}, false, 9},
        {false, {"MT", "PA", "AC"}, false, 8},
        {false, {}, false, 7},
    };
    return tabela;
}

// Edit masks of the revenue code; the first matching row wins.
struct LinhaMascara {
    bool estrutura2018;
    int niveis;  // 0: any number of levels
    std::string_view mascara;
};

// Each half ends with a row for any number of levels as its fallback. Example: 2018 structure with
// 10 levels takes the second row, and with 8 levels it falls to the fourth.
constexpr LinhaMascara MascarasReceita[] = {
    {true, 11, R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)"},
    {true, 10, R"(0000\.00\.0\.0\.00\.00\.00;1;_)"},
    {true, 9, R"(0000\.00\.0\.0\.00\.00;1;_)"},
    {true, 0, R"(0000\.00\.0\.0\.00;1;_)"},
    {false, 11, R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)"},
    {false, 10, R"(0000\.00\.00\.00\.00\.00\.00;1;_)"},
    {false, 9, R"(0000\.00\.00\.00\.00\.00;1;_)"},
    {false, 8, R"(0000\.00\.00\.00\.00;1;_)"},
    {false, 0, R"(0000\.00\.00\.00;1;_)"},
};

// The comparison is exact and case-sensitive, unlike IndiceUF.
bool UmDe(const std::string& estado, std::initializer_list<std::string_view> estados)
{
    for (auto e : estados)
        if (estado == e) return true;
    return false;
}

std::string QuotedStr(const std::string& s)
{
    // Doubles each single quote so the text can be embedded as an SQL literal: O'X becomes 'O''X'.
    std::string quoted = "'";
    quoted += text::replaceAll(s, "'", "''");
    quoted += '\'';
    return quoted;
}

// The first column of the first row as text.
std::string PrimeiroCampo(const DataPacket& p)
{
    // Raises when the packet has no columns at all, even if it has no rows; a packet with columns
    // but no row gives "".
    if (p.fields.empty()) throw EDatabaseError("Field index out of range");
    return p.rows.empty() ? std::string() : p.rows.front().front().asString();
}

}  // namespace

const std::vector<std::string>& ListaUF()
{
    // The order must match the TPCASPUF enumerators and SubdesdobroPadrao, because IndiceUF
    // positions index both.
    static const std::vector<std::string> lista = {
        "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
        "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO",
    };
    return lista;
}

int IndiceUF(const std::string& Uf)
{
    const auto& lista = ListaUF();
    for (size_t i = 0; i < lista.size(); ++i)
        if (text::sameText(lista[i], Uf)) return static_cast<int>(i);
    return -1;
}

std::string TextoPrimeiraLinha(const DataPacket& p, const std::string& coluna)
{
    // The column is checked before the rows, so a missing column raises even when the result is
    // empty.
    if (p.indexOf(coluna) < 0) throw EDatabaseError("Field '" + coluna + "' not found");
    return p.rows.empty() ? std::string() : p.value(0, coluna).asString();
}

TPCASP::TPCASP(std::string Estado, std::string Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess)
    : FDataAccess(std::move(DataAccess)), FExercicio(std::move(Exercicio)), FEstado(std::move(Estado))
{
    // Anything other than "S", including no row, leaves PCASP inactive.
    FPCASPAtivo = PrimeiroCampo(FDataAccess->ConsultaBase("select pcasp from cadcli")) == "S";

    // Only MG sets FFiltroFonte; for every other state it stays empty.
    if (FEstado == "MG") {
        const DataPacket cliente = FDataAccess->ConsultaBase("select cgc from cadcli");
        // The year counts only for the one tax number.
        if (TextoPrimeiraLinha(cliente, "CGC") == CgcFiltroFonteAntigo && ExercicioNumero() <= 2017)
            FFiltroFonte = FiltroFonteAntigo;
        else
            FFiltroFonte = FiltroFonteMG;
    }

    CarregaEstadosPcasp();
}

void TPCASP::CarregaEstadosPcasp()
{
    // With no row every flag reads as "", so the state's own code applies unless the rule for
    // years before 2014 overrides it.
    const DataPacket estado = FDataAccess->ConsultaPlano(
        "select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = " +
        QuotedStr(FEstado));

    // These states used the standard layout before 2014 whatever their row says.
    auto padraoAte2013 = [this](std::initializer_list<std::string_view> estados) {
        // The year is converted only for the listed states. Example: PB in 2013 sends revenue,
        // expense and plan to SP; PE in 2013 sends only the plan.
        return UmDe(FEstado, estados) && ExercicioNumero() < 2014;
    };

    F_UF_RECEITA = padraoAte2013({"RR", "PI", "PB"}) || TextoPrimeiraLinha(estado, "UTILIZA_RECEITA_PADRAO") == "S"
                       ? "SP"
                       : FEstado;
    F_UF_DESPESA = padraoAte2013({"RR", "PI", "PB"}) || TextoPrimeiraLinha(estado, "UTILIZA_DESPESA_PADRAO") == "S"
                       ? "SP"
                       : FEstado;
    FUtilizaPlanoPadrao =
        padraoAte2013({"RR", "PI", "PB", "PE"}) || TextoPrimeiraLinha(estado, "UTILIZA_PLANO_PADRAO") == "S";
    // The plan UF is derived from the flag, so the two always agree.
    F_UF_PLANO = FUtilizaPlanoPadrao ? "SP" : FEstado;
}

bool TPCASP::GetUtilizaPcasp()
{
    if (FCunsultaUtilizaPcasp) {
        FUtilizaPcasp = ConsultaUtilizaPcasp();  // an error leaves the flag set: the next call asks again
        FCunsultaUtilizaPcasp = false;
    }
    return FUtilizaPcasp;
}

bool TPCASP::ConsultaUtilizaPcasp()
{
    // PA in 2014 with PCASP active answers true without querying.
    if (FExercicio == "2014" && FEstado == "PA" && FPCASPAtivo) return true;

    const DataPacket estado =
        FDataAccess->ConsultaPlano("select exerc_inicial from ESTADOS_PCASP where uf = " + QuotedStr(FEstado));
    // Years of four digits compare as texts; no row reads as "" and gives true.
    return PrimeiroCampo(estado) <= FExercicio;
}

bool TPCASP::GetUtilizaPcaspEstadual()
{
    // GetUtilizaPcasp is evaluated first, so the query runs on the first call even for states
    // outside the list.
    return GetUtilizaPcasp() && UmDe(FEstado, {"PR", "TO", "RO", "MT", "AL", "RS", "PA"});
}

int TPCASP::ExercicioNumero() const
{
    return static_cast<int>(StrToInt(FExercicio));
}

bool TPCASP::GetUtilizaEstrutura2018()
{
    const int ano = ExercicioNumero();
    // Example: TO in 2018 gives false, TO in 2019 gives true, and any other state in 2018 gives
    // true.
    return ano >= 2018 && !(FEstado == "TO" && ano == 2018);
}

int TPCASP::GetNiveisReceita()
{
    const bool estrutura2018 = GetUtilizaEstrutura2018();
    for (const auto& linha : NiveisReceita()) {
        if (linha.estrutura2018 != estrutura2018) continue;
        if (!linha.estados.empty() &&
            std::find(linha.estados.begin(), linha.estados.end(), FEstado) == linha.estados.end())
            continue;
        // This row matches only when revenue follows SP and the year is 2019 or later; otherwise
        // the search moves on to the catch-all row.
        if (linha.receitaSP2019 && !(F_UF_RECEITA == "SP" && ExercicioNumero() >= 2019)) continue;
        return linha.niveis;
    }
    return 0;  // not reached: each half of the table ends with a row for any state
}

std::string TPCASP::GetMascaraReceita()
{
    const bool estrutura2018 = GetUtilizaEstrutura2018();
    const int niveis = GetNiveisReceita();
    for (const auto& linha : MascarasReceita)
        if (linha.estrutura2018 == estrutura2018 && (linha.niveis == 0 || linha.niveis == niveis))
            return std::string(linha.mascara);
    return {};  // not reached
}

int TPCASP::GetTamanhoSubdesdobro(const std::string& Uf)
{
    const int i = IndiceUF(Uf);
    // An unknown code gives 0. Example: "rs" is index 22, "000000", so 6.
    return i < 0 ? 0 : static_cast<int>(SubdesdobroPadrao[static_cast<size_t>(i)].size());
}
