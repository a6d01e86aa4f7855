// The Annex III report: the page model of the stored lines, the declaration when nothing is
// invested, and the PDF it writes.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <algorithm>

#include "AnexoIIIFixture.h"
#include "platform/report/Renderer.h"
#include "support/PageModel.h"
#include "support/ReportFiles.h"

namespace {

using anexo3::AnexoIIITest;
using ui::Button;
using testsupport::documentRows;
using testsupport::documentTexts;
using testsupport::expectInOrder;
using testsupport::expectPdfInOrder;

// The declaration as the report must print it, written out here, not taken from the code.
const std::string kDeclaracao =
    "Declaro, sob as penas da lei, que o regime próprio de previdência não possui recursos aplicados nesse "
    "bimestre.";

// Fixture for the report tests: identification() fills only the entity and representative columns
// of PREV_RESPONSAVEL, and investment() builds on it by also storing a typed bimester 3. memo()
// reads a built page model and uses no database state.
class AnexoIIIReportTest : public AnexoIIITest {
protected:
    // The identification row of the entity and its managing unit.
    void identification()
    {
        createIdentificationTable();
        // The managing unit's UF, CNPJ, address and CEP are left out, so none of them can appear
        // among the report texts the tests expect.
        inst->exec("INSERT INTO PREV_RESPONSAVEL (ENTE_NOME, ENTE_UF, ENTE_CNPJ, ENTE_ENDER, ENTE_CEP, UNIDADE_NOME, "
                   "UNIDADE_LEGAL, UNIDADE_CPF, UNIDADE_CARGO, UNIDADE_DDD, UNIDADE_FONE, UNIDADE_EMAIL) VALUES "
                   "('MUNICÍPIO DE EXEMPLO', 'SP', '12345678000190', 'Praça da Matriz, 100', '12345-000', "
                   "'INSTITUTO DE PREVIDÊNCIA DE EXEMPLO', 'ANA MARIA COSTA', '123.456.789-00', "
                   "'Superintendente', '012', '3333-4444', 'ana@ipe.sp.gov.br')");
    }

    // Bimester 3 typed and saved with an investment.
    void investment()
    {
        identification();
        // The form opens on bimester 3, whose report prints as "PERIODO: MAIO E JUNHO". Each
        // type() call posts its row, so all six edits are pending together when Ok is clicked.
        withForm([&](Tfrmanexo5& form) {
            type(form, 1, 10, "31/05/2018");
            type(form, 1, 20, "Caixa Econômica Federal");
            type(form, 1, 30, "Renda Fixa");
            type(form, 2, 50, "2.500.000,00");
            type(form, 2, 100, "6,5% a.a.");
            type(form, 2, 130, "Observação: fundo aberto", 0);
            // Ok stores the typed lines. Without it the report would treat them as unsaved and
            // leave them out.
            form.btnOk->click();
            ASSERT_EQ(form.ModalResult, Button::Ok);
        });
    }

