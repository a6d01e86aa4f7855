// The budget balance over procedures that answer with gaps: a missing forecast, dotation, alteration,
// collection or commitment counts as zero, so that every line, group, "SOMA", "DEFICIT", "SUPERAVIT" and
// "TOTAL" shows a difference equal to its forecast minus its execution, and each side adds up to what the
// ledger holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "StatementFixture.h"
#include "app/BaseDados.h"
#include "platform/report/Renderer.h"
#include "statements/UBALANCOORCAMENTARIO.h"
#include "support/PageModel.h"
#include "support/ReportFiles.h"

namespace {

using statementtest::amount;
using statementtest::budgetRows;
using statementtest::Rows;
using Texts = std::vector<std::string>;

const std::string kSuplementar = "CRÉD. ORÇAM. SUPLEMENTAR";
const std::string kEspecial = "CRÉDITO ESPECIAL";
const std::string kCorrentes = "DESPESAS CORRENTES";
const std::string kOutras = "OUTRAS DESPESAS CORRENTES";
const std::string kDiretas = "APLICAÇÕES DIRETAS";

// N1, NOME1, N2, NOME2, forecast, collected, difference.
const Rows kReceitas = {
    {"1000.00.00.00", "RECEITAS CORRENTES", "1200.00.00.00", "RECEITA DE CONTRIBUIÇÕES", "6.000,00", "2.500,00",
     "3.500,00"},
    {"1000.00.00.00", "RECEITAS CORRENTES", "1300.00.00.00", "RECEITA PATRIMONIAL", "3.000,00", "0,00", "3.000,00"},
    {"7000.00.00.00", "RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS", "7200.00.00.00",
     "RECEITA DE CONTRIBUIÇÕES INTRA-ORÇAMENTÁRIAS", "0,00", "700,00", "-700,00"},
    {"9999", "MOV. FINANCEIRA", "9999", "Aporte para Cobertura de Déficit", "0,00", "250,00", "-250,00"},
    {"9999", "MOV. FINANCEIRA", "9999", "Repasse Previdenciário Recebido", "0,00", "900,00", "-900,00"},
};

// TIPO, CATEGORIA, GRUPO, MODALIDADE, authorised, committed, difference.
const Rows kDespesas = {
    {kSuplementar, "3", "1", "90", "12.800,00", "5.000,00", "7.800,00"},
    {kSuplementar, "3", "3", "90", "1.000,00", "0,00", "1.000,00"},
    {kEspecial, "3", "3", "90", "600,00", "450,00", "150,00"},
    {kEspecial, "4", "4", "90", "800,00", "250,00", "550,00"},
};


// Formats a Somas as the statement prints it, forecast, execution and difference, so it compares
// with texts such as "9.000,00".
Texts sums(const balanco_orcamentario::Somas& s)
{
    return {amount(s.PREVISAO), amount(s.EXECUCAO), amount(s.DIFERENCA)};
}

// An amount as the report prints it: "1.234,56", "-1.234,56", "(1.234,56)" or "0,0".
const std::regex kValor(R"(\(?-?[0-9]{1,3}(\.[0-9]{3})*,[0-9]{1,2}\)?)");

// Only a whole-text match counts. A code such as "1000.00.00.00" or "9999" has no comma and so
// never counts as an amount, while "0,0" does, thanks to the one- or two-digit fraction.
bool ehValor(const std::string& t)
{
    return std::regex_match(t, kValor);
}

Currency lido(std::string t)
{
    bool negativo = false;
    if (!t.empty() && t.front() == '(') {
        negativo = true;
        t = t.substr(1, t.size() - 2);
    }
    std::string s;
    for (char ch : t)
        if (ch == ',') s += '.';
        else if (ch != '.') s += ch;
    const Currency c = Currency::parse(s);
    return negativo ? -c : c;
}

// A printed line of one half with its three amounts, in the order PREVISÃO, EXECUÇÃO, DIFERENÇA.
struct Linha {
    // Holds every non-amount text of the line joined by single spaces, so a caption split into
    // several items still reads as one.
    std::string legenda;
    Texts valores;
};

// Every line of a half that prints three amounts, top to bottom.
std::vector<Linha> linhas(const report::Page& page, bool right)
{
    std::vector<const report::TextItem*> itens;
    // Only non-empty items of the chosen half (right is the expense side) are taken, so empty
    // result cells never join a line.
    for (const report::TextItem* t : page.textItems())
        if (testsupport::onHalf(*t, right) && !t->text.empty()) itens.push_back(t);
    // Orders by height with a 0.25 tolerance: items closer than that compare equal and, since the
    // sort is stable, keep the page's order.
    std::stable_sort(itens.begin(), itens.end(),
                     [](const auto* a, const auto* b) { return a->box.y < b->box.y - 0.25; });
    std::vector<Linha> out;
    // Groups the items into lines: every item within 0.5 of the line's first item joins it. For
    // example, y values 100.0, 100.3 and 100.6 give a line of two, and a new line starts at 100.6.
    for (size_t i = 0; i < itens.size();) {
        size_t j = i;
        std::vector<const report::TextItem*> mesma;
        while (j < itens.size() && std::abs(itens[j]->box.y - itens[i]->box.y) < 0.5) mesma.push_back(itens[j++]);
        // Sorting left to right puts the amounts in column order, PREVISÃO, EXECUÇÃO, DIFERENÇA,
        // and the caption parts in reading order.
        std::sort(mesma.begin(), mesma.end(), [](const auto* a, const auto* b) { return a->box.x < b->box.x; });
        Linha l;
        for (const report::TextItem* t : mesma) {
            if (ehValor(t->text)) l.valores.push_back(t->text);
            else l.legenda += (l.legenda.empty() ? "" : " ") + t->text;
        }
        // Keeps only lines with exactly three amounts, which drops headings, titles and result
        // lines left empty.
        if (l.valores.size() == 3) out.push_back(l);
        i = j;
    }
    return out;
}

// The three amounts that follow the nth such caption on its line of the PDF's text.
Texts pdfValores(const std::string& pdf, const std::string& legenda, int nth = 0)
{
    // Finds the nth match, each search starting past the previous one. A caption that is not found
    // yields a one-item marker, which fails any comparison and shows what was sought.
    size_t pos = 0;
    for (int k = 0; k <= nth; ++k) {
        pos = pdf.find(legenda, k == 0 ? 0 : pos + legenda.size());
        if (pos == std::string::npos) return {"<no " + legenda + ">"};
    }
    const size_t inicio = pos + legenda.size();
    // The rest of the caption's line; when no newline follows, find gives npos and substr takes
    // everything to the end.
    const std::string resto = pdf.substr(inicio, pdf.find('\n', inicio) - inicio);
    Texts out;
    std::istringstream palavras(resto);
    // Takes at most the first three words that look like amounts and skips any other word on the
    // line.
    for (std::string p; out.size() < 3 && palavras >> p;)
        if (ehValor(p)) out.push_back(p);
    return out;
}

// The ASSERT leaves only this helper, so the calling test goes on. Parsing first lets "0,0" and
// "0,00" compare equal: SUPERAVIT gives 0 - 0 = 0, and DEFICIT 6.200 - 1.350 = 4.850.
void esperaDiferenca(const Texts& v, const std::string& onde)
{
    ASSERT_EQ(v.size(), 3u) << onde;
    EXPECT_EQ(lido(v[0]) - lido(v[1]), lido(v[2])) << onde << ": " << v[0] << " - " << v[1] << " != " << v[2];
}

class BalancoOrcamentarioNullsTest : public statementtest::StatementTest<TFrmBalancoOrcamentario> {
protected:
    BalancoOrcamentarioNullsTest() : StatementTest("anexo12_nulls.sql") {}
};

TEST_F(BalancoOrcamentarioNullsTest, GapsInTheProceduresCountAsZeroOnEveryLineSumAndResult)
{
    report::Document doc;
    // The form reads the database through the running program, so it is built, filled and rendered
    // inside this callback; doc carries the rendered report out.
    testprog::runProgram(testprog::kLauncher, [&] {
        TFrmBalancoOrcamentario f(PrincipalPrev);
        f.FormCreate();

        // The rows, each with its forecast minus its execution.
        EXPECT_EQ(budgetRows(f.CDSATIVO, {"N1", "NOME1", "N2", "NOME2"}), kReceitas);
        EXPECT_EQ(budgetRows(f.CDSPASSIVO, {"TIPO", "CATEGORIA", "GRUPO", "MODALIDADE"}), kDespesas);
        // Every row of both sides holds a forecast, an execution and a difference, none of them
        // null.
        for (const db::ClientDataSet* cds : {&f.CDSATIVO, &f.CDSPASSIVO})
            for (int r = 0; r < cds->recordCount(); ++r) {
                EXPECT_FALSE(cds->valueAt(r, "PREVISAO").isNull()) << r;
                EXPECT_FALSE(cds->valueAt(r, "EXECUCAO").isNull()) << r;
                EXPECT_FALSE(cds->valueAt(r, "DIFERENCA").isNull()) << r;
            }

        // Each side against the ledger itself, a gap read as zero.
        const DataPacket p = DM->Conexao.select(
            "SELECT (SELECT SUM(COALESCE(ORCADA, 0)) FROM RECDIS WHERE EMPRESA = 7 AND EXTRA = 'N'), "
            "(SELECT SUM(C.VAREC) FROM RECEIT C JOIN RECDIS R ON R.FICHA = C.FICHA WHERE R.EMPRESA = 7 AND "
            "R.EXTRA = 'N' AND C.DTLAN BETWEEN '01.01.2012' AND '29.02.2012') + "
            "(SELECT SUM(COALESCE(CREDI, 0) - COALESCE(DEBIT, 0)) FROM CONDIA_TCE WHERE BALCO LIKE '61217%' AND "
            "UG = 7 AND IE <= 33 AND DATAE <= '29.02.2012'), "
            "(SELECT SUM(COALESCE(DOTAC, 0) + COALESCE(ALTDO, 0)) FROM DESDIS WHERE EMPRESA = 7), "
            "(SELECT SUM(D.VADEM) FROM DESPES D JOIN DESDIS I ON I.FICHA = D.FICHA WHERE I.EMPRESA = 7 AND "
            "D.DATAE BETWEEN '01.01.2012' AND '29.02.2012') FROM RDB$DATABASE");
        // The single row from RDB$DATABASE holds the four totals: revenue forecast and execution,
        // then expense forecast and execution.
        const auto& s = p.rows.at(0);
        EXPECT_EQ(sums(f.RECEITA), (Texts{amount(s[0].asCurrency()), amount(s[1].asCurrency()),
                                          amount(s[0].asCurrency() - s[1].asCurrency())}));
        EXPECT_EQ(sums(f.DESPESA), (Texts{amount(s[2].asCurrency()), amount(s[3].asCurrency()),
                                          amount(s[2].asCurrency() - s[3].asCurrency())}));
        EXPECT_EQ(sums(f.RECEITA), (Texts{"9.000,00", "4.350,00", "4.650,00"}));
        // 12.800 + 1.000 + 600 + 800 = 15.200 authorised and 5.000 + 450 + 250 = 5.700 committed.
        EXPECT_EQ(sums(f.DESPESA), (Texts{"15.200,00", "5.700,00", "9.500,00"}));
        doc = f.relatorio();
    });
    testsupport::expectCleanLayout(doc, doc.title);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];

