// Reports laid out without texts drawn over each other or out of their columns: the annual statements of the
// demo installation's ledger, and the annexes with the longest descriptions a user can type. Every report
// that the report tests build from their fixtures (the three bimonthly annexes and the four statements, long
// ones included) goes through the same check in its fixture.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <utility>

#include "AnexoIIFixture.h"
#include "AnexoIIIFixture.h"
#include "AnexoIVFixture.h"
#include "StatementFixture.h"
#include "platform/report/Renderer.h"
#include "statements/UBALANCOECONOMICO15.h"
#include "statements/UBALANCOFINANCEIRO.h"
#include "statements/UBALANCOORCAMENTARIO.h"
#include "statements/UBALANCOPATRIMONIAL14.h"
#include "support/LayoutCheck.h"
#include "support/PageModel.h"
#include "support/ReportFiles.h"

namespace {

template <class Form>
report::Document onDemoLedger()
{
    report::Document doc;
    statementtest::computeOnDemoLedger<Form>([&](Form& f) { doc = f.relatorio(); });
    return doc;
}

// The entity's texts about as long as their columns hold: name (80 letters), address (196 of 200), city
// (59 of 60).
const char* const kEntidadeLonga =
    "UPDATE CADCLI SET CLNT1 = 'PREFEITURA MUNICIPAL DA ESTÂNCIA TURÍSTICA E BALNEÁRIA DE SÃO JOSÉ DO EXEMPLO "
    "DO', ENDERE = 'Praça Doutor Joaquim Antônio de Albuquerque Cavalcanti, 1500 - Edifício do Paço Municipal, "
    "segundo andar, salas 201 a 215 - Centro Histórico - Caixa Postal 12345 - Próximo à Catedral Metropolitana', "
    "CID = 'São José do Exemplo do Norte da Serra da Mantiqueira Paulis'";

// The statement on the demo ledger, the entity's texts as long as they can be.
template <class Form>
report::Document withLongEntity()
{
    testsupport::ensureQtApp();
    report::setRegionalSettings(report::brazilianSettings());
    testdb::Installation inst("2012");
    inst.createYearDatabase({"qorv_schema.sql", "qorv_demo_seed.sql"});
    inst.createChartDatabase();
    inst.exec(kEntidadeLonga);
    ui::ScriptedDialogs dialogs;
    report::Document doc;
    testprog::runProgram(testprog::kLauncher, [&] {
        Form f(PrincipalPrev);
        f.FormCreate();
        doc = f.relatorio();
    });
    return doc;
}

struct DemoStatement {
    const char* name;
    std::function<report::Document()> build;
};

const DemoStatement kDemoStatements[] = {
    {"anexo12", onDemoLedger<TFrmBalancoOrcamentario>},
    {"anexo13", onDemoLedger<TfrmbalancoFinanceiro>},
    {"anexo14", onDemoLedger<TFRMBALANCOPATRIMONIAL>},
    {"anexo15", onDemoLedger<TFRMBALANCOECONOMICO>},
};

void PrintTo(const DemoStatement& s, std::ostream* os)
{
    *os << s.name;
}

class DemoStatementLayoutTest : public ::testing::TestWithParam<DemoStatement> {};

// Amounts that pdftotext reads glued to the text before them ("Conceder990.000,00").
std::vector<std::string> amountsGluedToText(const std::string& text)
{
    static const std::regex amount("[0-9]{1,3}(\\.[0-9]{3})*,[0-9]{2}");
    std::vector<std::string> glued;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), amount); it != std::sregex_iterator(); ++it) {
        const auto at = static_cast<size_t>(it->position());
        if (at == 0) continue;
        const char before = text[at - 1];
        if (before != ' ' && before != '\n' && before != '(' && before != '-' && before != '.' &&
            !(before >= '0' && before <= '9'))
            glued.push_back(text.substr(at > 20 ? at - 20 : 0, it->length() + std::min<size_t>(at, 20)));
    }
    return glued;
}

