/*
 * Exercises the grid model over a three-record client dataset: how numbers are shown under a mask
 * in Brazilian notation, and how typed text reaches the dataset. Each fixture starts with the
 * records posted and the change log merged, so ChangeCount counts only what a test posts. A write
 * through setData puts the current record in Edit or Insert and stays unposted until the row is
 * left, another row is written, or submit() is called; revert() cancels. checkTyped validates text
 * without touching the row, a BeforePost that throws EAbort turns a post into a cancelled edit,
 * and colours come from a callback set on the model.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/DataSetModel.h"
#include "support/QtApp.h"

namespace {

class DataSetModelTest : public ::testing::Test {
protected:
    // The Qt application must exist before the model formats or converts anything.
    void SetUp() override
    {
        testsupport::ensureQtApp();
        cds.addFieldDef({"GRUPO", FieldType::Integer});
        cds.addFieldDef({"DESCR", FieldType::String, 20});
        cds.addFieldDef({"VALOR1", FieldType::Float});
        cds.createDataSet();
        for (auto [grupo, descr, valor] : std::vector<std::tuple<int, std::string, double>>{
                 {1, "Receita", 1250.5}, {4, "Quantidade", -3}, {5, "Alíquota", 0.125}}) {
            cds.append();
            cds.fieldByName("GRUPO").setAsInteger(grupo);
            cds.fieldByName("DESCR").setAsString(descr);
            cds.fieldByName("VALOR1").setAsFloat(valor);
            cds.post();
        }
        // Clears the change log of the three appends, so every later ChangeCount starts from 0.
        cds.MergeChangeLog();
    }

    // Reads a cell as text through the model, in display form unless another role is asked for.
    QString text(int row, int column, int role = Qt::DisplayRole)
    {
        return model.data(model.index(row, column), role).toString();
    }

    db::ClientDataSet cds{"CDSMES"};
    // Columns in grid order: DESCR, VALOR1, GRUPO. The third is not editable and has no caption,
    // so its header falls back to the field name.
    ui::DataSetModel model{cds, {{"DESCR", "DESCRIÇÃO", true, {}}, {"VALOR1", "JANEIRO", true, {}},
                                 {"GRUPO", {}, false, {}}}};
};

TEST_F(DataSetModelTest, ShowsNumbersWithTheMaskInBrazilianSettings)
{
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "DESCRIÇÃO");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "GRUPO");
    EXPECT_EQ(text(0, 0), "Receita");
    // Display uses the dataset's mask with grouping, while the edit role at column 1 gives the
    // plain number with a decimal comma.
    EXPECT_EQ(text(0, 1), "1.250,50");
    EXPECT_EQ(text(1, 1), "-3,00");
    // 0.125 shows as 0,13 under two decimals.
    EXPECT_EQ(text(2, 1), "0,13");  // half away from zero
    EXPECT_EQ(text(0, 1, Qt::EditRole), "1250,5");
    EXPECT_EQ(text(1, 2), "4");

    struct Case {
        double value;
        std::string mask;
        const char* shown;
    };
    const Case cases[] = {
        {-1250.5, "#,0.00;-#,0.00", "-1.250,50"},
        {-1250.5, "#,0.00;(#,0.00)", "(1.250,50)"},
        {1234567.891, "#,0.00", "1.234.567,89"},
        {-0.001, "#,0.00", "0,00"},
        {1250.5, "0.00", "1250,50"},
    };
    // The text after ';' in a mask formats negatives, so "(#,0.00)" shows -1250.5 in parentheses
    // with no minus.
    for (const auto& c : cases) EXPECT_EQ(model.formatNumber(c.value, c.mask), c.shown) << c.mask;
}

// A written cell puts its row in edit mode; the row is posted when it is left or submitted.
TEST_F(DataSetModelTest, EditsStayInTheirRowUntilItIsPosted)
{
    // Grouped, ungrouped and space-padded input must all store the same kind of value.
    const std::pair<const char*, double> inputs[] = {{"1.250,50", 1250.5}, {"1250,5", 1250.5}, {" -7 ", -7.0}};
    for (const auto& [typed, stored] : inputs) {
        EXPECT_TRUE(model.setData(model.index(1, 1), typed)) << typed;
        EXPECT_EQ(cds.state(), db::DataSetState::Edit);
        // recNo is one-based: grid row 1 is record 2.
        EXPECT_EQ(cds.recNo(), 2);
        EXPECT_DOUBLE_EQ(cds.fieldByName("VALOR1").asDouble(), stored) << typed;
        EXPECT_EQ(cds.ChangeCount(), 0) << "not posted yet";
    }
    EXPECT_TRUE(model.setData(model.index(1, 0), "Quantidades"));
    // Leaving the row posts it, which makes the first change.
    EXPECT_TRUE(model.setCurrentRow(0));
    EXPECT_EQ(cds.state(), db::DataSetState::Browse);
    EXPECT_EQ(cds.ChangeCount(), 1);
    EXPECT_EQ(cds.valueAt(1, "DESCR").asString(), "Quantidades");

    // Writing another row posts the one being edited; revert() cancels the edit.
    EXPECT_TRUE(model.setData(model.index(0, 0), "Receitas"));
    // Writing row 2 first posts the pending edit of row 0. Row 2 is then left in Edit, so revert()
    // can restore "Alíquota".
    EXPECT_TRUE(model.setData(model.index(2, 0), "Alíquotas"));
    EXPECT_EQ(cds.valueAt(0, "DESCR").asString(), "Receitas");
    EXPECT_EQ(cds.ChangeCount(), 2);
    model.revert();
    EXPECT_EQ(cds.state(), db::DataSetState::Browse);
    EXPECT_EQ(text(2, 0), "Alíquota");
    EXPECT_TRUE(model.setData(model.index(2, 0), "Alíquotas"));
    EXPECT_TRUE(model.submit());
    EXPECT_EQ(cds.ChangeCount(), 3);

    // GRUPO was declared not editable, so setData refuses it and flags lack ItemIsEditable.
    EXPECT_FALSE(model.setData(model.index(0, 2), "9"));  // not editable
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);

    // A text that is no number changes nothing; a row with other cells typed stays in edit mode.
    EXPECT_THROW(model.setData(model.index(0, 1), "12,3,4"), db::EInvalidFieldText);
    EXPECT_EQ(cds.state(), db::DataSetState::Browse);
    EXPECT_EQ(text(0, 1), "1.250,50");
    EXPECT_TRUE(model.setData(model.index(0, 0), "Receita bruta"));
    // With an earlier cell already typed, a refused one leaves the row in Edit and keeps the
    // earlier text.
    EXPECT_THROW(model.setData(model.index(0, 1), "abc"), db::EInvalidFieldText);
    EXPECT_EQ(cds.state(), db::DataSetState::Edit);
    EXPECT_EQ(text(0, 0), "Receita bruta");
    EXPECT_EQ(text(0, 1), "1.250,50");
}

TEST_F(DataSetModelTest, TextCellsTakeNoMoreCharactersThanTheirField)
{
    // A string cell is limited to its field size of 20; numeric cells report 0, no limit.
    EXPECT_EQ(model.maxLength(model.index(0, 0)), 20);
    EXPECT_EQ(model.maxLength(model.index(0, 1)), 0) << "a number";
    EXPECT_EQ(model.maxLength(model.index(0, 2)), 0);
}

// A typed text is checked as it would be written, nothing reaching the row: the grid keeps a text
// that cannot be taken in its editor. The field refuses what is no value of its kind; an amount
// that the program cannot hold exactly is refused as out of range.
TEST_F(DataSetModelTest, TypedTextIsCheckedWithoutWriting)
{
    struct Caso {
        int column;
        const char* text;
        const char* refusal;  // nullptr: taken
    };
    // Marker recorded when EAmountOutOfRange is thrown, since only the out-of-range case matters
    // here, not its message.
    const char* const foraDaFaixa = "fora da faixa";
    // "-0,0001" is one unit and is taken, while "0,00001" has a fifth decimal and is refused as
    // out of range. The DESCR column takes any text, "1e23" included, and GRUPO refuses a decimal.
    const Caso casos[] = {
        {1, "1.234,56", nullptr},
        {1, "", nullptr},
        {1, "-0,0001", nullptr},
        {1, "1e23", foraDaFaixa},
        {1, "12x", "'12x' is not a valid floating point value for field 'VALOR1'"},
        {1, "0,00001", foraDaFaixa},
        {0, "1e23", nullptr},
        {0, "qualquer texto", nullptr},
        {2, "7", nullptr},
        {2, "7,5", "'7,5' is not a valid integer value for field 'GRUPO'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.text);
        std::string refusal;
        try {
            model.checkTyped(model.index(0, c.column), QString::fromUtf8(c.text));
        } catch (const db::EInvalidFieldText& e) {
            refusal = e.what();
        } catch (const EAmountOutOfRange&) {
            refusal = foraDaFaixa;
        }
        // Every case, refused or taken, must leave record 0 in Browse with its original texts.
        EXPECT_EQ(refusal, c.refusal ? c.refusal : "");
        EXPECT_EQ(cds.state(), db::DataSetState::Browse);
        EXPECT_EQ(text(0, 0), "Receita");
        EXPECT_EQ(text(0, 1), "1.250,50");
    }
}

TEST_F(DataSetModelTest, AbortedPostKeepsTheEditOut)
{
    // Any post with a negative VALOR1 is aborted.
    cds.BeforePost = [](db::ClientDataSet& ds) {
        if (ds.fieldByName("VALOR1").asDouble() < 0) throw EAbort();
    };
    EXPECT_TRUE(model.setData(model.index(0, 1), "-1"));
    // A failed post makes submit() return false and cancels the edit, so the old value returns and
    // nothing is counted.
    EXPECT_FALSE(model.submit());
    EXPECT_EQ(cds.state(), db::DataSetState::Browse);
    EXPECT_EQ(text(0, 1), "1.250,50");
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_TRUE(model.setData(model.index(0, 1), "-1"));
    // setCurrentRow fails the same way when posting the row it leaves is aborted.
    EXPECT_FALSE(model.setCurrentRow(1)) << "leaving the row posts it";
    EXPECT_EQ(cds.state(), db::DataSetState::Browse);
    EXPECT_EQ(text(0, 1), "1.250,50");

    // A new grid row waits in insert mode until it is submitted.
    cds.BeforePost = [](db::ClientDataSet& ds) {
        // A new row without GRUPO is cancelled by the handler before it aborts, so the inserted
        // record disappears.
        if (ds.fieldByName("GRUPO").asString().empty()) {
            ds.cancel();
            throw EAbort();
        }
    };
    // Inserting at row 3 adds a row after the last of the three.
    ASSERT_TRUE(model.insertRows(3, 1));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(model.setData(model.index(3, 0), "nova"));
    EXPECT_EQ(cds.state(), db::DataSetState::Insert);
    EXPECT_EQ(text(3, 0), "nova");
    // The aborted insert removes the row again: back to 3 rows and no changes.
    EXPECT_FALSE(model.submit());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(cds.ChangeCount(), 0);
}

// The entry grid's colours: blue text from group 4 on, rows shaded by the parity of their
// record number, one colour for the selected or focused cell.
TEST_F(DataSetModelTest, CellColoursComeFromTheCallback)
{
    // The callback gets the dataset, row, column and cell state. Row 0 is record number 1, which
    // is odd and takes the first shade. Row 1 has GRUPO 4, above 3, and gets blue text.
    model.setCellColours([](const db::ClientDataSet& ds, int row, int, ui::CellState state) {
        if (state.selected || state.focused) return ui::CellColours{QColor(247, 222, 156), Qt::black};
        QColor text = ds.valueAt(row, "GRUPO").asInteger() > 3 ? QColor(0, 0, 255) : QColor(Qt::black);
        QColor back = (row + 1) % 2 == 1 ? QColor(239, 239, 230) : QColor(247, 247, 239);
        return ui::CellColours{back, text};
    });
    // data() asks the callback with neither selected nor focused set.
    auto colour = [&](int row, int role) { return model.data(model.index(row, 0), role).value<QColor>(); };
    EXPECT_EQ(colour(0, Qt::BackgroundRole), QColor(239, 239, 230));
    EXPECT_EQ(colour(0, Qt::ForegroundRole), QColor(Qt::black));
    EXPECT_EQ(colour(1, Qt::BackgroundRole), QColor(247, 247, 239));
    EXPECT_EQ(colour(1, Qt::ForegroundRole), QColor(0, 0, 255));
    // Called directly, cellColours passes the given state, so focus picks the highlight colour.
    ui::CellColours focused = model.cellColours(1, 0, {.focused = true});
    EXPECT_EQ(focused.background, QColor(247, 222, 156));
    EXPECT_EQ(focused.foreground, QColor(Qt::black));
}

TEST_F(DataSetModelTest, FollowsTheDataSet)
{
    cds.last();
    // The model's row count follows deletes, CancelUpdates restoring them, and close emptying the
    // grid.
    cds.deleteRecord();
    EXPECT_EQ(model.rowCount(), 2);
    cds.CancelUpdates();
    EXPECT_EQ(model.rowCount(), 3);
    cds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
