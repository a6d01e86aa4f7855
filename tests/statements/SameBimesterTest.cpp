// Two users who open the same new bimester of an annex and both store it: its lines are stored once.
// The user whose store comes second is told so, and what they typed stays pending over the stored
// lines, to be saved by "&Ok". Each user has an entry form over a data module of their own, on an
// attachment of their own.
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "AnexoIIFixture.h"
#include "AnexoIIIFixture.h"
#include "AnexoIVFixture.h"
#include "GridKeys.h"
#include "app/BaseDados.h"
#include "support/PageModel.h"

namespace {

using ui::Button;

const char* const kGravadoPorOutro =
    "Outro usuário gravou este bimestre enquanto os dados eram digitados!\r\r"
    "As linhas gravadas por ele foram carregadas e o que foi digitado aqui continua pendente.\r"
    "Confira e clique em Ok para gravar por cima, ou em Cancela para descartar o que foi digitado.";

// One user's entry form of an annex. The program's user works on the program's data module; another
// user has a data module of their own on their own attachment.
struct Usuario {
    std::unique_ptr<db::Connection> conexao;
    std::shared_ptr<void> moduloProprio;
    db::ClientDataSet* linhas = nullptr;
    db::Provider* provider = nullptr;
    // Runs an action of this user: the annex's globals name this user's data module meanwhile.
    std::function<void(const std::function<void()>&)> age;
    std::unique_ptr<BimonthlyAnnexForm> form;
};

template <class Form, class Module, Module** global, Form** formGlobal>
std::unique_ptr<Usuario> usuario(const db::ConnectionParams* propria)
{
    auto u = std::make_unique<Usuario>();
    Module* m = *global;
    if (propria) {
        u->conexao = std::make_unique<db::Connection>("Conexao");
        u->conexao->params = *propria;
        u->conexao->connect();
        auto proprio = std::make_shared<Module>(*u->conexao);
        m = proprio.get();
        u->moduloProprio = proprio;
    }
    u->linhas = &m->CDSMES;
    u->provider = &m->DataSetProvider1;
    u->age = [m](const std::function<void()>& acao) {
        const std::tuple<Module*, Form*> antes{*global, *formGlobal};
        *global = m;
        struct Volta {
            std::tuple<Module*, Form*> antes;
            ~Volta() { std::tie(*global, *formGlobal) = antes; }
        } volta{antes};
        acao();
    };
    u->age([&] { u->form = std::make_unique<Form>(PrincipalPrev); });
    return u;
}

using NovoUsuario = std::unique_ptr<Usuario> (*)(const db::ConnectionParams*);
const NovoUsuario kAnexoII = &usuario<Tfrmanexo4, TdmPrevAnexoII, &dmPrevAnexoII, &frmanexo4>;
const NovoUsuario kAnexoIII = &usuario<Tfrmanexo5, TdmPrevAnexoIII, &dmPrevAnexoIII, &frmanexo5>;
const NovoUsuario kAnexoIV = &usuario<Tfrmanexo2, TdmPrevAnexoIV, &dmPrevAnexoIV, &frmanexo2>;

// The grid row of the line (GRUPO, SEQ) of a user's lines.
int rowOf(const db::ClientDataSet& linhas, int grupo, int seq)
{
    for (int r = 0; r < linhas.recordCount(); ++r)
        if (linhas.valueAt(r, "GRUPO").asInteger() == grupo && linhas.valueAt(r, "SEQ").asInteger() == seq) return r;
    ADD_FAILURE() << "no line " << grupo << "/" << seq;
    return -1;
}

// A line and what a user types into its first value column.
struct Digitado {
    int grupo, seq;
    const char* texto;   // typed
    const char* mostra;  // as the grid shows it once typed
};

// What the grid shows in the first value column of a line.
std::string mostradoEm(BimonthlyAnnexForm& form, const db::ClientDataSet& linhas, const Digitado& d)
{
    return gridtest::shown(form, rowOf(linhas, d.grupo, d.seq), 1);
}
std::string mostrado(Usuario& u, const Digitado& d)
{
    return mostradoEm(*u.form, *u.linhas, d);
}

// Types into the cell as a user does, and leaves the cell with Enter.
void digita(Usuario& u, const Digitado& d)
{
    u.age([&] {
        BimonthlyAnnexForm& form = *u.form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.DBGrid1->setFocus();
        form.DBGrid1->setCurrentIndex(form.DataSource2->index(rowOf(*u.linhas, d.grupo, d.seq), 1));
        QLineEdit* editor = gridtest::typeOverCell(form, d.texto);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(mostradoEm(form, *u.linhas, d), d.mostra);
    });
}


// Opens the cell editor on a line's first value column and leaves it with Enter, typing nothing.
void abreESai(Usuario& u, const Digitado& d)
{
    u.age([&] {
        BimonthlyAnnexForm& form = *u.form;
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.DBGrid1->setFocus();
        form.DBGrid1->setCurrentIndex(form.DataSource2->index(rowOf(*u.linhas, d.grupo, d.seq), 1));
        form.DBGrid1->edit(form.DBGrid1->currentIndex());
        QLineEdit* editor = gridtest::editor(form);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
    });
}

void confirma(Usuario& u)
{
    u.age([&] { gridtest::click(u.form->btnOk); });
}

void expectToldStoredMeanwhile(const ui::RecordedDialog& d)
{
    EXPECT_EQ(d.text, kGravadoPorOutro);
    EXPECT_EQ(d.caption, "Atenção");
    EXPECT_EQ(d.icon, ui::Icon::Warning);
    EXPECT_EQ(d.buttons, std::vector<Button>{Button::Ok});
}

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
    expectToldStoredMeanwhile(dialogs.shown()[0]);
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
};