    // Every printed line of both halves: its difference is its forecast minus its execution.
    std::map<std::string, Texts> receitas, despesas;
    // The left half holds the revenues and the right half the expenses.
    const std::vector<Linha> esquerda = linhas(page, false), direita = linhas(page, true);
    for (const Linha& l : esquerda) {
        esperaDiferenca(l.valores, "left: " + l.legenda);
        // emplace keeps the first line under each caption, so a repeated caption such as the group
        // of other current expenses is gathered separately further down.
        receitas.emplace(l.legenda, l.valores);
    }
    for (const Linha& l : direita) {
        esperaDiferenca(l.valores, "right: " + l.legenda);
        despesas.emplace(l.legenda, l.valores);
    }
    // Three groups with five lines, "SOMA", "DEFICIT", "TOTAL"; two kinds with three categories, four groups
    // and four lines, "SOMA", "SUPERAVIT", "TOTAL".
    EXPECT_EQ(esquerda.size(), 11u);
    EXPECT_EQ(direita.size(), 16u);
    // A group header adds up its lines: 6.000 + 3.000 forecast, 2.500 + 0 collected, and 9.000 -
    // 2.500 = 6.500.
    EXPECT_EQ(receitas["RECEITAS CORRENTES"], (Texts{"9.000,00", "2.500,00", "6.500,00"}));
    EXPECT_EQ(receitas["RECEITA DE CONTRIBUIÇÕES"], (Texts{"6.000,00", "2.500,00", "3.500,00"}));
    EXPECT_EQ(receitas["RECEITA PATRIMONIAL"], (Texts{"3.000,00", "0,00", "3.000,00"}));
    EXPECT_EQ(receitas["RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS"], (Texts{"0,00", "700,00", "-700,00"}));
    // 250 + 900 = 1.150 received with no forecast, hence the negative difference.
    EXPECT_EQ(receitas["MOV. FINANCEIRA"], (Texts{"0,00", "1.150,00", "-1.150,00"}));
    EXPECT_EQ(receitas["Aporte para Cobertura de Déficit"], (Texts{"0,00", "250,00", "-250,00"}));
    EXPECT_EQ(receitas["SOMA"], (Texts{"9.000,00", "4.350,00", "4.650,00"}));
    // 15.200 - 9.000 = 6.200, 5.700 - 4.350 = 1.350 and 9.500 - 4.650 = 4.850. TOTAL is SOMA plus
    // DEFICIT.
    EXPECT_EQ(receitas["DEFICIT"], (Texts{"6.200,00", "1.350,00", "4.850,00"}));
    EXPECT_EQ(receitas["TOTAL"], (Texts{"15.200,00", "5.700,00", "9.500,00"}));
    // Kind headers: 12.800 + 1.000 = 13.800 for the supplementary credits; 600 + 800 = 1.400 and
    // 450 + 250 = 700 for the special ones.
    EXPECT_EQ(despesas[kSuplementar], (Texts{"13.800,00", "5.000,00", "8.800,00"}));
    EXPECT_EQ(despesas["PESSOAL E ENCARGOS SOCIAIS"], (Texts{"12.800,00", "5.000,00", "7.800,00"}));
    EXPECT_EQ(despesas[kEspecial], (Texts{"1.400,00", "700,00", "700,00"}));
    EXPECT_EQ(despesas["DESPESAS DE CAPITAL"], (Texts{"800,00", "250,00", "550,00"}));
    EXPECT_EQ(despesas["SOMA"], (Texts{"15.200,00", "5.700,00", "9.500,00"}));
    // With no surplus the difference prints as "0,0", which both kValor and lido accept.
    EXPECT_EQ(despesas["SUPERAVIT"], (Texts{"0,00", "0,00", "0,0"}));
    EXPECT_EQ(despesas["TOTAL"], (Texts{"15.200,00", "5.700,00", "9.500,00"}));
    // The group of other current expenses under each kind; under the special credits none has a dotation.
    Rows grupos;
    for (const Linha& l : direita)
        if (l.legenda == kOutras) grupos.push_back(l.valores);
    // Top to bottom: the supplementary group first, then the special one.
    EXPECT_EQ(grupos, (Rows{{"1.000,00", "0,00", "1.000,00"}, {"600,00", "450,00", "150,00"}}));

