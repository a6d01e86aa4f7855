// Amounts the program cannot hold exactly: refused where they are typed into an annex grid, and a
// message that names the line where they come from the database or from a sum of the ledger.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <utility>
#include <vector>
#include <QTest>

#include "AnexoIIFixture.h"
#include "GridKeys.h"
#include "platform/core/Exceptions.h"
#include "support/PageModel.h"

namespace {

using anexo2::AnexoIITest;
using ui::Button;

const char* const kRecusa =
    "\rInforme um valor de -99.999.999.999,99 a 99.999.999.999,99, com até quatro casas decimais.";
const char* const kFaixa = "Valor fora da faixa permitida (de -99.999.999.999,99 a 99.999.999.999,99): ";
// What the application's handler puts before a conversion error.
const char* const kConversao =
    "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro "
    "Ocorreu:";
const char* const kLinha110 = "Contribuição do ente relativa à renumeração dos servidores civis";

struct Digitado {
    const char* texto;
    bool aceito;
    double guardado;     // the double stored in PREV_ANEXO4, when accepted
    const char* celula;  // the cell as the grid shows it afterwards
};

const Digitado kDigitados[] = {
    {"99999999999,99", true, 99999999999.99, "99.999.999.999,99"},  // the largest amount
    {"-99999999999,99", true, -99999999999.99, "-99.999.999.999,99"},
    {"99.999.999.999,99", true, 99999999999.99, "99.999.999.999,99"},
    {"1.234,56", true, 1234.56, "1.234,56"},
    {"-1.234,56", true, -1234.56, "-1.234,56"},
    {"12345678901,2345", true, 12345678901.2345, "12.345.678.901,23"},  // fifteen digits, four decimals
    {"0,0001", true, 0.0001, "0,00"},
    {"99999999999,995", false, 0, ""},  // just past the largest amount
    {"100000000000", false, 0, ""},
    {"-100.000.000.000,00", false, 0, ""},
    {"99999999999999999999999", false, 0, ""},
    {"1e308", false, 0, ""},
    {"-1e308", false, 0, ""},
    {"1e309", false, 0, ""},  // past what a double holds
    {"0,00001", false, 0, ""},  // a fifth decimal
};

// The grid commits after the editor had the key, and edits a refused cell again after closing it.
void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class TypedAmountTest : public AnexoIITest, public ::testing::WithParamInterface<Digitado> {};

TEST_P(TypedAmountTest, IsStoredExactlyOrRefusedWithTheTextKept)
{
    const Digitado& d = GetParam();
    install("2012");
    withForm([&](Tfrmanexo4& form) {
        form.show();
        locate(1, 10);
        const Value antes = mes().fieldByName("VALOR1").value();
        QTableView* grade = form.DBGrid1;
        const QModelIndex celula = form.DataSource2->index(0, 1);  // VALOR1 of line 1/10
        grade->setFocus();
        grade->setCurrentIndex(celula);
        const QString texto = QString::fromUtf8(d.texto);
        if (!d.aceito) dialogs.answer(Button::Ok);
        QTest::keyClick(grade, texto.at(0).toLatin1());  // any key opens the editor with it
        auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();

        if (d.aceito) {
            locate(1, 10);
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_EQ(grade->indexWidget(celula), nullptr) << "the editor closes";
            EXPECT_EQ(form.DataSource2->data(celula).toString().toStdString(), d.celula);
            form.btnOk->click();
            EXPECT_EQ(form.ModalResult, Button::Ok);
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            const ui::RecordedDialog& m = dialogs.shown()[0];
            EXPECT_EQ(m.text, std::string("O valor digitado não pode ser guardado exatamente: ") + d.texto + kRecusa);
            EXPECT_EQ(m.caption, "Atenção");
            EXPECT_EQ(m.icon, ui::Icon::Warning);
            // The cell is edited again with what was typed, to be corrected.
            editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), texto);
            EXPECT_EQ(grade->currentIndex(), celula);
            // The line stays current while the text waits to be corrected.
            EXPECT_EQ(mes().fieldByName("GRUPO").asInteger(), 1);
            EXPECT_EQ(mes().fieldByName("SEQ").asInteger(), 10);
            EXPECT_EQ(mes().fieldByName("VALOR1").value(), antes) << "nothing reached the line";

            // Corrected, it is taken.
            editor->setText("1.234,56");
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
            EXPECT_EQ(grade->indexWidget(celula), nullptr);
            EXPECT_EQ(form.DataSource2->data(celula).toString(), "1.234,56");
            EXPECT_EQ(dialogs.shown().size(), 1u);
            form.btnOk->click();
            EXPECT_EQ(form.ModalResult, Button::Ok);
        }
    });
    const DataPacket linha = stored("WHERE BIM = 3 AND GRUPO = 1 AND SEQ = 10");
    ASSERT_EQ(linha.rows.size(), 1u);
    EXPECT_EQ(linha.rows[0][5].asDouble(), d.aceito ? d.guardado : 1234.56);
}

