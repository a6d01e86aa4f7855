// The program as it ships: started through the start that main runs, on a sample installation,
// offscreen, driven with the mouse and the keyboard as a user drives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/UAguardeVista.h"
#include "app/program/ProgramStart.h"
#include "app/uPrincipalPrev.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/ChoiceDialog.h"
#include "statements/BimonthlyAnnexForm.h"
#include "support/Installation.h"
#include "support/ModalSteps.h"
#include "support/UserFolders.h"

namespace {

using testsupport::ModalSteps;

// What the test does once the program's main window shows; the program ends after it.
std::function<void()>& whileRunning()
{
    static std::function<void()> f;
    return f;
}

// Waits, turn by turn of the message loop, for the main window; then runs the test's part and closes
// the program with its exit button.
void atMainWindow()
{
    if (!whileRunning()) return;
    if (!PrincipalPrev || !PrincipalPrev->isVisible()) {
        QTimer::singleShot(0, atMainWindow);
        return;
    }
    whileRunning()();
    whileRunning() = nullptr;
    QTest::mouseClick(PrincipalPrev->BtnFechar, Qt::LeftButton);
}

// Runs with the creation of every application object of this process, before the program block.
void onApplicationCreated()
{
    QTimer::singleShot(0, atMainWindow);
}

// Starts the program as the launcher does, from the installation's folder.
int startProgram(const testdb::Installation& inst, const std::function<void()>& test)
{
    static const bool hooked = [] {
        qAddPreRoutine(onApplicationCreated);
        return true;
    }();
    (void)hooked;
    std::vector<std::string> args{inst.folder() + "/prevcontas", "zv", "x", "JOAO", "DA", "SILVA"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    whileRunning() = test;
    const int exitCode = StartProgram(static_cast<int>(args.size()), argv.data());
    EXPECT_EQ(whileRunning(), nullptr) << "the main window never showed";
    whileRunning() = nullptr;
    return exitCode;
}

void clickItem(QTreeWidget& list, int index)
{
    const QRect at = list.visualItemRect(list.topLevelItem(index));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
}

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        inst.createYearDatabase({"qorv_schema.sql", "qorv_demo_seed.sql"});
        inst.createChartDatabase();
    }
    testdb::Installation inst{"2012"};
};

