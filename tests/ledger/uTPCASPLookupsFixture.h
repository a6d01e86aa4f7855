#pragma once
// An engine over a FakePCASPDataAccess for the lookup tests: the construction's queries are
// answered from a state's profile flags, and the log is cleared once the engine stands.
#include <cctype>
#include <initializer_list>
#include <memory>
#include <string>

#include "FakePCASPDataAccess.h"
#include "ledger/uTPCASP.h"

struct MotorDeTeste {
    std::shared_ptr<FakePCASPDataAccess> dados;
    std::shared_ptr<TPCASP> motor;
};

// padrao: the revenue, expense and plan flags of ESTADOS_PCASP ("NNN": the state's own layouts).
inline MotorDeTeste NovoMotor(const std::string& estado, const std::string& exercicio,
                              const std::string& padrao = "NNN")
{
    auto dados = std::make_shared<FakePCASPDataAccess>();
    dados->base("select pcasp from cadcli", Packet({"PCASP"}, {{"S"}}));
    if (estado == "MG") dados->base("select cgc from cadcli", Packet({"CGC"}, {{"12345678/0001-00"}}));
    dados->plano("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP "
                 "where uf = '" + estado + "'",
                 Packet({"UTILIZA_RECEITA_PADRAO", "UTILIZA_DESPESA_PADRAO", "UTILIZA_PLANO_PADRAO"},
                        {{padrao.substr(0, 1), padrao.substr(1, 1), padrao.substr(2, 1)}}));
    auto motor = std::make_shared<TPCASP>(estado, exercicio, dados);
    dados->log.clear();
    return {dados, motor};
}

// The name of a row of a case table: its key texts, letters and digits only.
inline std::string NomeDoCaso(std::initializer_list<std::string> partes)
{
    std::string nome;
    for (const auto& parte : partes) {
        if (!nome.empty()) nome += "_";
        for (char ch : parte)
            if (std::isalnum(static_cast<unsigned char>(ch))) nome += ch;
    }
    return nome.empty() ? "vazio" : nome;
}

inline const auto NomeDosCasosLookups = [](const auto& p) {
    return std::to_string(p.index).append("_").append(p.param.nome());
};
