// Two users who open the same new bimester of an annex and both store it: its lines are stored once.
// The user whose store comes second is told so, and what they typed stays pending over the stored
// lines, to be saved by "&Ok". Each user has an entry form over a data module of their own, on an
// attachment of their own.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TwoUsers.h"
#include "platform/core/Text.h"
#include "support/FbServer.h"
#include "support/PageModel.h"
#include "support/TestDb.h"

namespace {

using namespace twousers;
using ui::Button;

// The first user stores the new bimester; the second user's store is refused and told, only what they
// typed stays pending, and "&Ok" then saves it. `entre` runs between the refusal and that "&Ok".
void storeOneAfterTheOther(Usuario& primeiro, Usuario& segundo, ui::ScriptedDialogs& dialogs,
                           const std::function<void()>& entre = {})
{
    confirma(primeiro);
    EXPECT_EQ(primeiro.form->ModalResult, Button::Ok);
    dialogs.answer(Button::Ok);
    confirma(segundo);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    expectTold(dialogs.shown()[0], kGravadoPorOutro);
    EXPECT_EQ(segundo.linhas->ChangeCount(), 1);
    if (entre) entre();
    confirma(segundo);
    EXPECT_EQ(segundo.form->ModalResult, Button::Ok);
}

// Which store commits first. The first user's store always starts first; the second user stores
// while the first store's transaction is open: before it wrote a line (and so commits first), or
// after it wrote them all (and so finds their keys taken but not yet committed).
enum class Ordem { SegundoGravaPrimeiro, PrimeiroGravaPrimeiro };

struct Caso {
    const char* nome;
    NovoUsuario usuario;
    const char* tabela;
    int linhas;  // the lines of a new bimester
    Digitado primeiro, segundo;
    const char* valor;  // the stored value column as text
    Ordem ordem;

