// A text that a cell of the entry grid refuses, worked with the real keys on a plain X server: while the
// warning is up the cell shows what was typed and its row stays the current one; once the warning is closed
// the text is selected, so that the digits typed next replace it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <string>

#include "EntryForm.h"
#include "RealUser.h"
#include "XServer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translations.h"
#include "statements/GridKeys.h"

namespace {

using xtest::holdsInputFocus;
using xtest::visible;
using User = xtest::RealUser;

// The key that leaves the cell after "abc".
struct Leaving {
    // name labels the case in test names and printouts; key is the X key name passed to xdotool.
    const char* name;
    const char* key;
};

// PageDown is the X key "Next" and Enter is "Return".
const Leaving kLeavings[] = {{"Tab", "Tab"}, {"Down", "Down"}, {"Up", "Up"}, {"PageDown", "Next"}, {"Enter", "Return"}};

// Lets googletest print a case by its name instead of its raw bytes.
void PrintTo(const Leaving& c, std::ostream* os)
{
    *os << c.name;
}

// What a cell shows: its editor's text while one is open on it, else the grid's text.
std::string cellText(BimonthlyAnnexForm& form, const QModelIndex& cell)
{
    // Falls back to the model's text when no visible line edit is set on the cell.
    if (auto* editor = qobject_cast<QLineEdit*>(form.DBGrid1->indexWidget(cell)); editor && editor->isVisible())
        return editor->text().toStdString();
    return form.DataSource2->data(cell).toString().toStdString();
}

class RefusedCellTextTest : public xtest::EntryFormTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(RefusedCellTextTest, TypedDigitsReplaceTheRefusedText)
{
    const Leaving& c = GetParam();
    // Used with column 1 throughout.
    const int row = 6;  // the seventh line, first month
    // The step actions run from the event loop, so they only record what they see; the checks come
    // after asUser returns.
    std::string warning, shownUnderWarning, selectedAfter, typedAfter, cellAfter, nextRowAfter, nextRowBefore;
    int currentRowUnderWarning = -1, currentRowAfter = -1, warnings = 0;
    QModelIndexList highlightedUnderWarning;
    // QPointer reads as null if the form is destroyed.
    QPointer<BimonthlyAnnexForm> form;
    QModelIndex cell;
    asUser([&](User& user) {
        openEntryForm(user, form, [&] {
            QTableView* grid = form->DBGrid1;
            cell = form->DataSource2->index(row, 1);
            // Kept to show later that the leaving key did not write into the next row.
            nextRowBefore = gridtest::shown(*form, row + 1, 1);
            xtest::clickAt(grid->viewport(), grid->visualRect(cell).center());
            xtest::keys({"a", "b", "c", c.key});
        });
        // The X focus is required too, so the box is really mapped and focused by the server, not
        // merely shown by Qt.
        user.then(
            "warning", [&] { return visible<QMessageBox>() != nullptr && holdsInputFocus(visible<QMessageBox>()); },
            [&] {
                auto* box = visible<QMessageBox>();
                ++warnings;
                warning = box->text().toStdString();
                // Recorded while the warning's modal loop is running.
                shownUnderWarning = cellText(*form, cell);
                currentRowUnderWarning = form->DBGrid1->currentIndex().row();
                highlightedUnderWarning = gridtest::highlightedCells(*form);
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                ASSERT_NE(ok, nullptr);
                xtest::clickAt(ok, ok->rect().center());
            });
        user.then(
            "the cell's editor holds the input focus",
            [&] {
                // Waits until the form is the modal window again, holds the X focus, and Qt's
                // focus is on the editor; only then is the selection meaningful.
                return !visible<QMessageBox>() && QApplication::activeModalWidget() == form && holdsInputFocus(form) &&
                       gridtest::editor(*form) && QApplication::focusWidget() == gridtest::editor(*form);
            },
            [&] {
                selectedAfter = gridtest::editor(*form)->selectedText().toStdString();
                currentRowAfter = form->DBGrid1->currentIndex().row();
                // Typing "5" replaces "abc" only if "abc" is selected.
                xtest::keys({"5"});
            });
        user.then(
            "the digit typed", [&] { return gridtest::editor(*form) && gridtest::editor(*form)->text() != "abc"; },
            [&] {
                typedAfter = gridtest::editor(*form)->text().toStdString();
                xtest::keys({"Return"});
            });
        // Accepting either outcome counts a second warning, checked by warnings == 1, instead of
        // letting the step time out.
        user.then(
            "the cell written, or warned again",
            [&] { return visible<QMessageBox>() || gridtest::editor(*form) == nullptr; },
            [&] {
                if (auto* box = visible<QMessageBox>()) {
                    ++warnings;
                    // Closed directly rather than by the real pointer, just to let the test go on.
                    box->done(QMessageBox::Ok);
                }
            });
        user.then(
            "no warning", [&] { return !visible<QMessageBox>(); },
            [&] {
                cellAfter = gridtest::shown(*form, row, 1);
                nextRowAfter = gridtest::shown(*form, row + 1, 1);
                // Closing the form leaves no modal window, which lets RealUser::run finish.
                form->done(QDialog::Rejected);
            });
    });
    EXPECT_EQ(warning, "Número inválido favor redigitá-lo!");
    EXPECT_EQ(shownUnderWarning, "abc") << "what the cell shows while the warning is up";
    EXPECT_EQ(currentRowUnderWarning, row) << "the current row while the warning is up";
    // Every cell painted as current must lie in the edited row.
    for (const QModelIndex& painted : highlightedUnderWarning)
        EXPECT_EQ(painted.row(), row) << "a cell of another row painted as current, column " << painted.column();
    EXPECT_EQ(selectedAfter, "abc") << "the refused text selected once the warning is closed";
    EXPECT_EQ(currentRowAfter, row);
    EXPECT_EQ(typedAfter, "5");
    EXPECT_EQ(warnings, 1);
    // The committed "5" shows with two decimals and a decimal comma.
    EXPECT_EQ(cellAfter, "5,00");
    EXPECT_EQ(nextRowAfter, nextRowBefore);
}

// Test names take the case's name, for example
// Cases/RefusedCellTextTest.TypedDigitsReplaceTheRefusedText/PageDown.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedCellTextTest, ::testing::ValuesIn(kLeavings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
