// A store of a bimester that meets another user's store writes all of its lines or none: each way two
// users can meet, over the three annexes, on the embedded engine with an attachment for each user. After
// each, the table holds one store's lines whole, nothing of the refused store, the refused user is told
// what happened, and the next "&Ok" writes what they typed.
#include "TwoUsers.h"
#include "platform/core/Text.h"
#include "platform/db/Transaction.h"
#include "support/WaitedOn.h"

namespace {

using namespace twousers;

// An annex and what its users type.
struct Anexo {
    const char* nome;
    NovoUsuario usuario;
    const char* tabela;
    int linhas;             // the lines of a new bimester
    Digitado d1, d1Outro;   // one line, typed by one user and by the other
    Digitado d2;            // another line
    std::pair<int, int> removida;  // a line removed from a stored bimester
    bool texto;             // the value column is a text
    const char* colega;     // what another user's store wrote into every line, as SQL
    const char* colegaGravado, *colegaMostrado;
    const char* mesmaCelula;  // how the message names d1 changed by both (d1 by the other, d1Outro here)
    const char* excluida;     // how it names d2 deleted here and changed by the other
    const char* d1DoColega;   // how it names d1 when another store wrote its line (empty: it is the first line)
    const char* d1Excluida;   // how it names d1 changed here and deleted by the other

    // A value column as read back as text, and as a line nobody typed into holds it.
    std::string gravado(const Digitado& d) const { return texto ? d.texto : std::string(d.texto) + ".00"; }
    std::string vazio() const { return texto ? "" : "0.00"; }
};

const Anexo kAnexos[] = {
    {"AnexoII", kAnexoII, "PREV_ANEXO4", 37, {1, 10, "111", "111,00"}, {1, 10, "333", "333,00"},
     {1, 30, "222", "222,00"}, {2, 10}, false, "7", "7.00", "7,00",
     "Contribuição do ente relativa à renumeração dos servidores civis, MAIO: 111,00 gravado por ele, 333,00 "
     "digitado aqui",
     "Contribuição dos servidores civis ativos: excluída aqui, alterada por ele", "",
     "Contribuição do ente relativa à renumeração dos servidores civis: excluída por ele, alterada aqui"},
    {"AnexoIII", kAnexoIII, "PREV_ANEXO5", 15, {1, 20, "Banco A", "Banco A"}, {1, 20, "Banco B", "Banco B"},
     {2, 60, "Tesouro", "Tesouro"}, {1, 30}, true, "'Colega'", "Colega", "Colega",
     "Gestor, JUNHO: Banco A gravado por ele, Banco B digitado aqui", "Emissor: excluída aqui, alterada por ele",
     "Gestor, JUNHO: Colega gravado por ele, Banco A digitado aqui", "Gestor: excluída por ele, alterada aqui"},
    {"AnexoIV", kAnexoIV, "PREV_ANEXO2", 11, {1, 10, "111", "111,00"}, {1, 10, "333", "333,00"},
     {1, 30, "222", "222,00"}, {1, 50}, false, "7", "7.00", "7,00",
     "Do ente, relativas às renumerações dos servidores civis ativos, MAIO: 111,00 gravado por ele, 333,00 "
     "digitado aqui",
     "Dos servidores civis ativos: excluída aqui, alterada por ele", "",
     "Do ente, relativas às renumerações dos servidores civis ativos: excluída por ele, alterada aqui"},
};

// What a refused store tells, with the lines where the other user's store met what was typed here.
std::string alteradoPorOutro(const std::string& linhas)
{
    return std::string(kAlteradoPorOutro) + "\r\rAlterado também por ele:" + linhas;
}

enum class Cenario {
    HeldThenCommitted,   // another store holds the bimester's lines and commits while this one waits
    HeldThenRolledBack,  // ... and rolls back while this one waits
    HeldPastTheWait,     // another store holds one line's key past the wait, then rolls back
    UpdatesWithInsert,   // a stored bimester missing a line: the other user stores it first, as added here
    SameCell,            // a stored bimester: the other user stored the same cell first
    CancelAfterRefusal,  // the same, and the refused user cancels
    DeletedWhileChanged, // a stored bimester: a line deleted here, the other user stored a value in it first
    ChangedWhileDeleted, // a stored bimester: a line typed into here, the other user deleted it first
};

struct Caso {
    const Anexo* anexo;
    Cenario cenario;
    const char* nome;
};

void PrintTo(const Caso& caso, std::ostream* os)
{
    *os << caso.anexo->nome << "_" << caso.nome;
}

std::vector<Caso> casos()
{
    const std::pair<Cenario, const char*> cenarios[] = {
        {Cenario::HeldThenCommitted, "HeldThenCommitted"}, {Cenario::HeldThenRolledBack, "HeldThenRolledBack"},
        {Cenario::HeldPastTheWait, "HeldPastTheWait"},     {Cenario::UpdatesWithInsert, "UpdatesWithInsert"},
        {Cenario::SameCell, "SameCell"},                   {Cenario::CancelAfterRefusal, "CancelAfterRefusal"},
        {Cenario::DeletedWhileChanged, "DeletedWhileChanged"}, {Cenario::ChangedWhileDeleted, "ChangedWhileDeleted"},
    };
    std::vector<Caso> v;
    for (const Anexo& a : kAnexos)
        for (const auto& [c, nome] : cenarios) v.push_back({&a, c, nome});
    return v;
}

// Another user's store while it runs, on an attachment of its own: the lines it wrote with their keys,
// not yet committed.
struct OutroGravando {
    db::Connection conexao;
    std::unique_ptr<db::Transaction> tr;

