// The Annex IV report: the page model of the stored lines and the PDF it writes.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <algorithm>

#include "AnexoIVFixture.h"
#include "platform/core/Text.h"
#include "platform/report/Renderer.h"
#include "support/PageModel.h"
#include "support/ReportFiles.h"

namespace {

using anexo4::AnexoIVTest;
using ui::Button;
using testsupport::documentRows;
using testsupport::documentTexts;
using testsupport::expectInOrder;
using testsupport::expectPdfInOrder;

// Fixture for the Annex IV report: prepare() leaves the database in a known saved state, and
// document() prints bimester 3 from it, so each test calls prepare() before reading any printed
// text.
class AnexoIVReportTest : public AnexoIVTest {
protected:
    // The 2018 ledger imported for bimester 3, the observations typed, the identification row, saved.
    void prepare()
    {
        // The 2018 exercise shows up as "Exercício: 2018" and in the MAIO/2018 and JUNHO/2018
        // headings. The identification table is created first because the insert below needs it.
        install("2018");
        createIdentificationTable();
        // One row supplies both the entity (ENTE_*) and the managing unit (UNIDADE_*), and the
        // tests expect every value printed as typed: the entity's CNPJ 12345678000190 with no
        // formatting, the unit's 98.765.432/0001-10 with its punctuation.
        inst->exec("INSERT INTO PREV_RESPONSAVEL (ENTE_NOME, ENTE_UF, ENTE_CNPJ, ENTE_ENDER, ENTE_CEP, ENTE_LEGAL, "
                   "ENTE_CPF, ENTE_CARGO, ENTE_DDD, ENTE_FONE, ENTE_EMAIL, UNIDADE_NOME, UNIDADE_UF, UNIDADE_CNPJ, "
                   "UNIDADE_ENDER, UNIDADE_CEP, UNIDADE_LEGAL, UNIDADE_CPF, UNIDADE_CARGO, UNIDADE_DDD, "
                   "UNIDADE_FONE, UNIDADE_EMAIL) VALUES ('MUNICÍPIO DE EXEMPLO', 'SP', '12345678000190', "
                   "'Praça da Matriz, 100', '12345-000', 'JOSÉ PREFEITO', '111.222.333-44', 'Prefeito', '011', "
                   "'2222-1111', 'prefeito@exemplo.sp.gov.br', 'INSTITUTO DE PREVIDÊNCIA DE EXEMPLO', 'RJ', "
                   "'98.765.432/0001-10', 'Rua do Instituto, 7', '12345-100', 'ANA MARIA COSTA', '123.456.789-00', "
                   "'Superintendente', '012', '3333-4444', 'ana@ipe.sp.gov.br')");
        // Inside the form, import fills the lines from the ledger, the edits change one amount and
        // two descriptions, and OK stores them. An ASSERT here only returns from the lambda, so a
        // failed save is reported but the test goes on.
        withForm([&](Tfrmanexo2& form) {
            import(form);
            // The tests expect 10,00 in the May column of the military row, and the May total
            // includes it: 1.000,10 + 10,00 + 2.050,05 + 300,30 = 3.360,45.
            setValor(1, 20, "VALOR1", 10.0);  // a typed line
            // The entity's observation is long; the tests find it by its opening words and check
            // that it prints after the entity's representative block.
            setDescr(3, 10, "5.Observações: o repasse de maio foi pago em atraso, com os encargos devidos.");
            setDescr(5, 10, "4.Observações: retenções conferidas.");
            // Only after OK, with ModalResult Ok, are the edits in the table that document()
            // prints from.
            form.btnOk->click();
            ASSERT_EQ(form.ModalResult, Button::Ok);
        });
    }