    // The lines of the memo as the page holds them, joined.
    static std::string memo(const report::Document& doc)
    {
        // The declaration may be split over several page texts, so it is found by its opening
        // words and then rebuilt.
        const std::vector<std::string> all = documentTexts(doc);
        // rfind with position 0 can only match at the start, so this is a prefix test. It finds
        // the first text beginning with the declaration.
        auto it = std::find_if(all.begin(), all.end(),
                               [](const std::string& t) { return t.rfind("Declaro, sob as penas", 0) == 0; });
        std::string out;
        // Joins the found text and every later text with single blanks. For example, "Declaro, …
        // lei, que" followed by "o regime … bimestre." becomes one string. Anything printed after
        // the declaration would be appended too. With no match, the iterator is end() and the
        // result is "".
        for (; it != all.end(); ++it) out += (out.empty() ? "" : " ") + *it;
        return out;
    }
};

// The stored investment must appear with captions beside values. A value typed afterwards without
// saving must not print, and neither may the declaration.
TEST_F(AnexoIIIReportTest, PageModelHoldsHeaderEntityBothGroupsAndTheRepresentative)
{
    investment();
    // The callback types 1/40 while the form is open but never saves it. The "Títulos Públicos"
    // check below depends on that.
    const report::Document doc = document([&](Tfrmanexo5& form) { type(form, 1, 40, "Títulos Públicos"); });
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.orientation, report::Orientation::Portrait);
    const std::vector<std::string> all = documentTexts(doc);
    // Only the order is checked, so other texts may sit between these. The title is split into two
    // texts, and the first one keeps its trailing blank.
    expectInOrder(all, {
                           "PREFEITURA MUNICIPAL DE EXEMPLO", "Exercício:", "2018",
                           "DEMONSTRATIVO FINANCEIRO DO REGIME PRÓPRIO DE ", "PREVIDÊNCIA SOCIAL",
                           "PERIODO: MAIO E JUNHO", "Página 1 de 1",
                           // entity
                           "I. ENTE FEDERATIVO", "Nome:", "MUNICÍPIO DE EXEMPLO", "UF:", "SP", "CNPJ:",
                           "12345678000190", "Endereço:", "Praça da Matriz, 100", "CEP:", "12345-000",
                           // group 1
                           "Data", "31/05/2018", "Gestor", "Caixa Econômica Federal", "Segmento", "Renda Fixa",
                           "Tipo de ativos",
                           // group 2
                           "Preço unitário", "Quantidade", "Valor Ativo/Operação", "2.500.000,00", "Emissor",
                           "Data do resgate", "Valor do resgate", "Indexador", "Taxa de Juros", "6,5% a.a.",
                           "Instituição custodiante", "Contraparte", "Observação: fundo aberto",
                           // the representative
                           "Representante Legal", "Nome:", "ANA MARIA COSTA", "CPF:", "123.456.789-00", "Cargo:",
                           "Superintendente", "DDD:", "012", "Fone:", "3333-4444", "Correio Eletrônico:",
                           "ana@ipe.sp.gov.br", "Assinatura:",
                       });
    // Captions and values side by side, as typed: no month labels, no totals.
    const auto linhas = documentRows(doc);
    // Each expected vector has to equal a whole row of the page. {"Tipo de ativos"} alone means
    // that line's empty value adds no text to its row.
    for (const std::vector<std::string>& esperada :
         {std::vector<std::string>{"Gestor", "Caixa Econômica Federal"}, {"Valor Ativo/Operação", "2.500.000,00"},
          {"Tipo de ativos"}, {"Emissor"}}) {
        EXPECT_NE(std::find(linhas.begin(), linhas.end(), esperada), linhas.end()) << esperada[0];
    }
    EXPECT_EQ(std::find(all.begin(), all.end(), "Títulos Públicos"), all.end()) << "unsaved values do not print";
    EXPECT_EQ(std::find(all.begin(), all.end(), "Totais"), all.end());
    // "Data de emissão" is a caption this report must not print.
    EXPECT_EQ(std::find(all.begin(), all.end(), "Data de emissão"), all.end());
    EXPECT_EQ(memo(doc), "") << "something is invested";
}

// When the declaration prints: only stored values count, of any line.
struct Declaracao {
    // Used as the generated test name, so it must be a valid identifier.
    const char* nome;
    const char* sql;  // run on the stored bimester before the report
    // When true, a value is typed into 1/20 inside the report callback and never saved.
    bool digitaSemSalvar;
    // Whether the declaration is expected, both in ppMemo2 and on the page.
    bool declara;
};

