#pragma once
// The conta-corrente column sets as data: per plan UF a table of rows keyed by kind (Tipo), each
// row holding its parts ("A" key names, "S" select list, "G" grouping text, "TCES"/"TCEG" the TCE
// variants) and, where a part changes with the exercise year, one form per band of years.
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/uIPCASP.h"

namespace contacorrente {

// An inclusive range of exercise years.
struct Anos {
    int de = std::numeric_limits<int>::min();
    int ate = std::numeric_limits<int>::max();

    bool todos() const { return de == std::numeric_limits<int>::min() && ate == std::numeric_limits<int>::max(); }
    bool contem(int ano) const { return ano >= de && ano <= ate; }
};
inline Anos Ate(int ano) { return {std::numeric_limits<int>::min(), ano}; }
inline Anos Desde(int ano) { return {ano, std::numeric_limits<int>::max()}; }
inline Anos Entre(int de, int ate) { return {de, ate}; }

// What a part holds: key names, a text (literal pieces with the engine's funding-source
// expression between them), or a text derived from another part of the same row and year.
struct Valor {
    enum class Origem { Nomes, Texto, MesmoTexto, SemAliases };
    Origem origem;
    std::vector<std::string_view> itens;  // the names, or the pieces of the text
    std::string_view parte;               // the part a derived text is taken from
};
inline Valor Nomes(std::initializer_list<std::string_view> nomes) { return {Valor::Origem::Nomes, nomes, {}}; }
inline Valor Texto(std::string_view texto) { return {Valor::Origem::Texto, {texto}, {}}; }
// Pieces joined by the funding-source expression: a + FFiltroFonte + b ...
inline Valor ComFonte(std::initializer_list<std::string_view> pecas) { return {Valor::Origem::Texto, pecas, {}}; }
inline Valor MesmoTexto(std::string_view parte) { return {Valor::Origem::MesmoTexto, {}, parte}; }
// The text of another part with every " AS <identifier>" removed.
inline Valor SemAliases(std::string_view parte) { return {Valor::Origem::SemAliases, {}, parte}; }

// One form of a part: its code, the years it applies to and its value.
struct Parte {
    Parte(std::string_view codigo, Valor valor) : codigo(codigo), valor(std::move(valor)) {}
    Parte(std::string_view codigo, Anos anos, Valor valor) : codigo(codigo), anos(anos), valor(std::move(valor)) {}
    std::string_view codigo;
    Anos anos;
    Valor valor;
};

// Rows whose year is read as soon as the row is found, whatever part is asked.
inline constexpr bool LeAnoAntesDaParte = true;

// One row: the kinds that share it (none listed: every kind) and their parts in the order of the
// table.
struct Linha {
    std::vector<int> tipos;
    std::vector<Parte> partes;
    bool anoAntesDaParte = false;
};

struct Tabela {
    std::vector<Linha> linhas;
};

// What an answer needs from the engine: the exercise year as a number (read only when a row
// needs it; raises EConvertError when it is no whole number) and the funding-source expression.
struct Contexto {
    std::function<int()> ano;
    const std::string& filtroFonte;
};

// Assigns part Parte of kind Tipo to Result; leaves Result untouched when the table has no row
// for Tipo or the row no form of Parte.
void Responde(const Tabela& tabela, int Tipo, const std::string& Parte, const Contexto& contexto,
              PcaspVariant& Result);

// The text with every blank + "AS" + blank + identifier removed.
std::string RemoveAliases(const std::string& texto);

// The tables, one per plan UF and band of years.
const Tabela& TabelaPadrao();
const Tabela& TabelaAM();
const Tabela& TabelaMG();
const Tabela& TabelaPI();
const Tabela& TabelaPE();
const Tabela& TabelaMT2015();
const Tabela& TabelaMTOutros();
const Tabela& TabelaROAte2016();
const Tabela& TabelaRODesde2017();
const Tabela& TabelaPA();
const Tabela& TabelaPB();
const Tabela& TabelaAC();
const Tabela& TabelaRR();
const Tabela& TabelaSP();
const Tabela& TabelaBAAte2015();  // only Tipo 99; the other kinds up to 2015 are SP's rows
const Tabela& TabelaBADesde2016();
const Tabela& TabelaPR();

}  // namespace contacorrente
