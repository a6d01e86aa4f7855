#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/Renderer.h"
#include "platform/ui/ScriptedDialogs.h"
#include "statements/UBALANCOFINANCEIRO.h"
#include "support/Installation.h"
#include "support/ReportFiles.h"
#include "support/QtApp.h"

namespace {

using report::Document;
using report::TextItem;

const std::string kTitulo = "ANEXO 13 - BALANÇO FINANCEIRO DO RPPS";

double middle()
{
    return report::pageWidth(report::Orientation::Landscape) / 2;
}

// The texts of a page on one half, top to bottom.
std::vector<std::string> half(const report::Page& page, bool right)
{
    std::vector<std::string> out;
    for (const TextItem* t : page.textItems())
        if ((t->box.x >= middle()) == right) out.push_back(t->text);
    return out;
}

bool has(const std::vector<std::string>& texts, const std::string& t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

int count(const std::vector<std::string>& texts, const std::string& t)
{
    return static_cast<int>(std::count(texts.begin(), texts.end(), t));
}

const TextItem* find(const report::Page& page, const std::string& caption, bool right)
{
    for (const TextItem* t : page.textItems())
        if (t->text == caption && (t->box.x >= middle()) == right) return t;
    return nullptr;
}

// The amount printed on the same line as a caption, on the same half (the rightmost text of that line).
std::string amountBeside(const report::Page& page, const std::string& caption, bool right)
{
    const TextItem* label = find(page, caption, right);
    if (!label) return "<no " + caption + ">";
    std::string found = "<nothing beside " + caption + ">";
    double best = -1;
    for (const TextItem* t : page.textItems())
        if (t != label && std::abs(t->box.y - label->box.y) < 0.5 && (t->box.x >= middle()) == right &&
            t->box.x > label->box.x && t->box.x > best) {
            best = t->box.x;
            found = t->text;
        }
    return found;
}

class BalancoFinanceiroReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        report::setRegionalSettings(report::brazilianSettings());
        inst.createYearDatabase({"qorv_schema.sql", "anexo13_ledger.sql"});
        inst.createChartDatabase();
    }
    Document build()
    {
        Document doc;
        testprog::runProgram(testprog::kLauncher, [&] {
            TfrmbalancoFinanceiro form(PrincipalPrev);
            form.FormCreate();
            doc = form.relatorio();
        });
        return doc;
    }

    testdb::Installation inst{"2012"};
    ui::ScriptedDialogs dialogs;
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
    EXPECT_EQ(count(all, "T I T U L O S"), 2);
    EXPECT_EQ(count(all, "VALOR"), 2);

