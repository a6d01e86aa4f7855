/*
 * Tests the pension module's main window, TPrincipalPrev, by starting the whole program on a fresh
 * 2018 installation and checking the window while it is shown. Before the start, a test changes
 * the installation's databases with inst.exec or writes files into its folder. It also queues
 * answers for the dialogs it expects. whileShown then starts the program and hands the shown
 * window to a check. Afterwards the test reads what ScriptedDialogs recorded, such as texts,
 * captions, icons and cursors, and what the databases hold. Several tests also save images of the
 * window as artifacts.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "app/UAguardeVista.h"
#include "app/udmPrev.h"
#include "app/uPrincipalPrev.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/Installation.h"
#include "support/QtApp.h"
#include "support/ReportFiles.h"
#include "support/WidgetText.h"

namespace {

// Converts to std::string so gtest compares and prints the window's texts as plain strings,
// including their accented letters.
std::string str(const QString& s)
{
    return s.toStdString();
}

class PrincipalPrevTest : public ::testing::Test {
protected:
    // The Qt application must exist before any widget is made. The installation's databases are
    // created before each test, so each start reads only what that test changed.
    void SetUp() override
    {
        testsupport::ensureQtApp();
        inst.createDatabases();
    }
    // Starts the program from the launcher and runs `check` with the main window shown.
    void whileShown(const std::function<void(TPrincipalPrev&)>& check,
                    const std::vector<std::string>& args = testprog::kLauncher)
    {
        // Stays false if runProgram returns without running the callback, or if the ASSERT_NE
        // below leaves the lambda early. The EXPECT_TRUE after the run then reports that the check
        // never happened.
        bool checked = false;
        testprog::runProgram(args, [&] {
            ASSERT_NE(PrincipalPrev, nullptr);
            check(*PrincipalPrev);
            checked = true;
        });
        EXPECT_TRUE(checked);
    }
    void writeFile(const std::string& name, const std::string& content)
    {
        // Binary mode writes the content byte for byte, so a test's "\r\n" line ends reach the
        // program as given.
        std::ofstream(inst.folder() + "/" + name, std::ios::binary) << content;
    }
    bool tableExists(const std::string& name)
    {
        // Connects as the owner to the year database and looks the name up in Firebird's system
        // table. The name must be given as stored, in capitals.
        db::Connection c;
        c.params = testdb::ownerParams(inst.yearDatabase());
        c.connect();
        return !c.select("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {name}).rows.empty();
    }

    // The year 2018 is the exercise that the status bar and the database names of these tests use.
    testdb::Installation inst{"2018"};
    ui::ScriptedDialogs dialogs;
};

// Offscreen there is no window manager, and the screen (800 by 800) is narrower than the header: the
// window takes the screen's available area, from its top-left corner (the platform's frame aside).
TEST_F(PrincipalPrevTest, WithoutAWindowManagerTheWindowCoversTheScreensAvailableArea)
{
    whileShown([](TPrincipalPrev& w) {
        ASSERT_NE(w.screen(), nullptr);
        const QRect area = w.screen()->availableGeometry();
        EXPECT_EQ(w.geometry().size(), area.size());
        EXPECT_EQ(w.frameGeometry().topLeft(), area.topLeft());
        // Even offscreen, with no window manager, the window reports itself as maximized.
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    });
}

TEST_F(PrincipalPrevTest, StatusBarShowsYearEntityVersionAndUser)
{
    whileShown([](TPrincipalPrev& w) {
        // The four panels hold, in this order, the exercise year, the entity name from CADCLI, the
        // version and the user name.
        EXPECT_EQ(w.PanelText(0), "Exercício 2018");
        EXPECT_EQ(w.PanelText(1), "PREFEITURA MUNICIPAL DE EXEMPLO");
        EXPECT_EQ(w.PanelText(2), "Versão : " + RETORNA_VERSAO());
        EXPECT_EQ(w.PanelText(3), "Usuário: JOAO DA SILVA");
        EXPECT_EQ(w.Usuario, "JOAO DA SILVA");
        EXPECT_EQ(str(w.windowTitle()), "Prestação de Contas - Previdência");
        EXPECT_TRUE(w.isMaximized());
    });
    // A normal start shows no dialog at all.
    EXPECT_TRUE(dialogs.shown().empty());
}

// An entity name of 80 letters does not fit the entity's panel: the panel keeps its width and shows the name's
// start with an ellipsis, the tooltip the whole name.
TEST_F(PrincipalPrevTest, LongEntityNameShowsItsStartWithAnEllipsisAndTheWholeAsTooltip)
{
    const std::string nome = "PREFEITURA MUNICIPAL DA ESTÂNCIA TURÍSTICA DE SÃO JOSÉ DO RIO PARDO E DO EXEMPLO";
    // The name has 80 characters as a QString, where each accented letter counts once. Its UTF-8
    // std::string is longer.
    ASSERT_EQ(QString::fromStdString(nome).size(), 80);
    // CADCLI.CLNT1 is the entity name shown in panel 1.
    inst.exec("UPDATE CADCLI SET CLNT1 = '" + nome + "'");
    whileShown([&](TPrincipalPrev& w) {
        const QLabel* painel = w.Panels[1];
        EXPECT_EQ(painel->width(), 260);
        EXPECT_EQ(str(painel->toolTip()), nome);
        const QString mostrado = QString::fromStdString(w.PanelText(1));
        EXPECT_TRUE(mostrado.startsWith(QString::fromStdString("PREFEITURA MUNICIPAL"))) << str(mostrado);
        ASSERT_TRUE(mostrado.endsWith(QChar(0x2026))) << str(mostrado);
        // chopped(1) drops the ellipsis, so what is left must be an exact prefix of the full name.
        EXPECT_TRUE(QString::fromStdString(nome).startsWith(mostrado.chopped(1))) << str(mostrado);
        // The elided text must fit inside the panel's contents rectangle, measured in the panel's
        // own font.
        EXPECT_LE(painel->fontMetrics().horizontalAdvance(mostrado), painel->contentsRect().width());
    });
}

TEST_F(PrincipalPrevTest, VersionIsFourNumbers)
{
    EXPECT_TRUE(std::regex_match(RETORNA_VERSAO(), std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << RETORNA_VERSAO();
}

struct AdminCase {
    const char* name;
    const char* setup;  // SQL on the year database, or nullptr
    // Command-line arguments for the start. testprog::kLauncher is the launcher's usual start.
    std::vector<std::string> args;
    // The value expected in TPrincipalPrev::UsuarioAdm.
    bool admin;
};

class UsuarioAdmTest : public PrincipalPrevTest, public ::testing::WithParamInterface<AdminCase> {};

TEST_P(UsuarioAdmTest, AdministratorIsAUserWhoseLoginHasAnAtSign)
{
    if (GetParam().setup) inst.exec(GetParam().setup);
    // GetParam is static in gtest, so the lambda reaches it without capturing anything.
    whileShown([](TPrincipalPrev& w) { EXPECT_EQ(w.UsuarioAdm, GetParam().admin); }, GetParam().args);
}

// The sample login has an '@' and so is an administrator. An '@' at the end counts too. A login
// without one, or no SENHA row, does not. In NameComparedWhole the arguments give the user "JOAO
// DA", which does not match the row of "JOAO DA SILVA". In QuoteInTheName the name "JOAO D'AVILA",
// with its apostrophe, finds its row.
INSTANTIATE_TEST_SUITE_P(
    Logins, UsuarioAdmTest,
    ::testing::Values(
        AdminCase{"LoginWithAtSign", nullptr, testprog::kLauncher, true},
        AdminCase{"AtSignAnywhere", "UPDATE SENHA SET LOGIN = 'joao@'", testprog::kLauncher, true},
        AdminCase{"LoginWithoutAtSign", "UPDATE SENHA SET LOGIN = 'joao.silva'", testprog::kLauncher, false},
        AdminCase{"NoRowForTheUser", "DELETE FROM SENHA", testprog::kLauncher, false},
        AdminCase{"NameComparedWhole", nullptr, {"zv", "x", "JOAO", "DA"}, false},
        AdminCase{"QuoteInTheName", "INSERT INTO SENHA (NOME, LOGIN) VALUES ('JOAO D''AVILA', 'j@x')",
                  {"zv", "x", "JOAO", "D'AVILA"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrincipalPrevTest, WarnsWithoutAPensionFundCompanyAndOpensAllTheSame)
{
    // Removes the companies of type 8, the kind the warning below asks for.
    inst.exec("DELETE FROM TABEMPRESA WHERE TIPO = 8");
    // Answers are queued before the start, because the warning appears during the window's set-up,
    // before the check runs.
    dialogs.answer(ui::Button::Ok);
    bool shownWhenChecked = false;
    // The check only runs once the warning has been answered. It records whether the window went
    // on to be shown.
    whileShown([&](TPrincipalPrev& w) { shownWhenChecked = w.isVisible(); });
    EXPECT_TRUE(shownWhenChecked);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Não foram Encontradas Entidades do tipo \"INSTITUTO OU FUNDO DE PREVIDÊNCIA!. Verifique no cadastro "
              "de entidades se o tipo da entidade está configurado corretamente!");
    EXPECT_EQ(dialogs.shown()[0].caption, "Vornix");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Warning);
}

TEST_F(PrincipalPrevTest, CaptionCarriesTheGeneratorsDateAndTheVersion)
{
    // Any content will do: the caption takes only the file's modification time.
    writeFile("yuq_qorv8.exe", "MZ");  // names are compared without regard to case
    QFile f(QString::fromStdString(inst.folder() + "/yuq_qorv8.exe"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The caption shows this time as "05/03/2019 14:07:09", in day/month/year order.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2019, 3, 5), QTime(14, 7, 9)), QFileDevice::FileModificationTime));
    f.close();
    whileShown([](TPrincipalPrev& w) {
        EXPECT_EQ(str(w.windowTitle()),
                  "Gerador de Arquivos - YUQ - Atualizado dia 05/03/2019 14:07:09   Versão : " + RETORNA_VERSAO());
    });
}

TEST_F(PrincipalPrevTest, FocusColourFromCorfocoColoursTheFocusedEdit)
{
    // The section and key the program reads. An integer value of 255 gives pure red, as checked
    // below, and Windows line ends are accepted.
    writeFile("corfoco.ini", "[corfoco]\r\ncor=255\r\n");
    whileShown([](TPrincipalPrev& w) {
        EXPECT_EQ(w.EvFocusColor1.Color(), QColor(255, 0, 0));
        // The edit is parented to the start page, so the window deletes it when it goes.
        auto* edit = new QLineEdit(w.TabINICIO);
        const QColor before = edit->palette().color(QPalette::Base);
        w.PageMain->setCurrentWidget(w.TabINICIO);
        edit->show();
        // Offscreen the window is not active by itself, and setFocus has no effect until it is.
        QApplication::setActiveWindow(&w);
        edit->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        // The focused edit's Base colour becomes the focus colour.
        EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 0, 0));
        w.cbBim->setFocus();  // a combo box is highlighted too; the edit gets its colour back
        QApplication::processEvents();
        EXPECT_EQ(edit->palette().color(QPalette::Base), before);
        // A combo box shows the focus colour in its Button role rather than Base.
        EXPECT_EQ(w.cbBim->palette().color(QPalette::Button), QColor(255, 0, 0));
    });
}

TEST_F(PrincipalPrevTest, WithoutCorfocoTheFocusColourIsTheTooltipBackground)
{
    whileShown([](TPrincipalPrev& w) {
        // With no corfoco.ini the focus colour falls back to the application's tooltip background.
        EXPECT_EQ(w.EvFocusColor1.Color(), QApplication::palette().color(QPalette::ToolTipBase));
    });
}

TEST_F(PrincipalPrevTest, NonNumericFocusColourStopsTheWindowsSetUp)
{
    // The value is not a number, so reading it fails and an error dialog is shown.
    writeFile("corfoco.ini", "[corfoco]\ncor=vermelho\n");
    dialogs.answer(ui::Button::Ok);
    whileShown([](TPrincipalPrev& w) {
        // The tabs stay visible because the set-up stopped before the step that hides them.
        // Normally all of them are hidden, as the layout test checks.
        for (int i = 0; i < w.PageMain->count(); ++i) EXPECT_TRUE(w.PageMain->isTabVisible(i));
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The dialog carries the conversion error's text about the value.
    EXPECT_NE(dialogs.shown()[0].text.find("'vermelho' is not a valid integer value"), std::string::npos)
        << dialogs.shown()[0].text;
    // The table that is normally created at start does not exist, so the later set-up steps never
    // ran.
    EXPECT_FALSE(tableExists("PREV_RESPONSAVEL"));
}

TEST_F(PrincipalPrevTest, LayoutOfTheBimesterChoiceListsAndMenu)
{
    whileShown([](TPrincipalPrev& w) {
        ASSERT_EQ(w.cbBim->count(), 6);
        const char* bimestres[] = {"1 - Janeiro - Fevereiro", "2 - Março - Abril",     "3 - Maio - Junho",
                                   "4 - Julho - Agosto",      "5 - Setembro - Outubro", "6 - Novembro - Dezembro"};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(str(w.cbBim->itemText(i)), bimestres[i]);
        // No bimester is chosen at start: the index is -1 and the text is empty.
        EXPECT_EQ(w.cbBim->currentIndex(), -1);
        EXPECT_TRUE(w.cbBim->currentText().isEmpty());
        EXPECT_FALSE(w.cbBim->isEditable());
        EXPECT_EQ(w.cbBim->maxVisibleItems(), 12);

        const std::vector<std::pair<std::string, std::string>> bimestrais = {
            {"Anexo II", "Demonstrativo das Receitas e Despesas do Regime Próprio"},
            {"Anexo III", "Demonstrativo Financeiro do Regime Próprio"},
            {"Anexo IV", "Comprovação Mensal do repasse ao Regime Próprio das Contribuições"}};
        const std::vector<std::pair<std::string, std::string>> anuais = {
            {"Anexo III - Demostrativo I", "Balanço Orçamentário"},
            {"Anexo III - Demostrativo II", "Balanço Financeiro"},
            {"Anexo III - Demostrativo III", "Demontrativo das Variações Patrimoniais"},
            {"Anexo III - Demostrativo IV", "Balanço Patrimonial"}};
        // Each pair is copied into the structured binding. The same checks run on both lists and
        // their expected rows.
        for (auto [list, items] : {std::pair{w.lstBIMESTRAIS, bimestrais}, std::pair{w.lstANUAIS, anuais}}) {
            ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(items.size()));
            EXPECT_TRUE(list->isHeaderHidden());
            EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
            EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = list->topLevelItem(i);
                EXPECT_EQ(str(item->text(0)), items[static_cast<size_t>(i)].first);
                EXPECT_EQ(str(item->text(1)), items[static_cast<size_t>(i)].second);
                EXPECT_FALSE(item->icon(0).isNull());
                // -1 is the state index of an item with no mark.
                EXPECT_EQ(TPrincipalPrev::StateIndex(item), -1);
            }
        }
        // The stored widths, or more where the font in use needs it.
        EXPECT_GE(w.lstBIMESTRAIS->columnWidth(0), 100);
        EXPECT_GE(w.lstANUAIS->columnWidth(0), 165);
        EXPECT_GE(w.lstANUAIS->columnWidth(1), 500);
        EXPECT_GE(w.cbBim->width(), 145);

        // Tabs hidden; the start page is the empty one.
        for (int i = 0; i < w.PageMain->count(); ++i) EXPECT_FALSE(w.PageMain->isTabVisible(i));
        EXPECT_EQ(w.PageMain->currentWidget(), w.TabINICIO);

        // Menu: captions as stored, trailing blanks included, and what is visible.
        const QList<QAction*> top = w.MainMenu1->actions();
        ASSERT_EQ(top.size(), 3);
        EXPECT_EQ(str(top[0]->text()), "Manutenção    ");
        EXPECT_TRUE(top[0]->isVisible());
        EXPECT_EQ(str(top[1]->text()), "Lançamentos   ");
        EXPECT_FALSE(top[1]->isVisible());
        // The third top-level entry is the Sair action itself, not a submenu.
        EXPECT_EQ(top[2], w.Sair1);
        EXPECT_EQ(str(w.Sair1->text()), "Sair");
        const std::vector<std::tuple<QAction*, std::string, bool>> manutencao = {
            {w.DadosGerais1, "Informações Gerais", true},
            {w.PlanodeContas2, "Plano de Contas", false},
            {w.MenuVinculo, "Vinculos da Previdência", false},
            {w.Relacionamentos1, "Relacionamentos", false}};
        // PlanodeContas1 is the menu whose four actions are the Manutenção entries listed above.
        // Only Informações Gerais is visible.
        ASSERT_EQ(w.PlanodeContas1->actions().size(), 4);
        for (size_t i = 0; i < manutencao.size(); ++i) {
            auto [action, caption, visible] = manutencao[i];
            EXPECT_EQ(w.PlanodeContas1->actions()[static_cast<int>(i)], action);
            EXPECT_EQ(str(action->text()), caption);
            EXPECT_EQ(action->isVisible(), visible);
        }
        std::vector<std::string> lancamentos;
        // Only the captions of Inicializao1's entries are compared, in order, not their
        // visibility.
        for (QAction* a : w.Inicializao1->actions()) lancamentos.push_back(str(a->text()));
        EXPECT_EQ(lancamentos, (std::vector<std::string>{"Iniciais", "Mensais", "Finais"}));

        EXPECT_EQ(str(w.spBIMESTRAIS->text()), "BIMESTRAIS");
        EXPECT_EQ(str(w.spANUAIS->text()), "ANUAIS");
        EXPECT_EQ(str(w.spANUAIS->toolTip()), "Impressão dos Anexos");
        EXPECT_EQ(str(w.BtnFechar->text()), "Sair");
        EXPECT_FALSE(w.Image1->pixmap().isNull());
    });
}

TEST_F(PrincipalPrevTest, BimesterChoiceShowsEachBimesterWholeClosedAndDroppedDown)
{
    const char* bimestres[] = {"1 - Janeiro - Fevereiro", "2 - Março - Abril",     "3 - Maio - Junho",
                               "4 - Julho - Agosto",      "5 - Setembro - Outubro", "6 - Novembro - Dezembro"};
    whileShown([&](TPrincipalPrev& w) {
        // Leaves the maximized state for a fixed size, so the layout does not depend on the 800 by
        // 800 offscreen screen.
        w.showNormal();
        w.resize(1100, 620);
        QApplication::setActiveWindow(&w);
        // The BIMESTRAIS button brings forward the page that holds the bimester combo.
        QTest::mouseClick(w.spBIMESTRAIS, Qt::LeftButton);
        QApplication::processEvents();
        // Closed, in the combo's own font, before it has the focus.
        for (const char* b : bimestres)
            EXPECT_GE(testsupport::comboTextRoom(*w.cbBim), testsupport::advance(b, w.cbBim->font())) << b;

        // Dropped down by a click; the list that drops down has the focus (and the highlight).
        QTest::mouseClick(w.cbBim, Qt::LeftButton);
        QApplication::processEvents();
        QAbstractItemView* lista = w.cbBim->view();
        ASSERT_TRUE(lista->isVisible());
        for (int i = 0; i < 6; ++i) {
            const QModelIndex item = lista->model()->index(i, 0);
            EXPECT_EQ(str(item.data().toString()), bimestres[i]);
            // The popup's viewport must be at least as wide as each item's size hint, so no item
            // is cut.
            EXPECT_GE(lista->viewport()->width(), lista->sizeHintForIndex(item).width()) << bimestres[i];
            EXPECT_GE(lista->visualRect(item).width(), testsupport::advance(bimestres[i], lista->font()))
                << bimestres[i];
        }
        // The last one chosen with the keyboard, closed again in the highlight font.
        for (int i = 0; i < 6; ++i) QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(lista->isVisible());
        EXPECT_EQ(str(w.cbBim->currentText()), "6 - Novembro - Dezembro");
        ASSERT_EQ(QApplication::focusWidget(), w.cbBim);
        // Once it has the focus, the combo takes the focus font from EvFocusColor1. Every bimester
        // must still fit in that font when closed.
        EXPECT_EQ(w.cbBim->font(), w.EvFocusColor1.Font().Face);
        for (const char* b : bimestres)
            EXPECT_GE(testsupport::comboTextRoom(*w.cbBim), testsupport::advance(b, w.cbBim->font())) << b;

        w.cbBim->showPopup();
        QApplication::processEvents();
        // The popup is a separate top-level window and is not part of the main window's grab. It
        // is painted onto the image at its position, mapped into window coordinates.
        QImage aberto = w.grab().toImage();
        QPainter p(&aberto);
        const QPoint onde = w.mapFromGlobal(lista->window()->mapToGlobal(QPoint(0, 0)));
        p.drawImage(onde, lista->window()->grab().toImage());
        p.end();
        w.cbBim->hidePopup();
        EXPECT_TRUE(aberto.save(QString::fromStdString(testsupport::artifactPath("uPrincipalPrev-bimestre.png"))));
    });
}

// Dropped down again after a choice, the list shows all six bimesters below the box, whichever is chosen.
TEST_F(PrincipalPrevTest, BimesterListDropsBelowTheBoxWithEveryItem)
{
    whileShown([](TPrincipalPrev& w) {
        QApplication::setActiveWindow(&w);
        QTest::mouseClick(w.spBIMESTRAIS, Qt::LeftButton);
        QApplication::processEvents();
        QAbstractItemView* lista = w.cbBim->view();
        // Index 2 and index 5 are the third and sixth bimesters. The trace prints the bimester's
        // number, counting from 1.
        for (int escolhido : {2, 5}) {
            SCOPED_TRACE(escolhido + 1);
            // Chosen from the list with the keyboard, then dropped down again with a click.
            QTest::mouseClick(w.cbBim, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_TRUE(lista->isVisible());
            // Setting the current index and then pressing Return chooses the item the same way the
            // keyboard does.
            lista->setCurrentIndex(lista->model()->index(escolhido, 0));
            QTest::keyClick(lista, Qt::Key_Return);
            QApplication::processEvents();
            ASSERT_FALSE(lista->isVisible());
            ASSERT_EQ(w.cbBim->currentIndex(), escolhido);

            QTest::mouseClick(w.cbBim, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_TRUE(lista->isVisible());
            const QRect viewport = lista->viewport()->rect();
            for (int i = 0; i < 6; ++i) {
                const QRect item = lista->visualRect(lista->model()->index(i, 0));
                // Each item must lie whole inside the viewport, so all six show without scrolling,
                // whichever one is chosen.
                EXPECT_TRUE(!item.isEmpty() && viewport.contains(item)) << "item " << i + 1;
            }
            // Both values are global y coordinates. The popup's top may not be above the bottom
            // edge of the box.
            const int fundoDaCaixa = w.cbBim->mapToGlobal(w.cbBim->rect().bottomLeft()).y();
            EXPECT_GE(lista->window()->geometry().top(), fundoDaCaixa) << "the list drops below the box";
            w.cbBim->hidePopup();
            QApplication::processEvents();
        }
    });
}

TEST_F(PrincipalPrevTest, ListsShowTheirItemsWholeBesideTheirIcons)
{
    dialogs.answer(ui::Button::Ok);  // the diary of the sample installation is not closed
    whileShown([](TPrincipalPrev& w) {
        w.showNormal();
        w.resize(1100, 620);
        // Each list is paired with the button that brings its page forward.
        const std::vector<std::pair<QTreeWidget*, QToolButton*>> listas = {{w.lstBIMESTRAIS, w.spBIMESTRAIS},
                                                                          {w.lstANUAIS, w.spANUAIS}};
        for (auto [lista, botao] : listas) {
            QTest::mouseClick(botao, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_TRUE(lista->isVisible());
            for (int i = 0; i < lista->topLevelItemCount(); ++i)
                for (int coluna : {0, 1}) {
                    const QString texto = lista->topLevelItem(i)->text(coluna);
                    const QModelIndex item = lista->model()->index(i, coluna);
                    // Each cell, in both columns, must have room for its whole text in the list's
                    // font, next to the item's icon.
                    EXPECT_GE(testsupport::itemTextRoom(*lista, item), testsupport::advance(texto, lista->font()))
                        << str(texto);
                }
        }
        EXPECT_TRUE(w.grab().save(QString::fromStdString(testsupport::artifactPath("uPrincipalPrev-anuais.png"))));
    });
}

TEST_F(PrincipalPrevTest, StateMarkGoesLeftOfTheItemIcon)
{
    whileShown([](TPrincipalPrev& w) {
        QTreeWidgetItem* item = w.lstANUAIS->topLevelItem(2);
        // At 32 by 16 pixels, the left half of the icon is where the state mark goes and the right
        // half holds the page image.
        const QImage unmarked = item->icon(0).pixmap(32, 16).toImage();
        TPrincipalPrev::SetStateIndex(item, 0);
        EXPECT_EQ(TPrincipalPrev::StateIndex(item), 0);
        const QImage marked = item->icon(0).pixmap(32, 16).toImage();
        EXPECT_EQ(marked.copy(16, 0, 16, 16), unmarked.copy(16, 0, 16, 16));  // the page stays
        EXPECT_NE(marked.copy(0, 0, 16, 16), unmarked.copy(0, 0, 16, 16));   // the check mark appears
    });
}

TEST_F(PrincipalPrevTest, BimesterButtonBringsTheBimonthlyPageForward)
{
    whileShown([](TPrincipalPrev& w) {
        // The click brings TabBIMESTRAL forward without showing any dialog.
        w.spBIMESTRAIS->click();
        EXPECT_EQ(w.PageMain->currentWidget(), w.TabBIMESTRAL);
        EXPECT_TRUE(w.PageMain->isVisible());
    });
    EXPECT_TRUE(dialogs.shown().empty());
}

struct ClosingCase {
    const char* name;
    // SQL run on the year database before the start, or nullptr for none.
    const char* setup;
    // Whether the "diary not closed" warning is expected, and so must be answered.
    bool warns;
    // The exact text of LabelFinalizacao, trailing spaces included.
    const char* label;
};

class ClosingLabelTest : public PrincipalPrevTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingLabelTest, AnnualButtonShowsTheDiarysClosingMonth)
{
    // Removes every IE 33 entry, so each case starts with no closing entry except the one its
    // setup inserts.
    inst.exec("DELETE FROM CONDIA_TCE WHERE IE = 33");
    if (GetParam().setup) inst.exec(GetParam().setup);
    // An answer is queued only for the cases where a warning is expected.
    if (GetParam().warns) dialogs.answer(ui::Button::Ok);
    whileShown([](TPrincipalPrev& w) {
        w.spANUAIS->click();
        EXPECT_EQ(w.PageMain->currentWidget(), w.TabANUAL);
        EXPECT_EQ(str(w.LabelFinalizacao->text()), GetParam().label);
    });
    ASSERT_EQ(dialogs.shown().size(), GetParam().warns ? 1u : 0u);
    if (GetParam().warns) {
        EXPECT_EQ(dialogs.shown()[0].text,
                  "Não foi encontrada data de finalização do Diário TCE ! Finalize primeiro o Diário!");
        EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Warning);
    }
}

// The month in the label comes from DATAE of the IE 33 entry: '31.12.2018' gives 12 and
// '31.03.2018' gives 3. An entry with a NULL date counts as not closed, the same as no entry at
// all.
INSTANTIATE_TEST_SUITE_P(
    Diary, ClosingLabelTest,
    ::testing::Values(
        ClosingCase{"ClosedInDecember",
                    "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('31.12.2018', 33, 7, "
                    "'111110101', 0, 10)",
                    false, "Diario finalizado no mês 12 . "},
        ClosingCase{"ClosedInMarch",
                    "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('31.03.2018', 33, 7, "
                    "'111110101', 0, 10)",
                    false, "Diario finalizado no mês 3 . "},
        ClosingCase{"NotClosed", nullptr, true, "Diario não está finalizado! "},
        ClosingCase{"ClosingWithoutDate",
                    "INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES (NULL, 33, 7, '111110101', 0, "
                    "10)",
                    true, "Diario não está finalizado! "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrincipalPrevTest, QueryErrorInAHandlerReachesTheApplicationsHandler)
{
    dialogs.answer(ui::Button::Ok);
    bool windowUsable = false;
    whileShown([&](TPrincipalPrev& w) {
        // The table is dropped after the start, so only the button's handler meets the failing
        // query.
        inst.exec("DROP TABLE CONDIA_TCE");
        w.spANUAIS->click();
        windowUsable = w.isVisible();
    });
    EXPECT_TRUE(windowUsable);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The error is shown by the application's handler under the caption "ERRO DE ESTRUTURA", and
    // the window is still shown afterwards.
    EXPECT_EQ(dialogs.shown()[0].caption, "ERRO DE ESTRUTURA");
}

TEST_F(PrincipalPrevTest, LancaPlanoCreatesTheModulesPlanOnceWithCascadingLinks)
{
    // Without CONPLA_PR, LANCA_PLANO has the plan to create.
    inst.exec("DROP TABLE CONPLA_PR");
    whileShown([](TPrincipalPrev& w) {
        w.LANCA_PLANO();
        w.LANCA_PLANO();  // the plan exists now: nothing to do
    });
    // The plan and its four companion tables all exist after the first call.
    for (const char* t : {"CONPLA_PR", "CONPLA_PR_DESCON", "CONPLA_PR_DESDIS", "CONPLA_PR_RECDIS", "CONPLA_PR_VINCODIGO"})
        EXPECT_TRUE(tableExists(t)) << t;
    inst.exec("INSERT INTO CONPLA_PR (BALCO, TITCO, TIPO) VALUES ('1.1.1.1.1.01.01', 'CAIXA', 'S')");
    inst.exec("INSERT INTO CONPLA_PR_VINCODIGO (BALCO, VINGRUPO, VINCODIGO) VALUES ('1.1.1.1.1.01.01', '01', '110')");
    // Deleting the plan's account also deletes its CONPLA_PR_VINCODIGO link, so the links cascade.
    inst.exec("DELETE FROM CONPLA_PR");
    db::Connection c;
    c.params = testdb::ownerParams(inst.yearDatabase());
    c.connect();
    EXPECT_TRUE(c.select("SELECT * FROM CONPLA_PR_VINCODIGO").rows.empty());
}

TEST_F(PrincipalPrevTest, LancaPlanoFailureRollsBackReportsAndFreesTheWaitForm)
{
    inst.exec("DROP TABLE CONPLA_PR");
    // A CONPLA_PR_RECDIS that already exists makes the creation fail part way through the run.
    inst.exec("CREATE TABLE CONPLA_PR_RECDIS (BALCO VARCHAR(15))");
    dialogs.answer(ui::Button::Ok);
    bool raised = false;
    whileShown([&](TPrincipalPrev& w) {
        try {
            // The error is reported in a dialog and is also rethrown to the caller.
            w.LANCA_PLANO();
        } catch (const std::exception&) {
            raised = true;
        }
        // The wait form is freed, and its global pointer cleared, on the failing path too.
        EXPECT_EQ(frmAguardeVista, nullptr);
    });
    EXPECT_TRUE(raised);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // rfind with position 0 tests that the text starts with the prefix.
    EXPECT_EQ(dialogs.shown()[0].text.rfind("O seguinte erro ocorreu:", 0), 0u) << dialogs.shown()[0].text;
    // The SQL wait cursor was set at some point, and the empty cursor stack shows that every
    // cursor set was restored.
    EXPECT_NE(std::find(dialogs.cursorHistory().begin(), dialogs.cursorHistory().end(), ui::Cursor::SqlWait),
              dialogs.cursorHistory().end());
    EXPECT_TRUE(dialogs.cursorStack().empty());
    // None of the tables made before the failure remains, so the whole run was rolled back.
    for (const char* t : {"CONPLA_PR", "CONPLA_PR_DESCON", "CONPLA_PR_DESDIS", "CONPLA_PR_VINCODIGO"})
        EXPECT_FALSE(tableExists(t)) << t;
}

TEST_F(PrincipalPrevTest, ScreenshotOfTheMainWindow)
{
    QImage shot;
    whileShown([&](TPrincipalPrev& w) {
        w.showNormal();
        w.resize(1100, 620);
        // The screenshot shows the bimester page with the third bimester chosen and the first
        // bimonthly item marked.
        w.spBIMESTRAIS->click();
        w.cbBim->setCurrentIndex(2);
        TPrincipalPrev::SetStateIndex(w.lstBIMESTRAIS->topLevelItem(0), 0);
        QApplication::processEvents();
        shot = w.grab().toImage();
    });
    ASSERT_FALSE(shot.isNull());
    // The width of 1100 is the size set by resize, so the grab is of the normal window and not the
    // maximized one.
    EXPECT_EQ(shot.width(), 1100);
    // Creates the artifacts folder if it does not exist.
    QDir().mkpath(PREV_ARTIFACTS_DIR);
    const QString file = QString(PREV_ARTIFACTS_DIR) + "/uPrincipalPrev.png";
    EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
}

}  // namespace
