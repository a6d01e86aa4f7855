/*
 * Checks the Annex 15 statement of patrimonial variations that TFRMBALANCOECONOMICO builds from
 * the anexo15_ledger.sql ledger. The fixture's build() returns a report::Document, and the tests
 * read its pages as plain texts, as text items with boxes, and as line items. Most tests split a
 * page with half() into the left side (active variations) and the right side (passive variations),
 * each ordered top to bottom. They read amounts with beside() and amountBeside(), which look next
 * to a caption. Some tests change the diary table CONDIA_TCE before building, while the pagination
 * tests drive the form directly: FormCreate, then INSERE/INSEREPASSIVO, then relatorio().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "StatementFixture.h"
#include "platform/report/Renderer.h"
#include "platform/report/TextMetrics.h"
#include "statements/UBALANCOECONOMICO15.h"
#include "support/PageModel.h"
#include "support/ReportFiles.h"

namespace {

using report::Document;
using report::TextItem;
using testsupport::amountBeside;
using testsupport::beside;
using testsupport::count;
using testsupport::has;
using testsupport::indexOf;
using testsupport::middle;

// The statement title, checked on every page, including continuation pages.
const std::string kTitulo = "ANEXO 15- DEMONSTRATIVO DAS VARIAÇÕES PATRIMONIAIS DO RPPS";

// The texts of a page on one half, top to bottom: left of the middle, or right of it.
std::vector<std::string> half(const report::Page& page, bool right)
{
    // Pointers into the page, so the items must not outlive it.
    std::vector<const TextItem*> items;
    for (const TextItem* t : page.textItems())
        if (testsupport::onHalf(*t, right)) items.push_back(t);
    // The 0.01 tolerance treats items whose tops differ by less than that as one line, and
    // stable_sort keeps their page order. For example, y = 100.000 and y = 100.005 compare equal
    // either way, so caption and amount stay as the page lists them.
    std::stable_sort(items.begin(), items.end(),
                     [](const TextItem* a, const TextItem* b) { return a->box.y < b->box.y - 0.01; });
    std::vector<std::string> out;
    for (const TextItem* t : items) out.push_back(t->text);
    return out;
}

// The right edge of the amount beside a caption: tells its column (outer, middle or inner).
double amountEdge(const report::Page& page, const std::string& caption, bool right)
{
    const TextItem* t = beside(page, caption, right);
    // -1 when nothing is beside the caption, so edge comparisons against a real column fail.
    return t ? t->box.x + t->box.width : -1;
}

class BalancoEconomicoReportTest : public statementtest::StatementTest<TFRMBALANCOECONOMICO> {
protected:
    // Every test of this fixture starts from this ledger in the database.
    BalancoEconomicoReportTest() : StatementTest("anexo15_ledger.sql") {}
};

TEST_F(BalancoEconomicoReportTest, PageShowsBothSidesWithGroupSumsTotalsAndTheResult)
{
    const Document doc = build();
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.previewZoom, report::PreviewZoom::PageWidth);
    // The unchanged ledger fits on one landscape page.
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    const std::vector<std::string> all = page.texts();
    for (const char* t : {kTitulo.c_str(), "PREFEITURA MUNICIPAL DE EXEMPLO", "Pag. 01 de 01", "Exercício:", "2012",
                          "V A R I Ç Õ E S   A T I V A S", "V A R I A Ç Õ E S   P A S S I V A S"})
        EXPECT_TRUE(has(all, t)) << t;
    // "T I T U L O S" and "VALOR" head each half once.
    EXPECT_EQ(count(all, "T I T U L O S"), 2);
    EXPECT_EQ(count(all, "VALOR"), 2);

    // Group sums computed ahead, on the header line above their rows.
    EXPECT_EQ(amountBeside(page, "ORÇAMENTÁRIA", false), "101.309,10");
    EXPECT_EQ(amountBeside(page, "RECEITA ORÇAMENTÁRIA", false), "40.800,50");
    EXPECT_EQ(amountBeside(page, "Deduções das Receitas Correntes", false), "-1.200,00");
    EXPECT_EQ(amountBeside(page, "Incorporação de Ativos", false), "6.449,60");
    EXPECT_EQ(amountBeside(page, "Aquisição de Bens", false), "4.449,60");
    EXPECT_EQ(amountBeside(page, "RESULTADO EXTRA ORÇAMENTÁRIO", false), "6.503,60");
    EXPECT_EQ(amountBeside(page, "RECEITA EXTRA-ORÇAMENTÁRIA", false), "973,35");
    EXPECT_EQ(amountBeside(page, "GANHO NA APURAÇÃO DA EQUIVALÊNCIA PATRIMONIAL", false), "0,00");
    EXPECT_EQ(amountBeside(page, "TOTAL DAS VARIAÇÕES ATIVAS", false), "107.812,70");
    EXPECT_EQ(amountBeside(page, "Déficit Patrimonial", false), "0,00");
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "107.812,70");
    EXPECT_EQ(amountBeside(page, "ORÇAMENTÁRIA", true), "73.136,60");
    EXPECT_EQ(amountBeside(page, "Desincorporações de Ativos", true), "38.620,00");
    EXPECT_EQ(amountBeside(page, "Baixa de Fornecimentos a Receber", true), "120,00");
    EXPECT_EQ(amountBeside(page, "Bens/Direito a Incorporar pela Inscr. Restos a Pagar", true), "250,00");
    EXPECT_EQ(amountBeside(page, "PERDA NA APURAÇÃO DA EQUIVALÊNCIA PATRIMONIAL", true), "45,00");
    // Right: passive total 75.771,62 + Superávit 32.041,08 = 107.812,70, so both TOTAL lines
    // agree, and RESULTADO PATRIMONIAL is 107.812,70 − 75.771,62.
    EXPECT_EQ(amountBeside(page, "TOTAL DAS VARIAÇÕES PASSIVAS", true), "75.771,62");
    EXPECT_EQ(amountBeside(page, "RESULTADO PATRIMONIAL", true), "32.041,08");
    EXPECT_EQ(amountBeside(page, "Superávit Patrimonial", true), "32.041,08");
    EXPECT_EQ(amountBeside(page, "TOTAL", true), "107.812,70");

    // Three amount columns: GRUPO sums and totals outermost, NOME1 sums in the middle, NOME2 sums and detail
    // lines innermost.
    const double outer = amountEdge(page, "ORÇAMENTÁRIA", false);
    const double mid = amountEdge(page, "RECEITA ORÇAMENTÁRIA", false);
    const double inner = amountEdge(page, "Receitas Correntes", false);
    EXPECT_GT(outer, mid + 10);
    EXPECT_GT(mid, inner + 10);
    EXPECT_NEAR(amountEdge(page, "Aquisição de Bens", false), inner, 0.01);
    EXPECT_NEAR(amountEdge(page, "RECEITA EXTRA-ORÇAMENTÁRIA", false), mid, 0.01);
    EXPECT_NEAR(amountEdge(page, "TOTAL DAS VARIAÇÕES ATIVAS", false), outer, 0.01);
    EXPECT_NEAR(amountEdge(page, "TOTAL", false), outer, 0.01);

    // "." captions never print; a line without NOME3 shows no detail line, a caption shared by its group
    // prints once.
    const auto ativas = half(page, false);
    const auto passivas = half(page, true);
    EXPECT_FALSE(has(ativas, "."));
    EXPECT_FALSE(has(passivas, "."));
    EXPECT_EQ(count(ativas, "Receitas Correntes"), 1);
    EXPECT_EQ(count(ativas, "Incorporação de Ativos"), 1);
    EXPECT_EQ(count(ativas, "INTERFERÊNCIAS ATIVAS"), 2);  // under both groups
    EXPECT_EQ(count(ativas, "TOTAL DAS VARIAÇÕES PASSIVAS"), 0);
    // Order: variation lines, the TOT footer, the result lines, then "TOTAL".
    for (const auto* side : {&ativas, &passivas}) {
        const std::string footer = side == &ativas ? "TOTAL DAS VARIAÇÕES ATIVAS" : "TOTAL DAS VARIAÇÕES PASSIVAS";
        EXPECT_LT(indexOf(*side, "RESULTADO EXTRA ORÇAMENTÁRI" + std::string(side == &ativas ? "O" : "A")),
                  indexOf(*side, footer));
        EXPECT_LT(indexOf(*side, footer), indexOf(*side, "RESULTADO PATRIMONIAL"));
        EXPECT_LT(indexOf(*side, "RESULTADO PATRIMONIAL"), indexOf(*side, "TOTAL"));
        // TOTAL and its amount share a line and sort as equal, so TOTAL is either the last text or
        // the one before its amount.
        EXPECT_EQ(side->back() == "TOTAL" || (*side)[side->size() - 2] == "TOTAL", true);
    }
}

TEST_F(BalancoEconomicoReportTest, OnlyNome2HeadersAboveDetailLinesAreUnderlined)
{
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    // A rule right under the amount of a header, within the amount's column.
    auto underlined = [&](const std::string& caption, bool right) {
        const TextItem* amount = beside(page, caption, right);
        if (!amount) return false;
        for (const auto& item : page.items)
            if (const auto* l = std::get_if<report::LineItem>(&item))
                if (l->y1 == l->y2 && l->y1 > amount->box.y && l->y1 < amount->box.y + amount->box.height + 1.5 &&
                    l->x1 <= amount->box.x + 1 && l->x2 >= amount->box.right() - 1 &&
                    l->x2 <= amount->box.right() + 1.5)
                    return true;
        return false;
    };
    // Headers with detail lines below are underlined; plain group headers and detail lines
    // themselves are not.
    EXPECT_TRUE(underlined("Incorporação de Ativos", false));
    EXPECT_TRUE(underlined("Desincorporação de Passivos", false));
    EXPECT_TRUE(underlined("Desincorporações de Ativos", true));
    EXPECT_FALSE(underlined("Receitas Correntes", false));
    EXPECT_FALSE(underlined("Despesas Correntes", true));
    EXPECT_FALSE(underlined("Incorporação de Bens Imóveis", false));
}

TEST_F(BalancoEconomicoReportTest, LongCaptionsPrintWholeBesideTheirAmounts)
{
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    for (const TextItem* t : page.textItems()) {
        // No text runs past its box, and no caption runs into the amount beside it.
        EXPECT_LE(report::textWidth(t->text, t->font), t->box.width + 0.01) << t->text;
        for (const TextItem* a : page.textItems()) {
            // An amount is any right-aligned text holding a decimal comma.
            const bool amount = a->text.find(',') != std::string::npos && a->align == report::Align::Right;
            // Skips pairs that aren't a caption with an amount on the same line (within 0.5) to
            // its right, on the same half of the page.
            if (a == t || !amount || std::abs(a->box.y - t->box.y) > 0.5 || a->box.x <= t->box.x ||
                (a->box.x >= middle()) != (t->box.x >= middle()))
                continue;
            // A right-aligned amount starts at its box's right edge minus its measured width, and
            // the caption must end before that point.
            const double amountLeft = a->box.right() - report::textWidth(a->text, a->font);
            EXPECT_LT(t->box.x + report::textWidth(t->text, t->font), amountLeft) << t->text;
        }
    }
    // Split over lines when needed, but whole.
    std::string all;
    // Texts of the right half joined with blanks, so a caption wrapped over several lines is still
    // found whole.
    for (const std::string& s : half(page, true)) all += s + " ";
    EXPECT_NE(all.find("PERDA NA APURAÇÃO DA EQUIVALÊNCIA PATRIMONIAL"), std::string::npos);
    EXPECT_NE(all.find("Bens/Direito a Incorporar pela Inscr. Restos a Pagar"), std::string::npos);
    EXPECT_NE(all.find("Repasses Previdênciarios ao RPPS"), std::string::npos);
}

TEST_F(BalancoEconomicoReportTest, NegativeTotalsTakeParenthesesOnTheLeftAndTheRightFooterAMinusSign)
{
    // A 200000 debit that lowers the active side: Receitas Correntes goes from 42.000,50 to
    // −157.999,50 and the active total from 107.812,70 to −92.187,30.
    inst.exec("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('10.02.2012', 10, 7, "
              "'412110101', 200000, 0)");
    // A 100000 credit that lowers the passive side: its total goes from 75.771,62 to −24.228,38.
    inst.exec("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('10.02.2012', 20, 7, "
              "'331110101', 0, 100000)");
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    EXPECT_EQ(amountBeside(page, "Receitas Correntes", false), "-157.999,50");
    EXPECT_EQ(amountBeside(page, "Despesas Correntes", true), "-69.933,00");
    // The active total prints negative in parentheses, while the passive footer keeps a minus
    // sign.
    EXPECT_EQ(amountBeside(page, "TOTAL DAS VARIAÇÕES ATIVAS", false), "(92.187,30)");
    EXPECT_EQ(amountBeside(page, "TOTAL DAS VARIAÇÕES PASSIVAS", true), "-24.228,38");
    // Déficit = 92.187,30 − 24.228,38 = 67.958,92, and the left TOTAL is −92.187,30 + 67.958,92 =
    // −24.228,38, printed (24.228,38) like the right TOTAL.
    EXPECT_EQ(amountBeside(page, "Déficit Patrimonial", false), "67.958,92");
    EXPECT_EQ(amountBeside(page, "Superávit Patrimonial", true), "0,00");
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "(24.228,38)");
    EXPECT_EQ(amountBeside(page, "TOTAL", true), "(24.228,38)");
}

TEST_F(BalancoEconomicoReportTest, DiaryWithoutClosingEntriesGivesAPageWithoutLines)
{
    // Removing these diary rows makes the build show a dialog, which is answered in advance with
    // OK.
    inst.exec("DELETE FROM CONDIA_TCE WHERE IE = 33");
    dialogs.answer(ui::Button::Ok);
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    // The title still prints, but no group, total or result line does.
    const auto texts = doc.pages[0].texts();
    EXPECT_TRUE(has(texts, kTitulo));
    EXPECT_FALSE(has(texts, "ORÇAMENTÁRIA"));
    EXPECT_FALSE(has(texts, "TOTAL"));
    EXPECT_FALSE(has(texts, "Déficit Patrimonial"));
}

TEST_F(BalancoEconomicoReportTest, PdfHoldsTheStatement)
{
    const std::string text = testsupport::writtenPdfText(build(), "anexo15.pdf");
    for (const char* t : {"ANEXO 15- DEMONSTRATIVO DAS VARIAÇÕES PATRIMONIAIS DO RPPS", "RECEITA ORÇAMENTÁRIA",
                          "DESPESA ORÇAMENTÁRIA", "Receitas Correntes", "42.000,50", "-1.200,00",
                          "Liquidação de Créditos", "38.500,00", "TOTAL DAS VARIAÇÕES ATIVAS", "107.812,70",
                          "TOTAL DAS VARIAÇÕES PASSIVAS", "75.771,62", "Superávit Patrimonial", "32.041,08",
                          "Déficit Patrimonial", "TOTAL", "Pag. 01 de 01"})
        EXPECT_NE(text.find(t), std::string::npos) << t << " in:\n" << text;
    // One form feed in the extracted text, matching the single page.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
}

TEST_F(BalancoEconomicoReportTest, LongStatementPaginatesAndRepeatsOpenHeaders)
{
    // Sixty more detail lines in one NOME2 group of each side, more than a page holds.
    Document doc;
    // The form is built inside the launched program, with FormCreate before any INSERE call.
    testprog::runProgram(testprog::kLauncher, [&] {
        TFRMBALANCOECONOMICO form(PrincipalPrev);
        form.FormCreate();
        for (int i = 0; i < 60; ++i) {
            const std::string nome3 = "Mutação " + std::to_string(i);
            // The same 60 NOME3 lines go into one group on each side, so both halves overflow the
            // first page.
            form.INSERE(28, "1", "CONDIA_TCE.BALCO LIKE '000%'", "ORÇAMENTÁRIA", "MUTAÇÕES ATIVAS", "Outras Mutações",
                        nome3);
            form.INSEREPASSIVO(28, "1", "CONDIA_TCE.BALCO LIKE '000%'", "ORÇAMENTÁRIA", "MUTAÇÕES PASSIVAS",
                               "Outras Mutações", nome3);
        }
        doc = form.relatorio();
    });
    // Written as a file for inspection; the assertions read the document itself.
    report::writePdf(doc, testsupport::artifactPath("anexo15-long.pdf"));
    ASSERT_GE(doc.pages.size(), 2u);
    // The page count padded to two digits, so 3 pages give "03" and 12 give "12", as in "Pag. 01
    // de 03".
    const std::string m = std::string(doc.pages.size() < 10 ? "0" : "").append(std::to_string(doc.pages.size()));
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const auto texts = doc.pages[p].texts();
        EXPECT_TRUE(has(texts, kTitulo));
        EXPECT_TRUE(has(texts, "Pag. 0" + std::to_string(p + 1) + " de " + m));
    }
    const auto ativas1 = half(doc.pages[0], false);
    const auto ativas2 = half(doc.pages[1], false);
    const auto passivas1 = half(doc.pages[0], true);
    const auto passivas2 = half(doc.pages[1], true);
    // The first added line stays on page 1 and the last moves to page 2, on both sides.
    EXPECT_TRUE(has(ativas1, "Mutação 0"));
    EXPECT_TRUE(has(ativas2, "Mutação 59"));
    EXPECT_TRUE(has(passivas1, "Mutação 0"));
    EXPECT_TRUE(has(passivas2, "Mutação 59"));
    // On the continuation page the open headers print again, except the right side's GRUPO header.
    EXPECT_TRUE(has(ativas2, "ORÇAMENTÁRIA"));
    EXPECT_TRUE(has(ativas2, "MUTAÇÕES ATIVAS"));
    EXPECT_TRUE(has(ativas2, "Outras Mutações"));
    EXPECT_FALSE(has(passivas2, "ORÇAMENTÁRIA"));
    EXPECT_TRUE(has(passivas2, "MUTAÇÕES PASSIVAS"));
    EXPECT_TRUE(has(passivas2, "Outras Mutações"));
    // "TOTAL" and its amount close each side, whichever page that side ends on.
    std::vector<std::string> todasA, todasP;
    for (const auto& page : doc.pages) {
        // The page header ends with the "VALOR" caption of each half.
        for (const bool right : {false, true}) {
            const auto texts = half(page, right);
            auto& todas = right ? todasP : todasA;
            todas.insert(todas.end(), std::find(texts.begin(), texts.end(), "VALOR") + 1, texts.end());
        }
    }
    ASSERT_GE(todasA.size(), 2u);
    ASSERT_GE(todasP.size(), 2u);
    // Second to last because TOTAL's amount follows it on the same line.
    EXPECT_EQ(todasA[todasA.size() - 2], "TOTAL");
    EXPECT_EQ(todasP[todasP.size() - 2], "TOTAL");
    // The left side's TOTAL prints on the last page.
    EXPECT_TRUE(has(half(doc.pages.back(), false), "TOTAL"));
}

TEST_F(BalancoEconomicoReportTest, ANome2GroupThatFitsOnAPageIsNotSplit)
{
    // Thirty detail lines near the foot of the left side: the group moves whole to the next page.
    Document doc;
    testprog::runProgram(testprog::kLauncher, [&] {
        TFRMBALANCOECONOMICO form(PrincipalPrev);
        form.FormCreate();
        // Thirty lines added to one NOME2 group late on the left side, too many to fit under what
        // page 1 already holds.
        for (int i = 0; i < 30; ++i)
            form.INSERE(45, "1", "CONDIA_TCE.BALCO LIKE '000%'", "RESULTADO EXTRA ORÇAMENTÁRIO",
                        "AJUSTES DE OBRIGAÇÕES", "Ajustes Diversos", "Ajuste " + std::to_string(i));
        doc = form.relatorio();
    });
    report::writePdf(doc, testsupport::artifactPath("anexo15-keep.pdf"));
    ASSERT_EQ(doc.pages.size(), 2u);
    const auto ativas1 = half(doc.pages[0], false);
    const auto ativas2 = half(doc.pages[1], false);
    // The NOME1 header stays on page 1 while the NOME2 header moves, together with all 30 of its
    // lines, to page 2.
    EXPECT_TRUE(has(ativas1, "AJUSTES DE OBRIGAÇÕES"));
    EXPECT_FALSE(has(ativas1, "Ajustes Diversos"));
    EXPECT_TRUE(has(ativas2, "Ajustes Diversos"));
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(has(ativas1, "Ajuste " + std::to_string(i)));
        EXPECT_TRUE(has(ativas2, "Ajuste " + std::to_string(i)));
    }
}

}  // namespace
