// The entry forms on a plain X server, worked with the real keys and pointer as a new user works them: each
// form opens for typing, the focus on the first line's first amount, Ok still the default button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTableView>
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

// ---- the form opens for typing ----

struct Opened {
    const char* name;
    int item;           // of the bimonthly list
    const char* shown;  // the first line's first amount once "123" is typed and Entered
};

const Opened kOpened[] = {
    {"AnexoII", 0, "123,00"},
    {"AnexoIII", 1, "123"},
    {"AnexoIV", 2, "123,00"},
};

void PrintTo(const Opened& c, std::ostream* os)
{
    *os << c.name;
}

class EntryFormOpensTest : public xtest::EntryFormTest, public ::testing::WithParamInterface<Opened> {};

TEST_P(EntryFormOpensTest, DigitsTypedAtOnceGoToTheFirstAmount)
{
    const Opened& c = GetParam();
    bool gridFocused = false, okDefault = false, openAfter = false;
    int currentRow = -1;
    std::string currentField, shownAfter;
    run([&] {
        ui::setDialogs(&ui::qtDialogs());
        const ui::QtTranslations portugues(QLocale(QLocale::Portuguese, QLocale::Brazil));
        BimonthlyAnnexForm* opened = nullptr;
        QPointer<BimonthlyAnnexForm> form;
        User user;
        openEntryForm(
            user, opened,
            [&] {
                form = opened;
                gridFocused = QApplication::focusWidget() == form->DBGrid1;
                okDefault = form->btnOk->isDefault();
                const QModelIndex cell = form->DBGrid1->currentIndex();
                currentRow = cell.row();
                if (cell.isValid()) currentField = form->DataSource2->column(cell.column()).field;
                xtest::keys({"1", "2", "3", "Return"});
            },
            c.item);
        user.then(
            "the amount Entered, or the form closed",
            [&] { return !form || !form->isVisible() || gridtest::shown(*form, 0, 1) == c.shown; },
            [&] {
                if (!form) return;
                openAfter = form->isVisible();
                shownAfter = gridtest::shown(*form, 0, 1);
                form->done(QDialog::Rejected);
            });
        user.run();
    });
    EXPECT_TRUE(gridFocused) << "the grid holds the focus as the form opens";
    EXPECT_EQ(currentRow, 0);
    EXPECT_EQ(currentField, "VALOR1");
    EXPECT_TRUE(okDefault);
    EXPECT_TRUE(openAfter) << "Enter in the open cell writes it and leaves the form open";
    EXPECT_EQ(shownAfter, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryFormOpensTest, ::testing::ValuesIn(kOpened),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
