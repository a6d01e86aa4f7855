// A save that the database refuses, as a whole (a read-only database, a missing right) or for one line (a
// trigger, a unique index of the site's own): each confirmation shows one message with the database's
// reason, how many lines it refused and that nothing was saved; every line stays pending and the form
// open, and once the cause is gone the same confirmation saves them all.
#include <QLineEdit>
#include <QTest>

#include "AnexoIIFixture.h"
#include "AnexoIIIFixture.h"
#include "AnexoIVFixture.h"
#include "GridKeys.h"
#include "TwoUsers.h"
#include "app/BaseDados.h"
#include "support/Tools.h"

namespace {

using anexo2::AnexoIITest;
using ui::Button;

// Sets the access mode of a database file with gfix; nothing may be attached to it.
void setMode(const std::string& path, const char* mode)
{
    testsupport::runTool("gfix", {"-mode", mode, "-user", "SYSDBA", QString::fromStdString(path)});
}

// What makes the database refuse the save, and how it goes away.
struct Causa {
    const char* nome;
    const char* motivo;  // the refused lines with the database's reason, as the message shows them
    // Puts the cause in place before the program starts; the program's own tables already exist.
    void (*impoe)(testdb::Installation&, const std::string& tabela);
    // Takes the cause away while the entry form is open.
    void (*remove)(testdb::Installation&, const std::string& tabela);
    int recusadas = 0;  // the lines it refuses; 0: every line
};

const Causa kSomenteLeitura = {
    "ReadOnlyDatabase",
    "Todas as linhas: O banco de dados está aberto somente para leitura. (attempted update on read-only database)",
    [](testdb::Installation& inst, const std::string&) { setMode(inst.yearDatabase(), "read_only"); },
    [](testdb::Installation& inst, const std::string&) {
        // The mode changes only with nothing attached: the program's connection waits meanwhile.
        DM->Conexao.close();
        setMode(inst.yearDatabase(), "read_write");
        DM->Conexao.open();
    }};

const Causa kSemCriarTabela = {
    "NoCreateRight", "",
    [](testdb::Installation& i, const std::string&) { i.exec("REVOKE CREATE TABLE FROM PUBLIC"); }, nullptr};

// A site's own rule: a trigger that refuses one line of Annex II.
const Causa kGatilho = {
    "TriggerRefusingOneLine", "\"Despesas com inativos e pensionistas civis\": Linha recusada pela regra do município",
    [](testdb::Installation& inst, const std::string&) {
        inst.exec("CREATE EXCEPTION LINHA_RECUSADA 'Linha recusada pela regra do município'");
        inst.exec("GRANT USAGE ON EXCEPTION LINHA_RECUSADA TO PUBLIC");
        inst.exec("CREATE TRIGGER PREV_ANEXO4_REGRA FOR PREV_ANEXO4 BEFORE INSERT AS BEGIN IF (NEW.GRUPO = 2 AND "
                  "NEW.SEQ = 10) THEN EXCEPTION LINHA_RECUSADA; END");
    },
    [](testdb::Installation& inst, const std::string&) { inst.exec("DROP TRIGGER PREV_ANEXO4_REGRA"); }, 1};

// A unique index of the site's own, over a column it added: Annex II has two lines "Outras".
const Causa kIndiceProprio = {
    "UniqueIndexOfTheSite",
    "\"Outras (II. Despesa)\": Valor repetido no índice único \"PREV_ANEXO4_DESCR\". (attempt to store duplicate value "
    "(visible to active transactions) in unique index \"PREV_ANEXO4_DESCR\" Problematic key value is (\"EXERCICIO\" = "
    "2018, \"BIM\" = 3, \"DESCR\" = 'Outras'))",
    [](testdb::Installation& inst, const std::string&) {
        inst.exec("ALTER TABLE PREV_ANEXO4 ADD EXERCICIO INTEGER DEFAULT 2018");
        inst.exec("CREATE UNIQUE INDEX PREV_ANEXO4_DESCR ON PREV_ANEXO4 (EXERCICIO, BIM, DESCR)");
    },
    [](testdb::Installation& inst, const std::string&) { inst.exec("DROP INDEX PREV_ANEXO4_DESCR"); }, 1};

const Causa kSemPermissao = {
    "MissingGrant",
    "Todas as linhas: O usuário não tem permissão de gravar na tabela PREV_ANEXO4. (no permission for INSERT access to "
    "TABLE PREV_ANEXO4)",
    [](testdb::Installation& inst, const std::string& tabela) {
        inst.exec("REVOKE INSERT, UPDATE, DELETE ON " + tabela + " FROM QRMQORV8");
    },
    [](testdb::Installation& inst, const std::string& tabela) {
        inst.exec("GRANT INSERT, UPDATE, DELETE ON " + tabela + " TO QRMQORV8");
    }};

// An annex fixture with the program's tables made ahead and a cause of refusal in place.
template <class Annex>
class RefusedSave : public Annex {
protected:
    // The program's tables made ahead, with the rights a site gives the program's user, then the cause.
    void prepare(const Causa& causa, const std::string& tabela, bool chaves = true)
    {
        for (const auto& t : TdmPrev::PrevTables()) {
            if (!chaves && std::string(t.name) == "PREV_ANEXO_CHAVE") continue;
            this->inst->exec(t.createStatement);
            this->inst->exec(std::string("GRANT ALL ON ") + t.name + " TO QRMQORV8");
        }
        this->inst->exec("INSERT INTO PREV_RESPONSAVEL (ENTE_NOME) VALUES ('Município de Exemplo')");
        causa.impoe(*this->inst, tabela);
    }

