/*
 * Google Test checks of the wait form reached through the global frmAguardeVista: its layout and
 * pictures, how showing, hiding and freeing it set the cursor, that it stays a plain window under
 * the modal windows shown while it is up, and when the progress bar appears. The fixture makes
 * sure a Qt application exists and holds scripted dialogs whose cursor stack the tests read. Tests
 * that switch to the Qt dialogs set the scripted ones back before they end. TearDown frees the
 * global, which the destructor itself resets to null.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QLabel>
#include <QProgressBar>

#include "app/UAguardeVista.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/ModalSteps.h"
#include "support/QtApp.h"

namespace {

class AguardeVistaTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureQtApp(); }
    // Tests that already deleted the form leave a null pointer here, as checked at 689.
    void TearDown() override { delete frmAguardeVista; }
    ui::ScriptedDialogs dialogs;
};

TEST_F(AguardeVistaTest, LayoutOfTheFormAndItsPictures)
{
    frmAguardeVista = new TfrmAguardeVista();
    TfrmAguardeVista& f = *frmAguardeVista;
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.size(), QSize(400, 100));
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(192, 220, 192));
    EXPECT_EQ(f.Tag, 0);
    EXPECT_EQ(f.lblCaption->text().toStdString(), "Aguarde...");
    EXPECT_EQ(f.lblCaption->geometry(), QRect(8, 35, 384, 20));
    EXPECT_EQ(f.lblCaption->font().pixelSize(), 16);
    EXPECT_TRUE(f.lblCaption->font().bold());
    EXPECT_EQ(f.Lmens1->text().toStdString(), "...");
    EXPECT_EQ(f.Lmens1->geometry().topLeft(), QPoint(81, 56));
    EXPECT_EQ(f.Lmens1->font().pixelSize(), 11);
    EXPECT_EQ(f.Img->geometry(), QRect(0, 0, 400, 100));
    EXPECT_EQ(f.Image1->geometry(), QRect(0, 0, 76, 77));
    EXPECT_EQ(f.Progress->geometry(), QRect(0, 83, 400, 17));
    EXPECT_FALSE(f.Progress->isVisibleTo(&f));
    EXPECT_EQ(f.Img->pixmap().size(), QSize(400, 100));
    EXPECT_EQ(f.Image1->pixmap().size(), QSize(76, 77));
    // The pictures are drawn: more than one colour each.
    for (const QPixmap& p : {f.Img->pixmap(), f.Image1->pixmap()}) {
        const QImage img = p.toImage();
        EXPECT_NE(img.pixel(img.width() / 2, img.height() / 2), img.pixel(1, 1));
    }
}

TEST_F(AguardeVistaTest, ShowingSetsTheDatabaseWaitCursorAndHidingOrFreeingRestoresIt)
{
    frmAguardeVista = new TfrmAguardeVista();
    frmAguardeVista->show();
    // Showing pushes the database wait cursor, and hiding, closing or deleting leaves the stack
    // empty.
    EXPECT_EQ(dialogs.cursorStack(), std::vector<ui::Cursor>{ui::Cursor::SqlWait});
    frmAguardeVista->hide();
    EXPECT_TRUE(dialogs.cursorStack().empty());
    frmAguardeVista->show();
    EXPECT_EQ(dialogs.cursorStack(), std::vector<ui::Cursor>{ui::Cursor::SqlWait});
    frmAguardeVista->close();  // closing only hides
    EXPECT_NE(frmAguardeVista, nullptr);
    EXPECT_TRUE(dialogs.cursorStack().empty());
    frmAguardeVista->show();
    delete frmAguardeVista;
    EXPECT_EQ(frmAguardeVista, nullptr);
    EXPECT_TRUE(dialogs.cursorStack().empty());
    // One history entry per show: three shows, three entries.
    EXPECT_EQ(dialogs.cursorHistory().size(), 3u);
}

TEST_F(AguardeVistaTest, HidingSetsTheDefaultCursorEvenWhenAnotherWasSetBefore)
{
    dialogs.pushCursor(ui::Cursor::Wait);
    frmAguardeVista = new TfrmAguardeVista();
    frmAguardeVista->show();
    // The cursor pushed before showing is replaced, not stacked under the form's cursor, and
    // hiding empties the whole stack.
    EXPECT_EQ(dialogs.cursorStack(), std::vector<ui::Cursor>{ui::Cursor::SqlWait});
    frmAguardeVista->hide();
    EXPECT_TRUE(dialogs.cursorStack().empty());

    dialogs.pushCursor(ui::Cursor::Hand);
    frmAguardeVista->show();
    delete frmAguardeVista;
    EXPECT_TRUE(dialogs.cursorStack().empty());
}

TEST_F(AguardeVistaTest, TheQtCursorIsTheDefaultOnceTheFormHides)
{
    // Uses the Qt dialogs so the real override cursor is checked. The busy cursor becomes a wait
    // cursor while the form is up, and no override remains once it hides.
    ui::setDialogs(&ui::qtDialogs());
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    frmAguardeVista = new TfrmAguardeVista();
    frmAguardeVista->show();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    frmAguardeVista->hide();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Restores the scripted dialogs for the other tests.
    ui::setDialogs(&dialogs);
}

// What a user meets while the form is up: a message box, or a report's preview.
struct AboveCase {
    const char* name;
    std::function<void()> open;
    std::function<void(QWidget&)> close;
};

// Lets Google Test print a case by its name.
void PrintTo(const AboveCase& c, std::ostream* os)
{
    *os << c.name;
}

class AguardeVistaStackingTest : public AguardeVistaTest, public ::testing::WithParamInterface<AboveCase> {};

TEST_P(AguardeVistaStackingTest, APlainWindowUnderTheModalWindowsShownWhileItIsUp)
{
    // Installs the real preview so that ui::dialogs().preview opens a window.
    report::installPreview();
    ui::setDialogs(&ui::qtDialogs());
    QWidget main;
    main.show();
    frmAguardeVista = new TfrmAguardeVista();
    frmAguardeVista->show();
    const Qt::WindowFlags flags = frmAguardeVista->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_EQ(frmAguardeVista->windowType(), Qt::Window);
    EXPECT_EQ(frmAguardeVista->windowModality(), Qt::NonModal);

    bool waitFormUp = false, aboveIt = false;
    testsupport::ModalSteps steps;
    // Runs when the named modal dialog appears. It records whether the wait form is still visible
    // and whether the dialog is the active modal widget without stay-on-top, saves a screenshot,
    // and closes the dialog so that open returns.
    steps.on<QDialog>(GetParam().name, [&](QDialog& w) {
        waitFormUp = frmAguardeVista->isVisible();
        // The modal window is the one that takes input; nothing keeps the wait form above it.
        aboveIt = QApplication::activeModalWidget() == &w && w.isModal() && !(w.windowFlags() & Qt::WindowStaysOnTopHint);
        testsupport::saveScreenshot(w, std::string("above-wait-form-") + GetParam().name + ".png");
        GetParam().close(w);
    });
    steps.run(GetParam().open);
    ui::setDialogs(&dialogs);
    // No pending step means the handler ran; no unexpected step means no other modal window
    // appeared.
    EXPECT_EQ(steps.pending(), std::vector<std::string>{});
    EXPECT_EQ(steps.unexpected(), std::vector<std::string>{});
    EXPECT_TRUE(waitFormUp);
    EXPECT_TRUE(aboveIt);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, AguardeVistaStackingTest,
    ::testing::Values(
        AboveCase{"message",
                  [] { ui::showMessage("Não foi encontrada data de finalização", "Atenção", ui::Icon::Warning); },
                  [](QWidget& w) { static_cast<QMessageBox&>(w).accept(); }},
        AboveCase{"preview",
                  [] {
                      report::Document doc;
                      doc.title = "Balanço";
                      doc.pages.emplace_back();
                      ui::dialogs().preview(doc);
                  },
                  [](QWidget& w) { testsupport::clickButton(w, "Fechar"); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProgressCase {
    int tag;
    int maximum;
    bool shown;
};

class AguardeVistaProgressTest : public AguardeVistaTest, public ::testing::WithParamInterface<ProgressCase> {};

// The bar shows only when Tag is 99 and the maximum is above 1, even though it was made visible
// before showing. Tag 99 also resets the caption to "Aguarde...".
TEST_P(AguardeVistaProgressTest, ProgressBarShowsOnlyInProgressModeWithAMaximumAboveOne)
{
    frmAguardeVista = new TfrmAguardeVista();
    frmAguardeVista->Tag = GetParam().tag;
    frmAguardeVista->Progress->setMaximum(GetParam().maximum);
    frmAguardeVista->Progress->setVisible(true);
    frmAguardeVista->lblCaption->setText("Calculando");
    frmAguardeVista->show();
    EXPECT_EQ(frmAguardeVista->Progress->isVisible(), GetParam().shown);
    EXPECT_EQ(frmAguardeVista->lblCaption->text().toStdString(), GetParam().tag == 99 ? "Aguarde..." : "Calculando");
}

INSTANTIATE_TEST_SUITE_P(Modes, AguardeVistaProgressTest,
                         ::testing::Values(ProgressCase{99, 1, false}, ProgressCase{99, 2, true},
                                           ProgressCase{99, 0, false}, ProgressCase{0, 100, false}));

TEST_F(AguardeVistaTest, ModeIsReadFromTheGlobalNotFromTheFormShown)
{
    frmAguardeVista = new TfrmAguardeVista();
    frmAguardeVista->Tag = 99;
    frmAguardeVista->Progress->setMaximum(5);
    // The global is set to Tag 99, and a separate instance shows its bar, so the mode comes from
    // the global.
    TfrmAguardeVista other;  // not held by the global: it takes the global's mode
    other.Progress->setMaximum(5);
    other.show();
    EXPECT_TRUE(other.Progress->isVisible());
    other.hide();
    // Hiding the separate instance still empties the cursor stack.
    EXPECT_TRUE(dialogs.cursorStack().empty());
    delete frmAguardeVista;
}

}  // namespace
