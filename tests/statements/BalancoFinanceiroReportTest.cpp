/*
 * Checks the rendered Anexo 13 statement built from the fixture ledger: a landscape page with
 * receipts on the left half and payments on the right, each group heading carrying its sum,
 * indented lines, bold headings and totals, and dotted rules. Each test starts from the ledger of
 * anexo13_ledger.sql and may change it through inst.exec before calling build(). The helpers half,
 * amountBeside and findOnHalf read the page back by text and by side, with false for receipts and
 * true for payments. Further tests cover a negative total, zero and missing extra-budgetary
 * amounts, an unclosed diary, PDF output and a second page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Anexo13ZeroAndMissing.h"
#include "StatementFixture.h"
#include "platform/report/Renderer.h"
#include "statements/UBALANCOFINANCEIRO.h"
#include "support/PageModel.h"
#include "support/ReportFiles.h"

namespace {

using report::Document;
using report::TextItem;
using testsupport::amountBeside;
using testsupport::count;
using testsupport::findOnHalf;
using testsupport::half;
using testsupport::has;
using testsupport::indexOf;
using testsupport::middle;

// Header title that every page must carry, also used to check the header font.
const std::string kTitulo = "ANEXO 13 - BALANÇO FINANCEIRO DO RPPS";

class BalancoFinanceiroReportTest : public statementtest::StatementTest<TfrmbalancoFinanceiro> {
protected:
    BalancoFinanceiroReportTest() : StatementTest("anexo13_ledger.sql") {}
};

TEST_F(BalancoFinanceiroReportTest, PageShowsReceiptsAndPaymentsWithGroupSumsAndTotals)
{
    const Document doc = build();
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.previewZoom, report::PreviewZoom::PageWidth);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    const std::vector<std::string> all = page.texts();
    for (const char* t : {"ANEXO 13 - BALANÇO FINANCEIRO DO RPPS", "PREFEITURA MUNICIPAL DE EXEMPLO", "Pag. 01 de 01",
                          "Exercício:", "2012", "R E C E I T A", "D E S P E S A"})
        EXPECT_TRUE(has(all, t)) << t;
    // The column headings appear once on each half, so each of them is counted twice on the page.
    EXPECT_EQ(count(all, "T I T U L O S"), 2);
    EXPECT_EQ(count(all, "VALOR"), 2);

    // half(page, false) lists the receipts' texts in page order and half(page, true) lists the
    // payments' texts, so the order checks below can compare indexes.
    const auto receitas = half(page, false);
    const auto despesas = half(page, true);
    // The receipts' title once, then the groups with their sums ahead, the lines and the total.
    EXPECT_EQ(count(receitas, "ORÇAMENTÁRIA"), 1);
    // The payments' budget heading is spelled "ORÇAMENTARIA" without the accent, so this check
    // only looks for the receipts' spelling.
    EXPECT_FALSE(has(despesas, "ORÇAMENTÁRIA"));
    EXPECT_EQ(amountBeside(page, "RECEITAS CORRENTES", false), "1.230,75");
    EXPECT_EQ(amountBeside(page, "RECEITA TRIBUTÁRIA", false), "0,00");
    EXPECT_EQ(amountBeside(page, "RECEITA DE CONTRIBUIÇÕES", false), "1.150,50");
    EXPECT_EQ(amountBeside(page, "RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS", false), "500,00");
    // Group sum 3.685,00 = 500,00 + 310,00 + 75,00 + 2.800,00 from the four extra-budgetary lines,
    // and the next group gives 14.950,00 = 350,00 + 4.600,00 + 0,00 + 10.000,00.
    EXPECT_EQ(amountBeside(page, "EXTRA-ORÇAMENTÁRIA", false), "3.685,00");
    EXPECT_EQ(amountBeside(page, "Repasse Previdenciário Recebido", false), "2.800,00");
    EXPECT_EQ(amountBeside(page, "DISPONIBILIDADE DO EXERC. ANTERIOR", false), "14.950,00");
    EXPECT_EQ(amountBeside(page, "Caixa", false), "350,00");
    EXPECT_EQ(amountBeside(page, "Aplicações Financeiras", false), "0,00");
    // 20.365,75 = 1.230,75 + 500,00 + 3.685,00 + 14.950,00, the sums of the four receipt groups;
    // the payments' 23.984,50 = 4.300,00 + 3.425,00 + 16.259,50, so the two totals are not
    // balanced.
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "20.365,75");
    EXPECT_EQ(amountBeside(page, "ORÇAMENTARIA", true), "4.300,00");
    EXPECT_EQ(amountBeside(page, "DESPESAS DE CAPITAL", true), "1.800,00");
    EXPECT_EQ(amountBeside(page, "EXTRA ORÇAMENTÁRIA", true), "3.425,00");
    EXPECT_EQ(amountBeside(page, "DISPONIBILIDADE P/O EXERC. SEGUINTE", true), "16.259,50");
    EXPECT_EQ(amountBeside(page, "Caixa", true), "330,00");
    EXPECT_EQ(amountBeside(page, "TOTAL", true), "23.984,50");

    // Order on each half: groups as the rows come, "TOTAL" last.
    EXPECT_LT(indexOf(receitas, "ORÇAMENTÁRIA"), indexOf(receitas, "RECEITAS CORRENTES"));
    EXPECT_LT(indexOf(receitas, "RECEITAS CORRENTES"), indexOf(receitas, "EXTRA-ORÇAMENTÁRIA"));
    EXPECT_LT(indexOf(receitas, "EXTRA-ORÇAMENTÁRIA"), indexOf(receitas, "DISPONIBILIDADE DO EXERC. ANTERIOR"));
    // TOTAL is second to last on the half, so at most one text follows it.
    EXPECT_EQ(receitas[receitas.size() - 2], "TOTAL");
    EXPECT_LT(indexOf(despesas, "ORÇAMENTARIA"), indexOf(despesas, "EXTRA ORÇAMENTÁRIA"));
    EXPECT_LT(indexOf(despesas, "EXTRA ORÇAMENTÁRIA"), indexOf(despesas, "DISPONIBILIDADE P/O EXERC. SEGUINTE"));
    EXPECT_EQ(despesas[despesas.size() - 2], "TOTAL");

    // Lines stand indented under their group's heading; headings and totals are bold.
    const TextItem* grupo = findOnHalf(page, "RECEITAS CORRENTES", false);
    const TextItem* linha = findOnHalf(page, "RECEITA PATRIMONIAL", false);
    ASSERT_TRUE(grupo && linha);
    // The line's left edge must sit more than 2 units right of its heading's left edge.
    EXPECT_GT(linha->box.x, grupo->box.x + 2);
    EXPECT_TRUE(grupo->font.bold);
    EXPECT_FALSE(linha->font.bold);
    EXPECT_TRUE(findOnHalf(page, "TOTAL", true)->font.bold);
    EXPECT_EQ(linha->font.family, "Roman 20cpi");
    EXPECT_EQ(linha->font.points, 7);
    EXPECT_EQ(findOnHalf(page, kTitulo, false)->font.family, "Draft 10cpi");

    // A dotted rule under each group's sum and above each total: 4 + 1 on the left, 3 + 1 on the right.
    int dotted = 0;
    bool separator = false;
    for (const report::Item& item : page.items)
        if (const auto* l = std::get_if<report::LineItem>(&item)) {
            if (l->style == report::LineStyle::Dotted) ++dotted;
            // A vertical line within 1 unit of the page's middle and more than 20 units tall
            // counts as the rule that divides the two halves.
            if (l->x1 == l->x2 && std::abs(l->x1 - middle()) < 1 && l->y2 - l->y1 > 20) separator = true;
        }
    EXPECT_EQ(dotted, 9);
    EXPECT_TRUE(separator);
}

// Crediting 30.000,00 to account 111140101 on 10 February moves only the following year's cash:
// Aplicações do RPPS becomes 9.879,50 - 30.000,00 = -20.120,50, its group becomes 16.259,50 -
// 30.000,00 = -13.740,50, and the payments total becomes 4.300,00 + 3.425,00 - 13.740,50 =
// -6.015,50.
TEST_F(BalancoFinanceiroReportTest, NegativeTotalTakesParenthesesAndLinesAMinusSign)
{
    inst.exec("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('10.02.2012', 16, 7, "
              "'111140101', 0, 30000)");
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    EXPECT_EQ(amountBeside(page, "Aplicações do RPPS", true), "-20.120,50");
    EXPECT_EQ(amountBeside(page, "DISPONIBILIDADE P/O EXERC. SEGUINTE", true), "-13.740,50");
    EXPECT_EQ(amountBeside(page, "TOTAL", true), "(6.015,50)");
    // The receipts total is unchanged because the previous year's cash only sums entries dated 1
    // January.
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "20.365,75");
}

// A level-5 account for which one part of the extra-budgetary query gives 0,00 and the other a missing sum is
// printed once on each side, and the totals are those of its lines.
TEST_F(BalancoFinanceiroReportTest, ZeroAndMissingAmountOfOneLevelPrintOneLine)
{
    for (const std::string& sql : anexo13::kZeroAndMissing) inst.exec(sql);
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    const auto receitas = half(page, false);
    const auto despesas = half(page, true);
    EXPECT_EQ(count(receitas, "Obrigações a Recolher"), 1);
    EXPECT_EQ(count(receitas, "Retenções a Repassar"), 1);
    EXPECT_EQ(count(despesas, "Obrigações a Recolher"), 1);
    EXPECT_EQ(count(despesas, "Retenções a Repassar"), 1);
    EXPECT_EQ(amountBeside(page, "Obrigações a Recolher", false), "0,00");
    EXPECT_EQ(amountBeside(page, "Retenções a Repassar", false), "25,00");
    EXPECT_EQ(amountBeside(page, "Obrigações a Recolher", true), "40,00");
    EXPECT_EQ(amountBeside(page, "Retenções a Repassar", true), "0,00");
    // The extra-budgetary receipts grow from 3.685,00 by 0,00 + 25,00 to 3.710,00, and the
    // payments grow from 3.425,00 by 40,00 + 0,00 to 3.465,00; each side's total rises by the same
    // amount.
    EXPECT_EQ(amountBeside(page, "EXTRA-ORÇAMENTÁRIA", false), "3.710,00");
    EXPECT_EQ(amountBeside(page, "EXTRA ORÇAMENTÁRIA", true), "3.465,00");
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "20.390,75");
    EXPECT_EQ(amountBeside(page, "TOTAL", true), "24.024,50");
}

TEST_F(BalancoFinanceiroReportTest, DiaryNotClosedPreviewsTheHeaderAndTwoEmptySides)
{
    // Removing the IE 33 entries leaves the diary without a closing date. The form warns, the
    // queued Ok answers the warning, and the page keeps only the header and the column titles.
    inst.exec("DELETE FROM CONDIA_TCE WHERE IE = 33");
    dialogs.answer(ui::Button::Ok);
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto texts = doc.pages[0].texts();
    EXPECT_TRUE(has(texts, kTitulo));
    EXPECT_TRUE(has(texts, "R E C E I T A"));
    EXPECT_FALSE(has(texts, "ORÇAMENTÁRIA"));
    EXPECT_FALSE(has(texts, "TOTAL"));
}

TEST_F(BalancoFinanceiroReportTest, PdfHoldsTheStatement)
{
    // writtenPdfText writes the document as a PDF and returns its text, so each label and amount
    // must survive the export.
    const std::string text = testsupport::writtenPdfText(build(), "anexo13.pdf");
    for (const char* t : {"ANEXO 13 - BALANÇO FINANCEIRO DO RPPS", "ORÇAMENTÁRIA",
                          "RECEITA DE CONTRIBUIÇÕES", "1.150,50", "EXTRA-ORÇAMENTÁRIA", "Depósitos de Terceiros",
                          "DISPONIBILIDADE DO EXERC. ANTERIOR", "Bancos C/Movimento", "DESPESAS CORRENTES",
                          "2.500,00", "EXTRA ORÇAMENTÁRIA", "DISPONIBILIDADE P/O EXERC. SEGUINTE", "9.879,50", "TOTAL",
                          "20.365,75", "23.984,50"})
        EXPECT_NE(text.find(t), std::string::npos) << t << " in:\n" << text;
    // A single form feed in the extracted text means the PDF has one page.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
}

// Each pass of the loop creates a level-5 account and credits 100,00 to it. For example, I = 0
// gives code '612910000', which falls under the '6%' part of the extra-budgetary query in group F.
TEST_F(BalancoFinanceiroReportTest, LongReceiptsGoOnToASecondPage)
{
    // 60 more extra-budgetary receipts, one level-5 account each.
    inst.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C VARCHAR(15); BEGIN WHILE (I < 60) DO BEGIN "
              "C = '6129' || LPAD(I + 10, 2, '0') || '000'; "
              "INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N5, GRUPO) VALUES (:C, 'Receita extra ' || :I, 5, :C, "
              "'F'); "
              "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('10.02.2012', 12, 7, :C, 0, 100); "
              "I = I + 1; END END");
    const Document doc = build();
    // The long document is also written as a file so it can be inspected.
    report::writePdf(doc, testsupport::artifactPath("anexo13-long.pdf"));
    ASSERT_EQ(doc.pages.size(), 2u);
    for (size_t p = 0; p < 2; ++p) {
        const auto texts = doc.pages[p].texts();
        EXPECT_TRUE(has(texts, kTitulo));
        // Page numbers use two digits on both sides, for example "Pag. 01 de 02".
        EXPECT_TRUE(has(texts, "Pag. 0" + std::to_string(p + 1) + " de 02"));
        EXPECT_EQ(count(texts, "T I T U L O S"), 2);
    }
    const auto receitas1 = half(doc.pages[0], false);
    const auto receitas2 = half(doc.pages[1], false);
    EXPECT_TRUE(has(receitas1, "Receita extra 0"));
    EXPECT_TRUE(has(receitas2, "Receita extra 59"));
    EXPECT_TRUE(has(receitas2, "DISPONIBILIDADE DO EXERC. ANTERIOR"));
    // The 60 credits of 100,00 raise the receipts total from 20.365,75 to 26.365,75, and that
    // total is printed on the second page.
    EXPECT_EQ(amountBeside(doc.pages[1], "TOTAL", false), "26.365,75");
    // The payments fit on the first page.
    EXPECT_EQ(amountBeside(doc.pages[0], "TOTAL", true), "23.984,50");
    // The payments side of the second page is either empty or at least carries no second total.
    EXPECT_TRUE(half(doc.pages[1], true).empty() || !has(half(doc.pages[1], true), "TOTAL"));
}

}  // namespace
