// The keyboard where no window manager runs: the program on a plain X server, worked with the real pointer
// and real keys. Every key goes to the window that holds the X input focus, so a window that does not take
// it back after a box closes loses what is typed next.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <string>

#include "EntryForm.h"
#include "RealUser.h"
#include "XServer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Translations.h"
#include "statements/GridKeys.h"

namespace {

using xtest::holdsInputFocus;
using xtest::middle;
using xtest::visible;
using User = xtest::RealUser;

// A box brought up in the grid, answered with a click on one of its buttons; then the same keys typed.
struct Box {
    const char* name;
    QStringList opens;                   // keys typed on the clicked cell
    QString text;                        // the box's text
    QMessageBox::StandardButton answer;  // the button clicked
    QString answerText;                  // its caption
    QStringList typed;                   // keys typed once the box is closed
};

const Box kBoxes[] = {
    {"RefusedAmountWarningClosedWithOk",
     {"a", "b", "c", "Tab"},
     "Número inválido favor redigitá-lo!",
     QMessageBox::Ok,
     "OK",
     {"ctrl+a", "3", "Down", "4", "Down"}},
    {"DeleteQuestionAnsweredCancelar",
     {"ctrl+Delete"},
     "Excluir registro?",
     QMessageBox::Cancel,
     "Cancelar",
     {"3", "Down", "4", "Down"}},
};

void PrintTo(const Box& c, std::ostream* os)
{
    *os << c.name;
}

class FocusAfterModalTest : public xtest::EntryFormTest, public ::testing::WithParamInterface<Box> {};

TEST_P(FocusAfterModalTest, KeysTypedAfterTheBoxReachTheGrid)
{
    const Box& c = GetParam();
    const int row = 6;  // the seventh line, first month
    std::string rowText, nextText;
    QPointer<BimonthlyAnnexForm> form;
    QMessageBox* box = nullptr;
    asUser([&](User& user) {
        openEntryForm(user, form, [&] {
            QTableView* grid = form->DBGrid1;
            const QModelIndex cell = form->DataSource2->index(row, 1);
            xtest::clickAt(grid->viewport(), grid->visualRect(cell).center());
            xtest::keys(c.opens);
        });
        user.then(
            "box", [&] { return (box = visible<QMessageBox>()) != nullptr && holdsInputFocus(box); },
            [&] {
                EXPECT_EQ(box->text().toStdString(), c.text.toStdString());
                QAbstractButton* b = box->button(c.answer);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->text().toStdString(), c.answerText.toStdString());
                xtest::clickAt(b, middle(b));
            });
        // Where no window manager gives it back, the program gives the input focus back to the form.
        user.then(
            "input focus back on the form",
            [&] { return !visible<QMessageBox>() && QApplication::activeModalWidget() == form && holdsInputFocus(form); },
            [&] { xtest::keys(c.typed); });
        user.then(
            "typed amounts in the grid",
            [&] {
                rowText = gridtest::shown(*form, row, 1);
                nextText = gridtest::shown(*form, row + 1, 1);
                return rowText == "3,00" && nextText == "4,00";
            },
            [&] { form->done(QDialog::Rejected); });
    });
    EXPECT_EQ(rowText, "3,00");
    EXPECT_EQ(nextText, "4,00");
}

// At start the main window holds the input focus: its status bar tells its tooltip to the pointer that rests
// on a panel, which an inactive window does not.
TEST_F(FocusAfterModalTest, MainWindowHoldsTheInputFocusAtStart)
{
    std::string tip;
    run([&] {
        QWidget* main = PrincipalPrev;
        QLabel* panel = PrincipalPrev->Panels[1];
        User user;
        user.then(
            "main window holds the input focus",
            [&] { return QTest::qWaitForWindowExposed(main, 0) && holdsInputFocus(main); },
            [&] { xtest::moveTo(panel, middle(panel)); });
        user.then(
            "tooltip", [&] { return QToolTip::isVisible(); }, [&] { tip = QToolTip::text().toStdString(); });
        user.run();
    });
    EXPECT_EQ(tip, "PREFEITURA MUNICIPAL DE EXEMPLO");
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusAfterModalTest, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
