#pragma once
// A bimonthly annex: the program started on an installation with a bimester chosen, its entry form and
// the lines of the chosen bimester in the data module's CDSMES.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTableView>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "platform/report/NumberFormat.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/Installation.h"
#include "support/LayoutCheck.h"
#include "support/QtApp.h"

namespace bimestertest {

// Form: the annex's entry form. Module, module: its data module and the global that holds it while the
// program runs. formGlobal: the form's global, checked to be the form shown; nullptr checks nothing.
template <class Form, class Module, Module** module, Form** formGlobal = nullptr>
class BimesterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        report::setRegionalSettings(report::brazilianSettings());
    }

    // An installation of the year whose year database is made from the given fixtures, with the chart database.
    void createInstallation(const std::string& year, const std::vector<std::string>& fixtures)
    {
        inst = std::make_unique<testdb::Installation>(year);
        inst->createYearDatabase(fixtures);
        inst->createChartDatabase();
    }

    // An installation of the exercise year on the given ledger: 2018 takes the 2018 codification, 2012 the
    // older one.
    void installLedger(const std::string& year, const std::string& ledger)
    {
        createInstallation(year, {"qorv_schema.sql", "qorv_base_seed.sql", ledger});
        inst->exec("UPDATE CADCLI SET MEXER = '" + year + "'");
        inst->exec("UPDATE LOGO SET MEXER = '" + year + "'");
    }

    // Starts the program, chooses the bimester (combo index) and runs body with the main window shown.
    void run(const std::function<void()>& body, int bimIndex = 2,
             const std::vector<std::string>& args = testprog::kLauncher)
    {
        bool ran = false;
        testprog::runProgram(args, [&] {
            ASSERT_NE(PrincipalPrev, nullptr);
            ASSERT_NE(*module, nullptr);
            PrincipalPrev->cbBim->setCurrentIndex(bimIndex);
            body();
            ran = true;
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(*module, nullptr) << "the data module goes with the program";
    }

    // Runs body with an entry form of the chosen bimester; the form is freed afterwards.
    void withForm(const std::function<void(Form&)>& body, int bimIndex = 2,
                  const std::vector<std::string>& args = testprog::kLauncher)
    {
        run(
            [&] {
                auto form = std::make_unique<Form>(PrincipalPrev);
                if constexpr (formGlobal != nullptr) {
                    EXPECT_EQ(*formGlobal, form.get());
                }
                body(*form);
            },
            bimIndex, args);
    }

    // The report of the chosen bimester while an entry form exists, as the dispatch prints it;
    // `typed` runs in the form first (changes left unsaved). Every report built so is checked for texts
    // that overprint or leave their column.
    report::Document document(const std::function<void(Form&)>& typed = {}, int bimIndex = 2)
    {
        report::Document doc;
        withForm(
            [&](Form& form) {
                if (typed) typed(form);
                doc = (*module)->relatorio();
            },
            bimIndex);
        testsupport::expectCleanLayout(doc, doc.title);
        return doc;
    }

    // The form as the user sees it, with the first amount of the second line current; hidden again after.
    static QImage grab(Form& form)
    {
        form.show();
        form.DBGrid1->setCurrentIndex(form.DataSource2->index(1, 1));
        QApplication::processEvents();
        QImage shot = form.grab().toImage();
        form.hide();
        return shot;
    }

    // Makes PREV_RESPONSAVEL, the identification table, ahead of the program.
    void createIdentificationTable()
    {
        inst->exec(TdmPrev::PrevTables()[0].createStatement);
        inst->exec("GRANT ALL ON PREV_RESPONSAVEL TO PUBLIC");
    }

    // Answers the import's question with Yes and acknowledges its completion.
    void import(Form& form)
    {
        dialogs.answer(ui::Button::Yes);
        dialogs.answer(ui::Button::Ok);
        form.BitBtn1->click();
    }

    db::ClientDataSet& mes() { return (*module)->CDSMES; }

    // Moves CDSMES to the line (GRUPO, SEQ) of the chosen bimester.
    void locate(int grupo, int seq)
    {
        ASSERT_TRUE(mes().locate("GRUPO;SEQ", {grupo, seq})) << grupo << "/" << seq;
    }

    void setValor(int grupo, int seq, const char* campo, double v)
    {
        locate(grupo, seq);
        mes().edit();
        mes().fieldByName(campo).setAsFloat(v);
        mes().post();
    }

    // The rows a query gives on the year database, read as its owner.
    DataPacket select(const std::string& sql)
    {
        db::Connection c;
        c.params = testdb::ownerParams(inst->yearDatabase());
        c.connect();
        return c.select(sql);
    }
    bool keyTableExists()
    {
        return !select("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PREV_ANEXO_CHAVE'").rows.empty();
    }

    std::unique_ptr<testdb::Installation> inst;
    ui::ScriptedDialogs dialogs;
};

// A question with Yes and No, No the default, captioned "Atenção" without an icon.
inline void expectYesNoQuestion(const ui::RecordedDialog& d, const std::string& text)
{
    EXPECT_EQ(d.text, text);
    EXPECT_EQ(d.caption, "Atenção");
    EXPECT_EQ(d.icon, ui::Icon::None);
    EXPECT_EQ(d.buttons, (std::vector<ui::Button>{ui::Button::Yes, ui::Button::No}));
    EXPECT_EQ(d.defaultButton, ui::Button::No);
}

// The warning that ends an import.
inline void expectImportDone(const ui::RecordedDialog& d)
{
    EXPECT_EQ(d.text, "Calculo efetuado! Lembrando que as informações podem ser alteradas manualmente!");
    EXPECT_EQ(d.caption, "Atenção");
    EXPECT_EQ(d.icon, ui::Icon::Warning);
}

// An amount as the grid and the report show it.
inline std::string brl(double v)
{
    return report::formatMask(v, "#,0.00");
}

}  // namespace bimestertest
