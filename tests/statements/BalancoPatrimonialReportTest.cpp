/*
 * Builds the Anexo 14 balance sheet from the fixture ledger with build() and checks the
 * report::Document it returns. The checks cover page setup, header texts, the amounts beside
 * captions on the assets half (half/amountBeside with false) and the liabilities half (true),
 * hidden rows and the order of footers. Other tests cover negative formatting, PDF text and
 * two-page pagination. Some tests insert SQL rows before build(), so the expected figures move by
 * known amounts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StatementFixture.h"
#include "platform/report/Renderer.h"
#include "statements/UBALANCOPATRIMONIAL14.h"
#include "support/PageModel.h"
#include "support/ReportFiles.h"

namespace {

using report::Document;
using testsupport::amountBeside;
using testsupport::count;
using testsupport::half;
using testsupport::has;
using testsupport::indexOf;

// Title that must appear on every page in the pagination test.
const std::string kTitulo = "ANEXO 14- BALANÇO PATRIMONIAL DO RPPS";

class BalancoPatrimonialReportTest : public statementtest::StatementTest<TFRMBALANCOPATRIMONIAL> {
protected:
    // gtest builds a new fixture object for each test and passes it the ledger script name.
    BalancoPatrimonialReportTest() : StatementTest("anexo14_ledger.sql") {}
};

TEST_F(BalancoPatrimonialReportTest, PageShowsBothHalvesWithDrillDownTitlesAndTotals)
{
    const Document doc = build();
    EXPECT_EQ(doc.orientation, report::Orientation::Landscape);
    EXPECT_EQ(doc.previewZoom, report::PreviewZoom::PageWidth);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    // Texts of the whole page, header and both halves, used for the presence and count checks.
    const std::vector<std::string> all = page.texts();
    for (const char* t : {"ANEXO 14- BALANÇO PATRIMONIAL DO RPPS", "PREFEITURA MUNICIPAL DE EXEMPLO", "Pag. 01 de 01",
                          "Exercício:", "2012", "A T I V O  ", "P A S S I V O"})
        EXPECT_TRUE(has(all, t)) << t;
    // The column headings appear once per half, hence two of each.
    EXPECT_EQ(count(all, "T I T U L O S"), 2);
    EXPECT_EQ(count(all, "VALOR"), 2);

    const auto ativo = half(page, false);
    const auto passivo = half(page, true);
    // Groups and their sums computed ahead.
    EXPECT_EQ(amountBeside(page, "ATIVO FINANCEIRO", false), "17.979,50");
    EXPECT_EQ(amountBeside(page, "DISPONÍVEL", false), "10.979,50");
    EXPECT_EQ(amountBeside(page, "CAIXA", false), "350,00");
    EXPECT_EQ(amountBeside(page, "APLICAÇÕES DO RPPS", false), "9.879,50");
    EXPECT_EQ(amountBeside(page, "Fundo Imobiliário", false), "-120,50");
    EXPECT_EQ(amountBeside(page, "DÍVIDA ATIVA", false), "360,00");
    EXPECT_EQ(amountBeside(page, "Provisão p/ perdas c/ Dívida Ativa", false), "-40,00");
    EXPECT_EQ(amountBeside(page, "DIFERIDO", false), "0,00");
    // Real assets are 17.979,50 financial + 2.160,00 permanent (400,00 - 40,00 + 1.800,00) =
    // 20.139,50. The 500,00 compensated row raises TOTAL to 20.639,50.
    EXPECT_EQ(amountBeside(page, "SOMA DO ATIVO REAL LÍQUIDO", false), "20.139,50");
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "20.639,50");
    EXPECT_EQ(amountBeside(page, "PROVISÕES MATEMÁTICAS", true), "15.000,00");
    EXPECT_EQ(amountBeside(page, "Aposentadorias a Conceder", true), "3.000,00");
    EXPECT_EQ(amountBeside(page, "SOMA DO PASSIVO REAL", true), "15.700,00");
    // Net worth balances the two sides: 20.139,50 real assets - 15.700,00 real liabilities =
    // 4.439,50. Then 15.700,00 + 4.439,50 + 500,00 compensated = 20.639,50.
    EXPECT_EQ(amountBeside(page, "Superavit Acumulado(Ativo Real Líquido)", true), "4.439,50");
    EXPECT_EQ(amountBeside(page, "TOTAL", true), "20.639,50");

    // Visibility rules: "." captions, level titles equal to the one above, unused single-row captions.
    EXPECT_FALSE(has(ativo, "."));
    EXPECT_FALSE(has(passivo, "."));
    EXPECT_EQ(count(ativo, "Créditos Previdenciários"), 1);
    EXPECT_FALSE(has(ativo, "Créditos a Receber"));
    EXPECT_FALSE(has(ativo, "CONTA ÚNICA"));  // zero balance
    EXPECT_TRUE(has(passivo, "RESULTADO DE EXERCÍCIOS FUTUROS"));
    EXPECT_TRUE(has(passivo, "PATRIMONIO LÍQUIDO"));
    EXPECT_FALSE(has(ativo, "SOMA DO PASSIVO REAL"));
    // The real part's footer stands before the compensated rows; "TOTAL" comes last on each side.
    EXPECT_LT(indexOf(ativo, "SOMA DO ATIVO REAL LÍQUIDO"), indexOf(ativo, "ATIVO COMPENSADO"));
    EXPECT_LT(indexOf(passivo, "SOMA DO PASSIVO REAL"), indexOf(passivo, "PATRIMONIO LÍQUIDO"));
    EXPECT_LT(indexOf(passivo, "PATRIMONIO LÍQUIDO"), indexOf(passivo, "PASSIVO COMPENSADO"));
    // Exactly one text follows TOTAL in each half, so TOTAL is the second-to-last entry.
    EXPECT_EQ(indexOf(ativo, "TOTAL"), static_cast<long>(ativo.size()) - 2);
    EXPECT_EQ(passivo[passivo.size() - 2], "TOTAL");
}

TEST_F(BalancoPatrimonialReportTest, NegativeTotalsTakeParenthesesAndLinesAMinusSign)
{
    // A 30.000,00 credit to this account turns Bancos Oficiais from 750,00 into -29.250,00 and
    // real assets from 20.139,50 into -9.860,50.
    inst.exec("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('10.02.2012', 20, 7, "
              "'111120101', 0, 30000)");
    const Document doc = build();
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    EXPECT_EQ(amountBeside(page, "Banco do Brasil S/A", false), "<no Banco do Brasil S/A>");  // level 6 only
    EXPECT_EQ(amountBeside(page, "Bancos Oficiais", false), "-29.250,00");
    // Footer and TOTAL amounts show negatives in parentheses, while line amounts such as Bancos
    // Oficiais keep the minus sign.
    EXPECT_EQ(amountBeside(page, "SOMA DO ATIVO REAL LÍQUIDO", false), "(9.860,50)");
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "(9.360,50)");
    // The caption becomes the deficit one: -9.860,50 - 15.700,00 = -25.560,50. The liabilities
    // TOTAL then matches the assets TOTAL of -9.360,50.
    EXPECT_EQ(amountBeside(page, "Déficit Acumulado(Passivo Real Descoberto)", true), "-25.560,50");
    EXPECT_EQ(amountBeside(page, "TOTAL", true), "(9.360,50)");
}

TEST_F(BalancoPatrimonialReportTest, PdfHoldsTheStatement)
{
    // The checks below search the text obtained for the written anexo14.pdf.
    const std::string text = testsupport::writtenPdfText(build(), "anexo14.pdf");
    // "PROVISÕES MATEMÁTICAS PREVIDENCIÁRIAS" is wider than its column at its level: it wraps.
    for (const char* t : {"ANEXO 14- BALANÇO PATRIMONIAL DO RPPS", "ATIVO FINANCEIRO",
                          "PASSIVO FINANCEIRO", "APLICAÇÕES DO RPPS", "BB Previdenciário Renda Fixa", "10.000,00",
                          "PROVISÕES MATEMÁTICAS", "PREVIDENCIÁRIAS", "SOMA DO ATIVO REAL LÍQUIDO", "20.139,50",
                          "SOMA DO PASSIVO REAL", "15.700,00", "Superavit Acumulado(Ativo Real Líquido)", "TOTAL",
                          "20.639,50", "-120,50"})
        EXPECT_NE(text.find(t), std::string::npos) << t << " in:\n" << text;
    // One form feed is expected for this one-page document.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
}

TEST_F(BalancoPatrimonialReportTest, LongStatementPaginatesBothHalves)
{
    // 40 funds on the assets side and 40 provisions on the liabilities side, one posting account each.
    inst.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C VARCHAR(15); BEGIN WHILE (I < 40) DO BEGIN "
              "C = '1111401' || LPAD(I + 10, 2, '0'); "
              "INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N2, N3, N4, N5, N6) VALUES (:C, 'Fundo ' || :I, 7, "
              "'110000000', '111000000', '111100000', '111140000', '111140100'); "
              "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('01.01.2012', 1, 7, :C, 100, 0); "
              "C = '2225101' || LPAD(I + 10, 2, '0'); "
              "INSERT INTO CONPLA_TCE (BALCO, TITCO, NIVEL, N2, N3, N4, N5, N6) VALUES (:C, 'Provisão ' || :I, 7, "
              "'220000000', '222000000', '222500000', '222510000', '222510100'); "
              "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('01.01.2012', 1, 7, :C, 0, 100); "
              "I = I + 1; END END");
    // Each loop pass adds 100,00 to both sides, so both totals grow by 4.000,00 to 24.639,50 while
    // the net worth stays 4.439,50.
    const Document doc = build();
    // The PDF is kept as an artifact; the assertions inspect only the Document.
    report::writePdf(doc, testsupport::artifactPath("anexo14-long.pdf"));
    ASSERT_EQ(doc.pages.size(), 2u);
    for (size_t p = 0; p < 2; ++p) {
        const auto texts = doc.pages[p].texts();
        EXPECT_TRUE(has(texts, kTitulo));
        // The zero-padded page number in the expected text holds only for pages 1 to 9.
        EXPECT_TRUE(has(texts, "Pag. 0" + std::to_string(p + 1) + " de 02"));
    }
    // Each half goes on on the second page with its own rows, under the page header.
    const auto ativo1 = half(doc.pages[0], false);
    const auto passivo1 = half(doc.pages[0], true);
    const auto ativo2 = half(doc.pages[1], false);
    const auto passivo2 = half(doc.pages[1], true);
    // All 40 funds fit on the first page of the assets half, while the provisions spill onto the
    // second page of the liabilities half.
    EXPECT_TRUE(has(ativo1, "Fundo 39"));
    EXPECT_TRUE(has(ativo2, "CRÉDITOS EM CIRCULAÇÃO"));
    EXPECT_TRUE(has(ativo2, "ATIVO COMPENSADO"));
    EXPECT_TRUE(has(passivo1, "Provisão 0"));
    EXPECT_FALSE(has(passivo1, "Provisão 39"));
    EXPECT_TRUE(has(passivo2, "Provisão 39"));
    // Repeated on the continuation page: the assets' open group, the liabilities' NOME1 but not their group.
    EXPECT_TRUE(has(ativo2, "ATIVO FINANCEIRO"));
    EXPECT_TRUE(has(passivo2, "PROVISÕES MATEMÁTICAS"));
    EXPECT_FALSE(has(passivo2, "PASSIVO PERMANENTE(NÃO FINANCEIRO)"));
    EXPECT_FALSE(has(passivo2, "PROVISÕES MATEMÁTICAS PREVIDENCIÁRIAS"));
    EXPECT_FALSE(has(passivo2, "Plano Previdenciário - Concedidos"));
    // Totals after the longer half.
    EXPECT_TRUE(has(ativo2, "TOTAL"));
    EXPECT_TRUE(has(passivo2, "TOTAL"));
    // 20.639,50 + 40 × 100,00 = 24.639,50 on each side.
    EXPECT_EQ(amountBeside(doc.pages[1], "TOTAL", false), "24.639,50");
    EXPECT_EQ(amountBeside(doc.pages[1], "TOTAL", true), "24.639,50");
}

}  // namespace
