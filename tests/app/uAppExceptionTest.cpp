/*
 * Checks how the application turns an escaping error into a message. apperror::TranslateException
 * takes an exception and a Context, which supplies the support address and a debugger flag, and
 * gives either nothing or a box with text, caption, icon and a reconnect instruction. Tables walk
 * every server status code and every data-set and driver rule in the order the rules are tried.
 * The handler that ATIVA_TRATA_ERROS installs is fed errors through HandleCurrentException; it
 * shows the box through ScriptedDialogs and may reopen the Conexao of a component named DM, whose
 * connect tags are recorded. Later tests stop and restart a running Firebird server, and the last
 * ones compare dmerror's data-module copy.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/BaseDadosAppException.h"
#include "app/ConfigPaths.h"
#include "app/uAppException.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedDialogs.h"
#include "support/EnvVar.h"
#include "support/FbServer.h"
#include "support/QtApp.h"
#include "support/TestDb.h"

namespace {

using testsupport::answers;
using testsupport::fbserver;
using testsupport::notRestartable;
using testsupport::portOf;
using testsupport::ScriptRun;
using testsupport::ServerStopped;

using apperror::Reconnect;
using ui::Icon;

// The shared middle of the structure-error texts, with '\r' as the line break the messages use.
const std::string kAdviceHead =
    "\rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base "
    "de Dados\" !!!\r\r";

// The first function supplies the support address put into messages, the second says whether a
// debugger is present. Without one, access violations show nothing.
apperror::Context testContext(bool debugger = false)
{
    return apperror::Context{[] { return std::string("ajuda@exemplo.com.br"); }, [debugger] { return debugger; }};
}

// The defaults are the most common box: caption Atenção, information icon and no reconnection.
struct Expected {
    // No value means no box at all is expected.
    std::optional<std::string> text;  // nothing: no message
    std::string caption = "Atenção";
    Icon icon = Icon::Information;
    Reconnect reconnect = Reconnect::None;
};

// When no text is expected the box must be empty. The streamed box->text is evaluated only when
// that expectation fails, that is, when a box exists.
void expectBox(const std::exception& e, const Expected& want, const apperror::Context& context = testContext())
{
    auto box = apperror::TranslateException(e, context);
    if (!want.text) {
        EXPECT_FALSE(box) << box->text;
        return;
    }
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, *want.text);
    EXPECT_EQ(box->caption, want.caption);
    EXPECT_EQ(box->icon, want.icon);
    EXPECT_EQ(box->reconnect, want.reconnect);
}

// ---- server status codes and data-set errors: every code and every rule, in the order they are tested ----

struct TableCase {
    // Kept through a pointer to the base class so the error's own type survives; the translator's
    // groups depend on that type.
    std::shared_ptr<const std::exception> error;
    Expected want;
};

// A server error is also a data-set error, so its code table must be tried before the data-set
// rules; both kinds meet in one table here.
TEST(AppExceptionTables, AllStatusCodesAndAllDataSetRules)
{
    // The server error is an EDatabaseError too; its own group comes first.
    auto code = [](std::int64_t c, const char* message) {
        // Every server row uses "[msg]" as its own text, so the expected strings show exactly
        // where a rule appends it.
        return std::make_shared<const EIBInterBaseError>(c, message);
    };
    auto dataSet = [](const std::string& message) { return std::make_shared<const EDatabaseError>(message); };
    const std::string structure = "ERRO DE ESTRUTURA";
    // Example for rule 20: the bounds come from the first "to" in the whole message. In "Desconto"
    // that "to" lies inside the field's name, so the lower bound comes out empty and the upper
    // bound takes the rest of the message.
    const std::vector<TableCase> cases = {
        // The 25 status codes; "[msg]" stands for the error's own text where the table appends it.
        {code(335544321, "[msg]"), {"Expressão numérica inválida ou string truncada. Contate Suporte"}},
        {code(335544324, "[msg]"), {"Endereço inválido para o Banco de dados. Conexão não está Ativa[msg]"}},
        {code(335544346, "[msg]"), {"Tabelas de Sistema Corrompidas"}},
        {code(335544363, "[msg]"), {"Operação inválida. Transação inválida ou Nula. Reinicie o Computador "}},
        {code(335544375, "[msg]"),
         {"O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi instalado\r(*) O "
          "Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server não está sendo ativado na "
          "inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo"}},
        {code(335544402, "[msg]"), {"Internal ERROR. [msg]"}},
        {code(335544415, "[msg]"), {"Internal ERROR. [msg]"}},
        {code(335544404, "[msg]"),
         {"Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate Quindor\rou email "
          "ajuda@exemplo.com.br"}},
        {code(335544451, "[msg]"),
         {"A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por outro "
          "Usuário"}},
        {code(335544466, "[msg]"),
         {"Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos"}},
        {code(335544472, "[msg]"),
         {"Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador[msg]"}},
        {code(335544517, "[msg]"), {"Exceção encontrata no banco de dados. [msg]"}},
        {code(335544531, "[msg]"), {"Voce não pode entrar com um Registro NULO."}},
        {code(335544665, "[msg]"), {"Chave Primária já existente. Regitro não pode ser duplicado"}},
        {code(335544676, "[msg]"), {"Falta de Memória no Servidor Interbase"}},
        {code(335544706, "[msg]"), {"O Nome do Servidor não foi Encontrado [msg]"}},
        {code(335544721, "[msg]"), {"O servidor de rede selecionado no Belvacor não foi encontrado [msg]"}},
        {code(335544722, "[msg]"), {"Erro na Conexão de Rede Local [msg]"}},
        {code(335544726, "[msg]"), {"Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"}},
        {code(335544741, "[msg]"),
         {"Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \rlocalidade "
          "selecionada ou tente mais tarde."}},
        {code(335544751, "[msg]"),
         {"O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido"}},
        {code(335544753, "[msg]"), {"Usuário Já Existente no Interbase"}},
        {code(335544754, "[msg]"), {"Erro Adicionando Usuário"}},
        {code(335544755, "[msg]"), {"Erro Modificando dados do Usuário"}},
        {code(335544756, "[msg]"), {"Erro deletando Usuário do Servidor Interbase"}},
        // Every other code shows nothing.
        {code(335544752, "[msg]"), {std::nullopt}},

        // The 22 data-set rules.
        // 1
        {dataSet("CDSGERAL: Field 'ENTE_NOME' not found"),
         {"O Campo \"ENTE_NOME\" não foi encontrado na tabela CDSGERAL!! \rAtualize a estrutura dos arquivos!!!\rComo: "
          "\"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a atualização não "
          "resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou "
          "pela internet no site.",
          structure}},
        // 1: no closing quote, the rest of the message is the field.
        {dataSet("CDSGERAL: Field 'ENTE_NOME not found"),
         {"O Campo \"ENTE_NOME not found\" não foi encontrado na tabela CDSGERAL!! " + kAdviceHead +
              "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo "
              "\"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.",
          structure}},
        // 2
        {dataSet("CDSMES: Field 'VALOR1' is not of the expected type"),
         {"O Tipo do Campo \"VALOR1\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\rEntre no \"Módulo "
          "Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!\r\rCaso a "
          "atualização não resolver o problema, atualize a \"Definição das tabelas\" pela internet no site.",
          structure}},
        // "field" in lower case takes neither structure rule.
        {dataSet("field 'X' not found"), {"field 'X' not found"}},
        // 3
        {dataSet("Key violation"),
         {"Não foi possível inserir este Registro. Violação de Chave!!", "Atenção", Icon::Warning}},
        // 4
        {dataSet("Master has detail records. Cannot delete or modify."),
         {"Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente "
          "novamente..."}},
        // 5
        {dataSet("'31/02/2019' is not a valid date"), {"Data inválida, favor redigitá-la."}},
        // 6
        {dataSet("Field 'ENTE_NOME' must have a value"), {"O Campo 'ENTE_NOME' deve ser preenchido!!"}},
        // 7
        {dataSet("Record locked by another user. Table: PREV_ANEXO4"),
         {"Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais "
          "tarde."}},
        // 8
        {dataSet("Record/Key deleted"), {"Este registro foi excluído por outro usuário!!"}},
        {dataSet("Record/Key deleted."), {"Record/Key deleted."}},  // "is" means the whole text
        // 9: "Field:" at 23, so the name is taken from 30, 50 characters long: the rest of this message.
        {dataSet("Field value required. Field: ENTE_NOME"), {"O Campo ENTE_NOME deve ser preenchido!!"}},
        // 9: "Field:" at 33, so from 40, 60 characters: the count cuts the message.
        {dataSet("CDSGERAL: Field value required. Field: UNIDADE_NOME; the value of this field must be informed "
                 "before the row is saved"),
         {"O Campo UNIDADE_NOME; the value of this field must be informed befor deve ser preenchido!!"}},
        // 10: the whole text only.
        {dataSet("Cannot perform this operation on a closed dataset"),
         {"Um Arquivo utilizado por esta janela não está Aberto!!"}},
        // 11
        {dataSet("There is no default printer currently selected"),
         {"ATENÇÃO! Não existe impressora instala ou definida como padrão."}},
        // 12
        {dataSet("Cannot open. Table does not exist. File: PREV_ANEXO2.DB"), {"O Arquivo não existe. -> PREV_ANEXO2.DB"}},
        // 13
        {dataSet("CDSMES: Dataset not in edit or insert mode"), {"O Arquivo não está em modo edição ou inserção!!"}},
        // 14
        {dataSet("Cannot focus a disabled or invisible window"),
         {"Não é possível focar uma janela invisível ou inexistente!!"}},
        // 15
        {dataSet("CDSATIVO: Cannot perform this operation on an empty dataset"),
         {"Operação inválida em uma tabela vazia!!"}},
        // 16
        {dataSet("DataSource1: Circular datalinks are not allowed"), {"Ocorreu um Circular Datalink!!"}},
        // 17
        {dataSet("'1,2,3' is not a valid floating point value"), {"Número inválido favor redigitá-lo!"}},
        // 18
        {dataSet("Key violation."), {"Violação de chave primária! Código já existe! Verifique! \rKey violation."}},
        // 19
        {dataSet("Invalid input value.  Use escape key to abandon changes"),
         {"Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior"}},
        // 20
        {dataSet("15 is not a valid value for field 'PercPerda'. The allowed range is 0 to 10"),
         {"O Valor Informado de: <15%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar entre  <0>  "
          "e  <10%>"}},
        {dataSet("150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100"),
         {"O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar "
          "entre  <0>  e  <100%>"}},
        // 20: the first "to" of the whole message, here inside the field's name, sets the bounds.
        {dataSet("5 is not a valid value for field 'Desconto'. The allowed range is 0 to 3"),
         {"O Valor Informado de: <5%> é Inválido!!  O Valor do Campo  <Desconto>  deve estar entre  <>  e  <'. The "
          "allowed range is 0 to 3%>"}},
        // 21
        {dataSet("Unable to complete network request to host \"srv\"."),
         {"FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\".", "Atenção",
          Icon::Information, Reconnect::Tag1}},
        // 22: unchanged, among them a closed data set's error with its name in front; nothing when empty.
        {dataSet("CDSMES: Cannot perform this operation on a closed dataset"),
         {"CDSMES: Cannot perform this operation on a closed dataset"}},
        {dataSet("CDSGERAL: Cannot modify a read-only dataset"), {"CDSGERAL: Cannot modify a read-only dataset"}},
        {dataSet(""), {std::nullopt}},
    };
    // The trace names each row by its one-based number and message, so a failure points at its
    // row.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1 << ": " << cases[i].error->what());
        expectBox(*cases[i].error, cases[i].want);
    }
    // 26 server rows, 25 codes plus one unknown code, and 30 data-set rows; a row added or lost
    // without changing this count fails.
    EXPECT_EQ(cases.size(), 26u + 30u);
}

// ---- conversion errors and access violations ----

TEST(AppExceptionGroups, ConversionAndAccessViolation)
{
    // A conversion error keeps its own message at the end of the fixed advice.
    expectBox(EConvertError("'2O19' is not a valid integer value"),
              {"Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte "
               "Erro Ocorreu:'2O19' is not a valid integer value"});
    // The same access violation shows nothing without a debugger and the full memory-error text
    // with one.
    expectBox(EAccessViolation("Access violation at address 0"), {std::nullopt}, testContext(false));
    expectBox(EAccessViolation("Access violation at address 0"),
              {"Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo que você "
               "está operando\r e contate seu representante...\r\rAccess violation at address 0"},
              testContext(true));
}

// ---- every other error, the driver's included ----

struct OtherCase {
    // message is wrapped in a driver error with a fixed status code, so only the text decides the
    // rule.
    std::string message;
    Expected want;
};

TEST(AppExceptionOther, RulesInTheirOrder)
{
    // The caption of every structure box.
    const std::string structure = "ERRO DE ESTRUTURA";
    // The shared ending of the column texts. The table texts end differently, with a trailing
    // blank.
    const std::string columnTail =
        " não foi encontrado na tabela !! " + kAdviceHead +
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" através do módulo "
        "\"atualizador automático via internet\" ou pelo site.";
    // Rules in their order: a missing table, then a missing column, then a lost connection, then
    // the general text. The table and column names are read after the first line feed up to the
    // next one, or up to the end of the message.
    const std::vector<OtherCase> cases = {
        {"Table unknown\nPREV_ANEXO4\nAt line 1, column 15",
         {"A Tabela \"PREV_ANEXO4\" não foi encontrada no banco de dados !! " + kAdviceHead +
              "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo "
              "atualizador automático ou pela internet no site. ",
          structure}},
        {"Column unknown\nVALOR_RPPS\nAt line 1, column 8", {"O Campo \"VALOR_RPPS\"" + columnTail, structure}},
        // Without the line feed the name runs to the end.
        {"Column unknown\nP.VALOR_RPPS", {"O Campo \"P.VALOR_RPPS\"" + columnTail, structure}},
        // The missing table wins and nothing is reopened.
        {"Table unknown\nPREV_ANEXO4\nUnable to complete network request",
         {"A Tabela \"PREV_ANEXO4\" não foi encontrada no banco de dados !! " + kAdviceHead +
              "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo "
              "atualizador automático ou pela internet no site. ",
          structure}},
        {"Unable to complete network request to host \"srv\".\nError reading data from the connection.",
         {"FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\".\nError reading data "
          "from the connection.",
          "Atenção", Icon::Information, Reconnect::Tag1Then33}},
        {"arithmetic exception, numeric overflow, or string truncation",
         {"O seguinte erro ocorreu...\rErro:arithmetic exception, numeric overflow, or string truncation"}},
        {"", {"O seguinte erro ocorreu...\rErro:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Every row uses the same status code, so only the message decides which rule applies.
        expectBox(TDBXError(c.message, {335544569}), c.want);
    }
    // A connection broken under an open session, as the Firebird 3 client reports it.
    expectBox(TDBXError("Error reading data from the connection.", {335544726}),
              {"FALHA DE CONEXÃO. TENTE NOVAMENTE!!Error reading data from the connection.", "Atenção",
               Icon::Information, Reconnect::Tag1Then33});
    // Not one of the system's classes at all.
    expectBox(std::runtime_error("vector::_M_range_check"),
              {"O seguinte erro ocorreu...\rErro:vector::_M_range_check"});
}

// ---- the handler: its message box and the reopening of Conexao ----

// A data module "DM" owning the accounting connection.
class FakeDM : public ui::Component {
public:
    // Named "DM" so that the handler can reach its Conexao. beforeConnect runs on every connect,
    // records the Tag the connection has at that moment, and throws a driver error while
    // failConnect holds a message, so a reopening can be made to fail.
    explicit FakeDM(const db::ConnectionParams& params) : ui::Component("DM")
    {
        Conexao.params = params;
        Conexao.beforeConnect = [this](db::Connection& c) {
            tagsAtConnect.push_back(c.Tag);
            if (failConnect) throw TDBXError(*failConnect, {335544721, 335544722});
        };
    }
    db::Connection* FindConnection(const std::string& name) override
    {
        // The name comparison ignores case, and any other name gives null.
        return text::sameText(name, Conexao.name) ? &Conexao : nullptr;
    }
    db::Connection Conexao{"Conexao"};
    // One entry per connect, in order; the first is the test's own connect at tag 0.
    std::vector<int> tagsAtConnect;
    // While set, every connect fails with this text as the driver error's message.
    std::optional<std::string> failConnect;
};

db::ConnectionParams newDatabase(const std::string& path)
{
    // Creates an empty database with the owner's parameters and returns them for FakeDM.
    db::ConnectionParams params = testdb::ownerParams(path);
    db::Connection::createDatabase(params);
    return params;
}

class AppExceptionHandler : public ::testing::Test {
protected:
    // The application is reset before ATIVA_TRATA_ERROS, so each test installs the handler on a
    // fresh application.
    void SetUp() override
    {
        testsupport::ensureQtApp();
        ui::resetApplication();
        ATIVA_TRATA_ERROS();
    }
    // Hands the error to the application as an escaping error is handed.
    void raise(const std::function<void()>& f)
    {
        // HandleCurrentException is called inside the catch block, where the caught exception is
        // still the current one.
        try {
            f();
        } catch (...) {
            ui::application().HandleCurrentException();
        }
    }
    // Holds each test's database and configuration files.
    testdb::TempDir dir;
    ui::ScriptedDialogs dialogs;
};

// Further calls keep the first handler form. The box offers only an Ok button. The three errors
// after it have no answer queued, because none of them may show a box: an empty data-set text, an
// unknown code, and an access violation with no debugger.
TEST_F(AppExceptionHandler, InstalledOnceAndShowsItsBox)
{
    TfrmAppException* first = frmAppException;
    ASSERT_NE(first, nullptr);
    ATIVA_TRATA_ERROS();
    ATIVA_TRATA_ERROS();
    EXPECT_EQ(frmAppException, first);
    ASSERT_TRUE(ui::application().OnException);

    dialogs.answer(ui::Button::Ok);
    raise([] { throw EDatabaseError("Key violation"); });
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "Não foi possível inserir este Registro. Violação de Chave!!");
    EXPECT_EQ(dialogs.shown()[0].caption, "Atenção");
    EXPECT_EQ(dialogs.shown()[0].icon, Icon::Warning);
    EXPECT_EQ(dialogs.shown()[0].buttons, std::vector<ui::Button>{ui::Button::Ok});

    raise([] { throw EDatabaseError(""); });                     // nothing shown
    raise([] { throw EIBInterBaseError(335544752, "x"); });      // nothing shown
    raise([] { throw EAccessViolation("Access violation"); });   // no debugger here
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// A driver network error has Tag1Then33, and the reopening connects with tag 33. A data-set
// network error has Tag1 and connects with tag 1. Both reopenings leave Conexao connected.
TEST_F(AppExceptionHandler, LostConnectionReopensConexaoWithItsTags)
{
    FakeDM dm(newDatabase(dir.file("A.FDB")));
    dm.Conexao.connect();
    dialogs.answer(ui::Button::Ok);
    raise([] { throw TDBXError("Unable to complete network request to host \"srv\".", {335544721}); });
    EXPECT_TRUE(dm.Conexao.connected());
    EXPECT_EQ(dm.Conexao.Tag, 33);
    dialogs.answer(ui::Button::Ok);
    raise([] { throw EDatabaseError("Unable to complete network request to host \"srv\"."); });
    EXPECT_EQ(dm.Conexao.Tag, 1);
    // Every connect runs the preparation again: once at first, then once per reopening.
    EXPECT_EQ(dm.tagsAtConnect, (std::vector<int>{0, 33, 1}));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].text, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host "
                                       "\"srv\".");
}

// With no DM component, no connection is found, so only the message appears and nothing throws.
TEST_F(AppExceptionHandler, WithoutDataModuleNothingIsReopened)
{
    dialogs.answer(ui::Button::Ok);
    raise([] { throw TDBXError("Unable to complete network request to host \"srv\"."); });
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// Two answers are queued: one for the lost connection and one for the failed reopening, whose box
// shows the connect error's text after the same prefix.
TEST_F(AppExceptionHandler, FailedReopeningIsShownOnceAndNotRetried)
{
    FakeDM dm(newDatabase(dir.file("A.FDB")));
    dm.Conexao.connect();
    dm.failConnect = "Unable to complete network request to host \"srv\".\nFailed to establish a connection.";
    dialogs.answer(ui::Button::Ok);
    dialogs.answer(ui::Button::Ok);
    raise([] { throw TDBXError("Unable to complete network request to host \"srv\".\nError reading data", {}); });
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].text, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + *dm.failConnect);
    // The handler tries the reopening only once per error, so there is one extra connect and
    // Conexao stays closed.
    EXPECT_EQ(dm.tagsAtConnect, (std::vector<int>{0, 33}));  // one reopening only
    EXPECT_FALSE(dm.Conexao.connected());

    // The next error reopens again, as the handler keeps no state.
    dm.failConnect.reset();
    dialogs.answer(ui::Button::Ok);
    raise([] { throw TDBXError("Unable to complete network request to host \"srv\"."); });
    EXPECT_TRUE(dm.Conexao.connected());
}

TEST_F(AppExceptionHandler, SupportEmailComesFromTheConfiguration)
{
    // The module path points into dir, where the configuration file is looked for.
    SetModulePaths(dir.file("prev"));
    dialogs.answer(ui::Button::Ok);
    raise([] { throw EIBInterBaseError(335544404, "database file appears corrupt"); });
    // The stream is a temporary, so the file is complete and closed before the next error is
    // raised.
    std::ofstream(dir.file("QORV.INI")) << "[QORV]\nEmailSuporte=ajuda@exemplo.com.br\n";
    dialogs.answer(ui::Button::Ok);
    raise([] { throw EIBInterBaseError(335544404, "database file appears corrupt"); });
    // Paths are cleared before the assertions, so an early ASSERT cannot leave them set for later
    // tests.
    ClearModulePaths();
    const std::string head =
        "Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate Quindor\rou email ";
    ASSERT_EQ(dialogs.shown().size(), 2u);
    // Without the file the built-in support address is used; with it, EmailSuporte replaces that
    // address.
    EXPECT_EQ(dialogs.shown()[0].text, head + "suporte@prevcontas.com.br");
    EXPECT_EQ(dialogs.shown()[1].text, head + "ajuda@exemplo.com.br");
}

TEST_F(AppExceptionHandler, NotInstalledForTheServerProgram)
{
    ui::resetApplication();
    // For a module named like the server program, reading the configuration installs no handler;
    // for "prev" it does.
    SetModulePaths(dir.file(" KMT_Servidor.exe"));
    PASTA_CONFIGURACAO("QORV.INI", false);
    EXPECT_FALSE(ui::application().OnException);
    SetModulePaths(dir.file("prev"));
    PASTA_CONFIGURACAO("QORV.INI", false);
    EXPECT_TRUE(ui::application().OnException);
    ClearModulePaths();
}

// Real driver and data-set errors of a database older than the system.
TEST_F(AppExceptionHandler, MissingTableColumnAndFieldOfARealDatabase)
{
    FakeDM dm(newDatabase(dir.file("A.FDB")));
    dm.Conexao.connect();
    dm.Conexao.execute("CREATE TABLE PREV_ANEXO2 (BIMESTRE INTEGER)");
    db::Query q(&dm.Conexao, "qrAnexo");
    for (int i = 0; i < 4; ++i) dialogs.answer(ui::Button::Ok);
    raise([&] {
        q.setSql("SELECT * FROM PREV_ANEXO4");
        q.open();
    });
    raise([&] {
        q.setSql("SELECT VALOR_RPPS FROM PREV_ANEXO2");
        q.open();
    });
    raise([&] {
        q.setSql("SELECT P.VALOR_RPPS FROM PREV_ANEXO2 P");
        q.open();
    });
    raise([&] {
        q.setSql("SELECT BIMESTRE FROM PREV_ANEXO2");
        q.open();
        // The query opens, and only the field lookup fails; its data-set error names the query
        // qrAnexo where the table name goes.
        q.fieldByName("ENTE_NOME");
    });
    ASSERT_EQ(dialogs.shown().size(), 4u);
    const std::vector<std::string> heads = {
        "A Tabela \"PREV_ANEXO4\" não foi encontrada no banco de dados !! \r",
        "O Campo \"VALOR_RPPS\" não foi encontrado na tabela !! \r",
        "O Campo \"P.VALOR_RPPS\" não foi encontrado na tabela !! \r",
        "O Campo \"ENTE_NOME\" não foi encontrado na tabela qrAnexo!! \r",
    };
    for (size_t i = 0; i < heads.size(); ++i) {
        EXPECT_TRUE(text::startsWith(dialogs.shown()[i].text, heads[i])) << dialogs.shown()[i].text;
        EXPECT_EQ(dialogs.shown()[i].caption, "ERRO DE ESTRUTURA");
    }
    // Structure errors never reopen the connection, so the only connect is the test's own.
    EXPECT_EQ(dm.tagsAtConnect, std::vector<int>{0});
}

// A click handler that raises: the message appears and the window goes on working.
TEST_F(AppExceptionHandler, ErrorOfAClickHandlerEndsInTheMessage)
{
    // A real window and button, with the click sent as mouse events, so the error escapes from
    // Qt's signal delivery and not from a direct call.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("Gerar", &window);
    layout->addWidget(button);
    window.resize(200, 80);
    window.show();
    int clicks = 0;
    // Only the first click throws. The second proves the button still works after the handled
    // error.
    QObject::connect(button, &QPushButton::clicked, [&] {
        if (++clicks == 1) throw EDatabaseError("Field 'ENTE_NOME' must have a value");
    });
    auto click = [&] {
        // Press and release at the button's centre make QPushButton emit clicked.
        QPointF at(button->width() / 2.0, button->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(button, &press);
        QCoreApplication::sendEvent(button, &release);
    };
    dialogs.answer(ui::Button::Ok);
    click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "O Campo 'ENTE_NOME' deve ser preenchido!!");
    click();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(window.isVisible());
    // The second click shows no new box; the window stays visible.
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// ---- against the Firebird server: the server goes away under an open session and comes back ----

// A server of the test's own: scripts/fbserver from a root folder of its own, on a free port above the
// given server's and other than PREV_FB_PORT. While it lives PREV_FB_SERVER names it, PREV_FB_ROOT its
// root folder, and PREV_FB_PORT the given server's port; it is stopped when the scope ends.
class OwnServer {
public:
    // Sets PREV_FB_ROOT and PREV_FB_PORT first, then searches up to 30 ports above the given
    // server's port. Ports that answer are skipped, and a start failing because the port is taken
    // moves on. Any other failure stops the search and keeps the script's message.
    OwnServer(const std::string& root, const std::string& given)
        : root_("PREV_FB_ROOT", root), prevPort_("PREV_FB_PORT", portOf(given))
    {
        const int from = std::stoi(portOf(given)) + 1;
        for (int p = from; p < from + 30 && port_.empty(); ++p) {
            const std::string candidate = std::to_string(p);
            if (answers(candidate)) continue;
            const ScriptRun r = fbserver(candidate, "start");
            if (r.ok)
                port_ = candidate;
            else if (r.said.find("is taken by another program") == std::string::npos) {
                said_ = r.said;
                break;
            }
        }
        if (port_.empty() && said_.empty()) said_ = "no free port from " + std::to_string(from);
        // PREV_FB_SERVER is set only once a server has started, so notStarted explains any case
        // where it was not set.
        if (!port_.empty()) server_.emplace("PREV_FB_SERVER", "127.0.0.1/" + port_);
    }
    // The destructor body runs before the members are destroyed, so the variables still name this
    // server while it is being stopped.
    ~OwnServer()
    {
        if (port_.empty()) return;
        const ScriptRun r = fbserver(port_, "stop");
        // The stop must succeed and the port must no longer answer.
        EXPECT_TRUE(r.ok && !answers(port_)) << "the test's own server on port " << port_ << " still runs " << r.said;
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;
    // Empty when it runs; otherwise why not.
    const std::string& notStarted() const { return said_; }

private:
    testsupport::EnvVar root_;
    testsupport::EnvVar prevPort_;
    // Optional because it exists only once a port was found.
    std::optional<testsupport::EnvVar> server_;
    std::string port_;
    // Empty when the server runs; otherwise the reason it did not start.
    std::string said_;
};

// The server that PREV_FB_SERVER names goes away under an open session and comes back.
class ServerRestart : public AppExceptionHandler {
protected:
    void lostConnectionIsReopened()
    {
        // The server is taken from the environment, and notRestartable must return empty before
        // anything is stopped.
        const std::string host = std::getenv("PREV_FB_SERVER");
        const std::string refused = notRestartable(host);
        ASSERT_TRUE(refused.empty()) << refused;
        const char* password = std::getenv("PREV_FB_SYSDBA_PASSWORD");
        // The database file lives on that server, with the host put in front of the local path,
        // and uses the SYSDBA password from the environment.
        db::ConnectionParams params = testdb::ownerParams(host + ":" + dir.file("S.FDB"));
        params.password = password;
        db::Connection::createDatabase(params);

        FakeDM dm(params);
        db::Query q(&dm.Conexao, "qrCliente");
        std::string lost;
        auto query = [&] {
            q.setSql("SELECT 'Exercício' AS E FROM RDB$DATABASE");
            try {
                q.open();
            } catch (const std::exception& e) {
                lost = e.what();
                throw;
            }
            return q.fieldByName("E").asString();
        };
        ASSERT_EQ(query(), "Exercício");
        {
            // The server is stopped for this block. Of the two queued answers, one is for the lost
            // connection and one for the reopening that fails while the server is down; start
            // brings it back before the block ends.
            ServerStopped stopped(portOf(host));
            // The lost connection's message; the reopening fails while the server is down and is shown once.
            dialogs.answer(ui::Button::Ok);
            dialogs.answer(ui::Button::Ok);
            raise(query);
            stopped.start();
        }
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[0].text, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + lost);
        EXPECT_EQ(dialogs.shown()[0].caption, "Atenção");
        // The failed reopening's message names the host without its port.
        EXPECT_TRUE(text::startsWith(dialogs.shown()[1].text, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete "
                                                              "network request to host \"" +
                                                                  host.substr(0, host.find('/')) + "\""))  // no port
            << dialogs.shown()[1].text;
        EXPECT_FALSE(dm.Conexao.connected());

        // No restart of the program: the next query connects again.
        EXPECT_EQ(query(), "Exercício");
        // Tags: 0 for the first connect, 33 for the failed reopening, and 33 again when the next
        // query connects, since the tag is left as the reopening set it.
        EXPECT_EQ(dm.tagsAtConnect, (std::vector<int>{0, 33, 33}));
        // The session is closed before the database is dropped.
        dm.Conexao.disconnect();
        db::Connection::dropDatabase(params);
    }
};

TEST_F(ServerRestart, LostServerConnectionIsReopenedWhenTheServerIsBack)
{
    // serverMissing is empty only when a server is configured; otherwise the test fails with its
    // reason.
    const std::string missing = testdb::serverMissing();
    ASSERT_TRUE(missing.empty()) << missing;
    lostConnectionIsReopened();
}

// A server given on another port than PREV_FB_PORT, PREV_FB_ROOT naming its root folder: that server is
// stopped and started again, on its own port, and the one on PREV_FB_PORT is left running.
TEST_F(ServerRestart, LostServerConnectionIsReopenedWhenAServerOnAnotherPortIsBack)
{
    const std::string missing = testdb::serverMissing();
    ASSERT_TRUE(missing.empty()) << missing;
    const std::string given = std::getenv("PREV_FB_SERVER");
    ASSERT_EQ(notRestartable(given), "");
    {
        // The own server lives only in this block, so it is stopped before the given server is
        // checked again.
        OwnServer own(dir.file("fbserver"), given);
        ASSERT_EQ(own.notStarted(), "");
        lostConnectionIsReopened();
    }
    // The given server on PREV_FB_PORT must still be usable afterwards.
    EXPECT_EQ(notRestartable(given), "");
}

// A server that scripts/fbserver does not run is neither stopped nor started: the test says why.
TEST(TestServerRestart, RefusedNamingTheMismatch)
{
    const std::string missing = testdb::serverMissing();
    ASSERT_TRUE(missing.empty()) << missing;
    const std::string given = std::getenv("PREV_FB_SERVER");
    ASSERT_EQ(notRestartable(given), "");
    // The given server's port is the text after '/', and other is the next port.
    const std::string port = given.substr(given.find('/') + 1);
    const std::string other = std::to_string(std::stoi(port) + 1);
    // Three mismatches: the right host on the wrong port, an unknown host, and a host with no
    // port. Each refusal must name its cause.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"127.0.0.1/" + other, "runs on port " + port + ", not on " + other + "); PREV_FB_ROOT names"},
        {"servidor/" + port, "PREV_FB_SERVER=servidor/" + port + " names no server of scripts/fbserver"},
        {"127.0.0.1", "PREV_FB_SERVER=127.0.0.1 names no server of scripts/fbserver"},
    };
    for (const auto& [server, said] : cases) {
        SCOPED_TRACE(server);
        const std::string refused = notRestartable(server);
        EXPECT_NE(refused.find(said), std::string::npos) << refused;
    }
    // The given server still runs.
    EXPECT_EQ(notRestartable(given), "");
}

// ---- the data module's copy ----

struct TwinCase {
    std::shared_ptr<const std::exception> error;
    // No value means the copy must show no message.
    std::optional<dmerror::Dialog> dialog;  // nothing: no message
    // Only the start of the text is compared, because the copy's advice differs at the end.
    std::string textStart;
    // Whether the copy asks to reopen its connection.
    bool reconnect = false;
};

TEST(DataModuleAppException, DiffersWhereTheDataModuleDoes)
{
    using dmerror::Dialog;
    // Cases where the copy behaves differently. A missing column inside a data-set error shows
    // nothing. A network error inside a data-set error reopens the connection, but inside a driver
    // error it takes the general text. Each message picks its own dialog kind.
    const std::vector<TwinCase> cases = {
        {std::make_shared<const EDatabaseError>("Key violation"), Dialog::MessageDlg,
         "Não foi possível inserir este Registro. Violação de Chave!!"},
        {std::make_shared<const EDatabaseError>("CDSGERAL: Field 'ENTE_NOME' not found"), Dialog::MessageBox,
         "O Campo \"ENTE_NOME\" não foi encontrado na tabela CDSGERAL!! "},
        {std::make_shared<const EDatabaseError>("Table unknown\nPREV_ANEXO4\nAt line 1, column 15"),
         Dialog::MessageBox, "A Tabela \"PREV_ANEXO4\" não foi encontrada"},
        {std::make_shared<const EDatabaseError>("Column unknown\nVALOR\nAt line 1, column 8"), std::nullopt, ""},
        {std::make_shared<const EDatabaseError>("Unable to complete network request to host \"srv\"."),
         Dialog::ShowMessage, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable", true},
        {std::make_shared<const TDBXError>("Unable to complete network request to host \"srv\"."),
         Dialog::ShowMessage, "O seguinte erro ocorreu...\rErro:Unable"},
        {std::make_shared<const TDBXError>("Column unknown\nVALOR\nAt line 1, column 8"), Dialog::MessageBox,
         "O Campo \"VALOR\" não foi encontrado na tabela !! "},
        {std::make_shared<const EConvertError>("x"), Dialog::ShowMessage, "Data ou Número Inválido."},
        {std::make_shared<const EIBInterBaseError>(335544402, "x"), Dialog::ShowMessage, "Internal ERROR. x"},
        {std::make_shared<const EDatabaseError>(""), std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error->what());
        auto box = dmerror::TranslateException(*c.error, testContext());
        // Presence is asserted first, so a missing box stops the row before its fields are read.
        ASSERT_EQ(box.has_value(), c.dialog.has_value()) << (box ? box->text : "");
        if (!box) continue;
        EXPECT_EQ(box->dialog, *c.dialog);
        EXPECT_TRUE(text::startsWith(box->text, c.textStart)) << box->text;
        EXPECT_EQ(box->reconnect, c.reconnect);
    }
    // The memory-error text without the error's own, debugger or not.
    auto av = dmerror::TranslateException(EAccessViolation("Access violation"), testContext(false));
    ASSERT_TRUE(av);
    EXPECT_EQ(av->text, apperror::kAccessViolationText);
    // Structure advice names the web site.
    auto table = dmerror::TranslateException(TDBXError("Table unknown\nT\n"), testContext());
    EXPECT_TRUE(text::endsWith(table->text, "no site www.prevcontas.com.br, página de downloads: "
                                            "www.prevcontas.com.br/downloads. "))
        << table->text;
}

TEST_F(AppExceptionHandler, DataModuleCopyReopensItsOwnConnection)
{
    FakeDM dm(newDatabase(dir.file("A.FDB")));
    dm.Conexao.connect();
    // The copy is bound to the connection it reopens. AppException is called directly with no
    // sender.
    TDMAppException twin(dm.Conexao);
    dialogs.answer(ui::Button::Ok);
    twin.AppException(nullptr, EDatabaseError("Unable to complete network request to host \"srv\"."));
    dialogs.answer(ui::Button::Ok);
    twin.AppException(nullptr, EDatabaseError("Record/Key deleted"));
    // The network error reopens once, with tag 1. The deleted-record message reopens nothing.
    EXPECT_EQ(dm.tagsAtConnect, (std::vector<int>{0, 1}));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    // The copy's connection box has no icon, and its deleted-record box is captioned Informação.
    EXPECT_EQ(dialogs.shown()[0].icon, Icon::None);
    EXPECT_EQ(dialogs.shown()[1].caption, "Informação");
    EXPECT_EQ(dialogs.shown()[1].icon, Icon::Information);
}

}  // namespace