INSTANTIATE_TEST_SUITE_P(Table, TypedAmountTest, ::testing::ValuesIn(kDigitados),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// A text that is no number: the field refuses it, the application's handler says so in Portuguese,
// the view is not left committing and the cell is edited again with the text, to be corrected.
struct NaoNumero {
    const char* nome;
    const char* texto;
    Qt::Key sai;  // the key that leaves the cell
};

const NaoNumero kNaoNumeros[] = {
    {"LettersThenEnter", "12x", Qt::Key_Return},
    {"LettersThenTab", "abc", Qt::Key_Tab},
    {"PointAsDecimalSeparatorThenTab", "2.5", Qt::Key_Tab},
};

class NoNumberTest : public AnexoIITest, public ::testing::WithParamInterface<NaoNumero> {};

TEST_P(NoNumberTest, IsRefusedInPortugueseAndEditedAgain)
{
    const NaoNumero& c = GetParam();
    install("2012");
    withForm([&](Tfrmanexo4& form) {
        form.show();
        QTableView* grade = form.DBGrid1;
        const QModelIndex celula = form.DataSource2->index(0, 1);
        grade->setFocus();
        grade->setCurrentIndex(celula);
        dialogs.answer(Button::Ok);
        QTest::keyClick(grade, c.texto[0]);  // any key opens the editor with it
        auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, c.texto + 1);
        QTest::keyClick(editor, c.sai);
        settle();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text, "Número inválido favor redigitá-lo!");
        EXPECT_EQ(dialogs.shown()[0].caption, "Atenção");
        EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Information);
        EXPECT_EQ(grade->currentIndex(), celula);
        editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text().toStdString(), c.texto);

        editor->setText("12,50");
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        EXPECT_EQ(grade->indexWidget(celula), nullptr);
        EXPECT_EQ(form.DataSource2->data(celula).toString(), "12,50");
        form.btnOk->click();
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    const DataPacket linha = stored("WHERE BIM = 3 AND GRUPO = 1 AND SEQ = 10");
    ASSERT_EQ(linha.rows.size(), 1u);
    EXPECT_EQ(linha.rows[0][5].asDouble(), 12.5);
}

INSTANTIATE_TEST_SUITE_P(Table, NoNumberTest, ::testing::ValuesIn(kNaoNumeros),
                         [](const auto& info) { return std::string(info.param.nome); });

// However the cell is left, a refused amount brings the grid back to it with the typed text.
TEST_F(AnexoIITest, RefusedAmountIsEditedAgainWhicheverWayTheCellIsLeft)
{
    install("2012");
    withForm([&](Tfrmanexo4& form) {
        form.show();
        QTableView* grade = form.DBGrid1;
        const QModelIndex celula = form.DataSource2->index(0, 2);  // VALOR2 of line 1/10
        const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> saidas = {
            {"Tab", [](QWidget* editor) { QTest::keyClick(editor, Qt::Key_Tab); }},
            {"Enter", [](QWidget* editor) { QTest::keyClick(editor, Qt::Key_Enter); }},
            {"click on another row",
             [&](QWidget*) {
                 const QRect r = grade->visualRect(form.DataSource2->index(2, 1));
                 QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
             }},
        };
        for (const auto& [nome, sai] : saidas) {
            SCOPED_TRACE(nome);
            const size_t antes = dialogs.shown().size();
            dialogs.answer(Button::Ok);
            grade->setFocus();
            grade->setCurrentIndex(celula);
            QLineEdit* editor = gridtest::typeOverCell(form, "1e308");
            ASSERT_NE(editor, nullptr);
            sai(editor);
            settle();
            ASSERT_EQ(dialogs.shown().size(), antes + 1);
            EXPECT_EQ(dialogs.shown().back().text,
                      std::string("O valor digitado não pode ser guardado exatamente: 1e308") + kRecusa);
            EXPECT_EQ(grade->currentIndex(), celula);
            editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), "1e308");
            QTest::keyClick(editor, Qt::Key_Escape);
            settle();
        }
    });
}

// "&Ok" with a text still in the cell editor that cannot be taken: the message, then the form stays
// open with the text to be corrected and nothing saved; corrected, "&Ok" saves it.
struct OkComTexto {
    const char* nome;
    const char* texto;
    bool numero;  // out of range, or no number at all
    std::function<void(QPushButton*)> confirma;
};