    // The same figures in the PDF.
    const std::string pdf = testsupport::writtenPdfText(doc, "anexo12-nulls.pdf");
    const std::vector<std::pair<std::string, Texts>> noPdf = {
        {"RECEITA DE CONTRIBUIÇÕES", {"6.000,00", "2.500,00", "3.500,00"}},
        {"RECEITA PATRIMONIAL", {"3.000,00", "0,00", "3.000,00"}},
        {"Aporte para Cobertura de Déficit", {"0,00", "250,00", "-250,00"}},
        {kSuplementar, {"13.800,00", "5.000,00", "8.800,00"}},
        {kEspecial, {"1.400,00", "700,00", "700,00"}},
        {"DEFICIT", {"6.200,00", "1.350,00", "4.850,00"}},
        {"SUPERAVIT", {"0,00", "0,00", "0,0"}},
    };
    for (const auto& [legenda, valores] : noPdf) {
        // Each caption's first occurrence is checked for its values and for a difference equal to
        // forecast minus execution.
        EXPECT_EQ(pdfValores(pdf, legenda), valores) << legenda << " in:\n" << pdf;
        esperaDiferenca(pdfValores(pdf, legenda), "PDF: " + legenda);
    }
    // SOMA and TOTAL appear once per half. The first SOMA in the PDF text carries the revenue sums
    // and the second the expense ones, while both TOTAL lines hold 15.200,00.
    for (int nth : {0, 1}) {
        EXPECT_EQ(pdfValores(pdf, "SOMA", nth),
                  nth == 0 ? (Texts{"9.000,00", "4.350,00", "4.650,00"}) : (Texts{"15.200,00", "5.700,00", "9.500,00"}))
            << pdf;
        EXPECT_EQ(pdfValores(pdf, "TOTAL", nth), (Texts{"15.200,00", "5.700,00", "9.500,00"})) << pdf;
    }
}

}  // namespace
