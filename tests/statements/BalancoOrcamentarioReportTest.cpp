/*
 * Checks the rendered Anexo 12 page built over the ledger fixture: the landscape layout, both
 * halves' captions and amounts, the result lines, their order, the vertical rules, pagination and
 * the PDF text. Most checks go through beside(), which finds a caption on the left (revenue) or
 * right (expense) half and returns what is printed on its line to its right. half(), has(),
 * count() and indexOf() come from the test support. A test that needs other data runs its SQL with
 * inst.exec before build() computes and renders the statement, so that order must hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "StatementFixture.h"
#include "platform/report/Renderer.h"
#include "statements/UBALANCOORCAMENTARIO.h"
#include "support/PageModel.h"
#include "support/ReportFiles.h"

namespace {

using report::Document;
using report::TextItem;
using testsupport::count;
using testsupport::half;
using testsupport::has;
using testsupport::indexOf;
using testsupport::Texts;

const std::string kTitulo = "ANEXO 12 - BALANÇO ORÇAMENTÁRIO DO RPPS";

// Every text printed on the same line as the first such caption of a half, to its right.
Texts beside(const report::Page& page, const std::string& caption, bool right)
{
    const TextItem* label = testsupport::findOnHalf(page, caption, right);
    if (!label) return {"<no " + caption + ">"};
    Texts out;
    for (const TextItem* t : page.textItems())
        if (t != label && std::abs(t->box.y - label->box.y) < 0.5 && testsupport::onHalf(*t, right) &&
            t->box.x > label->box.x)
            out.push_back(t->text);
    return out;
}

class BalancoOrcamentarioReportTest : public statementtest::StatementTest<TFrmBalancoOrcamentario> {
protected:
    BalancoOrcamentarioReportTest() : StatementTest("anexo12_ledger.sql") {}
};

TEST_F(BalancoOrcamentarioReportTest, PageShowsBothSidesWithGroupSumsAndTheResultLines)
{
    // build() computes and renders the statement over the fixture data.
    const Document doc = build();
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.previewZoom, report::PreviewZoom::PageWidth);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    const Texts all = page.texts();
    for (const char* t : {"ANEXO 12 - BALANÇO ORÇAMENTÁRIO DO RPPS", "PREFEITURA MUNICIPAL DE EXEMPLO",
                          "Pag. 01 de 01", "Exercício:", "2012", "R E C E I T A S", "D E S P E S A S"})
        EXPECT_TRUE(has(all, t)) << t;
    // Column headings appear once on each half.
    for (const char* t : {"T I T U L O S", "PREVISÃO", "EXECUÇÃO", "DIFERENÇA"}) EXPECT_EQ(count(all, t), 2) << t;

    // Revenues: group headers with their sums computed ahead, lines, the financial movement, "SOMA".
    EXPECT_EQ(beside(page, "RECEITAS CORRENTES", false), (Texts{"20.000,00", "2.760,75", "17.239,25"}));
    EXPECT_EQ(beside(page, "RECEITA PATRIMONIAL", false), (Texts{"5.000,00", "410,25", "4.589,75"}));
    // 250 + 3.400 received on the movement accounts, with none forecast, hence the negative
    // difference.
    EXPECT_EQ(beside(page, "MOV. FINANCEIRA", false), (Texts{"0,00", "3.650,00", "-3.650,00"}));
    EXPECT_EQ(beside(page, "Repasse Previdenciário Recebido", false), (Texts{"0,00", "3.400,00", "-3.400,00"}));
    // 40.000 = 20.000 current + 20.000 intra-budget; 2.760,75 + 3.500 + 3.650 = 9.910,75 executed.
    EXPECT_EQ(beside(page, "SOMA", false), (Texts{"40.000,00", "9.910,75", "30.089,25"}));
    // Expenses: kind, category and group headers, modality lines, "SOMA".
    EXPECT_EQ(beside(page, "CRÉD. ORÇAM. SUPLEMENTAR", true), (Texts{"46.000,00", "20.800,40", "25.199,60"}));
    // The first DESPESAS CORRENTES on the half, the one under the supplementary credits: 40.000 +
    // 4.000.
    EXPECT_EQ(beside(page, "DESPESAS CORRENTES", true), (Texts{"44.000,00", "20.500,40", "23.499,60"}));
    EXPECT_EQ(beside(page, "PESSOAL E ENCARGOS SOCIAIS", true), (Texts{"40.000,00", "19.700,00", "20.300,00"}));
    // 600 + 5.800 = 6.400 authorised and 150 + 1.050 = 1.200 committed.
    EXPECT_EQ(beside(page, "CRÉDITO ESPECIAL", true), (Texts{"6.400,00", "1.200,00", "5.200,00"}));
    EXPECT_EQ(beside(page, "SOMA", true), (Texts{"52.400,00", "22.000,40", "30.399,60"}));
    // The result lines under both halves.
    EXPECT_EQ(beside(page, "DEFICIT", false), (Texts{"12.400,00", "12.089,65", "310,35"}));
    // The revenue TOTAL is SOMA plus DEFICIT, so it matches the expense TOTAL.
    EXPECT_EQ(beside(page, "TOTAL", false), (Texts{"52.400,00", "22.000,40", "30.399,60"}));
    EXPECT_EQ(beside(page, "SUPERAVIT", true), (Texts{"0,00", "0,00", "0,0"}));
    EXPECT_EQ(beside(page, "TOTAL", true), (Texts{"52.400,00", "22.000,40", "30.399,60"}));

    // Order: the supplementary credits before the special ones, "SOMA" after the rows, the results last.
    const Texts despesas = half(page, true);
    EXPECT_LT(indexOf(despesas, "CRÉD. ORÇAM. SUPLEMENTAR"), indexOf(despesas, "CRÉDITO ESPECIAL"));
    EXPECT_LT(indexOf(despesas, "CRÉDITO ESPECIAL"), indexOf(despesas, "SOMA"));
    EXPECT_LT(indexOf(despesas, "SOMA"), indexOf(despesas, "SUPERAVIT"));
    EXPECT_EQ(count(despesas, "DESPESAS CORRENTES"), 2);  // once under each kind
    // Four of the five expense lines have modality 90 with this name; the fifth, modality 20,
    // prints no name.
    EXPECT_EQ(count(despesas, "APLICAÇÕES DIRETAS"), 4);
    // Vertical rules run through the page: between the halves and before each amount column.
    int verticals = 0;
    // Vertical lines are those with x1 == x2. Three amount columns per half plus the one between
    // the halves gives 7.
    for (const report::Item& item : page.items)
        if (const auto* l = std::get_if<report::LineItem>(&item); l && l->x1 == l->x2) ++verticals;
    EXPECT_EQ(verticals, 7);
}

TEST_F(BalancoOrcamentarioReportTest, NegativeSumTakesParenthesesAndLinesAMinusSign)
{
    // A 20.000 debit in February on a movement account, with IE 15 and UG 7, falls inside the IE
    // <= 33 and managing-unit filters and turns the contribution negative.
    inst.exec("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('10.02.2012', 15, 7, "
              "'612170201', 20000, 0)");
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    // 250 - 20.000 = -19.750 executed, so the difference is 0 - (-19.750) = 19.750.
    EXPECT_EQ(beside(page, "Aporte para Cobertura de Déficit", false), (Texts{"0,00", "-19.750,00", "19.750,00"}));
    // 9.910,75 - 20.000 = -10.089,25. A sum prints it in parentheses, while a line prints its
    // minus sign.
    EXPECT_EQ(beside(page, "SOMA", false), (Texts{"40.000,00", "(10.089,25)", "50.089,25"}));
    // Execution is now 22.000,40 + 10.089,25 = 32.089,65. The revenue difference 50.089,25 exceeds
    // the expense one, so the deficit difference is zero.
    EXPECT_EQ(beside(page, "DEFICIT", false), (Texts{"12.400,00", "32.089,65", "0,0"}));
    // The surplus takes that excess: 50.089,25 - 30.399,60 = 19.689,65.
    EXPECT_EQ(beside(page, "SUPERAVIT", true), (Texts{"0,00", "0,00", "19.689,65"}));
}

TEST_F(BalancoOrcamentarioReportTest, OpenDiaryPreviewsTheHeaderAndEmptyResultLines)
{
    // Removing the IE 33 entries leaves no closing date, so the computation stops after its
    // warning, which is answered here with Ok.
    inst.exec("DELETE FROM CONDIA_TCE WHERE IE = 33");
    dialogs.answer(ui::Button::Ok);
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    const Texts all = doc.pages[0].texts();
    EXPECT_TRUE(has(all, kTitulo));
    EXPECT_TRUE(has(all, "R E C E I T A S"));
    // No data line and no field name reach the page; the result lines keep their captions with
    // three empty amounts.
    EXPECT_FALSE(has(all, "SOMA"));
    EXPECT_FALSE(has(all, "PDEFICIT"));
    EXPECT_EQ(beside(doc.pages[0], "DEFICIT", false), (Texts{"", "", ""}));
    EXPECT_EQ(beside(doc.pages[0], "TOTAL", true), (Texts{"", "", ""}));
}

class BalancoOrcamentarioLogoReportTest : public BalancoOrcamentarioReportTest,
                                          public ::testing::WithParamInterface<const char*> {};

// The header and the figures both take the entity's year, whatever the logo row says.
TEST_P(BalancoOrcamentarioLogoReportTest, HeaderAndFiguresShareTheEntityYear)
{
    // Changes the logo row's year or deletes the row before rendering.
    inst.exec(GetParam());
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    const Texts all = doc.pages[0].texts();
    EXPECT_TRUE(has(all, "2012"));
    EXPECT_FALSE(has(all, "2011"));
    // The figures are still those of the base case.
    EXPECT_EQ(beside(doc.pages[0], "RECEITAS CORRENTES", false), (Texts{"20.000,00", "2.760,75", "17.239,25"}));
    EXPECT_EQ(beside(doc.pages[0], "SOMA", true), (Texts{"52.400,00", "22.000,40", "30.399,60"}));
}

INSTANTIATE_TEST_SUITE_P(Logo, BalancoOrcamentarioLogoReportTest,
                         ::testing::Values("UPDATE LOGO SET MEXER = '2011'", "DELETE FROM LOGO"),
                         [](const auto& info) { return info.index == 0 ? "AnotherYear" : "NoRow"; });

TEST_F(BalancoOrcamentarioReportTest, PdfHoldsTheStatement)
{
    const std::string text = testsupport::writtenPdfText(build(), "anexo12.pdf");
    for (const char* t : {"ANEXO 12 - BALANÇO ORÇAMENTÁRIO DO RPPS", "PREVISÃO", "EXECUÇÃO", "DIFERENÇA",
                          "RECEITAS CORRENTES", "RECEITA DE CONTRIBUIÇÕES", "MOV. FINANCEIRA",
                          "CRÉD. ORÇAM. SUPLEMENTAR", "CRÉDITO ESPECIAL", "PESSOAL E ENCARGOS SOCIAIS",
                          "APLICAÇÕES DIRETAS", "SOMA", "DEFICIT", "SUPERAVIT", "TOTAL", "40.000,00", "9.910,75",
                          "52.400,00", "22.000,40", "12.089,65", "-3.400,00", "Pag. 01 de 01"})
        EXPECT_NE(text.find(t), std::string::npos) << t << " in:\n" << text;
    // Exactly one form feed in the extracted text, matching the single page.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
}

TEST_F(BalancoOrcamentarioReportTest, LongStatementPaginatesBothSidesAndEndsWithTheResults)
{
    // 60 revenue items, each under a second-level title of its own, and 50 expense modalities.
    inst.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE X INTEGER; DECLARE C VARCHAR(30); BEGIN "
              "WHILE (I < 60) DO BEGIN X = 2 + I / 9; IF (X >= 7) THEN X = X + 1; "
              "C = X || (1 + MOD(I, 9)) || '00.00.00.00'; "
              "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES (:C, 'Receita ' || :I, 'S'); "
              "INSERT INTO RECDIS (FICHA, CODRE, EXTRA, EMPRESA, ORCADA) VALUES (1000 + :I, :C, 'N', 7, 100); "
              "I = I + 1; END "
              "I = 0; WHILE (I < 50) DO BEGIN "
              "INSERT INTO TABMODALIDADE (MODALIDADE, NOME) VALUES (LPAD(:I + 30, 2, '0'), 'Modalidade ' || :I); "
              "INSERT INTO DESDIS (FICHA, EMPRESA, CATEGORIA, GRUPO, MODALIDADE, DOTAC, ALTDO, CREDITO, ESPECIAL) "
              "VALUES (2000 + :I, 7, '3', '3', LPAD(:I + 30, 2, '0'), 10, 0, 'OR', 'N'); "
              "I = I + 1; END END");
    const Document doc = build();
    report::writePdf(doc, testsupport::artifactPath("anexo12-long.pdf"));
    // The extra lines push both halves onto a second page.
    ASSERT_EQ(doc.pages.size(), 2u);
    for (size_t p = 0; p < 2; ++p) {
        const Texts texts = doc.pages[p].texts();
        EXPECT_TRUE(has(texts, kTitulo));
        EXPECT_TRUE(has(texts, "Pag. 0" + std::to_string(p + 1) + " de 02"));
        EXPECT_EQ(count(texts, "PREVISÃO"), 2);
    }
    const Texts receitas1 = half(doc.pages[0], false);
    const Texts receitas2 = half(doc.pages[1], false);
    EXPECT_TRUE(has(receitas1, "Receita 0"));
    EXPECT_TRUE(has(receitas2, "Receita 59"));
    // SOMA and the result lines come after the last line, on page 2 only.
    EXPECT_TRUE(has(receitas2, "SOMA"));
    EXPECT_FALSE(has(receitas1, "DEFICIT"));
    // 40.000 + 60 × 100 = 46.000 forecast; the executions are unchanged.
    EXPECT_EQ(beside(doc.pages[1], "SOMA", false), (Texts{"46.000,00", "9.910,75", "36.089,25"}));
    const Texts despesas1 = half(doc.pages[0], true);
    const Texts despesas2 = half(doc.pages[1], true);
    EXPECT_TRUE(has(despesas1, "Modalidade 0"));
    EXPECT_TRUE(has(despesas2, "Modalidade 49"));
    EXPECT_TRUE(has(despesas2, "CRÉDITO ESPECIAL"));
    // 52.400 + 50 × 10 = 52.900 authorised.
    EXPECT_EQ(beside(doc.pages[1], "SOMA", true), (Texts{"52.900,00", "22.000,40", "30.899,60"}));
    // 52.900 - 46.000 = 6.900. The revenue difference 36.089,25 exceeds 30.899,60, so the deficit
    // difference prints 0,0.
    EXPECT_EQ(beside(doc.pages[1], "DEFICIT", false), (Texts{"6.900,00", "12.089,65", "0,0"}));
}

}  // namespace

namespace {

TEST_F(BalancoOrcamentarioReportTest, ExpenseGroupsAreKeptTogetherAcrossPageBreaks)
{
    // Categories 3 and 4, groups 5 to 9 in each, eight modalities per group: "Mod c.g.l".
    inst.exec("EXECUTE BLOCK AS DECLARE C INTEGER = 3; DECLARE G INTEGER; DECLARE L INTEGER; "
              "DECLARE M VARCHAR(2); DECLARE F INTEGER = 3000; BEGIN "
              "G = 5; WHILE (G <= 9) DO BEGIN "
              "INSERT INTO TABGRUPO (GRUPO, NOME) VALUES (:G, 'Grupo ' || :G); G = G + 1; END "
              "WHILE (C <= 4) DO BEGIN G = 5; WHILE (G <= 9) DO BEGIN L = 0; WHILE (L < 8) DO BEGIN "
              "M = (G * 10 + L - 20); "
              "IF (C = 3) THEN INSERT INTO TABMODALIDADE (MODALIDADE, NOME) VALUES (:M, 'Mod ' || :G || '.' || :L); "
              "INSERT INTO DESDIS (FICHA, EMPRESA, CATEGORIA, GRUPO, MODALIDADE, DOTAC, ALTDO, CREDITO, ESPECIAL) "
              "VALUES (:F, 7, :C, :G, :M, 10, 0, 'OR', 'N'); "
              "F = F + 1; L = L + 1; END G = G + 1; END C = C + 1; END END");
    const Document doc = build();
    report::writePdf(doc, testsupport::artifactPath("anexo12-groups.pdf"));
    ASSERT_GE(doc.pages.size(), 2u);
    // Each group of a category is the run of its lines between two headers on the expense half.
    std::vector<std::vector<int>> paginasDoGrupo;  // per group met, the page of each of its eight lines
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const Texts despesas = half(doc.pages[p], true);
        for (size_t i = 0; i < despesas.size(); ++i) {
            const std::string& t = despesas[i];
            // Only modality lines, whose text starts with "Mod ".
            if (t.rfind("Mod ", 0) != 0) continue;
            // A name ending in ".0" is the first line of a group and opens a new entry; the later
            // lines join the last entry.
            if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) {
                paginasDoGrupo.emplace_back();
                // The group's header stands on the same page, right above its first line.
                ASSERT_GE(i, 4u);
                // Four texts back is the header caption, with room between for the header's three
                // amounts. substr(4, 1) is the group digit after "Mod ".
                EXPECT_EQ(despesas[i - 4], "Grupo " + t.substr(4, 1)) << t << " on page " << p + 1;
            }
            ASSERT_FALSE(paginasDoGrupo.empty()) << t;
            paginasDoGrupo.back().push_back(static_cast<int>(p));
        }
    }
    // Two categories times five groups.
    ASSERT_EQ(paginasDoGrupo.size(), 10u);
    bool quebra = false;
    for (const auto& paginas : paginasDoGrupo) {
        ASSERT_EQ(paginas.size(), 8u);
        // Pages only rise down the list, so equal first and last pages put all eight lines on one
        // page.
        EXPECT_EQ(paginas.front(), paginas.back());
        quebra = quebra || paginas.front() > 0;
    }
    EXPECT_TRUE(quebra);  // some group went to a later page
}

}  // namespace
