#pragma once
// A program started on an installation of 2018 with bimester 3 chosen, for the Annex III tests.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/report/NumberFormat.h"
#include "platform/ui/ScriptedDialogs.h"
#include "statements/Uanexo5.h"
#include "statements/udmPrevAnexoIII.h"
#include "support/Installation.h"
#include "support/QtApp.h"

namespace anexo3 {

class AnexoIIITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        report::setRegionalSettings(report::brazilianSettings());
        inst = std::make_unique<testdb::Installation>("2018");
        inst->createYearDatabase({"qorv_schema.sql", "qorv_base_seed.sql"});
        inst->createChartDatabase();
    }

    // Makes PREV_ANEXO5 ahead of the program, with an optional check on its columns.
    void createAnexo5(const std::string& check = {})
    {
        inst->exec("CREATE TABLE PREV_ANEXO5 (BIM INTEGER, GRUPO INTEGER, SEQ INTEGER, FILTRO VARCHAR(200), DESCR "
                   "VARCHAR(150), VALOR1 VARCHAR(100)" +
                   (check.empty() ? std::string() : ", CHECK (" + check + ")") + ")");
        inst->exec("GRANT ALL ON PREV_ANEXO5 TO PUBLIC");
    }

    // Starts the program, chooses the bimester (combo index) and runs body with the main window shown.
    void run(const std::function<void()>& body, int bimIndex = 2)
    {
        bool ran = false;
        testprog::runProgram(testprog::kLauncher, [&] {
            ASSERT_NE(PrincipalPrev, nullptr);
            ASSERT_NE(dmPrevAnexoIII, nullptr);
            PrincipalPrev->cbBim->setCurrentIndex(bimIndex);
            body();
            ran = true;
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(dmPrevAnexoIII, nullptr) << "the data module goes with the program";
    }

    // Runs body with an entry form of the chosen bimester; the form is freed afterwards.
    void withForm(const std::function<void(Tfrmanexo5&)>& body, int bimIndex = 2)
    {
        run(
            [&] {
                auto form = std::make_unique<Tfrmanexo5>(PrincipalPrev);
                EXPECT_EQ(frmanexo5, form.get());
                body(*form);
            },
            bimIndex);
    }

    db::ClientDataSet& mes() { return dmPrevAnexoIII->CDSMES; }

    // The grid row of the line (GRUPO, SEQ) of the chosen bimester.
    int row(int grupo, int seq)
    {
        for (int r = 0; r < mes().recordCount(); ++r)
            if (mes().valueAt(r, "GRUPO").asInteger() == grupo && mes().valueAt(r, "SEQ").asInteger() == seq) return r;
        ADD_FAILURE() << "no line " << grupo << "/" << seq;
        return -1;
    }

    // Types a text into a cell of the grid (column 0 the caption, 1 the value), as the user does.
    void type(Tfrmanexo5& form, int grupo, int seq, const std::string& text, int column = 1)
    {
        const int r = row(grupo, seq);
        ASSERT_GE(r, 0);
        ASSERT_TRUE(form.DataSource2->setData(form.DataSource2->index(r, column), QString::fromStdString(text)));
    }

    std::string valor(int grupo, int seq) { return mes().valueAt(row(grupo, seq), "VALOR1").asString(); }

    // Saves the lines of the chosen bimester as they are (every value empty on a new bimester).
    void saveBimester(int bimIndex = 2)
    {
        withForm(
            [](Tfrmanexo5& form) {
                form.btnOk->click();
                ASSERT_EQ(form.ModalResult, ui::Button::Ok);
            },
            bimIndex);
    }

    // The rows of PREV_ANEXO5 as the database holds them: BIM, GRUPO, SEQ, FILTRO, DESCR, VALOR1.
    DataPacket stored(const std::string& where = "")
    {
        db::Connection c;
        c.params = testdb::ownerParams(inst->yearDatabase());
        c.connect();
        return c.select("SELECT BIM, GRUPO, SEQ, FILTRO, DESCR, VALOR1 FROM PREV_ANEXO5 " + where +
                        " ORDER BY BIM, GRUPO, SEQ");
    }

    std::unique_ptr<testdb::Installation> inst;
    ui::ScriptedDialogs dialogs;
};

}  // namespace anexo3
