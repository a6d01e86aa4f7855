#pragma once
// Cases of the conta-corrente column sets: an engine for a plan layout and exercise year, and a
// readable form of the answers so that a failing case shows what it got.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FakePCASPDataAccess.h"
#include "ledger/ContaCorrenteTabela.h"
#include "ledger/uTPCASP.h"

namespace {

// An engine of state uf (its own plan layout, or the standard one when planoPadrao) for exercicio.
// cgc is the tax number that the state MG reads.
inline std::shared_ptr<IPCASP> MotorContaCorrente(const std::string& uf, const std::string& exercicio,
                                                  bool planoPadrao = false, const std::string& cgc = "")
{
    auto dados = std::make_shared<FakePCASPDataAccess>();
    dados->base("select pcasp from cadcli", Packet({"PCASP"}, {{"S"}}));
    dados->base("select cgc from cadcli", Packet({"CGC"}, {{cgc}}));
    dados->plano("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP "
                 "where uf = '" + uf + "'",
                 Packet({"UTILIZA_RECEITA_PADRAO", "UTILIZA_DESPESA_PADRAO", "UTILIZA_PLANO_PADRAO"},
                        {{"N", "N", planoPadrao ? "S" : "N"}}));
    return std::make_shared<TPCASP>(uf, exercicio, dados);
}

// The answer as text: "untouched", the text in double quotes, or the key names.
inline std::string Descreve(const PcaspVariant& v)
{
    if (v.isUnassigned()) return "untouched";
    if (v.isText()) return std::string("\"").append(v.text()).append("\"");
    if (v.isArray()) {
        std::string s = "[";
        s.append(std::to_string(v.lowBound())).append("..").append(std::to_string(v.highBound())).append("]");
        for (const auto& item : v.items()) s.append(" \"").append(item).append("\"");
        return s;
    }
    return "other";
}

// Expected answers.
const PcaspVariant Intocado;
inline PcaspVariant Chaves(std::vector<std::string> nomes) { return PcaspVariant::array(std::move(nomes)); }
inline PcaspVariant Sql(std::string texto) { return PcaspVariant(std::move(texto)); }

// One request and its answer.
struct CasoContaCorrente {
    std::string uf;
    std::string exercicio;
    int tipo;
    std::string parte;
    PcaspVariant esperado;

    std::string nome() const
    {
        std::string n = (uf.empty() ? std::string("none") : uf) + "_" + (exercicio.empty() ? "noyear" : exercicio) +
                         "_" + (tipo < 0 ? "minus" + std::to_string(-tipo) : std::to_string(tipo)) + "_" +
                         (parte.empty() ? std::string("empty") : parte);
        std::string limpo;
        for (char c : n)
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') limpo += c;
        return limpo;
    }
    friend void PrintTo(const CasoContaCorrente& c, std::ostream* os) { *os << c.nome(); }
};

const auto NomeDoCaso = [](const testing::TestParamInfo<CasoContaCorrente>& p) {
    return std::to_string(p.index) + "_" + p.param.nome();
};

// Asks the engine of the case's state and year.
inline void ConfereCaso(const CasoContaCorrente& c, bool planoPadrao = false)
{
    auto motor = MotorContaCorrente(c.uf, c.exercicio, planoPadrao);
    EXPECT_EQ(Descreve(motor->GetContaCorrente(c.tipo, c.parte)), Descreve(c.esperado));
}

// A context for asking a table directly: the year, or a conversion error when it is no integer.
struct ContextoDeTeste {
    std::string exercicio;
    std::string filtroFonte;
    int leituras = 0;

    contacorrente::Contexto contexto()
    {
        return {[this] {
                    ++leituras;
                    return static_cast<int>(StrToInt(exercicio));
                },
                filtroFonte};
    }
};

}  // namespace
