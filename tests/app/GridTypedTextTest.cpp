// A text typed into a grid cell that its field cannot take: the field refuses it, the application's
// handler says so in Portuguese while the cell shows the text, and the cell is edited again with the text
// selected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <optional>
#include <string>

#include "app/uAppException.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataSetGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/QtApp.h"

namespace {

// One typed-text case; shown holds the message expected from the handler, and stored and cell hold
// the field value and cell text afterwards.
struct Typed {
    const char* name;
    int column;                        // 0 VALOR1 (amount), 1 DATA (date), 2 QTD (integer)
    const char* text;                  // typed over the cell, then Tab
    std::optional<std::string> shown;  // the message; nothing: the text is taken
    Value stored;                      // the field afterwards
    const char* cell;                  // the cell as the grid shows it afterwards
};

// The row's starting values; every refused text leaves them in place.
const Value kAmount(10.0);
const Value kDate(Date{2020, 1, 15});
const Value kCount(std::int64_t{3});

// Amounts need a comma as decimal separator, and dates are day/month/year and must exist in the
// calendar; integer refusals come in English and name the field.
const Typed kTyped[] = {
    {"AmountLetters", 0, "abc", "Número inválido favor redigitá-lo!", kAmount, "10,00"},
    {"AmountWithPointAsDecimalSeparator", 0, "2.5", "Número inválido favor redigitá-lo!", kAmount, "10,00"},
    {"AmountTaken", 0, "2,5", std::nullopt, Value(2.5), "2,50"},
    {"DateLetters", 1, "abc", "Data inválida, favor redigitá-la.", kDate, "15/01/2020"},
    {"DateNotInTheCalendar", 1, "31/02/2021", "Data inválida, favor redigitá-la.", kDate, "15/01/2020"},
    {"DateTaken", 1, "29/02/2020", std::nullopt, Value(Date{2020, 2, 29}), "29/02/2020"},
    {"IntegerLetters", 2, "abc", "'abc' is not a valid integer value for field 'QTD'", kCount, "3"},
    {"IntegerWithDecimals", 2, "2,5", "'2,5' is not a valid integer value for field 'QTD'", kCount, "3"},
    {"IntegerTaken", 2, "42", std::nullopt, Value(std::int64_t{42}), "42"},
};

// Scripted dialogs that run a look at the widgets while a message is up.
class WatchedDialogs : public ui::ScriptedDialogs {
public:
    // whileShown runs before the scripted answer is taken, so the test can look at the grid while
    // the message is up.
    ui::Button message(const ui::MessageRequest& request) override
    {
        if (whileShown) whileShown();
        return ScriptedDialogs::message(request);
    }

    std::function<void()> whileShown;
};

// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo(const Typed& c, std::ostream* os)
{
    *os << c.name;
}

class GridTypedTextTest : public ::testing::TestWithParam<Typed> {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        ui::resetApplication();
        ATIVA_TRATA_ERROS();
        cds.addFieldDef({"VALOR1", FieldType::Float});
        cds.addFieldDef({"DATA", FieldType::Date});
        cds.addFieldDef({"QTD", FieldType::Integer});
        // One row is appended and posted with the starting values, then the change log is merged.
        cds.createDataSet();
        cds.append();
        cds.fieldByName("VALOR1").setValue(kAmount);
        cds.fieldByName("DATA").setValue(kDate);
        cds.fieldByName("QTD").setValue(kCount);
        cds.post();
        cds.MergeChangeLog();
    }

    WatchedDialogs dialogs;
    db::ClientDataSet cds{"CDS"};
};

TEST_P(GridTypedTextTest, TabAfterTheText)
{
    const Typed& c = GetParam();
    // One column per field in field order, so Typed::column is also the model column.
    ui::DataSetModel model(cds, {{"VALOR1", {}, true, {}}, {"DATA", {}, true, {}}, {"QTD", {}, true, {}}});
    QTableView view;
    view.setModel(&model);
    ui::DataSetGrid grid(&view, &model);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    const QModelIndex cell = model.index(0, c.column);
    view.setCurrentIndex(cell);
    ASSERT_EQ(QApplication::focusWidget(), &view);

    // An Ok answer is queued only when a message is expected; pendingAnswers() being 0 afterwards
    // shows it was used.
    if (c.shown) dialogs.answer(ui::Button::Ok);
    std::string underMessage;
    QModelIndex currentUnderMessage;
    // Records the open editor's text, or the model's text when no editor is open, together with
    // the current cell at the moment the message shows.
    dialogs.whileShown = [&] {
        auto* open = qobject_cast<QLineEdit*>(view.indexWidget(cell));
        underMessage = open ? open->text().toStdString() : model.data(cell).toString().toStdString();
        currentUnderMessage = view.currentIndex();
    };
    // The focus widget is read again for each key, because the first key opens an editor that
    // takes focus.
    for (const char* k = c.text; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Several turns of the event loop let deferred work, such as opening the editor again, finish
    // before the checks.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();

    const std::string field = model.column(c.column).field;
    EXPECT_EQ(cds.fieldByName(field).value(), c.stored);
    EXPECT_EQ(model.data(cell).toString().toStdString(), c.cell);
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
    if (!c.shown) {
        EXPECT_TRUE(dialogs.shown().empty());
        return;
    }
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, *c.shown);
    EXPECT_EQ(dialogs.shown()[0].caption, "Atenção");
    EXPECT_EQ(dialogs.shown()[0].icon, ui::Icon::Information);
    // While the message is up the cell still shows the refused text, not the stored value.
    EXPECT_EQ(underMessage, c.text) << "the cell while the message is up";
    EXPECT_EQ(currentUnderMessage, cell);
    EXPECT_EQ(view.currentIndex(), cell);
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(cell));
    ASSERT_NE(editor, nullptr) << "the cell is edited again";
    EXPECT_EQ(editor->text().toStdString(), c.text);
    // The whole text is selected, so the next key the user types replaces it.
    EXPECT_EQ(editor->selectedText().toStdString(), c.text) << "typing replaces it";
}

INSTANTIATE_TEST_SUITE_P(Cases, GridTypedTextTest, ::testing::ValuesIn(kTyped),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