    bool texto() const { return std::string(valor) == "VALOR1"; }
    // A value column as stored: what was typed, and a line nobody typed into.
    std::string gravado(const Digitado& d) const { return texto() ? d.texto : std::string(d.texto) + ".00"; }
    std::string vazio() const { return texto() ? "" : "0.00"; }
};

void PrintTo(const Caso& caso, std::ostream* os)
{
    *os << caso.nome;
}

const Digitado kII1{1, 10, "111", "111,00"}, kII2{1, 30, "222", "222,00"};
const Digitado kIII1{1, 20, "Banco A", "Banco A"}, kIII2{2, 60, "Tesouro", "Tesouro"};
const Digitado kIV1{1, 10, "111", "111,00"}, kIV2{1, 30, "222", "222,00"};

const Caso kCasos[] = {
    {"AnexoII_SecondCommitsFirst", kAnexoII, "PREV_ANEXO4", 37, kII1, kII2, kNumero, Ordem::SegundoGravaPrimeiro},
    {"AnexoII_FirstCommitsFirst", kAnexoII, "PREV_ANEXO4", 37, kII1, kII2, kNumero, Ordem::PrimeiroGravaPrimeiro},
    {"AnexoIII_SecondCommitsFirst", kAnexoIII, "PREV_ANEXO5", 15, kIII1, kIII2, "VALOR1", Ordem::SegundoGravaPrimeiro},
    {"AnexoIII_FirstCommitsFirst", kAnexoIII, "PREV_ANEXO5", 15, kIII1, kIII2, "VALOR1", Ordem::PrimeiroGravaPrimeiro},
    {"AnexoIV_SecondCommitsFirst", kAnexoIV, "PREV_ANEXO2", 11, kIV1, kIV2, kNumero, Ordem::SegundoGravaPrimeiro},
    {"AnexoIV_FirstCommitsFirst", kAnexoIV, "PREV_ANEXO2", 11, kIV1, kIV2, kNumero, Ordem::PrimeiroGravaPrimeiro},
};

Gravado gravado(db::Connection& c, const Caso& caso, int bim)
{
    return twousers::gravado(c, caso.tabela, caso.valor, bim);
}

// In the end every line of the bimester is stored once, with what each user typed.
void expectBothStoredOnce(const Caso& caso, const Gravado& g)
{
    EXPECT_EQ(g.linhas, size_t(caso.linhas));
    EXPECT_EQ(g.distintas, size_t(caso.linhas)) << "no line twice";
    EXPECT_EQ(g.valor(caso.primeiro), caso.gravado(caso.primeiro));
    EXPECT_EQ(g.valor(caso.segundo), caso.gravado(caso.segundo));
}

// Both users open the new bimester 3 and type a line each; the first confirms, and the second
// confirms while the first store's transaction is open. The refused user's store writes nothing; they
// are told, see the stored values with theirs pending, and "&Ok" saves them.
void storeAtOnce(const Caso& caso, ui::ScriptedDialogs& dialogs, const std::function<Gravado()>& leGravado)
{
    PrincipalPrev->cbBim->setCurrentIndex(2);
    const db::ConnectionParams outra = DM->Conexao.params;
    std::unique_ptr<Usuario> a = caso.usuario(nullptr);
    std::unique_ptr<Usuario> b = caso.usuario(&outra);
    ASSERT_EQ(a->linhas->ChangeCount(), caso.linhas) << "a new bimester";
    ASSERT_EQ(b->linhas->ChangeCount(), caso.linhas) << "a new bimester";
    digita(*a, caso.primeiro);
    digita(*b, caso.segundo);

    const bool segundoPrimeiro = caso.ordem == Ordem::SegundoGravaPrimeiro;
    auto escreve = a->provider->BeforeUpdateRecord;
    int escritas = 0;
    size_t avisosAntesDoSegundo = 0;
    a->provider->BeforeUpdateRecord = [&](db::Provider& p, db::UpdateRow& row, db::UpdateKind kind, bool& applied) {
        const bool primeira = ++escritas == 1;
        const bool ultima = escritas == caso.linhas;
        if (segundoPrimeiro && primeira) confirma(*b);
        if (escreve) escreve(p, row, kind, applied);
        if (!segundoPrimeiro && ultima) {
            avisosAntesDoSegundo = dialogs.shown().size();
            confirma(*b);
        }
    };
    dialogs.answer(Button::Ok);  // the refused user is told
    confirma(*a);
    a->provider->BeforeUpdateRecord = escreve;
    // The first user's store tries every line, so that all it meets is told.
    ASSERT_EQ(escritas, caso.linhas);

    Usuario& recusado = segundoPrimeiro ? *a : *b;
    Usuario& gravou = segundoPrimeiro ? *b : *a;
    const Digitado& proprio = segundoPrimeiro ? caso.primeiro : caso.segundo;
    const Digitado& alheio = segundoPrimeiro ? caso.segundo : caso.primeiro;
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(gravou.form->ModalResult, Button::Ok);
    EXPECT_EQ(recusado.form->ModalResult, Button::None) << "the refused user's form stays open";
    EXPECT_TRUE(recusado.form->isVisible());
    // The lines of the store that went through, whole, and nothing of the refused one.
    const Gravado depois = leGravado();
    EXPECT_EQ(depois.linhas, size_t(caso.linhas));
    EXPECT_EQ(depois.distintas, size_t(caso.linhas));
    EXPECT_EQ(depois.valores.at({proprio.grupo, proprio.seq}), caso.vazio()) << "nothing of the refused store";
    EXPECT_EQ(depois.valores.at({alheio.grupo, alheio.seq}), caso.gravado(alheio));

    if (segundoPrimeiro) {
        expectTold(dialogs.shown()[0], kGravadoPorOutro);
    } else {
        // The second user stored while the first store's transaction was open: it waited for it, and was
        // told that the other store was still in progress, with nothing of theirs written.
        EXPECT_EQ(avisosAntesDoSegundo, 0u);
        expectTold(dialogs.shown()[0], kGravandoOutro);
        EXPECT_EQ(b->linhas->ChangeCount(), caso.linhas);
        EXPECT_EQ(mostrado(*b, caso.segundo), caso.segundo.mostra);
        // Now the first store has ended: the next "&Ok" finds its lines stored.
        dialogs.answer(Button::Ok);
        confirma(*b);
        ASSERT_EQ(dialogs.shown().size(), 2u);
        expectTold(dialogs.shown()[1], kGravadoPorOutro);
        EXPECT_EQ(b->form->ModalResult, Button::None);
    }

    // The stored lines with what the refused user typed pending over them.
    EXPECT_EQ(recusado.linhas->ChangeCount(), 1) << "only the typed line is pending";
    EXPECT_EQ(recusado.linhas->recordCount(), caso.linhas);
    EXPECT_EQ(mostrado(recusado, proprio), proprio.mostra);
    EXPECT_EQ(mostrado(recusado, alheio), alheio.mostra) << "the other user's stored value shows";

    const size_t avisos = dialogs.shown().size();
    confirma(recusado);
    EXPECT_EQ(recusado.form->ModalResult, Button::Ok);
    EXPECT_EQ(recusado.linhas->ChangeCount(), 0);
    EXPECT_EQ(dialogs.shown().size(), avisos) << "no other message";
}

// The test server (scripts/fbserver) holding the installation's databases; the program
// and the second user reach them through it.
class SameBimesterServerTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        const std::string missing = testdb::serverMissing();
        ASSERT_TRUE(missing.empty()) << missing;
        host_ = std::getenv("PREV_FB_SERVER");
        senha_ = std::getenv("PREV_FB_SYSDBA_PASSWORD");
        testsupport::ensureQtApp();
        report::setRegionalSettings(report::brazilianSettings());
        inst = std::make_unique<testdb::Installation>("2018");
        inst->setIni("Servidor", host_);
        cria(inst->yearDatabase(), {"qorv_schema.sql", "qorv_base_seed.sql"});
        cria(inst->chartDatabase(), {"tce_pcasp_schema.sql", "tce_pcasp_seed.sql"});
    }
    void TearDown() override
    {
        if (!inst) return;
        for (const std::string& p : {inst->yearDatabase(), inst->chartDatabase()}) {
            try {
                db::Connection::dropDatabase(noServidor(p));
            } catch (...) {
            }
        }
    }

    Gravado lido()
    {
        db::Connection c;
        c.params = noServidor(inst->yearDatabase());
        c.connect();
        return gravado(c, GetParam(), 3);
    }
    db::ConnectionParams noServidor(const std::string& path) const
    {
        db::ConnectionParams p = testdb::ownerParams(std::string(host_) + ":" + path);
        p.password = senha_;
        return p;
    }
    void cria(const std::string& path, std::initializer_list<const char*> fixtures)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        db::Connection::createDatabase(noServidor(path));
        db::Connection c;
        c.params = noServidor(path);
        for (const char* f : fixtures) db::runScript(c, testdb::readFile(testdb::fixturePath(f)));
    }

    const char* host_ = nullptr;
    const char* senha_ = nullptr;
    std::unique_ptr<testdb::Installation> inst;
    ui::ScriptedDialogs dialogs;
};