    explicit OutroGravando(const db::ConnectionParams& p)
    {
        conexao.params = p;
        conexao.connect();
        tr = std::make_unique<db::Transaction>(conexao);
    }
    void chave(const Anexo& a, int grupo, int seq)
    {
        tr->execute("INSERT INTO PREV_ANEXO_CHAVE (TABELA, BIM, GRUPO, SEQ) VALUES (?, 3, ?, ?)",
                    {Value(std::string(a.tabela)), Value(grupo), Value(seq)});
    }
    // The lines of the bimester as a user's lines hold them, from the given one on, with the other user's value.
    void linhas(const Anexo& a, const db::ClientDataSet& deUmUsuario, int daLinha = 0)
    {
        for (int r = daLinha; r < deUmUsuario.recordCount(); ++r) {
            const int grupo = static_cast<int>(deUmUsuario.valueAt(r, "GRUPO").asInteger());
            const int seq = static_cast<int>(deUmUsuario.valueAt(r, "SEQ").asInteger());
            chave(a, grupo, seq);
            tr->execute(std::string("INSERT INTO ") + a.tabela + " (BIM, GRUPO, SEQ, FILTRO, DESCR, VALOR1" +
                            (a.texto ? "" : ", VALOR2") + ") VALUES (3, ?, ?, ?, ?, " + a.colega +
                            (a.texto ? ")" : ", 0)"),
                        {Value(grupo), Value(seq), deUmUsuario.valueAt(r, "FILTRO"), deUmUsuario.valueAt(r, "DESCR")});
        }
    }
};

// Deletes a line as a user does: Ctrl+Delete, "Excluir registro?" answered Ok.
void exclui(Usuario& u, const Digitado& d, ui::ScriptedDialogs& dialogs)
{
    u.age([&] {
        ASSERT_NO_FATAL_FAILURE(focaLinha(u, d));
        dialogs.answer(Button::Ok);
        gridtest::press(Qt::Key_Delete, Qt::ControlModifier);
    });
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, "Excluir registro?");
}

// Users of one annex, on an installation of their own.
class TwoUserStores : public ::testing::Test {
protected:
    virtual const Anexo& anexo() const = 0;

    void SetUp() override
    {
        testsupport::ensureQtApp();
        report::setRegionalSettings(report::brazilianSettings());
        inst.createDatabases();
    }

    Gravado gravado()
    {
        const Anexo& a = anexo();
        db::Connection c;
        c.params = testdb::ownerParams(inst.yearDatabase());
        c.connect();
        return twousers::gravado(c, a.tabela, a.texto ? "VALOR1" : kNumero, 3);
    }

    // The program's user stores the new bimester as it opens.
    void storeNewBimester()
    {
        const Anexo& a = anexo();
        std::unique_ptr<Usuario> u = a.usuario(nullptr);
        confirma(*u);
        ASSERT_EQ(u->form->ModalResult, Button::Ok);
        ASSERT_EQ(gravado().linhas, size_t(a.linhas));
    }