    // Clicks "&Ok" twice under the cause: one message each, every line pending, the form open. Then,
    // with the cause gone, "&Ok" saves and closes.
    template <class Form>
    void confirmUntilSaved(Form& form, const Causa& causa, const std::string& tabela, int linhas,
                           const std::string& caption, ui::Icon icon)
    {
        const std::string aviso = std::string("Atenção: O seguinte erro ocorreu: \r\r") + causa.motivo + "\r\r" +
                                  std::to_string(causa.recusadas ? causa.recusadas : linhas) +
                                  " linha(s) recusada(s). Nada foi gravado; as " + std::to_string(linhas) +
                                  " linha(s) alterada(s) continuam pendentes.\r\rOperação Cancelada !!!";
        form.show();
        ASSERT_EQ(this->mes().ChangeCount(), linhas) << "the fixed lines of a new bimester wait to be saved";
        const size_t antes = this->dialogs.shown().size();
        for (size_t vez = 1; vez <= 2; ++vez) {
            this->dialogs.answer(Button::Ok);
            QTest::mouseClick(form.btnOk, Qt::LeftButton);
            ASSERT_EQ(this->dialogs.shown().size(), antes + vez) << "one message per confirmation";
            const ui::RecordedDialog& d = this->dialogs.shown().back();
            EXPECT_EQ(d.text, aviso);
            EXPECT_EQ(d.caption, caption);
            EXPECT_EQ(d.icon, icon);
            EXPECT_EQ(d.buttons, std::vector<Button>{Button::Ok});
            EXPECT_EQ(form.ModalResult, Button::None) << "the form stays open";
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(this->mes().ChangeCount(), linhas) << "every line stays pending";
            EXPECT_EQ(this->stored().rows.size(), 0u) << "nothing stored";
        }

        causa.remove(*this->inst, tabela);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        EXPECT_EQ(form.ModalResult, Button::Ok);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(this->mes().ChangeCount(), 0);
        EXPECT_EQ(this->dialogs.shown().size(), antes + 2);
    }
};

// Annex II, 37 lines, under both causes.
class AnexoIIRefusedSaveTest : public RefusedSave<anexo2::AnexoIITest>, public ::testing::WithParamInterface<Causa> {};

TEST_P(AnexoIIRefusedSaveTest, EachOkShowsOneMessageWithTheReasonAndTheUnsavedCountUntilTheCauseIsGone)
{
    install("2018");
    prepare(GetParam(), "PREV_ANEXO4");
    withForm([&](Tfrmanexo4& form) { confirmUntilSaved(form, GetParam(), "PREV_ANEXO4", 37, "", ui::Icon::None); });
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 37u);
    EXPECT_EQ(stored().rows.size(), 37u);
}

INSTANTIATE_TEST_SUITE_P(Causes, AnexoIIRefusedSaveTest,
                         ::testing::Values(kSomenteLeitura, kSemPermissao, kGatilho, kIndiceProprio),
                         [](const auto& info) { return std::string(info.param.nome); });

// "&Ok" with an amount still in its cell editor on a read-only database: the one message counts the
// line too; the amount stays in the grid, pending, and is saved with the rest once the database is writable.
using AnexoIIEditingRefusedSaveTest = RefusedSave<anexo2::AnexoIITest>;