void PrintTo(const Caso& caso, std::ostream* os)
{
    *os << caso.nome;
}

const Digitado kII1{1, 10, "111", "111,00"}, kII2{1, 30, "222", "222,00"};
const Digitado kIII1{1, 20, "Banco A", "Banco A"}, kIII2{2, 60, "Tesouro", "Tesouro"};
const Digitado kIV1{1, 10, "111", "111,00"}, kIV2{1, 30, "222", "222,00"};
const char* const kNumero = "CAST(CAST(VALOR1 AS NUMERIC(15,2)) AS VARCHAR(20))";

const Caso kCasos[] = {
    {"AnexoII_SecondCommitsFirst", kAnexoII, "PREV_ANEXO4", 37, kII1, kII2, kNumero, Ordem::SegundoGravaPrimeiro},
    {"AnexoII_FirstCommitsFirst", kAnexoII, "PREV_ANEXO4", 37, kII1, kII2, kNumero, Ordem::PrimeiroGravaPrimeiro},
    {"AnexoIII_SecondCommitsFirst", kAnexoIII, "PREV_ANEXO5", 15, kIII1, kIII2, "VALOR1", Ordem::SegundoGravaPrimeiro},
    {"AnexoIII_FirstCommitsFirst", kAnexoIII, "PREV_ANEXO5", 15, kIII1, kIII2, "VALOR1", Ordem::PrimeiroGravaPrimeiro},
    {"AnexoIV_SecondCommitsFirst", kAnexoIV, "PREV_ANEXO2", 11, kIV1, kIV2, kNumero, Ordem::SegundoGravaPrimeiro},
    {"AnexoIV_FirstCommitsFirst", kAnexoIV, "PREV_ANEXO2", 11, kIV1, kIV2, kNumero, Ordem::PrimeiroGravaPrimeiro},
};