// Whether the document shows the text whole: from its first line, the lines under it in the same box
// column, joined by blanks, read so.
bool readsWhole(const report::Document& doc, const std::string& whole)
{
    for (const report::Page& p : doc.pages) {
        const auto items = p.textItems();
        for (const report::TextItem* first : items) {
            if (whole.rfind(first->text, 0) != 0) continue;
            std::string read = first->text;
            for (const report::TextItem* t : items)
                if (t->box.y > first->box.y && t->box.x == first->box.x && t->box.width == first->box.width &&
                    read.size() < whole.size())
                    read += " " + t->text;
            if (read == whole) return true;
        }
    }
    return false;
}

TEST_P(DemoStatementLayoutTest, NoTextOverprintsOrLeavesItsColumn)
{
    const DemoStatement& s = GetParam();
    const report::Document doc = s.build();
    ASSERT_FALSE(doc.pages.empty());
    testsupport::expectCleanLayout(doc, s.name);
    const std::string text = testsupport::writtenPdfText(doc, std::string(s.name) + "-demo.pdf");
    EXPECT_EQ(amountsGluedToText(text), std::vector<std::string>{}) << text;
    report::writePng(doc, 0, testsupport::artifactPath(std::string(s.name) + "-demo.png"), 150);
}

TEST(LongEntityLayoutTest, EveryStatementWrapsTheEntitysTextsWithinThePage)
{
    const std::pair<const char*, std::function<report::Document()>> statements[] = {
        {"anexo12", withLongEntity<TFrmBalancoOrcamentario>},
        {"anexo13", withLongEntity<TfrmbalancoFinanceiro>},
        {"anexo14", withLongEntity<TFRMBALANCOPATRIMONIAL>},
        {"anexo15", withLongEntity<TFRMBALANCOECONOMICO>}};
    for (const auto& [name, build] : statements) {
        const report::Document doc = build();
        ASSERT_FALSE(doc.pages.empty()) << name;
        testsupport::expectCleanLayout(doc, name);
        EXPECT_TRUE(readsWhole(doc, "PREFEITURA MUNICIPAL DA ESTÂNCIA TURÍSTICA E BALNEÁRIA DE SÃO JOSÉ DO EXEMPLO DO"))
            << name;
    }
}

