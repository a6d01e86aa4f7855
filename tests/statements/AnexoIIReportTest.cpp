// The Annex II report: the page model of the stored lines and the PDF it writes.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <algorithm>

#include "AnexoIIFixture.h"
#include "platform/report/Renderer.h"
#include "support/PageModel.h"
#include "support/ReportFiles.h"

namespace {

using anexo2::AnexoIITest;
using ui::Button;
using testsupport::documentRows;
using testsupport::documentTexts;
using testsupport::expectInOrder;
using testsupport::expectPdfInOrder;

// Only the opening words are matched, because the text goes on past them. This report prints the
// declaration even with amounts stored.
const char* const kDeclaracaoInicio = "Declaro, sob as penas da lei,";

// prepare() stores bimester 3 of 2012 with typed amounts. The document() override adds an unsaved
// change before printing, so every test also checks that such changes stay out.
class AnexoIIReportTest : public AnexoIITest {
protected:
    // The 2012 ledger imported for bimester 3, a few typed amounts, the identification row, saved.
    void prepare()
    {
        // The 2012 codification supplies the ledger amounts that the report sums for May and June.
        install("2012");
        createIdentificationTable();
        // This insert also fills the managing unit's columns, because this report prints a UNIDADE
        // GESTORA block.
        inst->exec("INSERT INTO PREV_RESPONSAVEL (ENTE_NOME, ENTE_UF, ENTE_CNPJ, ENTE_ENDER, ENTE_CEP, UNIDADE_NOME, "
                   "UNIDADE_UF, UNIDADE_CNPJ, UNIDADE_ENDER, UNIDADE_CEP, UNIDADE_LEGAL, UNIDADE_CPF, UNIDADE_CARGO, "
                   "UNIDADE_DDD, UNIDADE_FONE, UNIDADE_EMAIL) VALUES ('MUNICÍPIO DE EXEMPLO', 'SP', "
                   "'12345678000190', 'Praça da Matriz, 100', '12345-000', 'INSTITUTO DE PREVIDÊNCIA DE EXEMPLO', "
                   "'SP', '98.765.432/0001-10', 'Rua do Instituto, 7', '12345-100', 'ANA MARIA COSTA', "
                   "'123.456.789-00', 'Superintendente', '012', '3333-4444', 'ana@ipe.sp.gov.br')");
        withForm([&](Tfrmanexo4& form) {
            import(form);
            setValor(2, 60, "VALOR2", 10000.0);  // June's expenses outgrow its revenue
            setValor(3, 10, "VALOR1", 1500.5);
            setValor(3, 10, "VALOR2", 1600.0);
            setValor(4, 10, "VALOR1", 7.0);  // the first month of the counts does not print
            setValor(4, 10, "VALOR2", 120.0);
            // Only the second month of 5/70 is set. It prints as the 22,00 of "Alíquotas do Ente
            // Público".
            setValor(5, 70, "VALOR2", 22.0);
            // Saving is needed, because the report reads only stored lines.
            form.btnOk->click();
            ASSERT_EQ(form.ModalResult, Button::Ok);
        });
    }

