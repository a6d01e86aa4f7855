#pragma once
// Interfaces of the state chart-of-accounts engine: the engine itself (IPCASP), its way to the
// databases (IPCASPDataAccess) and the variant that some of its lookups answer with.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/DataPacket.h"
#include "platform/core/Value.h"

// The answer of a lookup: unassigned when the lookup has no entry for its arguments, null, a text
// (an empty text is a value of its own), an array of texts with lower bound 0, or bytes.
class PcaspVariant {
public:
    enum class Kind { Unassigned, Null, Text, TextArray, Bytes };

    PcaspVariant() = default;  // unassigned
    PcaspVariant(std::string text) : v_(std::move(text)) {}
    PcaspVariant(const char* text) : v_(std::string(text)) {}

    static PcaspVariant null() { return PcaspVariant(NullTag{}); }
    static PcaspVariant array(std::vector<std::string> items) { return PcaspVariant(std::move(items)); }
    static PcaspVariant bytes(::Bytes b) { return PcaspVariant(std::move(b)); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isUnassigned() const { return kind() == Kind::Unassigned; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isText() const { return kind() == Kind::Text; }
    bool isArray() const { return kind() == Kind::TextArray; }
    bool isBytes() const { return kind() == Kind::Bytes; }

    // Each accessor raises std::logic_error when the variant holds another kind.
    const std::string& text() const;
    const std::vector<std::string>& items() const;
    const ::Bytes& byteValues() const;

    // Bounds of an array, as VarArrayLowBound / VarArrayHighBound give them (high = count - 1).
    int lowBound() const;
    int highBound() const;
    const std::string& operator[](int index) const;  // index from lowBound() to highBound()

    bool operator==(const PcaspVariant&) const = default;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    explicit PcaspVariant(NullTag t) : v_(t) {}
    explicit PcaspVariant(std::vector<std::string> items) : v_(std::move(items)) {}
    explicit PcaspVariant(::Bytes b) : v_(std::move(b)) {}

    // The order of the alternatives is the order of Kind.
    std::variant<std::monostate, NullTag, std::string, std::vector<std::string>, ::Bytes> v_;
};

// The engine's only way to the databases. Errors of the database reach the caller as exceptions.
class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    // Runs SQL on the chart-of-accounts database and returns all its rows.
    virtual DataPacket ConsultaPlano(const std::string& SQL) = 0;
    // Runs SQL on the accounting database and returns all its rows.
    virtual DataPacket ConsultaBase(const std::string& SQL) = 0;
};

// What a state's layout attaches to an expense code: the accounts and the SQL conditions of the
// debit and the credit side of the commitment entry.
class IPCASPDespesaResult {
public:
    virtual ~IPCASPDespesaResult() = default;
    virtual std::string GetContaDebito() = 0;
    virtual std::string GetFiltroDebito() = 0;
    virtual std::string GetContaCredito() = 0;
    virtual std::string GetFiltroCredito() = 0;
    virtual void SetContaDebito(const std::string& Value) = 0;
    virtual void SetContaCredito(const std::string& Value) = 0;
    virtual void SetFiltroDebito(const std::string& Value) = 0;
    virtual void SetFiltroCredito(const std::string& Value) = 0;
};

// What a state's layout attaches to a revenue code: the accounts and the SQL conditions of the
// patrimonial-variation side (V) and the accrual side (C).
class IPCASPReceitaResult {
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual std::string GetCONTA_BALCO_PATRIM_V() = 0;
    virtual std::string GetCONTA_BALCO_PATRIM_C() = 0;
    virtual std::string GetFILTRO_BALCO_PATRIM_V() = 0;
    virtual std::string GetFILTRO_BALCO_PATRIM_C() = 0;
    virtual void SetCONTA_BALCO_PATRIM_V(const std::string& Value) = 0;
    virtual void SetCONTA_BALCO_PATRIM_C(const std::string& Value) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_V(const std::string& Value) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_C(const std::string& Value) = 0;
};

// A check-list box or a web container that the funding-source operation fills or reads
// (ledger/CheckBoxContainers.h).
class TComponent;

// The state chart-of-accounts engine: which state's layouts apply for the entity's state and year.
class IPCASP {
public:
    virtual ~IPCASP() = default;
    virtual bool GetUtilizaPcasp() = 0;
    virtual bool GetUtilizaPcaspEstadual() = 0;
    virtual bool GetUtilizaPlanoPadrao() = 0;
    virtual std::string Get_UF_RECEITA() = 0;
    virtual std::string Get_UF_DESPESA() = 0;
    virtual std::string Get_UF_PLANO() = 0;
    virtual bool GetUtilizaEstrutura2018() = 0;
    virtual int GetNiveisReceita() = 0;
    virtual std::string GetMascaraReceita() = 0;
    virtual int GetTamanhoSubdesdobro(const std::string& Uf) = 0;

    // Expense, revenue, funding-source, nature, auxiliary and MSC lookups.
    // The accounts and filters of an expense code (with dots) in the layout that applies.
    virtual std::shared_ptr<IPCASPDespesaResult> ConsultaDespesa(const std::string& Catec) = 0;
    // The accounts and filters of a revenue code in the layout that applies.
    virtual std::shared_ptr<IPCASPReceitaResult> ConsultaReceita(const std::string& Codre) = 0;
    // The counterpart of an account in the previous year's event 8.13-22; empty when none.
    virtual std::string GetContaEvento(const std::string& Conta) = 0;
    // SQL pieces of an MSC combination; unassigned when the combination or piece has no entry.
    virtual PcaspVariant GetInfoComplementarMSC(int Tipo, const std::string& Parte) = 0;
    // An auxiliary file of the chart-of-accounts database; null when there is none.
    virtual PcaspVariant GetArquivoAuxiliar(const std::string& NomeArquivo) = 0;
    // The condition selecting the state's own, unlinked funding sources on Alias.
    virtual std::string GetFiltroFonteLivre(const std::string& Alias) = 0;
    // Whether an expense nature is in the national list (analytic rows only, or any row).
    virtual bool ExisteNaturezaMSC(const std::string& Natureza, bool Analitica) = 0;
    // The TABCATEC condition of the nearest national nature.
    virtual std::string GetFiltroNaturezaMSC(const std::string& Natureza) = 0;
    // Education and health funding categories: 11 fills Componente with their captions, 10 gives
    // the condition of its checked ones, any other value the condition of category Indice.
    virtual std::string GetFiltroFonteRecurso(const std::string& Alias, const std::string& AliasAnterior,
                                              std::uint8_t Indice, TComponent* Componente) = 0;

    // Conta-corrente column sets.
    // Piece Parte ("A" key names, "S" select list, "G" grouping text, "TCES"/"TCEG" their TCE
    // forms) of conta-corrente kind Tipo in the plan layout; unassigned when there is no entry.
    virtual PcaspVariant GetContaCorrente(int Tipo, const std::string& Parte) = 0;
};