TEST_F(ProgramStartTest, AnnexTypedThenViewedAndAnAnnualStatementOpenInThePreview)
{
    struct Preview {
        std::string title;
        bool maximised = false;
        bool waitFormVisible = false;
        bool waitFormOnTop = false;
        std::string transientFor;  // the window the preview is a dialog of
        double pageShare = 0;       // the page's width over the view's, as the preview first shows
    };
    std::vector<Preview> previews;
    auto seePreview = [&](report::PreviewWindow& p) {
        Preview seen;
        seen.title = p.windowTitle().toStdString();
        seen.maximised = p.windowState() & Qt::WindowMaximized;
        seen.waitFormVisible = frmAguardeVista && frmAguardeVista->isVisible();
        seen.waitFormOnTop = frmAguardeVista && (frmAguardeVista->windowFlags() & Qt::WindowStaysOnTopHint);
        const QWindow* parent = p.windowHandle() ? p.windowHandle()->transientParent() : nullptr;
        if (parent && parent == PrincipalPrev->windowHandle()) seen.transientFor = "main window";
        if (parent && frmAguardeVista && parent == frmAguardeVista->windowHandle()) seen.transientFor = "wait form";
        if (auto* area = p.findChild<QScrollArea*>())
            if (auto* page = qobject_cast<QLabel*>(area->widget()))
                seen.pageShare = page->pixmap().deviceIndependentSize().width() / area->viewport()->width();
        previews.push_back(seen);
    };
    std::vector<std::string> questionButtons, saveTexts, printTexts;
    std::string proposedFile, annualFile;
    int annexMark = -1, annualMark = -1;
    std::vector<std::string> unexpected, pending;

    const int exitCode = startProgram(inst, [&] {
        TPrincipalPrev& w = *PrincipalPrev;
        QTest::mouseClick(w.spBIMESTRAIS, Qt::LeftButton);
        w.cbBim->setFocus();
        QTest::keyClick(w.cbBim, Qt::Key_Down);
        QTest::keyClick(w.cbBim, Qt::Key_Down);
        EXPECT_EQ(w.cbBim->currentText().toStdString(), "2 - Março - Abril");

        // Annex II typed: imported from the ledger and saved.
        ModalSteps typing;
        typing.on<ui::ChoiceDialog>("choice", [](ui::ChoiceDialog& d) { testsupport::clickButton(d, "&Digitar"); });
        typing.on<BimonthlyAnnexForm>("entry form", [](BimonthlyAnnexForm& f) {
            QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        });
        typing.on<QMessageBox>("import question", [&](QMessageBox& b) {
            questionButtons = testsupport::buttonTexts(b);
            testsupport::saveScreenshot(b, "question-box-pt_BR.png");
            testsupport::clickButton(b, "&Sim");
        });
        typing.on<QMessageBox>("import done", [](QMessageBox& b) { b.accept(); });
        typing.on<BimonthlyAnnexForm>("save", [](BimonthlyAnnexForm& f) { QTest::mouseClick(f.btnOk, Qt::LeftButton); });
        typing.run([&] { clickItem(*w.lstBIMESTRAIS, 0); });

        // Annex II viewed: the preview, its save and print dialogs, closed.
        ModalSteps viewing;
        viewing.on<ui::ChoiceDialog>("choice", [](ui::ChoiceDialog& d) {
            testsupport::clickButton(d, "&Visualizar");
        });
        viewing.on<report::PreviewWindow>("annex preview", [&](report::PreviewWindow& p) {
            seePreview(p);
            testsupport::clickButton(p, "Salvar...");
        });
        viewing.on<QFileDialog>("save dialog", [&](QFileDialog& d) {
            proposedFile = QFileInfo(d.selectedFiles().value(0)).fileName().toStdString();
            saveTexts.push_back(d.windowTitle().toStdString());
            for (QLabel* l : d.findChildren<QLabel*>())
                if (l->isVisible() && !l->text().isEmpty()) saveTexts.push_back(l->text().toStdString());
            for (const std::string& t : testsupport::buttonTexts(d)) saveTexts.push_back(t);
            testsupport::saveScreenshot(d, "save-dialog-pt_BR.png");
            d.reject();
        });
        viewing.on<report::PreviewWindow>("print", [](report::PreviewWindow& p) {
            testsupport::clickButton(p, "Imprimir...");
        });
        viewing.on<QPrintDialog>("print dialog", [&](QPrintDialog& d) {
            printTexts.push_back(d.windowTitle().toStdString());
            for (const std::string& t : testsupport::buttonTexts(d)) printTexts.push_back(t);
            testsupport::saveScreenshot(d, "print-dialog-pt_BR.png");
            d.reject();
        });
        viewing.on<report::PreviewWindow>("close", [](report::PreviewWindow& p) {
            testsupport::saveScreenshot(p, "preview-annex-ii.png");
            testsupport::clickButton(p, "Fechar");
        });
        viewing.run([&] { clickItem(*w.lstBIMESTRAIS, 0); });
        annexMark = TPrincipalPrev::StateIndex(w.lstBIMESTRAIS->topLevelItem(0));

        // An annual statement: the wait form, then the preview above it.
        QTest::mouseClick(w.spANUAIS, Qt::LeftButton);
        ModalSteps annual;
        annual.on<report::PreviewWindow>("annual preview", [&](report::PreviewWindow& p) {
            seePreview(p);
            testsupport::saveScreenshot(p, "preview-anexo-12.png");
            testsupport::clickButton(p, "Salvar...");
        });
        annual.on<QFileDialog>("annual save dialog", [&](QFileDialog& d) {
            annualFile = QFileInfo(d.selectedFiles().value(0)).fileName().toStdString();
            d.reject();
        });
        annual.on<report::PreviewWindow>("annual close", [](report::PreviewWindow& p) {
            testsupport::clickButton(p, "Fechar");
        });
        annual.run([&] { clickItem(*w.lstANUAIS, 0); });
        annualMark = TPrincipalPrev::StateIndex(w.lstANUAIS->topLevelItem(0));

        for (const ModalSteps* s : {&typing, &viewing, &annual}) {
            for (const auto& u : s->unexpected()) unexpected.push_back(u);
            for (const auto& p : s->pending()) pending.push_back(p);
        }
    });

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(unexpected, std::vector<std::string>{});
    EXPECT_EQ(pending, std::vector<std::string>{});
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].title, "DEMONSTRATIVO DAS RECEITAS E DESPESAS DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL");
    EXPECT_EQ(previews[1].title, "ANEXO 12 - BALANÇO ORÇAMENTÁRIO DO RPPS");
    for (const Preview& p : previews) {
        EXPECT_TRUE(p.maximised);
        EXPECT_FALSE(p.waitFormOnTop);
    }
    EXPECT_FALSE(previews[0].waitFormVisible);
    EXPECT_EQ(previews[0].transientFor, "main window");
    // The wait form stays while the statement is previewed, a plain window under the modal preview,
    // which is a dialog of the window active when it opened.
    EXPECT_TRUE(previews[1].waitFormVisible);
    // The statement opens at the page's width: the page fills the view's width.
    EXPECT_GT(previews[1].pageShare, 0.85);
    EXPECT_LE(previews[1].pageShare, 1.0);
    EXPECT_NE(previews[1].transientFor, "") << "a window of its own, free to fall behind the wait form";
    EXPECT_EQ(annexMark, 0);
    EXPECT_EQ(annualMark, 0);
    EXPECT_EQ(frmAguardeVista, nullptr);

    // Qt's own texts in Brazilian Portuguese; the proposed file says the annex and its period.
    EXPECT_EQ(questionButtons, (std::vector<std::string>{"&Sim", "&Não"}));
    EXPECT_EQ(proposedFile, "Anexo II - 2º bimestre 2012.pdf");
    EXPECT_EQ(annualFile, "Anexo 12 - Balanço Orçamentário 2012.pdf");
    EXPECT_EQ(saveTexts, (std::vector<std::string>{"Salvar como", "Procurar em:", "&Nome do arquivo:",
                                                    "Arquivos do tipo:", "&Salvar", "Cancelar"}));
    EXPECT_EQ(printTexts, (std::vector<std::string>{"Imprimir", "P&ropriedades", "...", "&Imprimir", "Cancelar",
                                                     "&Opções >>"}));
}