TEST_F(AnexoIIEditingRefusedSaveTest, TypedAmountStaysPendingAndIsSavedLater)
{
    install("2018");
    prepare(kSomenteLeitura, "PREV_ANEXO4");
    withForm([&](Tfrmanexo4& form) {
        gridtest::focusCell(form, 0, 1);  // VALOR1 of line 1/10
        QTableView* grade = form.DBGrid1;
        const QModelIndex celula = grade->currentIndex();
        QTest::keyClick(grade, '5');  // any key opens the editor with it
        auto* editor = qobject_cast<QLineEdit*>(grade->indexWidget(celula));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "5,5");
        ASSERT_EQ(mes().state(), db::DataSetState::Edit) << "the row is in edit mode";

        dialogs.answer(Button::Ok);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text,
                  "Atenção: O seguinte erro ocorreu: \r\rTodas as linhas: O banco de dados está aberto somente para "
                  "leitura. (attempted update on read-only database)\r\r"
                  "37 linha(s) recusada(s). Nada foi gravado; as 37 linha(s) alterada(s) continuam pendentes.\r\r"
                  "Operação Cancelada !!!");
        EXPECT_EQ(form.ModalResult, Button::None);
        EXPECT_EQ(form.DataSource2->data(celula).toString(), "55,50");
        EXPECT_EQ(mes().ChangeCount(), 37);

        kSomenteLeitura.remove(*inst, "PREV_ANEXO4");
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        EXPECT_EQ(form.ModalResult, Button::Ok);
        EXPECT_EQ(dialogs.shown().size(), 1u);
    });
    const DataPacket linha = stored("WHERE BIM = 3 AND GRUPO = 1 AND SEQ = 10");
    ASSERT_EQ(linha.rows.size(), 1u);
    EXPECT_EQ(linha.rows[0][5].asDouble(), 55.5);
    EXPECT_EQ(stored().rows.size(), 37u);
}

// Annexes IV and III share the saving: a read-only database, each with its own message box.
using AnexoIVRefusedSaveTest = RefusedSave<anexo4::AnexoIVTest>;

TEST_F(AnexoIVRefusedSaveTest, ReadOnlyDatabaseShowsOneMessagePerOkUntilWritable)
{
    install("2018");
    prepare(kSomenteLeitura, "PREV_ANEXO2");
    withForm([&](Tfrmanexo2& form) {
        confirmUntilSaved(form, kSomenteLeitura, "PREV_ANEXO2", 11, "", ui::Icon::None);
    });
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 11u);
}

// A site's rule refusing both lines of Annex IV that share a description: each is named with the title of
// the section that prints it.
const Causa kRetencaoRecusada = {
    "LinesOfOneDescription",
    "\"Dos servidores inativos e pensionistas civis (1. Contribuições Repassadas)\", \"Dos servidores inativos e "
    "pensionistas civis (1. Valores Retidos)\": Retenção recusada pelo tribunal",
    [](testdb::Installation& inst, const std::string&) {
        inst.exec("CREATE EXCEPTION RETENCAO_RECUSADA 'Retenção recusada pelo tribunal'");
        inst.exec("GRANT USAGE ON EXCEPTION RETENCAO_RECUSADA TO PUBLIC");
        inst.exec("CREATE TRIGGER PREV_ANEXO2_REGRA FOR PREV_ANEXO2 BEFORE INSERT AS BEGIN IF (NEW.DESCR = 'Dos "
                  "servidores inativos e pensionistas civis') THEN EXCEPTION RETENCAO_RECUSADA; END");
    },
    [](testdb::Installation& inst, const std::string&) { inst.exec("DROP TRIGGER PREV_ANEXO2_REGRA"); }, 2};

TEST_F(AnexoIVRefusedSaveTest, LinesOfOneDescriptionAreNamedWithTheirSection)
{
    install("2018");
    prepare(kRetencaoRecusada, "PREV_ANEXO2");
    withForm([&](Tfrmanexo2& form) {
        confirmUntilSaved(form, kRetencaoRecusada, "PREV_ANEXO2", 11, "", ui::Icon::None);
    });
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 11u);
}

