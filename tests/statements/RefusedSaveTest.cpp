// A save that the database refuses as a whole (a read-only database, a missing right): each
// confirmation shows one message with the database's reason and how many lines stayed unsaved;
// the lines stay pending and the form open, and once the cause is gone the confirmation saves them all.
#include <QProcess>
#include <QTest>

#include "AnexoIIFixture.h"
#include "app/BaseDados.h"

namespace {

using anexo2::AnexoIITest;
using ui::Button;

// Sets the access mode of a database file with gfix; nothing may be attached to it.
void setMode(const std::string& path, const char* mode)
{
    QProcess gfix;
    gfix.start("gfix", {"-mode", mode, "-user", "SYSDBA", QString::fromStdString(path)});
    ASSERT_TRUE(gfix.waitForFinished(-1));
    ASSERT_EQ(gfix.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAllStandardError().toStdString();
}

struct Causa {
    const char* nome;
    const char* motivo;  // the database's reason, as the message shows it
    // Puts the cause in place before the program starts; the program's own tables already exist.
    void (*impoe)(testdb::Installation&);
    // Takes the cause away while the entry form is open.
    void (*remove)(testdb::Installation&);
};

const Causa kCausas[] = {
    {"ReadOnlyDatabase", "attempted update on read-only database",
     [](testdb::Installation& inst) { setMode(inst.yearDatabase(), "read_only"); },
     [](testdb::Installation& inst) {
         // The mode changes only with nothing attached: the program's connection waits meanwhile.
         DM->Conexao.close();
         setMode(inst.yearDatabase(), "read_write");
         DM->Conexao.open();
     }},
    {"MissingGrant", "no permission for INSERT access to TABLE PREV_ANEXO4",
     [](testdb::Installation& inst) { inst.exec("REVOKE INSERT, UPDATE, DELETE ON PREV_ANEXO4 FROM QRMQORV8"); },
     [](testdb::Installation& inst) { inst.exec("GRANT INSERT, UPDATE, DELETE ON PREV_ANEXO4 TO QRMQORV8"); }},
};

class RefusedSaveTest : public AnexoIITest, public ::testing::WithParamInterface<Causa> {};

TEST_P(RefusedSaveTest, EachOkShowsOneMessageWithTheReasonAndTheUnsavedCountUntilTheCauseIsGone)
{
    const Causa& c = GetParam();
    install("2018");
    // The program's tables made ahead, with the rights a site gives the program's user.
    for (const auto& t : TdmPrev::PrevTables()) {
        inst->exec(t.createStatement);
        inst->exec(std::string("GRANT ALL ON ") + t.name + " TO QRMQORV8");
    }
    inst->exec("INSERT INTO PREV_RESPONSAVEL (ENTE_NOME) VALUES ('Município de Exemplo')");
    c.impoe(*inst);

    const std::string aviso = std::string("Atenção: O seguinte erro ocorreu: \r\r") + c.motivo +
                              "\r\r37 linha(s) não foram gravadas e continuam pendentes.\r\rOperação Cancelada !!!";
    withForm([&](Tfrmanexo4& form) {
        form.show();
        ASSERT_EQ(mes().ChangeCount(), 37) << "the fixed lines of a new bimester wait to be saved";
        for (int vez = 1; vez <= 2; ++vez) {
            dialogs.answer(Button::Ok);
            QTest::mouseClick(form.btnOk, Qt::LeftButton);
            ASSERT_EQ(dialogs.shown().size(), static_cast<size_t>(vez)) << "one message per confirmation";
            const ui::RecordedDialog& d = dialogs.shown().back();
            EXPECT_EQ(d.text, aviso);
            EXPECT_EQ(d.caption, "");
            EXPECT_EQ(d.icon, ui::Icon::None);
            EXPECT_EQ(d.buttons, std::vector<Button>{Button::Ok});
            EXPECT_EQ(form.ModalResult, Button::None) << "the form stays open";
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(mes().ChangeCount(), 37) << "every refused line stays pending";
        }

        c.remove(*inst);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        EXPECT_EQ(form.ModalResult, Button::Ok);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(mes().ChangeCount(), 0);
    });
    EXPECT_EQ(dialogs.shown().size(), 2u);
    const DataPacket gravadas = stored("WHERE BIM = 3");
    EXPECT_EQ(gravadas.rows.size(), 37u);
    EXPECT_EQ(stored().rows.size(), 37u);
}

INSTANTIATE_TEST_SUITE_P(Causes, RefusedSaveTest, ::testing::ValuesIn(kCausas),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