    // "&Ok" refused with the text: the form stays open, the stored lines whole, nothing of this store.
    void expectRefused(Usuario& u, const std::string& texto, size_t avisos)
    {
        ASSERT_EQ(dialogs.shown().size(), avisos);
        expectTold(dialogs.shown().back(), texto.c_str());
        EXPECT_EQ(u.form->ModalResult, Button::None);
        EXPECT_TRUE(u.form->isVisible());
        EXPECT_TRUE(dialogs.cursorStack().empty()) << "the wait cursor goes with the store";
    }

    // "&Ok" saves without a word and closes the form.
    void expectSaved(Usuario& u)
    {
        const size_t avisos = dialogs.shown().size();
        confirma(u);
        EXPECT_EQ(u.form->ModalResult, Button::Ok);
        EXPECT_EQ(u.linhas->ChangeCount(), 0);
        EXPECT_EQ(dialogs.shown().size(), avisos) << "no message";
    }

    testdb::Installation inst{"2018"};
    ui::ScriptedDialogs dialogs;
};

class StoreConflictTest : public TwoUserStores, public ::testing::WithParamInterface<Caso> {
protected:
    const Anexo& anexo() const override { return *GetParam().anexo; }
};

TEST_P(StoreConflictTest, StoreIsWrittenWholeOrNotAtAllAndTheNextOkSavesWhatWasTyped)
{
    const Anexo& a = *GetParam().anexo;
    const Cenario cenario = GetParam().cenario;
    bool rodou = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        PrincipalPrev->cbBim->setCurrentIndex(2);
        const db::ConnectionParams outra = DM->Conexao.params;

        switch (cenario) {
        case Cenario::HeldThenCommitted:
        case Cenario::HeldThenRolledBack: {
            const bool commit = cenario == Cenario::HeldThenCommitted;
            std::unique_ptr<Usuario> u = a.usuario(nullptr);
            digita(*u, a.d1);
            // The other store holds every line but the first, which this store writes before it waits.
            OutroGravando outro(outra);
            outro.linhas(a, *u->linhas, 1);
            testsupport::EndsWhenWaitedOn termina(testdb::ownerParams(inst.yearDatabase()),
                                                  testsupport::attachmentId(DM->Conexao), *outro.tr, commit);
            if (commit) dialogs.answer(Button::Ok);
            confirma(*u);
            termina.finish();
            EXPECT_TRUE(termina.sawWait()) << "the store waited for the other one";
            EXPECT_NE(std::find(dialogs.cursorHistory().begin(), dialogs.cursorHistory().end(), ui::Cursor::Wait),
                      dialogs.cursorHistory().end())
                << "under the wait cursor";
            if (!commit) {
                // The other store went away: this one went through at once.
                EXPECT_TRUE(dialogs.shown().empty());
                EXPECT_EQ(u->form->ModalResult, Button::Ok);
                const Gravado g = gravado();
                EXPECT_EQ(g.linhas, size_t(a.linhas));
                EXPECT_EQ(g.distintas, size_t(a.linhas));
                EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1));
                EXPECT_EQ(g.com(a.colegaGravado), 0u) << "nothing of the store rolled back";
                break;
            }
            // A line of the other store that was typed into here is named.
            expectRefused(*u,
                          std::string(kGravadoPorOutro) +
                              (*a.d1DoColega ? std::string("\r\rAlterado também por ele:\r") + a.d1DoColega : ""),
                          1);
            Gravado g = gravado();
            EXPECT_EQ(g.linhas, size_t(a.linhas - 1)) << "the first line, written before the wait, is gone";
            EXPECT_EQ(g.distintas, size_t(a.linhas - 1));
            EXPECT_EQ(g.com(a.colegaGravado), size_t(a.linhas - 1)) << "the other store's lines, whole";
            // The other user's lines loaded, with what was typed here pending over them.
            EXPECT_EQ(mostrado(*u, a.d1), a.d1.mostra);
            EXPECT_EQ(mostrado(*u, a.d2), a.colegaMostrado);
            expectSaved(*u);
            g = gravado();
            EXPECT_EQ(g.linhas, size_t(a.linhas));
            EXPECT_EQ(g.distintas, size_t(a.linhas));
            EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1));
            EXPECT_EQ(g.valor(a.d2), a.colegaGravado);
            break;
        }
        case Cenario::HeldPastTheWait: {
            // What a colleague's store looks like while it runs: one key taken, not committed.
            std::unique_ptr<Usuario> u = a.usuario(nullptr);
            digita(*u, a.d1);
            digita(*u, a.d2);
            OutroGravando outro(outra);
            outro.chave(a, a.d1.grupo, a.d1.seq);
            dialogs.answer(Button::Ok);
            confirma(*u);
            expectRefused(*u, kGravandoOutro, 1);
            EXPECT_EQ(gravado().linhas, 0u) << "nothing of the refused store";
            EXPECT_EQ(u->linhas->ChangeCount(), a.linhas) << "every line still pending";
            EXPECT_EQ(mostrado(*u, a.d1), a.d1.mostra);
            EXPECT_EQ(mostrado(*u, a.d2), a.d2.mostra);
            outro.tr->rollback();
            expectSaved(*u);
            const Gravado g = gravado();
            EXPECT_EQ(g.linhas, size_t(a.linhas));
            EXPECT_EQ(g.distintas, size_t(a.linhas));
            EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1)) << "the line whose key was held";
            EXPECT_EQ(g.valor(a.d2), a.gravado(a.d2));
            break;
        }
        case Cenario::UpdatesWithInsert: {
            storeNewBimester();
            // A line deleted as Ctrl+Delete and "&Ok" delete it: its key stays taken.
            inst.exec(std::string("DELETE FROM ") + a.tabela + " WHERE BIM = 3 AND GRUPO = " +
                      std::to_string(a.removida.first) + " AND SEQ = " + std::to_string(a.removida.second));
            std::unique_ptr<Usuario> primeiro = a.usuario(nullptr);
            std::unique_ptr<Usuario> segundo = a.usuario(&outra);
            ASSERT_EQ(primeiro->linhas->ChangeCount(), 1) << "the line added again";
            ASSERT_EQ(segundo->linhas->ChangeCount(), 1);
            digita(*segundo, a.d1);
            digita(*segundo, a.d2);
            expectSaved(*primeiro);
            // Both added the removed line with the same values: nothing to tell, the store goes through.
            expectSaved(*segundo);
            const Gravado g = gravado();
            EXPECT_EQ(g.linhas, size_t(a.linhas));
            EXPECT_EQ(g.distintas, size_t(a.linhas));
            EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1));
            EXPECT_EQ(g.valor(a.d2), a.gravado(a.d2));
            break;
        }
        case Cenario::SameCell:
        case Cenario::CancelAfterRefusal: {
            storeNewBimester();
            std::unique_ptr<Usuario> primeiro = a.usuario(nullptr);
            std::unique_ptr<Usuario> segundo = a.usuario(&outra);
            digita(*primeiro, a.d1);
            // The second user's first change is written before the one that meets the other's.
            digita(*segundo, a.d2);
            digita(*segundo, a.d1Outro);
            expectSaved(*primeiro);
            dialogs.answer(Button::Ok);
            confirma(*segundo);
            // Told which cell both changed, with the other's value: the grid shows the one typed here.
            expectRefused(*segundo, alteradoPorOutro(std::string("\r") + a.mesmaCelula), 1);
            Gravado g = gravado();
            EXPECT_EQ(g.linhas, size_t(a.linhas));
            EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1)) << "the first user's value";
            EXPECT_EQ(g.valor(a.d2), a.vazio()) << "nothing of the refused store";
            EXPECT_EQ(segundo->linhas->ChangeCount(), 2);
            EXPECT_EQ(mostrado(*segundo, a.d1Outro), a.d1Outro.mostra);
            EXPECT_EQ(mostrado(*segundo, a.d2), a.d2.mostra);
            if (cenario == Cenario::CancelAfterRefusal) {
                dialogs.answer(Button::Yes);  // "Deseja cancelar as alterações?"
                segundo->age([&] { gridtest::click(segundo->form->BtnCancelar); });
                EXPECT_EQ(segundo->form->ModalResult, Button::Cancel);
                g = gravado();
                EXPECT_EQ(g.linhas, size_t(a.linhas));
                EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1)) << "as the other user stored it";
                EXPECT_EQ(g.valor(a.d2), a.vazio());
                break;
            }
            expectSaved(*segundo);
            g = gravado();
            EXPECT_EQ(g.linhas, size_t(a.linhas));
            EXPECT_EQ(g.distintas, size_t(a.linhas));
            EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1Outro));
            EXPECT_EQ(g.valor(a.d2), a.gravado(a.d2));
            break;
        }
        case Cenario::DeletedWhileChanged: {
            storeNewBimester();
            std::unique_ptr<Usuario> primeiro = a.usuario(nullptr);
            std::unique_ptr<Usuario> segundo = a.usuario(&outra);
            exclui(*primeiro, a.d2, dialogs);
            digita(*primeiro, a.d1);
            ASSERT_EQ(primeiro->linhas->recordCount(), a.linhas - 1);
            digita(*segundo, a.d2);
            expectSaved(*segundo);
            dialogs.answer(Button::Ok);
            confirma(*primeiro);
            expectRefused(*primeiro, alteradoPorOutro(std::string("\r") + a.excluida), 2);
            // The line shows again as the other user stored it, no longer to be deleted.
            EXPECT_EQ(primeiro->linhas->recordCount(), a.linhas);
            EXPECT_EQ(mostrado(*primeiro, a.d2), a.d2.mostra);
            EXPECT_EQ(primeiro->linhas->ChangeCount(), 1) << "only the typed line";
            expectSaved(*primeiro);
            const Gravado g = gravado();
            EXPECT_EQ(g.linhas, size_t(a.linhas));
            EXPECT_EQ(g.distintas, size_t(a.linhas));
            EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1));
            EXPECT_EQ(g.valor(a.d2), a.gravado(a.d2)) << "the other user's line with their value";
            break;
        }
        case Cenario::ChangedWhileDeleted: {
            storeNewBimester();
            // The line's second month holds a stored amount, which the user does not touch.
            const std::string linha = std::string(" WHERE BIM = 3 AND GRUPO = ") + std::to_string(a.d1.grupo) +
                                      " AND SEQ = " + std::to_string(a.d1.seq);
            if (!a.texto) inst.exec(std::string("UPDATE ") + a.tabela + " SET VALOR2 = 27163" + linha);
            std::unique_ptr<Usuario> primeiro = a.usuario(nullptr);
            std::unique_ptr<Usuario> segundo = a.usuario(&outra);
            exclui(*segundo, a.d1, dialogs);
            expectSaved(*segundo);
            ASSERT_EQ(gravado().linhas, size_t(a.linhas - 1));
            digita(*primeiro, a.d1);
            dialogs.answer(Button::Ok);
            confirma(*primeiro);
            expectRefused(*primeiro, alteradoPorOutro(std::string("\r") + a.d1Excluida), 2);
            EXPECT_EQ(gravado().linhas, size_t(a.linhas - 1)) << "nothing of the refused store";
            // The line back whole, as it was here: what was typed over what was read.
            EXPECT_EQ(primeiro->linhas->recordCount(), a.linhas);
            EXPECT_EQ(mostrado(*primeiro, a.d1), a.d1.mostra);
            if (!a.texto) {
                EXPECT_EQ(gridtest::shown(*primeiro->form, rowOf(*primeiro->linhas, a.d1.grupo, a.d1.seq), 2),
                          "27.163,00");
            }
            EXPECT_EQ(primeiro->linhas->ChangeCount(), 1);
            expectSaved(*primeiro);
            const Gravado g = gravado();
            EXPECT_EQ(g.linhas, size_t(a.linhas));
            EXPECT_EQ(g.distintas, size_t(a.linhas));
            EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1));
            if (!a.texto) {
                db::Connection c;
                c.params = testdb::ownerParams(inst.yearDatabase());
                c.connect();
                EXPECT_EQ(twousers::gravado(c, a.tabela, "CAST(CAST(VALOR2 AS NUMERIC(15,2)) AS VARCHAR(20))", 3)
                              .valor(a.d1),
                          "27163.00")
                    << "the month not typed, as it was read";
            }
            break;
        }
        }
        rodou = true;
    });
    EXPECT_TRUE(rodou);
}