// The stored lines of a bimester: how many, how many different (GRUPO, SEQ), and the value of a line.
struct Gravado {
    size_t linhas = 0, distintas = 0;
    std::map<std::pair<int, int>, std::string> valores;
};
Gravado gravado(db::Connection& c, const Caso& caso, int bim)
{
    const DataPacket p = c.select(std::string("SELECT GRUPO, SEQ, ") + caso.valor + " FROM " + caso.tabela +
                                  " WHERE BIM = " + std::to_string(bim));
    Gravado g;
    g.linhas = p.rows.size();
    std::set<std::pair<int, int>> chaves;
    for (const auto& r : p.rows) {
        const std::pair<int, int> k{int(r[0].asInteger()), int(r[1].asInteger())};
        chaves.insert(k);
        g.valores[k] = r[2].asString();
    }
    g.distintas = chaves.size();
    return g;
}

// Both users open the new bimester 3 and type a line each; the first confirms, and the second
// confirms while the first store's transaction is open. The refused user is told, sees both users'
// values with theirs pending, and "&Ok" saves them.
void storeAtOnce(const Caso& caso, ui::ScriptedDialogs& dialogs)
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
    ASSERT_EQ(escritas, caso.linhas);

    Usuario& recusado = segundoPrimeiro ? *a : *b;
    Usuario& gravou = segundoPrimeiro ? *b : *a;
    ASSERT_EQ(dialogs.shown().size(), 1u);
    expectToldStoredMeanwhile(dialogs.shown()[0]);
    EXPECT_EQ(gravou.form->ModalResult, Button::Ok);
    EXPECT_EQ(recusado.form->ModalResult, Button::None) << "the refused user's form stays open";
    EXPECT_TRUE(recusado.form->isVisible());

    if (!segundoPrimeiro) {
        // Told while the first store was not committed yet, the second user read no stored line: the
        // next "&Ok" finds them stored and is told again.
        EXPECT_EQ(avisosAntesDoSegundo, 0u);
        EXPECT_EQ(b->linhas->ChangeCount(), caso.linhas);
        EXPECT_EQ(mostrado(*b, caso.segundo), caso.segundo.mostra);
        dialogs.answer(Button::Ok);
        confirma(*b);
        ASSERT_EQ(dialogs.shown().size(), 2u);
        expectToldStoredMeanwhile(dialogs.shown()[1]);
        EXPECT_EQ(b->form->ModalResult, Button::None);
    }

    // The stored lines with what the refused user typed pending over them.
    const Digitado& proprio = segundoPrimeiro ? caso.primeiro : caso.segundo;
    const Digitado& alheio = segundoPrimeiro ? caso.segundo : caso.primeiro;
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

// A Firebird server on 127.0.0.1 (scripts/fbserver) holding the installation's databases; the program
// and the second user reach them through it.
class SameBimesterServerTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        host_ = std::getenv("PREV_FB_SERVER");
        senha_ = std::getenv("PREV_FB_SYSDBA_PASSWORD");
        if (!host_ || !senha_) GTEST_SKIP() << "PREV_FB_SERVER and PREV_FB_SYSDBA_PASSWORD not set";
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
        storeAtOnce(caso, dialogs);
        rodou = true;
    });
    ASSERT_TRUE(rodou);

    db::Connection c;
    c.params = noServidor(inst->yearDatabase());
    c.connect();
    const Gravado g = gravado(c, caso, 3);
    EXPECT_EQ(g.linhas, size_t(caso.linhas));
    EXPECT_EQ(g.distintas, size_t(caso.linhas)) << "no line twice";
    auto valor = [&](const Digitado& d) { return g.valores.at({d.grupo, d.seq}); };
    const bool texto = std::string(caso.valor) == "VALOR1";
    EXPECT_EQ(valor(caso.primeiro), texto ? caso.primeiro.texto : std::string(caso.primeiro.texto) + ".00");
    EXPECT_EQ(valor(caso.segundo), texto ? caso.segundo.texto : std::string(caso.segundo.texto) + ".00");
}

INSTANTIATE_TEST_SUITE_P(Annexes, SameBimesterServerTest, ::testing::ValuesIn(kCasos),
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