    // The report of bimester 3 while an entry form exists, as the dispatch prints it.
    report::Document document()
    {
        // Unsaved changes do not print.
        return BimesterTest::document([&](Tfrmanexo4&) { setValor(1, 10, "VALOR1", 999999.0); });
    }
};

TEST_F(AnexoIIReportTest, PageModelHoldsHeaderIdentificationSectionsTotalsResultAndClosing)
{
    prepare();
    const report::Document doc = document();
    ASSERT_FALSE(doc.pages.empty());
    EXPECT_EQ(doc.orientation, report::Orientation::Portrait);
    // The preview must open at actual size.
    EXPECT_EQ(doc.previewZoom, report::PreviewZoom::Actual);
    // The total page count is not fixed, so "Página 1 de N" is built from the page model.
    const std::string pages = std::to_string(doc.pages.size());
    const std::vector<std::string> all = documentTexts(doc);
    expectInOrder(all, {
                           "PREFEITURA MUNICIPAL DE EXEMPLO", "Praça da Matriz, 100 - Centro", "São José do Exemplo",
                           "12.345.678/0001-90", "Exercício:", "2012",
                           "DEMONSTRATIVO DAS RECEITAS E DESPESAS DO REGIME PRÓPRIO DE ", "PREVIDÊNCIA SOCIAL",
                           "PERIODO: MAIO E JUNHO", "Página 1 de " + pages,
                           // identification
                           "ENTE FEDERATIVO", "1.Nome:", "MUNICÍPIO DE EXEMPLO", "2.UF:", "SP", "3.CNPJ:",
                           "12345678000190", "Endereço:", "Praça da Matriz, 100", "CEP:", "12345-000",
                           "UNIDADE GESTORA", "Nome:", "INSTITUTO DE PREVIDÊNCIA DE EXEMPLO", "UF:", "SP", "CNPJ:",
                           "98.765.432/0001-10", "Endereço:", "Rua do Instituto, 7", "CEP:", "12345-100",
                           "DADOS DO DIRIGENTE DO ÓRGÃO OU ENTIDADE GESTORA DO REGIME PRÓPRIO", "Nome:",
                           "ANA MARIA COSTA", "CPF:", "123.456.789-00", "Cargo:", "Superintendente", "DDD:", "012",
                           "Fone:", "3333-4444", "Correio Eletrônico:", "ana@ipe.sp.gov.br",
                           // I
                           "I. Receita", "MAIO/2012", "JUNHO/2012",
                           "Contribuição do ente relativa à renumeração dos servidores civis", "800,00", "900,00",
                           "Outras", "3.868,37", "3.594,56", "Totais", "5.321,70", "5.229,55",
                           // II
                           "II. Despesa", "MAIO/2012", "JUNHO/2012", "Despesas com inativos e pensionistas civis",
                           "1.500,00", "1.600,00", "Outras", "8,00", "10.000,00", "Totais", "2.313,00", "12.560,75",
                           // III: I - II of each month, with its sign
                           "III. Resultado Previdenciário (I-II)", "3.008,70", "-7.331,20",
                           "IV.  Saldo financeiro do Regime Próprio de Previdência Social", "1.500,50", "1.600,00",
                           "XII. Base de calculo da contribuição dos Pensionistas Militares",
                           // counts and rates: the second month only
                           "Quantitativo", "Quantidade de Civis Ativos", "120,00", "Alíquotas",
                           "Alíquotas do Ente Público", "22,00",
                           // closing block
                           "Responsável pelas informações", "Nome:", "ANA MARIA COSTA", "CPF:", "123.456.789-00",
                           "Cargo:", "Superintendente", "DDD:", "012", "Fone:", "3333-4444", "Correio Eletrônico:",
                           "ana@ipe.sp.gov.br", "Assinatura:",
                       });
    EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                            [](const std::string& t) { return t.rfind(kDeclaracaoInicio, 0) == 0; }));
    EXPECT_EQ(std::count(all.begin(), all.end(), "Totais"), 2);
    EXPECT_EQ(std::find(all.begin(), all.end(), "Observações:"), all.end()) << "group 6 prints in no section";
    // The 999999 set in document()'s callback was never saved, so its formatted form must not
    // appear.
    EXPECT_EQ(std::find(all.begin(), all.end(), "999.999,00"), all.end()) << "unsaved changes do not print";

    const auto linhas = documentRows(doc);
    const std::vector<std::string> quantidade = {"Quantidade de Civis Ativos", "120,00"};
    // The count must share a row with its caption, with no first-month column.
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), quantidade), linhas.end());
    const std::vector<std::string> resultado = {"III. Resultado Previdenciário (I-II)", "3.008,70", "-7.331,20"};
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), resultado), linhas.end());
}

TEST_F(AnexoIIReportTest, PdfShowsTitlePeriodMonthsSectionsTotalsAndResult)
{
    prepare();
    const report::Document doc = document();
    const std::string pdf = testsupport::writtenPdfText(doc, "AnexoII.pdf");
    expectPdfInOrder(pdf, {"DEMONSTRATIVO DAS RECEITAS E DESPESAS DO REGIME PRÓPRIO DE", "PREVIDÊNCIA SOCIAL",
                           "PERIODO: MAIO E JUNHO", "ENTE FEDERATIVO", "UNIDADE GESTORA", "I. Receita", "MAIO/2012",
                           "JUNHO/2012", "Contribuição dos servidores civis ativos", "600,00", "610,00", "Totais",
                           "5.321,70", "5.229,55", "II. Despesa", "MAIO/2012", "JUNHO/2012", "Despesas administrativas",
                           "745,00", "710,50", "Totais", "2.313,00", "12.560,75",
                           "III. Resultado Previdenciário (I-II)", "3.008,70", "-7.331,20", "Quantitativo",
                           "Quantidade de Civis Ativos", "120,00", "Alíquotas", "Alíquotas do Ente Público", "22,00",
                           "Responsável pelas informações", "Declaro, sob as penas"});
}

// The logo prints only when MOSTRA is exactly "S". Lowercase "s" and "N" both hide it.
TEST_F(AnexoIIReportTest, LogoPrintsOnlyWhenShownWithACapitalS)
{
    prepare();
    // A small solid image is encoded to PNG in memory to serve as the stored logo.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    for (auto [mostra, visivel] : {std::pair{"S", true}, std::pair{"s", false}, std::pair{"N", false}}) {
        // A separate owner connection to the year database updates LOGO. It disconnects before the
        // report is built, so the report sees the new row.
        db::Connection c;
        c.params = testdb::ownerParams(inst->yearDatabase());
        c.connect();
        // The PNG bytes and the flag are bound as parameters, and every LOGO row is updated.
        c.execute("UPDATE LOGO SET LOGO = ?, MOSTRA = ?", {Bytes(png.begin(), png.end()), std::string(mostra)});
        c.disconnect();
        const report::Document doc = document();
        // Only the first page is searched for an image item.
        const auto& items = doc.pages.at(0).items;
        const bool temImagem = std::any_of(items.begin(), items.end(), [](const report::Item& i) {
            return std::holds_alternative<report::ImageItem>(i);
        });
        EXPECT_EQ(temImagem, visivel) << mostra;
    }
}

}  // namespace