INSTANTIATE_TEST_SUITE_P(Annexes, StoreConflictTest, ::testing::ValuesIn(casos()), [](const auto& info) {
    return std::string(info.param.anexo->nome) + "_" + info.param.nome;
});

// Many cells both users changed: the first few are named, with both values as the grid shows them, then
// how many more; a cell the other user stored alike is none of them.
class ChangedByBothTest : public TwoUserStores {
protected:
    const Anexo& anexo() const override { return kAnexos[0]; }
};

// Lines of one description are told apart by the section that prints them.
TEST_F(ChangedByBothTest, LinesOfOneDescriptionAreNamedWithTheirSection)
{
    const Digitado receita{1, 90, "11", "11,00"}, despesa{2, 60, "12", "12,00"};
    bool rodou = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        PrincipalPrev->cbBim->setCurrentIndex(2);
        storeNewBimester();
        std::unique_ptr<Usuario> u = anexo().usuario(nullptr);
        digita(*u, receita);
        digita(*u, despesa);
        inst.exec("UPDATE PREV_ANEXO4 SET VALOR1 = 5 WHERE BIM = 3 AND DESCR = 'Outras'");
        dialogs.answer(Button::Ok);
        confirma(*u);
        expectRefused(*u,
                      alteradoPorOutro("\rOutras (I. Receita), MAIO: 5,00 gravado por ele, 11,00 digitado aqui"
                                       "\rOutras (II. Despesa), MAIO: 5,00 gravado por ele, 12,00 digitado aqui"),
                      1);
        rodou = true;
    });
    ASSERT_TRUE(rodou);
}

