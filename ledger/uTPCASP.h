#pragma once
// The state chart-of-accounts engine: the entity's state profile read once at construction, and
// the answers computed from it.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/uIPCASP.h"

// The 27 federative units in alphabetical order; the ordinal indexes the per-state tables.
enum TPCASPUF : int {
    UfAC, UfAL, UfAM, UfAP, UfBA, UfCE, UfDF, UfES, UfGO, UfMA, UfMG, UfMS, UfMT, UfPA,
    UfPB, UfPE, UfPI, UfPR, UfRJ, UfRN, UfRO, UfRR, UfRS, UfSC, UfSE, UfSP, UfTO,
};
inline constexpr int QuantidadeUF = UfTO + 1;

// The 27 codes in the order of TPCASPUF; built on first use and shared by every engine.
const std::vector<std::string>& ListaUF();

// Position of Uf in ListaUF without regard to case (the ordinal of its TPCASPUF), or -1.
int IndiceUF(const std::string& Uf);

// A column of the first row as text (null and no row read as ""); a missing column raises
// EDatabaseError "Field '<coluna>' not found".
std::string TextoPrimeiraLinha(const DataPacket& p, const std::string& coluna);

// Digits that complete an expense code without sub-detail; their length is the state's
// sub-detail size.
inline constexpr std::array<std::string_view, QuantidadeUF> SubdesdobroPadrao = {
    "00",        // AC
    "00000000",  // AL
    "00",        // AM
    "00",        // AP
    "00",        // BA
    "00",        // CE
    "00",        // DF
    "00",        // ES
    "00",        // GO
    "00",        // MA
    "00",        // MG
    "00",        // MS
    "0000",      // MT
    "0000",      // PA
    "00",        // PB
    "00",        // PE
    "00",        // PI
    "0000",      // PR
    "00",        // RJ
    "00",        // RN
    "000000",    // RO
    "00",        // RR
    "000000",    // RS
    "00",        // SC
    "00",        // SE
    "00",        // SP
    "00000000",  // TO
};

// A row of the national list of expense natures.
struct LinhaNaturezaMSC {
    std::string C, G, M, E, D, TIPO;
};

class TPCASP : public IPCASP {
public:
    // Reads CADCLI and the state's row of ESTADOS_PCASP; database errors propagate and no
    // engine is made.
    TPCASP(std::string Estado, std::string Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess);

    bool GetUtilizaPcasp() override;
    bool GetUtilizaPcaspEstadual() override;
    bool GetUtilizaPlanoPadrao() override { return FUtilizaPlanoPadrao; }
    std::string Get_UF_RECEITA() override { return F_UF_RECEITA; }
    std::string Get_UF_DESPESA() override { return F_UF_DESPESA; }
    std::string Get_UF_PLANO() override { return F_UF_PLANO; }
    bool GetUtilizaEstrutura2018() override;
    int GetNiveisReceita() override;
    std::string GetMascaraReceita() override;
    // 0 for a code that is not one of the 27.
    int GetTamanhoSubdesdobro(const std::string& Uf) override;

    // Expense, revenue, funding-source, nature, auxiliary and MSC lookups.
    std::shared_ptr<IPCASPDespesaResult> ConsultaDespesa(const std::string& Catec) override;
    std::shared_ptr<IPCASPReceitaResult> ConsultaReceita(const std::string& Codre) override;
    std::string GetContaEvento(const std::string& Conta) override;
    PcaspVariant GetInfoComplementarMSC(int Tipo, const std::string& Parte) override;
    PcaspVariant GetArquivoAuxiliar(const std::string& NomeArquivo) override;
    std::string GetFiltroFonteLivre(const std::string& Alias) override;
    bool ExisteNaturezaMSC(const std::string& Natureza, bool Analitica) override;
    std::string GetFiltroNaturezaMSC(const std::string& Natureza) override;
    std::string GetFiltroFonteRecurso(const std::string& Alias, const std::string& AliasAnterior,
                                      std::uint8_t Indice, TComponent* Componente) override;

    // Conta-corrente column sets.
    PcaspVariant GetContaCorrente(int Tipo, const std::string& Parte) override;

private:
    // The layouts of MT, PI and PE; each assigns Result or leaves it untouched.
    void ContaCorrenteMT(int Tipo, const std::string& Parte, PcaspVariant& Result);
    void ContaCorrentePI(int Tipo, const std::string& Parte, PcaspVariant& Result);
    void ContaCorrentePE(int Tipo, const std::string& Parte, PcaspVariant& Result);

public:
    // Funding-source expression over the TCE diary; set for MG only.
    const std::string& FiltroFonte() const { return FFiltroFonte; }

private:
    void CarregaEstadosPcasp();
    bool ConsultaUtilizaPcasp();
    // The exercise year as a number; EConvertError when it is not a whole number.
    int ExercicioNumero() const;

    std::shared_ptr<IPCASPDataAccess> FDataAccess;
    bool FPCASPAtivo = false;
    std::string FExercicio;
    std::string FEstado;
    std::string FFiltroFonte;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    bool FCunsultaUtilizaPcasp = true;
    std::string F_UF_RECEITA;
    std::string F_UF_DESPESA;
    std::string F_UF_PLANO;

    // National list of expense natures of the exercise year, read as texts (null reads as ""),
    // loaded by the first nature lookup and kept.
    void CarregaNaturezasMSC();
    bool FNaturezasMSCCarregadas = false;
    std::vector<LinhaNaturezaMSC> _CdsNMSC;
};