    const auto receitas = half(page, false);
    const auto despesas = half(page, true);
    // The receipts' title once, then the groups with their sums ahead, the lines and the total.
    EXPECT_EQ(count(receitas, "ORÇAMENTÁRIA"), 1);
    EXPECT_FALSE(has(despesas, "ORÇAMENTÁRIA"));
    EXPECT_EQ(amountBeside(page, "RECEITAS CORRENTES", false), "1.230,75");
    EXPECT_EQ(amountBeside(page, "RECEITA TRIBUTÁRIA", false), "0,00");
    EXPECT_EQ(amountBeside(page, "RECEITA DE CONTRIBUIÇÕES", false), "1.150,50");
    EXPECT_EQ(amountBeside(page, "RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS", false), "500,00");
    EXPECT_EQ(amountBeside(page, "EXTRA-ORÇAMENTÁRIA", false), "3.685,00");
    EXPECT_EQ(amountBeside(page, "Repasse Previdenciário Recebido", false), "2.800,00");
    EXPECT_EQ(amountBeside(page, "DISPONIBILIDADE DO EXERC. ANTERIOR", false), "14.950,00");
    EXPECT_EQ(amountBeside(page, "Caixa", false), "350,00");
    EXPECT_EQ(amountBeside(page, "Aplicações Financeiras", false), "0,00");
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "20.365,75");
    EXPECT_EQ(amountBeside(page, "ORÇAMENTARIA", true), "4.300,00");
    EXPECT_EQ(amountBeside(page, "DESPESAS DE CAPITAL", true), "1.800,00");
    EXPECT_EQ(amountBeside(page, "EXTRA ORÇAMENTÁRIA", true), "3.425,00");
    EXPECT_EQ(amountBeside(page, "DISPONIBILIDADE P/O EXERC. SEGUINTE", true), "16.259,50");
    EXPECT_EQ(amountBeside(page, "Caixa", true), "330,00");
    EXPECT_EQ(amountBeside(page, "TOTAL", true), "23.984,50");

    // Order on each half: groups as the rows come, "TOTAL" last.
    auto at = [](const std::vector<std::string>& v, const std::string& t) {
        return std::find(v.begin(), v.end(), t) - v.begin();
    };
    EXPECT_LT(at(receitas, "ORÇAMENTÁRIA"), at(receitas, "RECEITAS CORRENTES"));
    EXPECT_LT(at(receitas, "RECEITAS CORRENTES"), at(receitas, "EXTRA-ORÇAMENTÁRIA"));
    EXPECT_LT(at(receitas, "EXTRA-ORÇAMENTÁRIA"), at(receitas, "DISPONIBILIDADE DO EXERC. ANTERIOR"));
    EXPECT_EQ(receitas[receitas.size() - 2], "TOTAL");
    EXPECT_LT(at(despesas, "ORÇAMENTARIA"), at(despesas, "EXTRA ORÇAMENTÁRIA"));
    EXPECT_LT(at(despesas, "EXTRA ORÇAMENTÁRIA"), at(despesas, "DISPONIBILIDADE P/O EXERC. SEGUINTE"));
    EXPECT_EQ(despesas[despesas.size() - 2], "TOTAL");

    // Lines stand indented under their group's heading; headings and totals are bold.
    const TextItem* grupo = find(page, "RECEITAS CORRENTES", false);
    const TextItem* linha = find(page, "RECEITA PATRIMONIAL", false);
    ASSERT_TRUE(grupo && linha);
    EXPECT_GT(linha->box.x, grupo->box.x + 2);
    EXPECT_TRUE(grupo->font.bold);
    EXPECT_FALSE(linha->font.bold);
    EXPECT_TRUE(find(page, "TOTAL", true)->font.bold);
    EXPECT_EQ(linha->font.family, "Roman 20cpi");
    EXPECT_EQ(linha->font.points, 7);
    EXPECT_EQ(find(page, kTitulo, false)->font.family, "Draft 10cpi");

    // A dotted rule under each group's sum and above each total: 4 + 1 on the left, 3 + 1 on the right.
    int dotted = 0;
    bool separator = false;
    for (const report::Item& item : page.items)
        if (const auto* l = std::get_if<report::LineItem>(&item)) {
            if (l->style == report::LineStyle::Dotted) ++dotted;
            if (l->x1 == l->x2 && std::abs(l->x1 - middle()) < 1 && l->y2 - l->y1 > 20) separator = true;
        }
    EXPECT_EQ(dotted, 9);
    EXPECT_TRUE(separator);
}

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
    EXPECT_EQ(amountBeside(page, "TOTAL", false), "20.365,75");
}

TEST_F(BalancoFinanceiroReportTest, DiaryNotClosedPreviewsTheHeaderAndTwoEmptySides)
{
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
    const Document doc = build();
    const std::string path = testsupport::artifactPath("anexo13.pdf");
    report::writePdf(doc, path);
    const std::string text = testsupport::pdfText(path);
    for (const char* t : {"ANEXO 13 - BALANÇO FINANCEIRO DO RPPS", "ORÇAMENTÁRIA",
                          "RECEITA DE CONTRIBUIÇÕES", "1.150,50", "EXTRA-ORÇAMENTÁRIA", "Depósitos de Terceiros",
                          "DISPONIBILIDADE DO EXERC. ANTERIOR", "Bancos C/Movimento", "DESPESAS CORRENTES",
                          "2.500,00", "EXTRA ORÇAMENTÁRIA", "DISPONIBILIDADE P/O EXERC. SEGUINTE", "9.879,50", "TOTAL",
                          "20.365,75", "23.984,50"})
        EXPECT_NE(text.find(t), std::string::npos) << t << " in:\n" << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1);
}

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
    report::writePdf(doc, testsupport::artifactPath("anexo13-long.pdf"));
    ASSERT_EQ(doc.pages.size(), 2u);
    for (size_t p = 0; p < 2; ++p) {
        const auto texts = doc.pages[p].texts();
        EXPECT_TRUE(has(texts, kTitulo));
        EXPECT_TRUE(has(texts, "Pag. 0" + std::to_string(p + 1) + " de 02"));
        EXPECT_EQ(count(texts, "T I T U L O S"), 2);
    }
    const auto receitas1 = half(doc.pages[0], false);
    const auto receitas2 = half(doc.pages[1], false);
    EXPECT_TRUE(has(receitas1, "Receita extra 0"));
    EXPECT_TRUE(has(receitas2, "Receita extra 59"));
    EXPECT_TRUE(has(receitas2, "DISPONIBILIDADE DO EXERC. ANTERIOR"));
    EXPECT_EQ(amountBeside(doc.pages[1], "TOTAL", false), "26.365,75");
    // The payments fit on the first page.
    EXPECT_EQ(amountBeside(doc.pages[0], "TOTAL", true), "23.984,50");
    EXPECT_TRUE(half(doc.pages[1], true).empty() || !has(half(doc.pages[1], true), "TOTAL"));
}

}  // namespace