TEST_F(ChangedByBothTest, FirstFewCellsAreNamedThenHowManyMore)
{
    const Anexo& a = anexo();
    struct Celula {
        Digitado d;
        const char* gravado;
    };
    const Celula celulas[] = {
        {{1, 10, "11", "11,00"}, "11.00"},     {{1, 20, "1234,5", "1.234,50"}, "1234.50"},
        {{1, 30, "13", "13,00"}, "13.00"},     {{1, 40, "1500,25", "1.500,25"}, "1500.25"},
        {{1, 50, "14", "14,00"}, "14.00"},     {{1, 60, "15", "15,00"}, "15.00"},
        {{1, 70, "16", "16,00"}, "16.00"},     {{1, 80, "17", "17,00"}, "17.00"},
    };
    bool rodou = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        PrincipalPrev->cbBim->setCurrentIndex(2);
        storeNewBimester();
        std::unique_ptr<Usuario> u = a.usuario(nullptr);
        for (const Celula& c : celulas) digita(*u, c.d);
        // Another user's store: every line's first month, and the second month of the first line.
        inst.exec("UPDATE PREV_ANEXO4 SET VALOR1 = 1500.25 WHERE BIM = 3");
        inst.exec("UPDATE PREV_ANEXO4 SET VALOR2 = 5 WHERE BIM = 3 AND GRUPO = 1 AND SEQ = 10");
        dialogs.answer(Button::Ok);
        confirma(*u);
        expectRefused(*u,
                      alteradoPorOutro("\rContribuição do ente relativa à renumeração dos servidores civis, MAIO: "
                                       "1.500,25 gravado por ele, 11,00 digitado aqui"
                                       "\rContribuição do ente relativa à renumeração dos militares, MAIO: 1.500,25 "
                                       "gravado por ele, 1.234,50 digitado aqui"
                                       "\rContribuição dos servidores civis ativos, MAIO: 1.500,25 gravado por ele, "
                                       "13,00 digitado aqui"
                                       "\rContribuição dos militares ativos, MAIO: 1.500,25 gravado por ele, 14,00 "
                                       "digitado aqui"
                                       "\rContribuição dos militares da reserva, reformados e seus pensionistas, MAIO: "
                                       "1.500,25 gravado por ele, 15,00 digitado aqui"
                                       "\re mais 2"),
                      1);
        for (const Celula& c : celulas) EXPECT_EQ(mostrado(*u, c.d), c.d.mostra);
        EXPECT_EQ(gridtest::shown(*u->form, rowOf(*u->linhas, 1, 10), 2), "5,00") << "the other's second month";
        expectSaved(*u);
        rodou = true;
    });
    ASSERT_TRUE(rodou);
    const Gravado g = gravado();
    EXPECT_EQ(g.linhas, size_t(a.linhas));
    for (const Celula& c : celulas) EXPECT_EQ(g.valor(c.d), c.gravado);
    EXPECT_EQ(g.valor({1, 90, "", ""}), "1500.25") << "a line typed only by the other";
    db::Connection conexao;
    conexao.params = testdb::ownerParams(inst.yearDatabase());
    conexao.connect();
    EXPECT_EQ(twousers::gravado(conexao, a.tabela, "CAST(CAST(VALOR2 AS NUMERIC(15,2)) AS VARCHAR(20))", 3)
                  .valor({1, 10, "", ""}),
              "5.00");
}

}  // namespace

