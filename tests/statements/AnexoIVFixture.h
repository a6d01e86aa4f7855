#pragma once
// A program started on an installation whose ledger is annex4_ledger.sql, with bimester 3 chosen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/report/NumberFormat.h"
#include "platform/ui/ScriptedDialogs.h"
#include "statements/Uanexo2.h"
#include "statements/udmPrevAnexoIV.h"
#include "support/Installation.h"
#include "support/QtApp.h"

namespace anexo4 {

class AnexoIVTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        report::setRegionalSettings(report::brazilianSettings());
    }

    // An installation of the exercise year: 2018 takes the 2018 codification, 2012 the older one.
    void install(const std::string& year)
    {
        inst = std::make_unique<testdb::Installation>(year);
        inst->createYearDatabase({"qorv_schema.sql", "qorv_base_seed.sql", "annex4_ledger.sql"});
        inst->createChartDatabase();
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
            ASSERT_NE(dmPrevAnexoIV, nullptr);
            PrincipalPrev->cbBim->setCurrentIndex(bimIndex);
            body();
            ran = true;
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(dmPrevAnexoIV, nullptr) << "the data module goes with the program";
    }

    // Runs body with an entry form of the chosen bimester; the form is freed afterwards.
    void withForm(const std::function<void(Tfrmanexo2&)>& body, int bimIndex = 2,
                  const std::vector<std::string>& args = testprog::kLauncher)
    {
        run(
            [&] {
                auto form = std::make_unique<Tfrmanexo2>(PrincipalPrev);
                body(*form);
            },
            bimIndex, args);
    }

    // Answers the import's question with Yes and acknowledges its completion.
    void import(Tfrmanexo2& form)
    {
        dialogs.answer(ui::Button::Yes);
        dialogs.answer(ui::Button::Ok);
        form.BitBtn1->click();
    }

    db::ClientDataSet& mes() { return dmPrevAnexoIV->CDSMES; }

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

    void setDescr(int grupo, int seq, const std::string& texto)
    {
        locate(grupo, seq);
        mes().edit();
        mes().fieldByName("DESCR").setAsString(texto);
        mes().post();
    }

    // The rows of PREV_ANEXO2 as the database holds them: BIM, GRUPO, SEQ, FILTRO, DESCR, VALOR1, VALOR2.
    DataPacket stored(const std::string& where = "")
    {
        db::Connection c;
        c.params = testdb::ownerParams(inst->yearDatabase());
        c.connect();
        return c.select("SELECT BIM, GRUPO, SEQ, FILTRO, DESCR, VALOR1, VALOR2 FROM PREV_ANEXO2 " + where +
                        " ORDER BY BIM, GRUPO, SEQ");
    }

    // The stored row of a line of bimester 3.
    std::vector<Value> storedLine(int grupo, int seq)
    {
        const DataPacket p =
            stored("WHERE BIM = 3 AND GRUPO = " + std::to_string(grupo) + " AND SEQ = " + std::to_string(seq));
        if (p.rows.size() != 1) throw std::runtime_error("line not stored once");
        return p.rows.front();
    }

    std::unique_ptr<testdb::Installation> inst;
    ui::ScriptedDialogs dialogs;
};

// An amount as the grid and the report show it.
inline std::string brl(double v)
{
    return report::formatMask(v, "#,0.00");
}

}  // namespace anexo4
