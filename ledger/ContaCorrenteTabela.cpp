/*
 * Turns a column-set table into the answer for one kind and part. Responde takes the first row
 * that lists Tipo or lists no kinds, then the form of the part whose year span fits. Names become
 * an array, and texts come from TextoDe, which follows MesmoTexto and SemAliases references within
 * the row. A missing row or form leaves Result untouched.
 */
#include "ledger/ContaCorrenteTabela.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace contacorrente {

namespace {

// Reads the year once, on first need.
class AnoSobDemanda {
public:
    explicit AnoSobDemanda(const Contexto& contexto) : contexto_(contexto) {}
    // The Contexto is held by reference, so it must outlive this object; the year is then read at
    // most once.
    int operator()()
    {
        if (!ano_) ano_ = contexto_.ano();
        return *ano_;
    }

private:
    const Contexto& contexto_;
    std::optional<int> ano_;
};

const Linha* LinhaDe(const Tabela& tabela, int Tipo)
{
    for (const auto& linha : tabela.linhas)
        if (linha.tipos.empty() || std::find(linha.tipos.begin(), linha.tipos.end(), Tipo) != linha.tipos.end())
            return &linha;
    return nullptr;
}

// The form of part codigo that applies; nullptr when the row has none. A part split by year reads
// the year here.
const Parte* FormaDe(const Linha& linha, std::string_view codigo, AnoSobDemanda& ano)
{
    std::vector<const Parte*> formas;
    for (const auto& parte : linha.partes)
        if (parte.codigo == codigo) formas.push_back(&parte);
    if (formas.empty()) return nullptr;
    // A lone form with no year limit is taken without reading the year. Otherwise the year selects
    // the first form that contains it, and nullptr is returned when none does.
    if (formas.size() == 1 && formas.front()->anos.todos()) return formas.front();
    const int exercicio = ano();
    for (const Parte* forma : formas)
        if (forma->anos.contem(exercicio)) return forma;
    return nullptr;
}

std::string TextoDe(const Linha& linha, const Valor& valor, const Contexto& contexto, AnoSobDemanda& ano)
{
    switch (valor.origem) {
    case Valor::Origem::Texto: {
        std::string texto;
        for (std::size_t i = 0; i < valor.itens.size(); ++i) {
            // Items are joined with filtroFonte, and a single item is returned as is.
            if (i > 0) texto += contexto.filtroFonte;
            texto += valor.itens[i];
        }
        return texto;
    }
    case Valor::Origem::MesmoTexto:
    case Valor::Origem::SemAliases: {
        const Parte* origem = FormaDe(linha, valor.parte, ano);
        // A missing referenced part, or one holding names, yields an empty string. References must
        // not form a cycle, since each is resolved by a fresh recursive call.
        const std::string texto = origem ? TextoDe(linha, origem->valor, contexto, ano) : std::string();
        return valor.origem == Valor::Origem::SemAliases ? RemoveAliases(texto) : texto;
    }
    case Valor::Origem::Nomes:
        break;
    }
    return {};
}

bool CaracterDeIdentificador(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

void Responde(const Tabela& tabela, int Tipo, const std::string& Parte, const Contexto& contexto,
              PcaspVariant& Result)
{
    const Linha* linha = LinhaDe(tabela, Tipo);
    if (!linha) return;
    AnoSobDemanda ano(contexto);
    // Rows flagged anoAntesDaParte read the year even when their part needs none.
    if (linha->anoAntesDaParte) ano();
    const struct Parte* forma = FormaDe(*linha, Parte, ano);
    if (!forma) return;
    if (forma->valor.origem == Valor::Origem::Nomes)
        Result = PcaspVariant::array(std::vector<std::string>(forma->valor.itens.begin(), forma->valor.itens.end()));
    else
        Result = TextoDe(*linha, forma->valor, contexto, ano);
}

std::string RemoveAliases(const std::string& texto)
{
    static const std::string as = " AS ";
    std::string resultado;
    std::size_t i = 0;
    while (i < texto.size()) {
        if (texto.compare(i, as.size(), as) == 0) {
            std::size_t fim = i + as.size();
            while (fim < texto.size() && CaracterDeIdentificador(texto[fim])) ++fim;
            // Only an exact " AS " followed by at least one identifier character is dropped,
            // together with that name; a lowercase " as " stays.
            if (fim > i + as.size()) {
                i = fim;
                continue;
            }
        }
        resultado += texto[i++];
    }
    return resultado;
}

}  // namespace contacorrente