namespace {

// What a store of Annex II meets beside another user's store is told in the same message, each line
// refused by the database named with its reason.
class EverythingMetTest : public ChangedByBothTest {
protected:
    // A site's rule refusing a change of one line ("Contribuição do ente relativa à renumeração dos militares").
    void refuseLine20()
    {
        inst.exec("CREATE EXCEPTION VALOR_RECUSADO 'Valor recusado pelo tribunal'");
        inst.exec("GRANT USAGE ON EXCEPTION VALOR_RECUSADO TO PUBLIC");
        inst.exec("CREATE TRIGGER PREV_ANEXO4_TRIBUNAL FOR PREV_ANEXO4 BEFORE UPDATE AS BEGIN IF (NEW.GRUPO = 1 "
                  "AND NEW.SEQ = 20) THEN EXCEPTION VALOR_RECUSADO; END");
    }
    // The message of the reconcile handler of Annex II around a text.
    static std::string recusado(const std::string& texto)
    {
        return "Atenção: O seguinte erro ocorreu: \r\r" + texto + "\r\rOperação Cancelada !!!";
    }
};

TEST_F(EverythingMetTest, RefusalsAndTheOtherUsersChangeAreToldTogetherAndNothingIsStored)
{
    const Anexo& a = anexo();
    const Digitado linha20{1, 20, "20", "20,00"}, linha30{1, 30, "30", "30,00"};
    bool rodou = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        PrincipalPrev->cbBim->setCurrentIndex(2);
        storeNewBimester();
        refuseLine20();
        const db::ConnectionParams outra = DM->Conexao.params;
        std::unique_ptr<Usuario> primeiro = a.usuario(nullptr);
        std::unique_ptr<Usuario> segundo = a.usuario(&outra);
        digita(*primeiro, a.d1);
        // Typed in this order: a line nobody changed that is not found as read, the line both change, a line
        // the site's rule refuses (after the other user's change, where the store used to stop).
        digita(*segundo, linha30);
        digita(*segundo, a.d1Outro);
        digita(*segundo, linha20);
        expectSaved(*primeiro);
        auto antes = segundo->provider->BeforeUpdateRecord;
        bool troca = true;
        segundo->provider->BeforeUpdateRecord = [&](db::Provider& p, db::UpdateRow& row, db::UpdateKind kind,
                                                    bool& applied) {
            if (troca && kind == db::UpdateKind::Modify && row.oldValue("SEQ").asInteger() == 30)
                row.oldValues[static_cast<size_t>(row.indexOf("FILTRO"))] = Value(std::string("outro"));
            if (antes) antes(p, row, kind, applied);
        };
        dialogs.answer(Button::Ok);
        confirma(*segundo);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text,
                  recusado("A linha \"Contribuição dos servidores civis ativos\" não foi encontrada no banco de dados "
                           "como foi lida.\r\r\"Contribuição do ente relativa à renumeração dos militares\": Valor "
                           "recusado pelo tribunal\r\r2 linha(s) recusada(s). Nada foi gravado; as 3 linha(s) "
                           "alterada(s) continuam pendentes.\r\r" +
                           alteradoPorOutro(std::string("\r") + a.mesmaCelula)));
        EXPECT_EQ(segundo->form->ModalResult, Button::None);
        Gravado g = gravado();
        EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1)) << "the first user's value";
        EXPECT_EQ(g.valor(linha20), a.vazio()) << "nothing of the refused store";
        EXPECT_EQ(g.valor(linha30), a.vazio());
        EXPECT_EQ(segundo->linhas->ChangeCount(), 3);

        troca = false;
        inst.exec("DROP TRIGGER PREV_ANEXO4_TRIBUNAL");
        expectSaved(*segundo);
        segundo->provider->BeforeUpdateRecord = antes;
        g = gravado();
        EXPECT_EQ(g.linhas, size_t(a.linhas));
        EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1Outro));
        EXPECT_EQ(g.valor(linha20), "20.00");
        EXPECT_EQ(g.valor(linha30), "30.00");
        rodou = true;
    });
    ASSERT_TRUE(rodou);
}