// Each sql may hold several statements separated by ';'. The test runs them one by one. Bimesters
// 1 and 3 are both stored with empty values before they run.
const Declaracao kDeclaracoes[] = {
    {"NoLineHasAValue", "", false, true},
    {"EveryValueEmptyOrBlank", "UPDATE PREV_ANEXO5 SET VALOR1 = '' WHERE GRUPO = 1; UPDATE PREV_ANEXO5 SET VALOR1 = "
                               "'   ' WHERE GRUPO = 2 AND SEQ = 40",
     false, true},
    {"ValuesTypedButNotSavedDoNotCount", "", true, true},
    {"OneValueOfTheObservationLineSuppressesIt", "UPDATE PREV_ANEXO5 SET VALOR1 = 'x' WHERE SEQ = 130", false, false},
    {"OneValueOfGroupOneSuppressesIt", "UPDATE PREV_ANEXO5 SET VALOR1 = '0' WHERE GRUPO = 1 AND SEQ = 40", false,
     false},
    {"AValueOfAnotherBimesterDoesNotCount", "UPDATE PREV_ANEXO5 SET VALOR1 = 'x' WHERE BIM = 1", false, true},
};

// Reuses the report helpers; each row of kDeclaracoes becomes one case.
class AnexoIIIDeclarationTest : public AnexoIIIReportTest, public ::testing::WithParamInterface<Declaracao> {};

TEST_P(AnexoIIIDeclarationTest, Declaration)
{
    const Declaracao& c = GetParam();
    identification();
    // Index 0 stores bimester 1 (BIM = 1). This gives the "AnotherBimester" case rows that are
    // outside bimester 3.
    saveBimester(0);
    // Index 2 stores bimester 3, the one the report prints. With every value empty it declares
    // unless a statement below changes that.
    saveBimester(2);
    const std::string sql = c.sql;
    for (size_t at = 0; at < sql.size();) {
        // find returns npos when no ';' is left, and min clamps that to the string's end. For "A;
        // B" this runs "A" and then " B". An empty sql runs nothing.
        const size_t fim = std::min(sql.find(';', at), sql.size());
        inst->exec(sql.substr(at, fim - at));
        // Stepping past the ';' can take at beyond size(), which simply ends the loop.
        at = fim + 1;
    }
    std::vector<std::string> ppMemo2;
    std::string consulta;
    bool aberta = false;
    const report::Document doc = document([&](Tfrmanexo5& form) {
        if (c.digitaSemSalvar) type(form, 1, 20, "Caixa Econômica Federal");
        // Called directly inside the callback so that ppMemo2 and the qratualiza query can be
        // captured while the data module is alive.
        dmPrevAnexoIII->relatorioBeforePrint();
        ppMemo2 = dmPrevAnexoIII->ppMemo2;
        consulta = dmPrev->qratualiza.sql();
        aberta = dmPrev->qratualiza.active();
    });
    // The declaration goes into ppMemo2 as one line, or ppMemo2 stays empty.
    EXPECT_EQ(ppMemo2, c.declara ? std::vector<std::string>{kDeclaracao} : std::vector<std::string>{});
    EXPECT_EQ(memo(doc), c.declara ? kDeclaracao : "");
    // Only stored non-empty values of the printed bimester are queried. The text must match
    // exactly, including its trailing blank.
    EXPECT_EQ(consulta, "SELECT * FROM PREV_ANEXO5 WHERE BIM=3 AND VALOR1<>'' AND VALOR1 IS NOT NULL ");
    EXPECT_TRUE(aberta) << "the test query is left open";
    // The declaration closes the representative's block.
    expectInOrder(documentTexts(doc), {"Contraparte", "Representante Legal", "Assinatura:"});
}