const OkComTexto kOksComTexto[] = {
    {"OutOfRangeByMouse", "1e308", true, [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
    {"OutOfRangeByKeyboard", "99999999999999999999999", true, [](QPushButton* b) { b->click(); }},
    {"NoNumberByMouse", "12x", false, [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
};

class OkWithTextTest : public AnexoIITest, public ::testing::WithParamInterface<OkComTexto> {};

TEST_P(OkWithTextTest, OkKeepsTheFormOpenWithTheTextUntilCorrected)
{
    const OkComTexto& c = GetParam();
    const std::string mensagem =
        c.numero ? std::string("O valor digitado não pode ser guardado exatamente: ") + c.texto + kRecusa
                 : std::string("Número inválido favor redigitá-lo!");
    install("2012");
    withForm([&](Tfrmanexo4& form) {
        gridtest::focusCell(form, 0, 1);  // VALOR1 of line 1/10
        QTableView* grade = form.DBGrid1;
        const QModelIndex celula = grade->currentIndex();
        QLineEdit* editor = gridtest::typeOverCell(form, c.texto);
        ASSERT_NE(editor, nullptr);
        dialogs.answer(Button::Ok);
        c.confirma(form.btnOk);
        settle();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text, mensagem);
        EXPECT_EQ(form.ModalResult, Button::None) << "the form stays open";
        EXPECT_TRUE(form.isVisible());
        editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), c.texto);

        editor->setText("1.234,56");
        c.confirma(form.btnOk);
        EXPECT_EQ(form.ModalResult, Button::Ok);
        EXPECT_EQ(dialogs.shown().size(), 1u);
    });
    const DataPacket linha = stored("WHERE BIM = 3 AND GRUPO = 1 AND SEQ = 10");
    ASSERT_EQ(linha.rows.size(), 1u);
    EXPECT_EQ(linha.rows[0][5].asDouble(), 1234.56);
}

INSTANTIATE_TEST_SUITE_P(Table, OkWithTextTest, ::testing::ValuesIn(kOksComTexto),
                         [](const auto& info) { return std::string(info.param.nome); });

// A value that another program wrote in PREV_ANEXO4.
struct Guardado {
    const char* valor;    // SQL literal
    const char* mostrado; // in the message
};

const Guardado kGuardados[] = {
    {"1e308", "1e+308"},
    {"-1e23", "-1e+23"},
    {"100000000000", "100000000000"},
    {"99999999999.995", "99999999999.995"},
};

class SavedLinesTest : public AnexoIITest {
protected:
    // The lines of bimester 3 saved, then line 1/10 changed behind the program's back.
    void prepare(const std::string& valor)
    {
        install("2012");
        withForm([&](Tfrmanexo4& form) {
            form.btnOk->click();
            ASSERT_EQ(form.ModalResult, Button::Ok);
        });
        inst->exec("UPDATE PREV_ANEXO4 SET VALOR2 = " + valor + " WHERE BIM = 3 AND GRUPO = 1 AND SEQ = 10");
    }
};

class StoredAmountTest : public SavedLinesTest, public ::testing::WithParamInterface<Guardado> {};

TEST_P(StoredAmountTest, ReportStopsWithAMessageNamingTheLineAndTheGridShowsNoFigure)
{
    const Guardado& g = GetParam();
    prepare(g.valor);
    withForm([&](Tfrmanexo4& form) {
        EXPECT_EQ(form.DataSource2->data(form.DataSource2->index(0, 2)).toString(), "fora da faixa");
        try {
            dmPrevAnexoII->relatorio();
            ADD_FAILURE() << "the report was built";
        } catch (const EAmountOutOfRange& e) {
            EXPECT_EQ(std::string(e.what()), kFaixa + std::string(g.mostrado) + "\rLinha: \"" + kLinha110 + "\"");
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Table, StoredAmountTest, ::testing::ValuesIn(kGuardados),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SavedLinesTest, LargestAmountPrintsAsStored)
{
    prepare("-99999999999.99");
    const report::Document doc = document();
    const testsupport::Texts textos = testsupport::documentTexts(doc);
    EXPECT_TRUE(testsupport::has(textos, "-99.999.999.999,99"));
    for (const std::string& t : textos) EXPECT_EQ(t.find("922.337"), std::string::npos) << t;
}

// Lines in range whose sum is not.
struct Soma {
    const char* nome;
    std::vector<std::string> linhas;  // SET ... WHERE of PREV_ANEXO4, bimester 3
    const char* mensagem;
};

const Soma kSomas[] = {
    {"RevenueTotal",
     {"VALOR1 = 60000000000 WHERE GRUPO = 1 AND SEQ = 10", "VALOR1 = 60000000000 WHERE GRUPO = 1 AND SEQ = 20"},
     "60000000000 + 60000000000\rLinha: \"Totais de I. Receita\""},
    {"ExpenseTotal",
     {"VALOR2 = -99999999999.99 WHERE GRUPO = 2 AND SEQ = 10", "VALOR2 = -0.01 WHERE GRUPO = 2 AND SEQ = 20"},
     "-99999999999.99 + -0.01\rLinha: \"Totais de II. Despesa\""},
    {"Result",
     {"VALOR1 = 99999999999.99 WHERE GRUPO = 1 AND SEQ = 10", "VALOR1 = -0.01 WHERE GRUPO = 2 AND SEQ = 10"},
     "99999999999.99 - -0.01\rLinha: \"III. Resultado Previdenciário (I-II)\""},
};

class SumOutOfRangeTest : public SavedLinesTest, public ::testing::WithParamInterface<Soma> {};

TEST_P(SumOutOfRangeTest, ReportStopsWithAMessageNamingTheTotalsLine)
{
    const Soma& soma = GetParam();
    prepare("0");
    for (const std::string& l : soma.linhas) inst->exec("UPDATE PREV_ANEXO4 SET " + l + " AND BIM = 3");
    withForm([&](Tfrmanexo4&) {
        try {
            dmPrevAnexoII->relatorio();
            ADD_FAILURE() << "the report was built";
        } catch (const EAmountOutOfRange& e) {
            EXPECT_EQ(std::string(e.what()), kFaixa + std::string(soma.mensagem));
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Table, SumOutOfRangeTest, ::testing::ValuesIn(kSomas),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AnexoIITest, LedgerSumOutOfRangeStopsTheImportWithTheLine)
{
    install("2012");
    // Two receipts of ficha 901 in May that the ledger can hold, whose sum the program cannot.
    inst->exec("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (901, '02.05.2012', 9999999999999.99)");
    inst->exec("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (901, '03.05.2012', 9999999999999.99)");
    withForm([&](Tfrmanexo4& form) {
        dialogs.answer(Button::Yes);
        dialogs.answer(Button::Ok);
        form.BitBtn1->click();
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[1].text,
                  kConversao + std::string(kFaixa) + "20000000000799.98\rLinha: \"" + kLinha110 + "\"");
        EXPECT_EQ(form.DataSource2->data(form.DataSource2->index(0, 1)).toString(), "0,00")
            << "nothing was imported into the line";
    });
}

}  // namespace

namespace {

// A refused amount stops the form's buttons as it stops leaving the cell: the form stays open with the
// cell edited again, nothing is saved, and the warning is told once.
TEST_F(AnexoIITest, RefusedAmountKeepsTheFormOpenWhicheverButtonIsPressed)
{
    install("2012");
    const std::vector<std::pair<const char*, std::function<void(Tfrmanexo4&)>>> botoes = {
        {"Ok clicked", [](Tfrmanexo4& f) { QTest::mouseClick(f.btnOk, Qt::LeftButton); }},
        {"Ok by its shortcut, the focus kept", [](Tfrmanexo4& f) { f.btnOk->click(); }},
        {"Cancela clicked", [](Tfrmanexo4& f) { QTest::mouseClick(f.BtnCancelar, Qt::LeftButton); }},
        {"Cancela by its shortcut, the focus kept", [](Tfrmanexo4& f) { f.BtnCancelar->click(); }},
    };
    for (const auto& [nome, aperta] : botoes) {
        SCOPED_TRACE(nome);
        withForm([&](Tfrmanexo4& form) {
            gridtest::focusCell(form, 0, 1);  // VALOR1 of line 1/10
            QTableView* grade = form.DBGrid1;
            const QModelIndex celula = grade->currentIndex();
            QTest::keyClick(grade, '1');  // any key opens the editor with it
            auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, "e308");
            const size_t antes = dialogs.shown().size();
            dialogs.answer(Button::Ok);
            aperta(form);
            settle();
            ASSERT_EQ(dialogs.shown().size(), antes + 1);
            EXPECT_EQ(dialogs.shown().back().text,
                      std::string("O valor digitado não pode ser guardado exatamente: 1e308") + kRecusa);
            EXPECT_EQ(form.ModalResult, Button::None);
            EXPECT_TRUE(form.isVisible());
            editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), "1e308");
            QTest::keyClick(editor, Qt::Key_Escape);
            settle();
            form.hide();
        });
        EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 0u);
    }
}

}  // namespace
