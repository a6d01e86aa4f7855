#pragma once
// An annual statement computed by the program started on an installation of 2012 whose year database
// holds the schema and a ledger of the statement's own, as the annual list computes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "platform/db/ClientDataSet.h"
#include "platform/report/Document.h"
#include "platform/report/NumberFormat.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/Installation.h"
#include "support/LayoutCheck.h"
#include "support/QtApp.h"

namespace statementtest {

using Rows = std::vector<std::vector<std::string>>;

// An amount as the statements' data sets are checked: "#,0.00;-#,0.00".
inline std::string amount(Currency c)
{
    return report::formatMask(c, "#,0.00;-#,0.00");
}

// The rows of a budget-balance data set in their order: the given texts, then PREVISAO, EXECUCAO and
// DIFERENCA as amounts.
inline Rows budgetRows(const db::ClientDataSet& cds, const std::vector<const char*>& texts)
{
    Rows out;
    for (int r = 0; r < cds.recordCount(); ++r) {
        out.emplace_back();
        for (const char* f : texts) out.back().push_back(cds.valueAt(r, f).asString());
        for (const char* f : {"PREVISAO", "EXECUCAO", "DIFERENCA"})
            out.back().push_back(amount(cds.valueAt(r, f).asCurrency()));
    }
    return out;
}

// Form: the statement's form. Global: its global form variable, checked while it computes and after
// the program ends; nullptr checks nothing.
template <class Form, Form** Global = nullptr>
class StatementTest : public ::testing::Test {
protected:
    explicit StatementTest(std::string ledger) : ledger_(std::move(ledger)) {}

    void SetUp() override
    {
        testsupport::ensureQtApp();
        report::setRegionalSettings(report::brazilianSettings());
        inst.createYearDatabase({"qorv_schema.sql", ledger_});
        inst.createChartDatabase();
    }

    // Starts the program on the ledger and computes the statement as the annual list does.
    void compute(const std::function<void(Form&)>& check)
    {
        bool checked = false;
        testprog::runProgram(testprog::kLauncher, [&] {
            Form form(PrincipalPrev);
            if constexpr (Global != nullptr) {
                EXPECT_EQ(*Global, &form);
            }
            form.FormCreate();
            check(form);
            checked = true;
        });
        EXPECT_TRUE(checked);
        if constexpr (Global != nullptr) {
            EXPECT_EQ(*Global, nullptr);
        }
    }

    // The statement's report, computed as the annual list does; every report built so is checked for
    // texts that overprint or leave their column.
    report::Document build()
    {
        report::Document doc;
        testprog::runProgram(testprog::kLauncher, [&] {
            Form form(PrincipalPrev);
            form.FormCreate();
            doc = form.relatorio();
        });
        testsupport::expectCleanLayout(doc, doc.title);
        return doc;
    }

    // One entry of the TCE diary.
    void addEntry(const std::string& date, int ie, int ug, const std::string& account, const std::string& debit,
                  const std::string& credit)
    {
        inst.exec("INSERT INTO CONDIA_TCE (DATAE, IE, UG, BALCO, DEBIT, CREDI) VALUES ('" + date + "', " +
                  std::to_string(ie) + ", " + std::to_string(ug) + ", '" + account + "', " + debit + ", " + credit +
                  ")");
    }

    testdb::Installation inst{"2012"};
    ui::ScriptedDialogs dialogs;

private:
    std::string ledger_;
};

// Computes the statement on the demo installation's ledger (2012) and runs check on it; no dialog shows.
template <class Form>
void computeOnDemoLedger(const std::function<void(Form&)>& check)
{
    testsupport::ensureQtApp();
    report::setRegionalSettings(report::brazilianSettings());
    testdb::Installation inst("2012");
    inst.createYearDatabase({"qorv_schema.sql", "qorv_demo_seed.sql"});
    inst.createChartDatabase();
    ui::ScriptedDialogs dialogs;
    bool checked = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        Form f(PrincipalPrev);
        f.FormCreate();
        check(f);
        checked = true;
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace statementtest
