// The platform's own dialogs as the user meets them: the grid's delete confirmation in Portuguese, and
// the report preview's save dialog, which opens where the user saved last.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/db/ClientDataSet.h"
#include "platform/report/Document.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/DataSetGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translations.h"
#include "support/ModalSteps.h"
#include "support/UserFolders.h"
#include "support/QtApp.h"

namespace {

using testsupport::ModalSteps;

// Qt's own dialogs, with Qt's texts in Brazilian Portuguese, while the object lives.
class RealDialogs {
public:
    RealDialogs() : previous_(ui::installedDialogs()) { ui::setDialogs(&ui::qtDialogs()); }
    ~RealDialogs() { ui::setDialogs(previous_); }

private:
    ui::Dialogs* previous_;
    ui::QtTranslations texts_{QLocale(QLocale::Portuguese, QLocale::Brazil)};
};

// ---- the grid's delete confirmation ----

struct Exclusao {
    const char* nome;
    const char* botao;  // clicked in the confirmation
    int linhas;         // rows left
};

class DeleteConfirmationTest : public ::testing::TestWithParam<Exclusao> {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        cds.addFieldDef({"DESCR", FieldType::String, 20});
        cds.createDataSet();
        for (const char* d : {"Receita", "Despesa", "Saldo"}) {
            cds.append();
            cds.fieldByName("DESCR").setAsString(d);
            cds.post();
        }
        cds.MergeChangeLog();
    }
    db::ClientDataSet cds{"CDSLINHAS"};
};

TEST_P(DeleteConfirmationTest, CtrlDeleteAsksInPortugueseWithOkAndCancelar)
{
    RealDialogs real;
    ui::DataSetModel model(cds, {{"DESCR", "DESCRIÇÃO", true, {}}});
    QTableView view;
    view.setModel(&model);
    ui::DataSetGrid grid(&view, &model);
    view.show();
    view.setFocus();
    view.setCurrentIndex(model.index(1, 0));

    std::string texto, titulo;
    std::vector<std::string> botoes;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    ModalSteps steps;
    steps.on<QMessageBox>("confirmation", [&](QMessageBox& b) {
        texto = b.text().toStdString();
        titulo = b.windowTitle().toStdString();
        icone = b.icon();
        botoes = testsupport::buttonTexts(b);
        testsupport::clickButton(b, GetParam().botao);
    });
    steps.run([&] { QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier); });

    EXPECT_EQ(steps.pending(), std::vector<std::string>{});
    EXPECT_EQ(texto, "Excluir registro?");
    EXPECT_EQ(titulo, "Confirmação");
    EXPECT_EQ(icone, QMessageBox::Question);
    EXPECT_EQ(botoes, (std::vector<std::string>{"OK", "Cancelar"}));
    EXPECT_EQ(model.rowCount(), GetParam().linhas);
}