// What the preview shows at two zooms and what the PDF holds: each text drawn where the layout measured it.
TEST_P(DemoStatementLayoutTest, EachTextDrawnWhereMeasuredOnScreensAndInThePdf)
{
    const report::Document doc = GetParam().build();
    ASSERT_FALSE(doc.pages.empty());
    testsupport::expectCleanOnDevices(doc, std::string(GetParam().name) + "-devices");
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoStatementLayoutTest, ::testing::ValuesIn(kDemoStatements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DemoBalancoPatrimonialLayoutTest, DeepCaptionsWrapAboveTheirAmountsInThePdf)
{
    const report::Document doc = onDemoLedger<TFRMBALANCOPATRIMONIAL>();
    ASSERT_FALSE(doc.pages.empty());
    const report::Page& page = doc.pages[0];
    // Level 6 of the liabilities: the caption keeps left of its sum, which stands on its first line.
    for (const char* caption : {"Plano Previdenciário - Benefícios Concedidos",
                                "Plano Previdenciário - Benefícios a Conceder"}) {
        const report::TextItem* first = testsupport::findOnHalf(page, caption, true);
        ASSERT_NE(first, nullptr) << caption;
        const report::TextItem* amount = testsupport::beside(page, caption, true);
        ASSERT_NE(amount, nullptr) << caption;
        EXPECT_LE(first->box.right(), amount->box.x) << caption;
    }
    const std::string text = testsupport::writtenPdfText(doc, "anexo14-demo-wrapped.pdf");
    for (const char* t : {"Plano Previdenciário - Benefícios", "Concedidos", "a Conceder"})
        EXPECT_NE(text.find(t), std::string::npos) << t << " in:\n" << text;
    EXPECT_EQ(text.find("Conceder9"), std::string::npos) << text;
    EXPECT_EQ(text.find("Concedidos1"), std::string::npos) << text;
}

// Captions take the width their line leaves free, up to their own amount: on the sample none of these wraps.
TEST(DemoBalancoPatrimonialLayoutTest, CaptionsReadOnOneLineLeftOfTheirAmounts)
{
    const report::Document doc = onDemoLedger<TFRMBALANCOPATRIMONIAL>();
    ASSERT_FALSE(doc.pages.empty());
    const report::Page& page = doc.pages[0];
    const std::pair<const char*, bool> legendas[] = {
        {"Fundos de Investimento de Renda Fixa", false},
        {"Notas do Tesouro Nacional - Série B", false},
        {"Custos e Despesas pagas Antecipadamente", false},
        {"RESPONSABILIDADES POR VALORES, TÍTULOS E BENS", false},
        {"PROVISÕES MATEMÁTICAS PREVIDENCIÁRIAS", true},
        {"Plano Previdenciário - Benefícios Concedidos", true},
        {"VALORES, TITULOS E BENS SOB RESPONSABILIDADE", true},
    };
    for (const auto& [legenda, direita] : legendas) {
        const report::TextItem* linha = testsupport::findOnHalf(page, legenda, direita);
        ASSERT_NE(linha, nullptr) << legenda;
        EXPECT_EQ(linha->text, legenda);
        const report::TextItem* valor = testsupport::beside(page, legenda, direita);
        ASSERT_NE(valor, nullptr) << legenda;
        EXPECT_LT(linha->box.right(), valor->box.x) << legenda;
    }
}

// A line description as long as the tables hold (150 letters), typed over a fixed caption.
const std::string kDescricaoLonga =
    "Contribuições previdenciárias do ente relativas aos servidores ativos cedidos a outros órgãos, "
    "recolhidas com atraso e acrescidas de juros e de multa.";

// The long description read whole in its column, and no amount of its line glued to it in the written PDF.
// The document has been checked for overprinting by the fixture.
void expectLongDescriptionWhole(const report::Document& doc, const char* pdf)
{
    EXPECT_TRUE(readsWhole(doc, kDescricaoLonga));
    const std::string text = testsupport::writtenPdfText(doc, pdf);
    EXPECT_EQ(amountsGluedToText(text), std::vector<std::string>{}) << text;
}

class LongDescriptionAnnexIITest : public anexo2::AnexoIITest {};
class LongDescriptionAnnexIVTest : public anexo4::AnexoIVTest {};

TEST_F(LongDescriptionAnnexIITest, WrapsWithinItsColumnBesideItsAmounts)
{
    ASSERT_EQ(QString::fromStdString(kDescricaoLonga).size(), 150);
    install("2018");
    withForm([&](Tfrmanexo4& form) {
        locate(1, 10);
        mes().edit();
        mes().fieldByName("DESCR").setAsString(kDescricaoLonga);
        mes().post();
        setValor(1, 10, "VALOR1", 1285000.0);
        setValor(1, 10, "VALOR2", 990000.0);
        form.btnOk->click();
        ASSERT_EQ(form.ModalResult, ui::Button::Ok);
    });
    expectLongDescriptionWhole(document(), "AnexoII-descricao-longa.pdf");
}

TEST_F(LongDescriptionAnnexIVTest, WrapsWithinItsColumnBesideItsAmounts)
{
    install("2018");
    withForm([&](Tfrmanexo2& form) {
        setDescr(1, 10, kDescricaoLonga);
        setValor(1, 10, "VALOR1", 1285000.0);
        form.btnOk->click();
        ASSERT_EQ(form.ModalResult, ui::Button::Ok);
    });
    expectLongDescriptionWhole(document(), "AnexoIV-descricao-longa.pdf");
}

// A text of n letters: the words repeated as often as needed.
std::string filled(const QString& words, int n)
{
    QString s;
    while (s.size() < n) s += words + " ";
    return s.left(n).toStdString();
}

// The identification row with every text as long as its column holds.
std::string fullIdentification()
{
    std::string cols, vals;
    auto add = [&](const std::string& col, const std::string& val) {
        cols += (cols.empty() ? "" : ", ") + col;
        vals += (vals.empty() ? "'" : ", '") + val + "'";
    };
    for (const std::string p : {"ENTE_", "UNIDADE_"}) {
        add(p + "NOME", filled("INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES MUNICIPAIS DE SÃO JOSÉ", 80));
        add(p + "UF", "SP");
        add(p + "CNPJ", "12.345.678/0001-90");
        add(p + "ENDER", filled("Avenida Governador Doutor Antônio Carlos de Magalhães, 1500", 100));
        add(p + "CEP", "12345-000");
        add(p + "LEGAL", filled("MARIA APARECIDA DOS SANTOS FERREIRA DE ALBUQUERQUE", 80));
        add(p + "CPF", "123.456.789-00");
        add(p + "CARGO", filled("Superintendente Executiva de Previdência", 40));
        add(p + "DDD", "012");
        add(p + "FONE", "3333-44445");
        add(p + "EMAIL", filled("superintendencia.previdencia@ipmsaojose.sp.gov.br", 60));
    }
    return "INSERT INTO PREV_RESPONSAVEL (" + cols + ") VALUES (" + vals + ")";
}

class FullIdentificationAnnexIITest : public anexo2::AnexoIITest {};
class FullIdentificationAnnexIIITest : public anexo3::AnexoIIITest {};
class FullIdentificationAnnexIVTest : public anexo4::AnexoIVTest {};

// Each report is checked for overprinting by its fixture.
TEST_F(FullIdentificationAnnexIITest, TextsWrapWithinTheirFields)
{
    install("2018");
    createIdentificationTable();
    inst->exec(fullIdentification());
    const report::Document doc = document();
    EXPECT_TRUE(readsWhole(doc, filled("INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES MUNICIPAIS DE SÃO JOSÉ", 80)));
    EXPECT_TRUE(readsWhole(doc, filled("superintendencia.previdencia@ipmsaojose.sp.gov.br", 60)));
}

TEST_F(FullIdentificationAnnexIIITest, TextsWrapWithinTheirFields)
{
    createIdentificationTable();
    inst->exec(fullIdentification());
    inst->exec(kEntidadeLonga);
    const report::Document doc = document();
    EXPECT_TRUE(readsWhole(doc, filled("Avenida Governador Doutor Antônio Carlos de Magalhães, 1500", 100)));
    report::writePdf(doc, testsupport::artifactPath("AnexoIII-identificacao-longa.pdf"));
}

TEST_F(FullIdentificationAnnexIVTest, TextsWrapWithinTheirFields)
{
    install("2018");
    createIdentificationTable();
    inst->exec(fullIdentification());
    const report::Document doc = document();
    EXPECT_TRUE(readsWhole(doc, filled("MARIA APARECIDA DOS SANTOS FERREIRA DE ALBUQUERQUE", 80)));
    report::writePdf(doc, testsupport::artifactPath("AnexoIV-identificacao-longa.pdf"));
}

// The annexes of an entity whose name fills its field, with their lines imported and saved, as the preview
// shows them at two zooms and as their PDFs hold them: each text drawn where the layout measured it.
class DeviceLayoutAnnexIITest : public anexo2::AnexoIITest {};
class DeviceLayoutAnnexIIITest : public anexo3::AnexoIIITest {};
class DeviceLayoutAnnexIVTest : public anexo4::AnexoIVTest {};

TEST_F(DeviceLayoutAnnexIITest, EachTextDrawnWhereMeasuredOnScreensAndInThePdf)
{
    install("2012");
    inst->exec(kEntidadeLonga);
    withForm([&](Tfrmanexo4& form) {
        import(form);
        form.btnOk->click();
        ASSERT_EQ(form.ModalResult, ui::Button::Ok);
    });
    testsupport::expectCleanOnDevices(document(), "AnexoII-devices");
}

TEST_F(DeviceLayoutAnnexIIITest, EachTextDrawnWhereMeasuredOnScreensAndInThePdf)
{
    inst->exec(kEntidadeLonga);
    saveBimester();
    testsupport::expectCleanOnDevices(document(), "AnexoIII-devices");
}

TEST_F(DeviceLayoutAnnexIVTest, EachTextDrawnWhereMeasuredOnScreensAndInThePdf)
{
    install("2012");
    inst->exec(kEntidadeLonga);
    withForm([&](Tfrmanexo2& form) {
        import(form);
        form.btnOk->click();
        ASSERT_EQ(form.ModalResult, ui::Button::Ok);
    });
    testsupport::expectCleanOnDevices(document(), "AnexoIV-devices");
}

}  // namespace