TEST_P(SameBimesterServerTest, LinesAreStoredOnceAndTheRefusedUserSavesWhatWasTyped)
{
    const Caso& caso = GetParam();
    bool rodou = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        ASSERT_TRUE(DM->Conexao.params.database.starts_with(std::string(host_) + ":"));
        storeAtOnce(caso, dialogs, [&] { return lido(); });
        rodou = true;
    });
    ASSERT_TRUE(rodou);

    expectBothStoredOnce(caso, lido());
}

INSTANTIATE_TEST_SUITE_P(Annexes, SameBimesterServerTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The server stopped (and started again) in the middle of a store: the store stops at that line, nothing
// is stored, the lost connection is told as one (not as lines refused) and opened again, every line stays
// pending, and "&Ok" then stores them.
using StoreServerTest = SameBimesterServerTest;

TEST_P(StoreServerTest, ServerStoppedMidStoreIsToldAsALostConnection)
{
    const Caso& caso = GetParam();
    const std::string refused = testsupport::notRestartable(host_);
    ASSERT_TRUE(refused.empty()) << refused;
    bool rodou = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        PrincipalPrev->cbBim->setCurrentIndex(2);
        std::unique_ptr<Usuario> u = caso.usuario(nullptr);
        digita(*u, caso.primeiro);
        auto antes = u->provider->BeforeUpdateRecord;
        int tentadas = 0;
        u->provider->BeforeUpdateRecord = [&](db::Provider& p, db::UpdateRow& row, db::UpdateKind kind, bool& applied) {
            if (++tentadas == 3) testsupport::ServerStopped parado(testsupport::portOf(host_));
            if (antes) antes(p, row, kind, applied);
        };
        dialogs.answer(Button::Ok);  // the lost connection
        confirma(*u);
        u->provider->BeforeUpdateRecord = antes;
        EXPECT_EQ(tentadas, 3) << "no line tried on the lost connection";
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_TRUE(text::startsWith(dialogs.shown()[0].text, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!"))
            << dialogs.shown()[0].text;
        EXPECT_EQ(dialogs.shown()[0].text.find("recusada"), std::string::npos) << "no line told as refused";
        EXPECT_EQ(u->form->ModalResult, Button::None) << "the form stays open";
        EXPECT_TRUE(DM->Conexao.connected()) << "opened again";
        EXPECT_EQ(u->linhas->ChangeCount(), caso.linhas) << "every line pending";
        EXPECT_EQ(mostrado(*u, caso.primeiro), caso.primeiro.mostra);
        EXPECT_EQ(lido().linhas, 0u) << "nothing stored";

        confirma(*u);
        EXPECT_EQ(u->form->ModalResult, Button::Ok);
        EXPECT_EQ(dialogs.shown().size(), 1u);
        rodou = true;
    });
    ASSERT_TRUE(rodou);
    const Gravado g = lido();
    EXPECT_EQ(g.linhas, size_t(caso.linhas));
    EXPECT_EQ(g.valor(caso.primeiro), caso.gravado(caso.primeiro));
}

INSTANTIATE_TEST_SUITE_P(Annexes, StoreServerTest, ::testing::Values(kCasos[0], kCasos[2], kCasos[4]),
                         [](const auto& info) { return std::string(info.param.tabela); });

// Through the server, on a database where the program's user may not create the key table (the program's
// other tables made ahead): the second store finds the lines stored by the first and is refused alike.
class SameBimesterWithoutKeysServerTest : public SameBimesterServerTest {
protected:
    void SetUp() override
    {
        SameBimesterServerTest::SetUp();
        if (HasFatalFailure()) return;
        db::Connection c;
        c.params = noServidor(inst->yearDatabase());
        c.connect();
        for (const auto& t : TdmPrev::PrevTables()) {
            if (std::string(t.name) == "PREV_ANEXO_CHAVE") continue;
            c.execute(t.createStatement);
            c.execute(std::string("GRANT ALL ON ") + t.name + " TO PUBLIC");
        }
        c.execute("REVOKE CREATE TABLE FROM PUBLIC");
    }
    bool temChaves()
    {
        db::Connection c;
        c.params = noServidor(inst->yearDatabase());
        c.connect();
        return !c.select("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PREV_ANEXO_CHAVE'").rows.empty();
    }
};

TEST_P(SameBimesterWithoutKeysServerTest, LinesAreStoredOnceAndTheRefusedUserSavesWhatWasTyped)
{
    const Caso& caso = GetParam();
    bool rodou = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        ASSERT_FALSE(temChaves());
        storeAtOnce(caso, dialogs, [&] { return lido(); });
        rodou = true;
    });
    ASSERT_TRUE(rodou);
    EXPECT_FALSE(temChaves());
    expectBothStoredOnce(caso, lido());
}