// Both users delete the same line, the second with a value typed too: they did the same, nothing is told
// and the second store goes through.
TEST_F(EverythingMetTest, BothDeletingTheSameLineIsNotTold)
{
    const Anexo& a = anexo();
    bool rodou = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        PrincipalPrev->cbBim->setCurrentIndex(2);
        storeNewBimester();
        const db::ConnectionParams outra = DM->Conexao.params;
        std::unique_ptr<Usuario> primeiro = a.usuario(nullptr);
        std::unique_ptr<Usuario> segundo = a.usuario(&outra);
        // The first user deletes the line and stores, the second then deletes it too, as they read it.
        exclui(*primeiro, a.d2, dialogs);
        ASSERT_EQ(primeiro->linhas->recordCount(), a.linhas - 1);
        expectSaved(*primeiro);
        exclui(*segundo, a.d2, dialogs);
        digita(*segundo, a.d1);
        ASSERT_EQ(segundo->linhas->recordCount(), a.linhas - 1);
        const size_t avisos = dialogs.shown().size();
        expectSaved(*segundo);
        EXPECT_EQ(dialogs.shown().size(), avisos) << "nothing told";
        const Gravado g = gravado();
        EXPECT_EQ(g.linhas, size_t(a.linhas - 1));
        EXPECT_EQ(g.valor(a.d2), "?") << "deleted";
        EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1));
        rodou = true;
    });
    ASSERT_TRUE(rodou);
}

}  // namespace