// A deletion the database refuses: the line, no longer shown, is named with its section and as deleted.
TEST_F(AnexoIVRefusedSaveTest, RefusedDeletionIsNamedWithItsSection)
{
    install("2018");
    prepare({"None", "", [](testdb::Installation&, const std::string&) {}, nullptr}, "PREV_ANEXO2");
    withForm([&](Tfrmanexo2& form) {
        form.show();
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        ASSERT_EQ(form.ModalResult, Button::Ok);
    });
    inst->exec("CREATE EXCEPTION LINHA_FIXA 'Linha fixa não pode ser excluída'");
    inst->exec("GRANT USAGE ON EXCEPTION LINHA_FIXA TO PUBLIC");
    inst->exec("CREATE TRIGGER PREV_ANEXO2_FIXA FOR PREV_ANEXO2 BEFORE DELETE AS BEGIN EXCEPTION LINHA_FIXA; END");
    withForm([&](Tfrmanexo2& form) {
        form.show();
        gridtest::focusCell(form, twousers::rowOf(mes(), 4, 10), 1);
        dialogs.answer(Button::Ok);  // "Excluir registro?"
        gridtest::press(Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(mes().ChangeCount(), 1);
        dialogs.answer(Button::Ok);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        ASSERT_EQ(dialogs.shown().size(), 2u) << "the deletion's question, then the refusal";
        EXPECT_EQ(dialogs.shown()[1].text,
                  "Atenção: O seguinte erro ocorreu: \r\r\"Dos servidores inativos e pensionistas civis (1. Valores "
                  "Retidos) (excluída)\": Linha fixa não pode ser excluída\r\r1 linha(s) recusada(s). Nada foi "
                  "gravado; as 1 linha(s) alterada(s) continuam pendentes.\r\rOperação Cancelada !!!");
        EXPECT_EQ(form.ModalResult, Button::None);
    });
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 11u);
}

using AnexoIIIRefusedSaveTest = RefusedSave<anexo3::AnexoIIITest>;

TEST_F(AnexoIIIRefusedSaveTest, ReadOnlyDatabaseShowsOneMessagePerOkUntilWritable)
{
    prepare(kSomenteLeitura, "PREV_ANEXO5");
    withForm([&](Tfrmanexo5& form) {
        confirmUntilSaved(form, kSomenteLeitura, "PREV_ANEXO5", 15, "Aviso", ui::Icon::Warning);
    });
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 15u);
}

// Annexes IV and III without the right to write their table: refused until the right is granted, then
// saved through the connection attached again.
const Causa kSemPermissaoAnexo2 = {"MissingGrant",
                                   "Todas as linhas: O usuário não tem permissão de gravar na tabela PREV_ANEXO2. (no "
                                   "permission for INSERT access to TABLE PREV_ANEXO2)",
                                   kSemPermissao.impoe, kSemPermissao.remove};
const Causa kSemPermissaoAnexo5 = {"MissingGrant",
                                   "Todas as linhas: O usuário não tem permissão de gravar na tabela PREV_ANEXO5. (no "
                                   "permission for INSERT access to TABLE PREV_ANEXO5)",
                                   kSemPermissao.impoe, kSemPermissao.remove};

TEST_F(AnexoIVRefusedSaveTest, MissingGrantShowsOneMessagePerOkUntilGranted)
{
    install("2018");
    prepare(kSemPermissaoAnexo2, "PREV_ANEXO2");
    withForm([&](Tfrmanexo2& form) {
        confirmUntilSaved(form, kSemPermissaoAnexo2, "PREV_ANEXO2", 11, "", ui::Icon::None);
    });
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 11u);
}

TEST_F(AnexoIIIRefusedSaveTest, MissingGrantShowsOneMessagePerOkUntilGranted)
{
    prepare(kSemPermissaoAnexo5, "PREV_ANEXO5");
    withForm([&](Tfrmanexo5& form) {
        confirmUntilSaved(form, kSemPermissaoAnexo5, "PREV_ANEXO5", 15, "Aviso", ui::Icon::Warning);
    });
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 15u);
}

