// The platform's own dialogs as the user meets them: the grid's delete confirmation in Portuguese, and
// the report preview's save dialog, which opens where the user saved last.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <optional>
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