namespace {

// The connection cut in the middle of a store (the attachment ended from another one, as a stopped server
// ends it): the store stops at that line, nothing is stored, the lost connection is told as one and opened
// again, every line stays pending, and the next "&Ok" stores them.
TEST_F(EverythingMetTest, ConnectionLostMidStoreStopsItAndIsToldAsALostConnection)
{
    const Anexo& a = anexo();
    bool rodou = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        PrincipalPrev->cbBim->setCurrentIndex(2);
        std::unique_ptr<Usuario> u = a.usuario(nullptr);
        digita(*u, a.d1);
        db::Connection corta;
        corta.params = testdb::ownerParams(inst.yearDatabase());
        corta.connect();
        const std::int64_t programa = testsupport::attachmentId(DM->Conexao);
        auto antes = u->provider->BeforeUpdateRecord;
        int tentadas = 0;
        u->provider->BeforeUpdateRecord = [&](db::Provider& p, db::UpdateRow& row, db::UpdateKind kind, bool& applied) {
            if (++tentadas == 3) corta.execute("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {programa});
            if (antes) antes(p, row, kind, applied);
        };
        dialogs.answer(Button::Ok);
        confirma(*u);
        EXPECT_EQ(tentadas, 3) << "no line tried on the dead connection";
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(text::startsWith(dialogs.shown()[0].text, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!"))
            << dialogs.shown()[0].text;
        EXPECT_EQ(dialogs.shown()[0].text.find("recusada"), std::string::npos) << "no line told as refused";
        EXPECT_EQ(u->form->ModalResult, Button::None);
        EXPECT_EQ(u->linhas->ChangeCount(), a.linhas) << "every line pending";
        EXPECT_EQ(gravado().linhas, 0u) << "nothing stored";
        EXPECT_TRUE(DM->Conexao.connected()) << "opened again";

        u->provider->BeforeUpdateRecord = antes;
        expectSaved(*u);
        const Gravado g = gravado();
        EXPECT_EQ(g.linhas, size_t(a.linhas));
        EXPECT_EQ(g.valor(a.d1), a.gravado(a.d1));
        rodou = true;
    });
    ASSERT_TRUE(rodou);
}

}  // namespace
