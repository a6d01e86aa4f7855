// Every answer of the conta-corrente column sets against a stored list, one line per answered
// request, in the notation of the layout tables (tests/fixtures/conta_corrente_answers.txt).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContaCorrenteCasos.h"

namespace {

// Reads the stored answers, dropping empty lines and lines that start with '#'; when the file
// cannot be opened the list is simply empty, which the test below reports as not found.
std::vector<std::string> LinhasGuardadas()
{
    std::ifstream arquivo(std::string(PREV_FIXTURES_DIR) + "/conta_corrente_answers.txt");
    std::vector<std::string> linhas;
    for (std::string linha; std::getline(arquivo, linha);)
        if (!linha.empty() && linha.front() != '#') linhas.push_back(linha);
    return linhas;
}

// Text answers come back quoted; any other answer becomes its quoted names joined by ", " and then
// the count, e.g. items UG and BALCO give "UG", "BALCO" (2 names), while a single item gives (1
// name).
std::string Anotado(const PcaspVariant& v)
{
    if (v.isText()) return "\"" + v.text() + "\"";
    std::string s;
    for (const auto& nome : v.items()) s += (s.empty() ? "\"" : ", \"") + nome + "\"";
    const auto n = v.items().size();
    return s + " (" + std::to_string(n) + (n == 1 ? " name)" : " names)");
}

struct Layout {
    std::string uf;
    std::vector<int> anos;
};

}  // namespace

TEST(ContaCorrenteAllAnswers, EveryLayoutAnswersExactlyTheStoredList)
{
    const std::vector<Layout> layouts = {
        {"TO", {2019}},       {"AM", {2019}},       {"MG", {2019}}, {"RO", {2016, 2017}},
        {"MT", {2015, 2016}}, {"PA", {2019}},       {"PB", {2016, 2017}}, {"AC", {2019}},
        {"PI", {2015, 2016}}, {"PE", {2014, 2015, 2017, 2018}}, {"RR", {2018, 2019}},
        {"SP", {2013, 2014, 2017, 2018}}, {"BA", {2013, 2014, 2015, 2016}}, {"PR", {2019}},
    };
    std::vector<int> tipos;
    // Every kind from -1 to 100, plus 12345 as a kind far out of range; the state TO is asked only
    // the five kinds of tiposPadrao.
    for (int tipo = -1; tipo <= 100; ++tipo) tipos.push_back(tipo);
    tipos.push_back(12345);
    const std::vector<int> tiposPadrao = {-1, 0, 1, 99, 12345};

    std::vector<std::string> obtidas;
    for (const auto& layout : layouts)
        for (int ano : layout.anos) {
            auto motor = MotorContaCorrente(layout.uf, std::to_string(ano));
            for (int tipo : layout.uf == "TO" ? tiposPadrao : tipos)
                for (const char* parte : {"A", "S", "G", "TCES", "TCEG"}) {
                    const PcaspVariant v = motor->GetContaCorrente(tipo, parte);
                    // Untouched answers add no line, so the stored list holds only answered
                    // requests, ordered by layout, year, kind and then part.
                    if (v.isUnassigned()) continue;
                    obtidas.push_back(layout.uf + " " + std::to_string(ano) + " Tipo " + std::to_string(tipo) + " \"" +
                                      parte + "\": " + Anotado(v));
                }
        }

    const std::vector<std::string> guardadas = LinhasGuardadas();
    ASSERT_FALSE(guardadas.empty()) << "conta_corrente_answers.txt not found";
    // Runs to the longer list's length, using "(none)" past the end of the shorter one, and stops
    // at the first differing line so that one shifted line does not flood the output.
    for (std::size_t i = 0; i < std::max(obtidas.size(), guardadas.size()); ++i) {
        const std::string obtida = i < obtidas.size() ? obtidas[i] : "(none)";
        const std::string guardada = i < guardadas.size() ? guardadas[i] : "(none)";
        if (obtida != guardada) {
            ADD_FAILURE() << "line " << i + 1 << " differs\n  stored: " << guardada << "\n  got:    " << obtida;
            break;
        }
    }
    // Adds a failure of its own whenever the lengths differ, even after the loop has already
    // reported a line.
    EXPECT_EQ(obtidas.size(), guardadas.size());
}