INSTANTIATE_TEST_SUITE_P(Respostas, DeleteConfirmationTest,
                         ::testing::Values(Exclusao{"OkDeletesTheRow", "OK", 2},
                                           Exclusao{"CancelarKeepsIt", "Cancelar", 3}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- Enter in the question and choice boxes ----

// A box asked through the dialogs seam: its default button stays the default while nothing else has the keys,
// and Enter presses a button that has the keys.
struct EnterInABox {
    const char* nome;
    const char* focused;  // the button given the keys ("" none)
    ui::Button expected;  // the answer Enter gives
};

class EnterInABoxTest : public ::testing::TestWithParam<EnterInABox> {
protected:
    void SetUp() override { testsupport::ensureQtApp(); }

    // Gives the keys to the button named (if any) and presses Enter where the keys are; the default button's
    // caption before that is kept.
    static void enter(QWidget& box, const char* focused, std::string& defaultCaption)
    {
        if (QApplication::activeWindow() != &box) QApplication::setActiveWindow(&box);
        for (QPushButton* b : box.findChildren<QPushButton*>())
            if (b->isDefault()) defaultCaption = b->text().toStdString();
        if (*focused) {
            for (QPushButton* b : box.findChildren<QPushButton*>())
                if (b->text() == QString::fromUtf8(focused)) b->setFocus(Qt::TabFocusReason);
        }
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : &box;
        QTest::keyClick(keys, Qt::Key_Return);
    }
};

TEST_P(EnterInABoxTest, QuestionKeepsNoAsDefault)
{
    RealDialogs real;
    std::string defaultCaption;
    ModalSteps steps;
    steps.on<QMessageBox>("question", [&](QMessageBox& b) { enter(b, GetParam().focused, defaultCaption); });
    ui::Button answer = ui::Button::None;
    steps.run([&] {
        answer = ui::showMessage("Deseja cancelar as alterações?", "Atenção", ui::Icon::None,
                                 {ui::Button::Yes, ui::Button::No}, ui::Button::No);
    });
    EXPECT_EQ(steps.pending(), std::vector<std::string>{});
    EXPECT_EQ(defaultCaption, "&Não");
    EXPECT_EQ(answer, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterInABoxTest,
                         ::testing::Values(EnterInABox{"EnterAnswersTheDefault", "", ui::Button::No},
                                           EnterInABox{"EnterOnSimAnswersSim", "&Sim", ui::Button::Yes}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(EnterInAChoiceTest, EnterPressesTheButtonThatHasTheKeys)
{
    testsupport::ensureQtApp();
    RealDialogs real;
    for (const auto& [focused, expected] : {std::pair{"", ui::Button::Yes}, std::pair{"&Digitar", ui::Button::No},
                                            std::pair{"&Cancelar", ui::Button::Cancel}}) {
        SCOPED_TRACE(focused);
        ui::ChoiceRequest r;
        r.text = "O que fazer?";
        r.caption = "Escolha a Opção";
        r.buttons = {{ui::Button::Yes, "&Visualizar", 75, 10}, {ui::Button::No, "&Digitar", 75, 90},
                     {ui::Button::Cancel, "&Cancelar", 80, 170}};
        r.defaultButton = ui::Button::Yes;
        std::string defaultCaption;
        ModalSteps steps;
        steps.on<QDialog>("choice", [&](QDialog& d) {
            if (QApplication::activeWindow() != &d) QApplication::setActiveWindow(&d);
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->isDefault()) defaultCaption = b->text().toStdString();
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (*focused && b->text() == QString::fromUtf8(focused)) b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Return);
        });
        ui::Button answer = ui::Button::None;
        steps.run([&] { answer = ui::dialogs().choice(r); });
        EXPECT_EQ(steps.pending(), std::vector<std::string>{});
        EXPECT_EQ(defaultCaption, "&Visualizar");
        EXPECT_EQ(answer, expected);
    }
}

// ---- the preview's save dialog ----

using testsupport::UserFolders;

report::Document smallReport()
{
    report::Document doc;
    doc.title = "Balanço";
    doc.fileName = "Balanco 2019";
    doc.pages.emplace_back();
    return doc;
}

class SaveDialogTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureQtApp(); }

    // Opens a preview, clicks "Salvar..." and, in the save dialog, saves into `folder` (empty: cancels).
    // Returns the folder the dialog proposed.
    std::string save(const QString& folder)
    {
        std::string proposta;
        report::PreviewWindow preview(smallReport());
        ModalSteps steps;
        testsupport::saveFromPreview(steps, folder, "balanco.pdf", [&](QFileDialog& d) {
            proposta = QDir::cleanPath(d.directory().absolutePath()).toStdString();
        });
        steps.run([&] { preview.exec(); });
        EXPECT_EQ(steps.pending(), std::vector<std::string>{});
        EXPECT_EQ(steps.unexpected(), std::vector<std::string>{});
        return proposta;
    }
};

TEST_F(SaveDialogTest, ProposesTheDocumentsFolderFirstThenTheFolderSavedToLast)
{
    RealDialogs real;
    UserFolders user;
    const QString documentos = user.home() + "/Documents";
    const QString relatorios = user.home() + "/relatorios", outra = user.home() + "/outra";
    for (const QString& d : {documentos, relatorios, outra}) ASSERT_TRUE(QDir().mkpath(d));

    EXPECT_EQ(save({}), documentos.toStdString()) << "first time: the user's documents";
    EXPECT_EQ(save(relatorios), documentos.toStdString()) << "a cancelled dialog keeps nothing";
    EXPECT_TRUE(QFileInfo::exists(relatorios + "/balanco.pdf"));
    EXPECT_EQ(save(outra), relatorios.toStdString());
    EXPECT_EQ(save({}), outra.toStdString());
    // The folder is kept in the user's configuration folder, not beside the program.
    EXPECT_TRUE(QFileInfo::exists(user.home() + "/.config/" + QCoreApplication::applicationName() + "/preview.ini"));
    // A folder saved to that is gone since gives the documents folder again.
    ASSERT_TRUE(QDir(outra).removeRecursively());
    EXPECT_EQ(save({}), documentos.toStdString());
}

}  // namespace