// Where two stores overlap the lines can be stored twice: only the store that comes second is covered.
INSTANTIATE_TEST_SUITE_P(Annexes, SameBimesterWithoutKeysServerTest,
                         ::testing::Values(kCasos[0], kCasos[2], kCasos[4]),
                         [](const auto& info) { return std::string(info.param.nome); });

// The same on the embedded engine, with an attachment for each user in this process.
class SameBimesterTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        testsupport::ensureQtApp();
        report::setRegionalSettings(report::brazilianSettings());
        inst.createDatabases();
    }
    Gravado lido()
    {
        db::Connection c;
        c.params = testdb::ownerParams(inst.yearDatabase());
        c.connect();
        return gravado(c, GetParam(), 3);
    }
    testdb::Installation inst{"2018"};
    ui::ScriptedDialogs dialogs;
};

TEST_P(SameBimesterTest, LinesAreStoredOnceAndTheRefusedUserSavesWhatWasTyped)
{
    const Caso& caso = GetParam();
    bool rodou = false;
    testprog::runProgram(testprog::kLauncher, [&] {
        ASSERT_NE(PrincipalPrev, nullptr);
        storeAtOnce(caso, dialogs, [&] { return lido(); });
        rodou = true;
    });
    ASSERT_TRUE(rodou);
    expectBothStoredOnce(caso, lido());
}