// Lines refused for different reasons: each reason once, in the order the lines were written, and
// the count of every refused line; nothing is saved until every line is accepted.
TEST_F(AnexoIITest, RefusedLinesNameEachReasonOnce)
{
    install("2018");
    inst->exec("CREATE TABLE PREV_ANEXO4 (BIM INTEGER, GRUPO INTEGER, SEQ INTEGER, FILTRO VARCHAR(280), DESCR "
               "VARCHAR(150), VALOR1 DOUBLE PRECISION, VALOR2 DOUBLE PRECISION, CONSTRAINT LIMITE_MES1 CHECK "
               "(VALOR1 < 1000000), CONSTRAINT LIMITE_MES2 CHECK (VALOR2 < 1000000))");
    inst->exec("GRANT ALL ON PREV_ANEXO4 TO PUBLIC");
    withForm([&](Tfrmanexo4& form) {
        form.show();
        setValor(1, 10, "VALOR1", 5000000.0);
        setValor(1, 20, "VALOR2", 5000000.0);
        setValor(1, 30, "VALOR1", 7000000.0);
        dialogs.answer(Button::Ok);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        EXPECT_EQ(form.ModalResult, Button::None);
        EXPECT_EQ(mes().ChangeCount(), 37);
        EXPECT_EQ(stored().rows.size(), 0u);

        // Corrected, they are saved.
        setValor(1, 10, "VALOR1", 500.0);
        setValor(1, 20, "VALOR2", 500.0);
        setValor(1, 30, "VALOR1", 700.0);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Atenção: O seguinte erro ocorreu: \r\r"
              "\"Contribuição do ente relativa à renumeração dos servidores civis\", \"Contribuição dos servidores civis "
              "ativos\": Valor recusado pela restrição \"LIMITE_MES1\" da tabela PREV_ANEXO4. (Operation violates CHECK "
              "constraint LIMITE_MES1 on view or table PREV_ANEXO4)\r\r"
              "\"Contribuição do ente relativa à renumeração dos militares\": Valor recusado pela restrição "
              "\"LIMITE_MES2\" da tabela PREV_ANEXO4. (Operation violates CHECK constraint LIMITE_MES2 on view or table "
              "PREV_ANEXO4)\r\r"
              "3 linha(s) recusada(s). Nada foi gravado; as 37 linha(s) alterada(s) continuam pendentes.\r\r"
              "Operação Cancelada !!!");
    EXPECT_EQ(stored().rows.size(), 37u);
    EXPECT_EQ(stored("WHERE GRUPO = 1 AND SEQ = 30").rows.at(0)[5].asDouble(), 700.0);
}

// A rule of the site's own that refuses the store when it commits: the error is told, nothing is stored, and
// the next "Ok", the value corrected, stores the bimester without being told of another user's store (the
// refused transaction holds no lock of its lines or keys).
TEST_F(AnexoIITest, StoreRefusedAtCommitLeavesTheNextOkFree)
{
    install("2018");
    inst->exec(anexo2::createAnexo4(""));
    inst->exec("GRANT ALL ON PREV_ANEXO4 TO PUBLIC");
    inst->exec("CREATE EXCEPTION RECUSADA_NO_FIM 'Bimestre recusado ao confirmar'");
    inst->exec("GRANT USAGE ON EXCEPTION RECUSADA_NO_FIM TO PUBLIC");
    inst->exec("CREATE TRIGGER PREV_ANEXO4_MARCA FOR PREV_ANEXO4 AFTER INSERT OR UPDATE AS DECLARE n INTEGER; BEGIN "
               "IF (NEW.VALOR1 = 13) THEN n = RDB$SET_CONTEXT('USER_TRANSACTION', 'RECUSA', '1'); END");
    inst->exec("CREATE TRIGGER RECUSA_NO_FIM ON TRANSACTION COMMIT AS BEGIN "
               "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RECUSA') = '1') THEN EXCEPTION RECUSADA_NO_FIM; END");
    withForm([&](Tfrmanexo4& form) {
        form.show();
        setValor(1, 30, "VALOR1", 13.0);
        dialogs.answer(Button::Ok);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        EXPECT_EQ(form.ModalResult, Button::None) << "the form stays open";
        EXPECT_EQ(mes().ChangeCount(), 37) << "every line stays pending";
        EXPECT_EQ(stored().rows.size(), 0u);

        setValor(1, 30, "VALOR1", 14.0);
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    ASSERT_EQ(dialogs.shown().size(), 1u) << "the refusal only";
    EXPECT_NE(dialogs.shown()[0].text.find("Bimestre recusado ao confirmar"), std::string::npos)
        << dialogs.shown()[0].text;
    EXPECT_EQ(stored().rows.size(), 37u);
    EXPECT_EQ(stored("WHERE GRUPO = 1 AND SEQ = 30").rows.at(0)[5].asDouble(), 14.0);
}

// A site where the program's user may not create the key table that guards a bimester against two
// stores (the annex tables made ahead): the program starts without a word of it and stores as it always
// did; a refusal of the database names its own reason, not the missing table.
using KeyTableMissingTest = RefusedSave<anexo2::AnexoIITest>;

TEST_F(KeyTableMissingTest, StartsWithoutAMessageAndStoresANewBimesterOfEachAnnexOnce)
{
    install("2018");
    prepare(kSemCriarTabela, "", false);
    run([&] {
        EXPECT_TRUE(dialogs.shown().empty()) << "nothing told at the start";
        for (twousers::NovoUsuario anexo : {twousers::kAnexoII, twousers::kAnexoIII, twousers::kAnexoIV}) {
            std::unique_ptr<twousers::Usuario> u = anexo(nullptr);
            twousers::confirma(*u);
            EXPECT_EQ(u->form->ModalResult, Button::Ok);
            EXPECT_EQ(u->linhas->ChangeCount(), 0);
        }
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().text;
    });
    EXPECT_FALSE(keyTableExists());
    for (const auto& [tabela, linhas] : {std::pair{"PREV_ANEXO4", 37}, {"PREV_ANEXO5", 15}, {"PREV_ANEXO2", 11}}) {
        const DataPacket todas = select(std::string("SELECT COUNT(*), COUNT(DISTINCT GRUPO * 1000 + SEQ) FROM ") +
                                        tabela + " WHERE BIM = 3");
        EXPECT_EQ(todas.rows.at(0)[0].asInteger(), linhas) << tabela;
        EXPECT_EQ(todas.rows.at(0)[1].asInteger(), linhas) << tabela << ": every line once";
    }
}

// The key table made by another user of the database, without rights for this one: stored without it.
TEST_F(KeyTableMissingTest, KeyTableThisUserMayNotUseIsStoredWithout)
{
    install("2018");
    prepare({"NoRightOnKeys", "", [](testdb::Installation& i, const std::string&) {
                 i.exec("REVOKE ALL ON PREV_ANEXO_CHAVE FROM QRMQORV8");
             }, nullptr},
            "");
    withForm([&](Tfrmanexo4& form) {
        QTest::mouseClick(form.btnOk, Qt::LeftButton);
        EXPECT_EQ(form.ModalResult, Button::Ok);
    });
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 37u);
}

// Two users who both opened a new bimester of an annex, each on an attachment of their own, type a value
// into one line and store, the first user first: the second is told, nothing of the second store is
// written, and the second's next "&Ok" writes over the first's lines. The table holds one set of lines.
struct DuasGravacoes {
    twousers::NovoUsuario anexo;
    const char* tabela;
    int linhas;
    bool programaPrimeiro;  // the program's own data module stores first
    const char* linha;      // the description of line 1/10, which both users type into
};

void PrintTo(const DuasGravacoes& caso, std::ostream* os)
{
    *os << caso.tabela;
}

const char* const kLinhaII = "Contribuição do ente relativa à renumeração dos servidores civis";
const char* const kLinhaIV = "Do ente, relativas às renumerações dos servidores civis ativos";

// The moments of a test between the users' steps.
struct Momentos {
    std::function<void()> abertos;  // both users opened the bimester
    std::function<void()> entre;    // the first stored it
};

void storeTwiceAsNew(ui::ScriptedDialogs& dialogs, const db::ConnectionParams& outra, const DuasGravacoes& caso,
                     const std::function<twousers::Gravado()>& gravado, const Momentos& momentos)
{
    using namespace twousers;
    std::unique_ptr<Usuario> programa = caso.anexo(nullptr);
    std::unique_ptr<Usuario> outro = caso.anexo(&outra);
    if (momentos.abertos) momentos.abertos();
    Usuario& primeiro = caso.programaPrimeiro ? *programa : *outro;
    Usuario& segundo = caso.programaPrimeiro ? *outro : *programa;
    const Digitado dele{1, 10, "41", "41,00"}, meu{1, 10, "42", "42,00"};
    const size_t antes = dialogs.shown().size();
    digita(primeiro, dele);
    digita(segundo, meu);
    confirma(primeiro);
    EXPECT_EQ(primeiro.form->ModalResult, Button::Ok);
    EXPECT_EQ(dialogs.shown().size(), antes);
    Gravado g = gravado();
    EXPECT_EQ(g.linhas, size_t(caso.linhas));
    EXPECT_EQ(g.valor(dele), "41.00");
    if (momentos.entre) momentos.entre();

    dialogs.answer(Button::Ok);
    confirma(segundo);
    ASSERT_EQ(dialogs.shown().size(), antes + 1);
    expectTold(dialogs.shown().back(), (std::string(kGravadoPorOutro) + "\r\rAlterado também por ele:\r" + caso.linha +
                                        ", MAIO: 41,00 gravado por ele, 42,00 digitado aqui")
                                           .c_str());
    EXPECT_EQ(segundo.form->ModalResult, Button::None);
    g = gravado();
    EXPECT_EQ(g.linhas, size_t(caso.linhas)) << "nothing of the second store";
    EXPECT_EQ(g.distintas, size_t(caso.linhas));
    EXPECT_EQ(g.valor(dele), "41.00");
    EXPECT_EQ(mostrado(segundo, meu), "42,00") << "what was typed, pending over the lines read again";

    confirma(segundo);
    EXPECT_EQ(segundo.form->ModalResult, Button::Ok);
    EXPECT_EQ(dialogs.shown().size(), antes + 1);
    g = gravado();
    EXPECT_EQ(g.linhas, size_t(caso.linhas)) << "written over, once";
    EXPECT_EQ(g.distintas, size_t(caso.linhas));
    EXPECT_EQ(g.valor(meu), "42.00");
}

// Annex II with the program's own data module storing first, Annex IV with the other user's.
const DuasGravacoes kDuasGravacoes[] = {{twousers::kAnexoII, "PREV_ANEXO4", 37, true, kLinhaII},
                                        {twousers::kAnexoIV, "PREV_ANEXO2", 11, false, kLinhaIV}};

void storeTwiceIn(ui::ScriptedDialogs& dialogs, const std::string& yearDatabase, const DuasGravacoes& caso,
                  const Momentos& momentos = {})
{
    SCOPED_TRACE(caso.tabela);
    storeTwiceAsNew(
        dialogs, DM->Conexao.params, caso,
        [&] {
            db::Connection c;
            c.params = testdb::ownerParams(yearDatabase);
            c.connect();
            return twousers::gravado(c, caso.tabela, twousers::kNumero, 3);
        },
        momentos);
}

// The key table as another workstation starting now makes it: its user may create tables there.
void makeKeyTable(testdb::Installation& inst)
{
    inst.exec("GRANT CREATE TABLE TO PUBLIC");
    db::Connection conexao("Conexao");
    conexao.params = testdb::programParams(inst.yearDatabase());
    conexao.connect();
    TdmPrev(conexao).CRIA_PREV_RESPONSAVEL();
}

// The key table made by another workstation after this program started without it and after both users
// opened the bimester: each store looks for it, so both users take keys.
TEST_F(KeyTableMissingTest, KeyTableMadeAfterTheStartGuardsTheNextStoresInBothOrders)
{
    install("2018");
    prepare(kSemCriarTabela, "", false);
    run([&] {
        EXPECT_TRUE(dialogs.shown().empty()) << "nothing told at the start";
        ASSERT_FALSE(keyTableExists());
        for (const DuasGravacoes& caso : kDuasGravacoes)
            storeTwiceIn(dialogs, inst->yearDatabase(), caso, {[&] {
                             if (!keyTableExists()) makeKeyTable(*inst);
                         }, {}});
    });
    const DataPacket chaves = select("SELECT TABELA, COUNT(*) FROM PREV_ANEXO_CHAVE GROUP BY TABELA ORDER BY TABELA");
    ASSERT_EQ(chaves.rows.size(), 2u) << "every line stored with its key";
    EXPECT_EQ(chaves.rows[0][0].asString() + " " + chaves.rows[0][1].asString(), "PREV_ANEXO2 11");
    EXPECT_EQ(chaves.rows[1][0].asString() + " " + chaves.rows[1][1].asString(), "PREV_ANEXO4 37");
}

// One workstation stores a bimester without the key table, the table is made, and the same workstation's
// next store takes the keys of its lines: the key table is looked for by each store.
TEST_F(KeyTableMissingTest, KeyTableMadeBetweenTwoStoresOfOneWorkstationTakesTheNextStoresKeys)
{
    install("2018");
    prepare(kSemCriarTabela, "", false);
    run([&] {
        for (const int bimestre : {2, 3}) {
            if (bimestre == 3) makeKeyTable(*inst);
            PrincipalPrev->cbBim->setCurrentIndex(bimestre);
            std::unique_ptr<twousers::Usuario> u = twousers::kAnexoII(nullptr);
            twousers::confirma(*u);
            EXPECT_EQ(u->form->ModalResult, Button::Ok);
        }
        EXPECT_TRUE(dialogs.shown().empty());
    });
    const DataPacket chaves = select("SELECT BIM, COUNT(*) FROM PREV_ANEXO_CHAVE GROUP BY BIM");
    ASSERT_EQ(chaves.rows.size(), 1u) << "the keys of the second store only";
    EXPECT_EQ(chaves.rows[0][0].asString() + " " + chaves.rows[0][1].asString(), "4 37");
}

// A line that can never be found as it was read while nobody changed it (here the provider is given
// another filter than the one read): an ordinary refusal, in Portuguese, never another user's store,
// naming that line (not the line before it, which the opening added again).
using RowNotFoundTest = RefusedSave<anexo2::AnexoIITest>;

TEST_F(RowNotFoundTest, IsAnOrdinaryRefusalNamingTheLine)
{
    install("2018");
    prepare({"None", "", [](testdb::Installation&, const std::string&) {}, nullptr}, "PREV_ANEXO4");
    run([&] {
        std::unique_ptr<twousers::Usuario> u = twousers::kAnexoII(nullptr);
        twousers::confirma(*u);
        ASSERT_EQ(u->form->ModalResult, Button::Ok);
    });
    inst->exec("DELETE FROM PREV_ANEXO4 WHERE GRUPO = 1 AND SEQ = 10");
    run([&] {
        std::unique_ptr<twousers::Usuario> u = twousers::kAnexoII(nullptr);
        twousers::digita(*u, {1, 20, "5", "5,00"});
        db::Provider& provider = dmPrevAnexoII->DataSetProvider1;
        const auto antes = provider.BeforeUpdateRecord;
        bool troca = true;
        provider.BeforeUpdateRecord = [&](db::Provider& p, db::UpdateRow& row, db::UpdateKind kind, bool& applied) {
            if (troca && kind == db::UpdateKind::Modify)
                row.oldValues[static_cast<size_t>(row.indexOf("FILTRO"))] = Value(std::string("outro"));
            if (antes) antes(p, row, kind, applied);
        };
        for (size_t vez = 1; vez <= 2; ++vez) {
            dialogs.answer(Button::Ok);
            twousers::confirma(*u);
            ASSERT_EQ(dialogs.shown().size(), vez);
            EXPECT_EQ(dialogs.shown().back().text,
                      "Atenção: O seguinte erro ocorreu: \r\rA linha \"Contribuição do ente relativa à renumeração "
                      "dos militares\" não foi encontrada no banco de dados como foi lida.\r\r1 linha(s) "
                      "recusada(s). Nada foi gravado; as 2 linha(s) alterada(s) continuam pendentes.\r\rOperação "
                      "Cancelada !!!");
            EXPECT_EQ(u->form->ModalResult, Button::None);
            EXPECT_EQ(twousers::mostrado(*u, {1, 20, "5", "5,00"}), "5,00");
        }
        troca = false;
        twousers::confirma(*u);
        EXPECT_EQ(u->form->ModalResult, Button::Ok);
        provider.BeforeUpdateRecord = antes;
    });
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(stored("WHERE GRUPO = 1 AND SEQ = 20").rows.at(0)[5].asDouble(), 5.0);
    EXPECT_EQ(stored().rows.size(), 37u);
}

// The key table made between the two stores: the lines the first stored without keys are not stored again.
class LinesStoredWithoutKeysTest : public RefusedSave<anexo2::AnexoIITest>,
                                   public ::testing::WithParamInterface<DuasGravacoes> {};

TEST_P(LinesStoredWithoutKeysTest, AreNotStoredAgainOnceTheKeyTableIsMade)
{
    install("2018");
    prepare(kSemCriarTabela, "", false);
    run([&] { storeTwiceIn(dialogs, inst->yearDatabase(), GetParam(), {{}, [&] { makeKeyTable(*inst); }}); });
    EXPECT_TRUE(keyTableExists());
}

INSTANTIATE_TEST_SUITE_P(Annexes, LinesStoredWithoutKeysTest, ::testing::ValuesIn(kDuasGravacoes),
                         [](const auto& info) { return std::string(info.param.tabela); });

// No key table at all: a store that finds a line it is about to add stored already meets the other
// user's store just the same.
TEST_F(KeyTableMissingTest, WithoutKeyTableTheSecondStoreOfANewBimesterIsToldAndWritesOver)
{
    install("2018");
    prepare(kSemCriarTabela, "", false);
    run([&] {
        for (const DuasGravacoes& caso : kDuasGravacoes) storeTwiceIn(dialogs, inst->yearDatabase(), caso);
    });
    EXPECT_FALSE(keyTableExists());
}

TEST_F(KeyTableMissingTest, ReadOnlyDatabaseIsNamedInTheRefusal)
{
    install("2018");
    prepare(kSomenteLeitura, "PREV_ANEXO4", false);
    withForm([&](Tfrmanexo4& form) {
        EXPECT_TRUE(dialogs.shown().empty()) << "nothing told at the start";
        confirmUntilSaved(form, kSomenteLeitura, "PREV_ANEXO4", 37, "", ui::Icon::None);
    });
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 37u);
}

}  // namespace