// Names each case after its nome field.
INSTANTIATE_TEST_SUITE_P(Cases, AnexoIIIDeclarationTest, ::testing::ValuesIn(kDeclaracoes),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AnexoIIIReportTest, PeriodAndSectionsFollowTheChosenBimester)
{
    identification();
    // Bimester 1 is stored empty so that the January report further down has lines and declares.
    saveBimester(0);
    // Index 5 is bimester 6, November and December. Its typed manager is saved, so that report has
    // content.
    withForm([&](Tfrmanexo5& form) {
        type(form, 1, 20, "Gestor de novembro");
        form.btnOk->click();
    }, 5);
    // Printed for bimester index 5 with no callback. The stored November value must print and
    // suppress the declaration.
    const report::Document nov = document({}, 5);
    const std::vector<std::string> all = documentTexts(nov);
    EXPECT_NE(std::find(all.begin(), all.end(), "PERIODO: NOVEMBRO E DEZEMBRO"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "Gestor de novembro"), all.end());
    EXPECT_EQ(memo(nov), "");
    // The November value must not leak into bimester 1, which has nothing stored and so declares.
    const report::Document jan = document({}, 0);
    const std::vector<std::string> jt = documentTexts(jan);
    EXPECT_NE(std::find(jt.begin(), jt.end(), "PERIODO: JANEIRO E FEVEREIRO"), jt.end());
    EXPECT_EQ(std::find(jt.begin(), jt.end(), "Gestor de novembro"), jt.end());
    EXPECT_EQ(memo(jan), kDeclaracao);
}

TEST_F(AnexoIIIReportTest, WithoutIdentificationRowTheLinesAndTheDeclarationStillPrint)
{
    identification();
    // The table exists but is empty, so the report has no identification row to print.
    inst->exec("DELETE FROM PREV_RESPONSAVEL");
    saveBimester();
    const report::Document doc = document();
    expectInOrder(documentTexts(doc),
                  {"I. ENTE FEDERATIVO", "Data", "Gestor", "Contraparte", "Observação:", "Representante Legal"});
    EXPECT_EQ(memo(doc), kDeclaracao);
}

// Whitespace of the PDF's layout reduced to single blanks.
std::string squeezed(const std::string& s)
{
    // Each run of blanks, newlines, tabs and form feeds becomes one blank, and leading whitespace
    // is dropped. For example, "\n a \r\n\tb" becomes "a b". A trailing run leaves one blank.
    std::string out;
    for (char ch : s) {
        const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == '\f';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : ch;
    }
    return out;
}

TEST_F(AnexoIIIReportTest, PdfShowsTheTypedInvestmentWithoutDeclaration)
{
    investment();
    // The PDF is written under this name and its extracted text is returned.
    const std::string pdf = testsupport::writtenPdfText(document(), "AnexoIII.pdf");
    expectPdfInOrder(pdf, {"DEMONSTRATIVO FINANCEIRO DO REGIME PRÓPRIO DE", "PREVIDÊNCIA SOCIAL",
                           "PERIODO: MAIO E JUNHO", "I. ENTE FEDERATIVO", "MUNICÍPIO DE EXEMPLO", "Data",
                           "31/05/2018", "Gestor", "Caixa Econômica Federal", "Valor Ativo/Operação", "2.500.000,00",
                           "Taxa de Juros", "6,5% a.a.", "Observação: fundo aberto", "Representante Legal",
                           "ANA MARIA COSTA", "Assinatura:"});
    // With a stored investment, no part of the declaration may appear in the PDF.
    EXPECT_EQ(pdf.find("Declaro"), std::string::npos);
}

TEST_F(AnexoIIIReportTest, PdfShowsTheDeclarationWhenNothingIsInvested)
{
    identification();
    saveBimester();
    const std::string pdf = testsupport::writtenPdfText(document(), "AnexoIII-declaracao.pdf");
    expectPdfInOrder(pdf, {"DEMONSTRATIVO FINANCEIRO DO REGIME PRÓPRIO DE", "PERIODO: MAIO E JUNHO", "Gestor",
                           "Contraparte", "Representante Legal", "Assinatura:", "Declaro, sob as penas da lei"});
    // The PDF breaks the declaration across lines. Squeezing the whitespace lets the full sentence
    // be matched as one string.
    EXPECT_NE(squeezed(pdf).find(kDeclaracao), std::string::npos) << pdf;
}

}  // namespace