INSTANTIATE_TEST_SUITE_P(Annexes, SameBimesterTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// A database where the bimester 3 of Annex II was stored twice, as two users could store it before: it
// opens and prints as it did, every line twice; a new bimester stored there by two users is stored once.
using AnexoIIStoredTwiceTest = anexo2::AnexoIITest;

TEST_F(AnexoIIStoredTwiceTest, BimesterStoredTwiceStillOpensAndPrintsAndNewBimestersAreStoredOnce)
{
    install("2018");
    // The program's tables as an earlier version left them, with the lines of bimester 3 twice.
    for (size_t t = 0; t < 4; ++t) {
        inst->exec(TdmPrev::PrevTables()[t].createStatement);
        inst->exec(std::string("GRANT ALL ON ") + TdmPrev::PrevTables()[t].name + " TO PUBLIC");
    }
    std::map<std::pair<int, int>, std::string> legendas;
    for (const auto& l : TdmPrevAnexoII::LinhasFixas()) legendas[{l.GRUPO, l.SEQ}] = l.DESCR;
    for (int vez = 0; vez < 2; ++vez)
        for (const auto& [k, descr] : legendas)
            inst->exec("INSERT INTO PREV_ANEXO4 (BIM, GRUPO, SEQ, DESCR, VALOR1, VALOR2) VALUES (3, " +
                       std::to_string(k.first) + ", " + std::to_string(k.second) + ", '" + descr + "', 100, 10)");
    ASSERT_EQ(stored("WHERE BIM = 3").rows.size(), 74u);

    const report::Document doc = document();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().text;
    const testsupport::Texts textos = testsupport::documentTexts(doc);
    for (const char* linha : {"Contribuição dos servidores civis ativos", "Despesas administrativas",
                              "Quantidade de Civis Ativos", "Alíquotas do Ente Público"})
        EXPECT_EQ(testsupport::count(textos, linha), 2) << linha;
    // Nine revenue lines twice: the totals add both copies.
    EXPECT_TRUE(testsupport::has(textos, "1.800,00"));
    EXPECT_TRUE(testsupport::has(textos, "180,00"));
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 74u) << "opening and printing change nothing";

    // Bimester 4, new: both users open it, the second stores it, then the first.
    run(
        [&] {
            const db::ConnectionParams outra = DM->Conexao.params;
            std::unique_ptr<Usuario> a = kAnexoII(nullptr);
            std::unique_ptr<Usuario> b = kAnexoII(&outra);
            digita(*a, kII1);
            digita(*b, kII2);
            storeOneAfterTheOther(*b, *a, dialogs);
        },
        3);
    const DataPacket quarto = stored("WHERE BIM = 4");
    EXPECT_EQ(quarto.rows.size(), 37u);
    std::set<std::pair<int64_t, int64_t>> chaves;
    for (const auto& r : quarto.rows) chaves.insert({r[1].asInteger(), r[2].asInteger()});
    EXPECT_EQ(chaves.size(), 37u);
    EXPECT_EQ(stored("WHERE BIM = 4 AND GRUPO = 1 AND SEQ = 10").rows.at(0)[5].asDouble(), 111.0);
    EXPECT_EQ(stored("WHERE BIM = 4 AND GRUPO = 1 AND SEQ = 30").rows.at(0)[5].asDouble(), 222.0);
    EXPECT_EQ(stored("WHERE BIM = 3").rows.size(), 74u);
}

// A cell of a new Annex III line that the refused user only opened and left: the text the other user
// stored there stays, and only what was typed is carried over.
using AnexoIIIOpenedCellTest = anexo3::AnexoIIITest;

TEST_F(AnexoIIIOpenedCellTest, ACellOnlyOpenedKeepsWhatTheOtherUserStored)
{
    run(
        [&] {
            const db::ConnectionParams outra = DM->Conexao.params;
            std::unique_ptr<Usuario> a = kAnexoIII(nullptr);
            std::unique_ptr<Usuario> b = kAnexoIII(&outra);
            digita(*a, kIII1);
            abreESai(*b, kIII1);
            digita(*b, kIII2);
            storeOneAfterTheOther(*a, *b, dialogs, [&] { EXPECT_EQ(mostrado(*b, kIII1), "Banco A"); });
        },
        3);
    EXPECT_EQ(stored("WHERE BIM = 4").rows.size(), 15u);
    EXPECT_EQ(stored("WHERE BIM = 4 AND GRUPO = 1 AND SEQ = 20").rows.at(0)[5].asString(), "Banco A");
    EXPECT_EQ(stored("WHERE BIM = 4 AND GRUPO = 2 AND SEQ = 60").rows.at(0)[5].asString(), "Tesouro");
}

}  // namespace
