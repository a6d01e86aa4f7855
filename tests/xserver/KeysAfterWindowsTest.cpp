// The keys after each window that a click on the bimonthly list opens has closed: the main window takes
// the X input focus back, so that keys reach its list wherever the pointer rests.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QPrintDialog>
#include <QMessageBox>
#include <QTreeWidget>
#include <string>

#include "ListFixture.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/ChoiceDialog.h"
#include "statements/BimonthlyAnnexForm.h"

namespace {

using xtest::holdsInputFocus;
using xtest::middle;
using xtest::visible;

// How the windows opened by the click are closed.
enum class Way { ChoiceCancelar, EntryFormCancela, PreviewFechar, PreviewEscape, PreviewAfterSave, PreviewAfterPrint };

// One case of the test: the name it is reported under, the way the windows are closed, and the
// caption clicked in the choice dialog that the list click opens.
struct Closing {
    const char* name;
    Way way;
    QString choice;  // the button clicked in the choice dialog
};

// Each name becomes the case's test name through the instantiation below, so names must stay
// unique and valid as identifiers.
const Closing kClosings[] = {
    {"ChoiceDialogCancelar", Way::ChoiceCancelar, "&Cancelar"},
    {"EntryFormCancela", Way::EntryFormCancela, "&Digitar"},
    {"PreviewFechar", Way::PreviewFechar, "&Visualizar"},
    {"PreviewEscape", Way::PreviewEscape, "&Visualizar"},
    {"PreviewEscapeAfterSaveDialogCancelar", Way::PreviewAfterSave, "&Visualizar"},
    {"PreviewEscapeAfterPrintDialogCancelar", Way::PreviewAfterPrint, "&Visualizar"},
};

// Lets gtest print a failing case by its name rather than by the bytes of the struct.
void PrintTo(const Closing& c, std::ostream* os)
{
    *os << c.name;
}

class KeysAfterWindowsTest : public xtest::ListTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(KeysAfterWindowsTest, KeysReachTheMainWindowsList)
{
    const Closing& c = GetParam();
    std::string current;
    xtest::RealUser user;
    clickItem(user, 0);
    clickIn<ui::ChoiceDialog>(user, "choice dialog", c.choice);
    // The choice dialog's button has already been clicked; ChoiceCancelar needs nothing more,
    // since that click closes the only window opened.
    switch (c.way) {
    case Way::ChoiceCancelar: break;
    case Way::EntryFormCancela:
        // The lines completed on opening are changes: the form asks before dropping them.
        clickIn<BimonthlyAnnexForm>(user, "entry form", "&Cancela");
        // Yes is clicked only once the box holds the input focus, so the click reaches the box and
        // not a window still closing.
        user.then(
            "question", [] { return xtest::visible<QMessageBox>() && holdsInputFocus(visible<QMessageBox>()); },
            [] {
                auto* box = visible<QMessageBox>();
                EXPECT_EQ(box->text().toStdString(), "Deseja cancelar as alterações?");
                auto* yes = box->button(QMessageBox::Yes);
                ASSERT_NE(yes, nullptr);
                EXPECT_EQ(yes->text().toStdString(), "&Sim");
                xtest::clickAt(yes, middle(yes));
            });
        break;
    case Way::PreviewFechar: clickIn<report::PreviewWindow>(user, "preview", "Fechar"); break;
    case Way::PreviewEscape:
        // Escape is typed only once the preview holds the input focus, so the key reaches the
        // preview.
        user.then(
            "preview",
            [] {
                auto* preview = visible<report::PreviewWindow>();
                return preview && holdsInputFocus(preview);
            },
            [] { xtest::keys({"Escape"}); });
        break;
    case Way::PreviewAfterSave:
        clickIn<report::PreviewWindow>(user, "preview", "Salvar...");
        clickIn<QFileDialog>(user, "save dialog", "Cancelar");
        // Waits for the file dialog to be gone and the preview to hold the focus before Escape
        // closes the preview.
        escapeAfter<QFileDialog>(user);
        break;
    case Way::PreviewAfterPrint:
        clickIn<report::PreviewWindow>(user, "preview", "Imprimir...");
        clickIn<QPrintDialog>(user, "print dialog", "Cancelar");
        escapeAfter<QPrintDialog>(user);
        break;
    }
    // Down is typed only when no modal window is left, so the key cannot land in a window still
    // open.
    user.then(
        "input focus back on the main window",
        [] { return !QApplication::activeModalWidget() && holdsInputFocus(PrincipalPrev); },
        [] { xtest::keys({"Down"}); });
    user.then(
        "the next item current",
        [&] {
            const QTreeWidgetItem* item = PrincipalPrev->lstBIMESTRAIS->currentItem();
            // An empty text when nothing is current keeps the step waiting rather than
            // dereferencing null.
            current = item ? item->text(0).toStdString() : "";
            return current == "Anexo III";
        },
        [] {});
    // The steps above are only queued; they run here, and current keeps the last text read once
    // work returns.
    work(user);
    EXPECT_EQ(current, "Anexo III");
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysAfterWindowsTest, ::testing::ValuesIn(kClosings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