using testsupport::UserFolders;

// Qt's own dialogs format as in Brazil; the save dialog opens where the user saved last, also after the
// program was closed and started again.
TEST_F(ProgramStartTest, QtFormatsAsInBrazilAndTheSaveDialogKeepsTheLastFolderAcrossStarts)
{
    const QString localeBefore = QLocale().name();
    UserFolders user;
    const QString documentos = user.home() + "/Documents", relatorios = user.home() + "/relatorios";
    for (const QString& d : {documentos, relatorios}) ASSERT_TRUE(QDir().mkpath(d));

    struct Run {
        std::string locale, number, date, dialogLocale, proposed;
    };
    // Previews the first annual statement and in the save dialog saves into `folder` (empty: cancels).
    auto previewAndSave = [&](const QString& folder) {
        Run seen;
        const int exitCode = startProgram(inst, [&] {
            TPrincipalPrev& w = *PrincipalPrev;
            seen.locale = QLocale().name().toStdString();
            seen.number = QLocale().toString(1234567.5, 'f', 2).toStdString();
            seen.date = QLocale().toString(QDate(2026, 12, 12), QLocale::ShortFormat).toStdString();
            QTest::mouseClick(w.spANUAIS, Qt::LeftButton);
            ModalSteps steps;
            testsupport::saveFromPreview(steps, folder, "anexo12.pdf", [&](QFileDialog& d) {
                seen.dialogLocale = d.locale().name().toStdString();
                seen.proposed = QDir::cleanPath(d.directory().absolutePath()).toStdString();
            });
            steps.run([&] { clickItem(*w.lstANUAIS, 0); });
            EXPECT_EQ(steps.pending(), std::vector<std::string>{});
            EXPECT_EQ(steps.unexpected(), std::vector<std::string>{});
        });
        EXPECT_EQ(exitCode, 0);
        return seen;
    };

    const Run primeira = previewAndSave(relatorios);
    EXPECT_EQ(primeira.locale, "pt_BR");
    EXPECT_EQ(primeira.number, "1.234.567,50");
    EXPECT_EQ(primeira.date, "12/12/2026");
    EXPECT_EQ(primeira.dialogLocale, "pt_BR");
    EXPECT_EQ(primeira.proposed, documentos.toStdString());
    EXPECT_TRUE(QFileInfo::exists(relatorios + "/anexo12.pdf"));

    const Run segunda = previewAndSave({});
    EXPECT_EQ(segunda.proposed, relatorios.toStdString());
    EXPECT_EQ(QLocale().name(), localeBefore) << "given back when the program ends";
}

}  // namespace
