#pragma once
// Expense and revenue codes in a state's digit form, and the result objects of the code lookups.
#include <array>
#include <string>
#include <vector>

#include "ledger/uIPCASP.h"
#include "ledger/uTPCASP.h"

// Digits a revenue code keeps in each state's layout, by band of exercise years.
enum BandaCodre { BandaAte2017, Banda2018, BandaDesde2019 };
extern const std::array<std::array<int, QuantidadeUF>, 3> TamanhoCodre;

// An expense classification code split into its parts; a part the code does not reach is empty.
class TCatec {
public:
    explicit TCatec(const std::string& Value);

    // Categoria.Grupo.Modalidade.Elemento, then .Desdobro and .Subdesdobro when present.
    std::string ToString() const;
    // The parts without separators, completed by the state's default sub-detail when the code
    // has none (no default for a state outside the 27). _Exerc is not used.
    std::string ToString(TPCASPUF Uf, const std::string& _Exerc) const;

    std::string Categoria;
    std::string Grupo;
    std::string Modalidade;
    std::string Elemento;
    std::string Desdobro;
    std::string Subdesdobro;
};

// A revenue code as the caller wrote it.
class TCodre {
public:
    explicit TCodre(const std::string& Value) : Codre(Value) {}

    // The code without dots, cut to the state's length for the year's band (whole for a state
    // outside the 27). EConvertError when _Exerc is not a whole number.
    std::string ToString(TPCASPUF Uf, const std::string& _Exerc) const;

    std::string Codre;
};

// Splits a text at Delimiter as the runtime's non-strict delimited text does: blanks and control
// characters also separate parts, and a part may be enclosed in double quotes.
std::vector<std::string> PartesDelimitadas(const std::string& Value, char Delimiter);

class TPCASPDespesaResult : public IPCASPDespesaResult {
public:
    std::string GetContaDebito() override { return FContaDebito; }
    std::string GetFiltroDebito() override { return FFiltroDebito; }
    std::string GetContaCredito() override { return FContaCredito; }
    std::string GetFiltroCredito() override { return FFiltroCredito; }
    void SetContaDebito(const std::string& Value) override { FContaDebito = Value; }
    void SetContaCredito(const std::string& Value) override { FContaCredito = Value; }
    void SetFiltroDebito(const std::string& Value) override { FFiltroDebito = Value; }
    void SetFiltroCredito(const std::string& Value) override { FFiltroCredito = Value; }

private:
    std::string FFiltroCredito;
    std::string FFiltroDebito;
    std::string FContaCredito;
    std::string FContaDebito;
};

class TPCASPReceitaResult : public IPCASPReceitaResult {
public:
    std::string GetCONTA_BALCO_PATRIM_V() override { return FCONTA_BALCO_PATRIM_V; }
    std::string GetCONTA_BALCO_PATRIM_C() override { return FCONTA_BALCO_PATRIM_C; }
    std::string GetFILTRO_BALCO_PATRIM_V() override { return FFILTRO_BALCO_PATRIM_V; }
    std::string GetFILTRO_BALCO_PATRIM_C() override { return FFILTRO_BALCO_PATRIM_C; }
    void SetCONTA_BALCO_PATRIM_V(const std::string& Value) override { FCONTA_BALCO_PATRIM_V = Value; }
    void SetCONTA_BALCO_PATRIM_C(const std::string& Value) override { FCONTA_BALCO_PATRIM_C = Value; }
    void SetFILTRO_BALCO_PATRIM_V(const std::string& Value) override { FFILTRO_BALCO_PATRIM_V = Value; }
    void SetFILTRO_BALCO_PATRIM_C(const std::string& Value) override { FFILTRO_BALCO_PATRIM_C = Value; }

private:
    std::string FCONTA_BALCO_PATRIM_V;
    std::string FFILTRO_BALCO_PATRIM_V;
    std::string FCONTA_BALCO_PATRIM_C;
    std::string FFILTRO_BALCO_PATRIM_C;
};
