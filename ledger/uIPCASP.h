#pragma once
// Interfaces of the state chart-of-accounts engine: the engine itself (IPCASP), its way to the
// databases (IPCASPDataAccess) and the variant that some of its lookups answer with.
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

    // Conta-corrente column sets.
};
