#pragma once
// A program started on an installation of 2018 with bimester 3 chosen, for the Annex III tests.
#include <gtest/gtest.h>

#include <QTableView>
#include <string>

#include "BimesterFixture.h"
#include "app/udmPrev.h"
#include "statements/Uanexo5.h"
#include "statements/udmPrevAnexoIII.h"

namespace anexo3 {

class AnexoIIITest : public bimestertest::BimesterTest<Tfrmanexo5, TdmPrevAnexoIII, &dmPrevAnexoIII, &frmanexo5> {
protected:
    void SetUp() override
    {
        BimesterTest::SetUp();
        createInstallation("2018", {"qorv_schema.sql", "qorv_base_seed.sql"});
    }

    // Makes PREV_ANEXO5 ahead of the program, with an optional check on its columns.
    void createAnexo5(const std::string& check = {})
    {
        inst->exec("CREATE TABLE PREV_ANEXO5 (BIM INTEGER, GRUPO INTEGER, SEQ INTEGER, FILTRO VARCHAR(200), DESCR "
                   "VARCHAR(150), VALOR1 VARCHAR(100)" +
                   (check.empty() ? std::string() : ", CHECK (" + check + ")") + ")");
        inst->exec("GRANT ALL ON PREV_ANEXO5 TO PUBLIC");
    }

    // The grid row of the line (GRUPO, SEQ) of the chosen bimester.
    int row(int grupo, int seq)
    {
        for (int r = 0; r < mes().recordCount(); ++r)
            if (mes().valueAt(r, "GRUPO").asInteger() == grupo && mes().valueAt(r, "SEQ").asInteger() == seq) return r;
        ADD_FAILURE() << "no line " << grupo << "/" << seq;
        return -1;
    }

    // Types a text into a cell of the grid (column 0 the caption, 1 the value) and leaves the row, so
    // that it is posted.
    void type(Tfrmanexo5& form, int grupo, int seq, const std::string& text, int column = 1)
    {
        const int r = row(grupo, seq);
        ASSERT_GE(r, 0);
        ASSERT_TRUE(form.DataSource2->setData(form.DataSource2->index(r, column), QString::fromStdString(text)));
        ASSERT_TRUE(form.DataSource2->submit());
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
        return select("SELECT BIM, GRUPO, SEQ, FILTRO, DESCR, VALOR1 FROM PREV_ANEXO5 " + where +
                      " ORDER BY BIM, GRUPO, SEQ");
    }
};

}  // namespace anexo3