    // The report of bimester 3 while an entry form exists, as the dispatch prints it.
    report::Document document()
    {
        // Unsaved changes do not print.
        return BimesterTest::document([&](Tfrmanexo2&) { setValor(1, 10, "VALOR1", 999999.0); });
    }
};

TEST_F(AnexoIVReportTest, PageModelHoldsHeaderEntitySectionsCertificatesRepresentativesAndObservations)
{
    prepare();
    // document() also types 999999 into a line without saving; that amount must not appear
    // anywhere in the result.
    const report::Document doc = document();
    ASSERT_FALSE(doc.pages.empty());
    EXPECT_EQ(doc.orientation, report::Orientation::Portrait);
    EXPECT_EQ(doc.previewZoom, report::PreviewZoom::Actual);
    // The page count as text, so the header "Página 1 de N" is checked against the real number of
    // pages.
    const std::string pages = std::to_string(doc.pages.size());
    const std::vector<std::string> all = documentTexts(doc);
    // The certificate paragraphs are absent from this list yet exist in the page, so other texts
    // may come between these; the entity's observation is checked separately below. June's total
    // is 1.100,20 + 0,00 + 2.100,00 + 350,04 = 3.550,24.
    expectInOrder(all, {
                           "PREFEITURA MUNICIPAL DE EXEMPLO", "Exercício:", "2018",
                           "COMPROVANTE DOS REPASSES DAS CONTRIBUIÇÕES ",
                           "PREVIDÊNCIÁRIAS DEVIDAS AO REGIME PRÓPRIO DE ", "PREVIDÊNCIA SOCIAL",
                           "PERIODO: MAIO E JUNHO", "Página 1 de " + pages,
                           // I. the entity
                           "I. ENTE FEDERATIVO", "Nome:", "MUNICÍPIO DE EXEMPLO", "UF:", "SP", "CNPJ:",
                           "12345678000190", "Endereço:", "Praça da Matriz, 100", "CEP:", "12345-000",
                           // 1. contributions passed on, with totals
                           "1. Contribuições Repassadas", "MAIO/2018", "JUNHO/2018",
                           "Do ente, relativas às renumerações dos servidores civis ativos", "1.000,10", "1.100,20",
                           "Do ente, relativas às renumerações dos militares", "10,00", "0,00",
                           "Dos servidores civis ativos", "2.050,05", "2.100,00",
                           "Dos servidores inativos e pensionistas civis", "300,30", "350,04", "Totais", "3.360,45",
                           "3.550,24",
                           // 2. direct payments, no totals
                           "2. Pagamentos Diretos", "MAIO/2018", "JUNHO/2018",
                           "Benefícios mantidos pelo ente(quando deduzidos da contribuição devida", "0,00",
                           "1.250,00",
                           // 3. and 4. the entity's certificate and representative
                           "3. Certificado do Ente", "4. Representante Legal", "Nome:", "JOSÉ PREFEITO", "CPF:",
                           "111.222.333-44", "Cargo:", "Prefeito", "DDD:", "011", "Fone:", "2222-1111",
                           "Correio Eletrônico:", "prefeito@exemplo.sp.gov.br", "Assinatura:",
                           // 5. the entity's observation
                           // II. the managing unit
                           "II.  UNIDADE GESTORA", "UF:", "RJ", "CNPJ:", "98.765.432/0001-10", "Nome:",
                           "INSTITUTO DE PREVIDÊNCIA DE EXEMPLO", "CEP:", "12345-100", "Endereço:",
                           "Rua do Instituto, 7",
                           // 1. withheld amounts, with totals
                           "1. Valores Retidos", "MAIO/2018", "JUNHO/2018",
                           "Dos servidores inativos e pensionistas civis", "300,30", "350,04",
                           "Dos militares da reserva, reformados e seus pensionistas", "0,00", "0,00", "Totais",
                           "300,30", "350,04",
                           // 2. and 3. the unit's certificate and representative, 4. its observation
                           "2. Certificado da Unidade Gestora", "3. Representante Legal", "Nome:", "ANA MARIA COSTA",
                           "CPF:", "123.456.789-00", "Cargo:", "Superintendente", "DDD:", "012", "Fone:",
                           "3333-4444", "Correio Eletrônico:", "ana@ipe.sp.gov.br", "Assinatura:",
                           "4.Observações: retenções conferidas.",
                       });
    // Only section 1 of each part has a totals line, so exactly two "Totais" appear.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Totais"), 2) << "the direct payments have no totals";
    // 999999 would print as 999.999,00, and its absence shows the report reads saved rows only.
    EXPECT_EQ(std::find(all.begin(), all.end(), "999.999,00"), all.end()) << "unsaved changes do not print";

    // The certificates are justified paragraphs; the entity's observation is wrapped after its representative.
    auto posicao = [&](const std::string& prefixo) {
        // rfind from position 0 can only match at the start, so this is a starts-with test; long
        // paragraphs are found by their first words.
        auto it = std::find_if(all.begin(), all.end(), [&](const std::string& t) { return t.rfind(prefixo, 0) == 0; });
        // Index of the first such text in all, or npos when none starts with the prefix.
        return it == all.end() ? std::string::npos : static_cast<size_t>(it - all.begin());
    };
    const size_t certificadoEnte = posicao("Certifico para os devidos fins, que este ente federativo");
    const size_t certificadoUnidade = posicao("Certifico para os devidos fins, que esta Unidade Gestora");
    const size_t obsEnte = posicao("5.Observações: o repasse de maio");
    // The e-mail is the last value of the entity's representative block, so it marks where that
    // block ends.
    const size_t representanteEnte = posicao("prefeito@exemplo.sp.gov.br");
    const size_t unidade = posicao("II.  UNIDADE GESTORA");
    ASSERT_NE(certificadoEnte, std::string::npos);
    ASSERT_NE(certificadoUnidade, std::string::npos);
    ASSERT_NE(obsEnte, std::string::npos);
    // Order enforced: entity certificate, the end of the entity's representative, the entity's
    // observation, the heading of part II, then the unit's certificate.
    EXPECT_LT(certificadoEnte, representanteEnte);
    EXPECT_LT(representanteEnte, obsEnte);
    EXPECT_LT(obsEnte, unidade);
    EXPECT_LT(unidade, certificadoUnidade);

    // Each expected triple must equal one whole row as documentRows groups the texts, so each
    // caption shares its line with both month amounts.
    const auto linhas = documentRows(doc);
    for (const std::vector<std::string>& esperada : {
             std::vector<std::string>{"1. Contribuições Repassadas", "MAIO/2018", "JUNHO/2018"},
             std::vector<std::string>{"Totais", "3.360,45", "3.550,24"},
             std::vector<std::string>{"Totais", "300,30", "350,04"},
         })
        EXPECT_NE(std::find(linhas.begin(), linhas.end(), esperada), linhas.end()) << esperada[0];
}

// The certificates as the report must print them, written out here, double blanks included.
struct Certificado {
    // Heading that the paragraph follows in the printed texts.
    const char* titulo;
    // The exact paragraph; the double blank after "relativos" is part of the expected text.
    const char* texto;
};

const Certificado kCertificados[] = {
    {"3. Certificado do Ente",
     "Certifico para os devidos fins, que este ente federativo repassou à Unidade Gestora abaixo, os valores "
     "relativos  às contribuições previdenciárias e que efetuou o pagamento direto dos benefícios de sua "
     "responsabilidade em conformidade com o demonstrativo acima, cujos documentos probantes encontram-se "
     "arquivados neste."},
    {"2. Certificado da Unidade Gestora",
     "Certifico para os devidos fins, que esta Unidade Gestora recebeu os repasses referentes às contribuições "
     "Previdenciarias em conformidade com as informações do ente federativo acima, bem como efetuou as retenções "
     "devidas pelos servidores e militares, inativos, e respectivos pensionistas, cujos documentos probantes "
     "encontram-se arquivados nesta."},
};

TEST_F(AnexoIVReportTest, CertificatesPrintTheirTextsWordForWord)
{
    prepare();
    const std::vector<std::string> all = documentTexts(document());
    for (const Certificado& c : kCertificados) {
        // Labels any failure inside this iteration with the certificate's heading.
        SCOPED_TRACE(c.titulo);
        const std::string texto = c.texto;
        // The paragraph's lines follow its heading; a line break takes the place of one blank.
        auto it = std::find(all.begin(), all.end(), c.titulo);
        ASSERT_NE(it, all.end());
        std::string impresso;
        // Joins the following texts with one blank each and stops once the result is at least as
        // long as the expected paragraph. A missing or extra word then fails the comparison
        // instead of being made up by later texts.
        for (++it; it != all.end() && impresso.size() < texto.size(); ++it)
            impresso += (impresso.empty() ? "" : " ") + *it;
        EXPECT_EQ(impresso, texto);
    }
}

TEST_F(AnexoIVReportTest, PdfShowsTitlePeriodSectionsCertificatesAndObservations)
{
    prepare();
    const report::Document doc = document();
    // The check runs on text taken from a PDF actually written from the same document, not on the
    // page model.
    const std::string pdf = testsupport::writtenPdfText(doc, "AnexoIV.pdf");
    // Unlike the page-model list, these strings drop the trailing blanks of the title lines, and
    // the certificates are matched by their first words only.
    expectPdfInOrder(pdf, {"COMPROVANTE DOS REPASSES DAS CONTRIBUIÇÕES", "PREVIDÊNCIÁRIAS DEVIDAS AO REGIME PRÓPRIO DE",
                           "PREVIDÊNCIA SOCIAL", "PERIODO: MAIO E JUNHO", "I. ENTE FEDERATIVO", "MUNICÍPIO DE EXEMPLO",
                           "1. Contribuições Repassadas", "MAIO/2018", "JUNHO/2018", "Dos servidores civis ativos",
                           "2.050,05", "2.100,00", "Totais", "3.360,45", "3.550,24", "2. Pagamentos Diretos",
                           "1.250,00", "3. Certificado do Ente", "Certifico para os devidos fins",
                           "4. Representante Legal", "JOSÉ PREFEITO", "5.Observações: o repasse", "UNIDADE GESTORA",
                           "1. Valores Retidos", "Totais", "300,30", "350,04", "2. Certificado da Unidade Gestora",
                           "3. Representante Legal", "ANA MARIA COSTA", "4.Observações: retenções conferidas."});
}

}  // namespace
