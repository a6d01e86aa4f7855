/*
 * Turns exceptions into Portuguese message boxes and, for lost connections, reopens the data
 * module's connection. TranslateException picks a path by exception type. A server error is looked
 * up by status code in kStatusCodes, and a data-set error runs kDataSetRules in order, the first
 * match writing the text. Conversion and access-violation errors get fixed texts, and any other
 * message is searched for table, column or network failures. handle shows the Box and then reopens
 * the connection when the Box asks for it; a failure of that reopening is shown without a second
 * retry. ATIVA_TRATA_ERROS creates the single TfrmAppException and makes onApplicationException
 * the application's exception handler.
 */
#include "app/uAppException.h"

#include <QString>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/ConfigPaths.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Application.h"

namespace apperror {

namespace {

// A length surely past the end of any message, so text::copy with it returns the whole rest.
constexpr long long kToEnd = 1LL << 40;

// From 1-based position `start` up to, not including, the next `delimiter`; the rest of the
// message when no delimiter follows.
std::string upToNext(const std::string& message, long long start, const std::string& delimiter)
{
    // Positions follow text::copy and text::pos: 1-based, with 0 meaning not found. For "Field
    // 'NOME' not found" and start 8, rest is "NOME' not found", the quote is at 5, and the result
    // is "NOME".
    std::string rest = text::copy(message, start, kToEnd);
    size_t p = text::pos(delimiter, rest);
    return p ? text::copy(rest, 1, static_cast<long long>(p) - 1) : rest;
}

// Returned signed so callers can add offsets such as -3 or -8 to it.
long long at(const std::string& needle, const std::string& message)
{
    return static_cast<long long>(text::pos(needle, message));
}

bool contains(const std::string& message, const std::string& needle)
{
    return message.find(needle) != std::string::npos;
}

// None shows the row's text alone, Message appends the exception message, and SupportEmail appends
// the support address.
enum class Tail { None, Message, SupportEmail };

struct StatusCode {
    std::int64_t code;
    const char* text;
    Tail tail;
};

// Searched by exact code; a code that is not listed gives no text at all.
const StatusCode kStatusCodes[] = {
    {335544321, "Expressão numérica inválida ou string truncada. Contate Suporte", Tail::None},
    {335544324, "Endereço inválido para o Banco de dados. Conexão não está Ativa", Tail::Message},
    {335544346, "Tabelas de Sistema Corrompidas", Tail::None},
    {335544363, "Operação inválida. Transação inválida ou Nula. Reinicie o Computador ", Tail::None},
    {335544375,
     "O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi instalado\r(*) O "
     "Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server não está sendo ativado na "
     "inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo",
     Tail::None},
    {335544402, "Internal ERROR. ", Tail::Message},
    {335544415, "Internal ERROR. ", Tail::Message},
    {335544404,
     "Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate Quindor\rou email ",
     Tail::SupportEmail},
    {335544451,
     "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por outro "
     "Usuário",
     Tail::None},
    {335544466,
     "Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos",
     Tail::None},
    {335544472, "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador", Tail::Message},
    {335544517, "Exceção encontrata no banco de dados. ", Tail::Message},
    {335544531, "Voce não pode entrar com um Registro NULO.", Tail::None},
    {335544665, "Chave Primária já existente. Regitro não pode ser duplicado", Tail::None},
    {335544676, "Falta de Memória no Servidor Interbase", Tail::None},
    {335544706, "O Nome do Servidor não foi Encontrado ", Tail::Message},
    {335544721, "O servidor de rede selecionado no Belvacor não foi encontrado ", Tail::Message},
    {335544722, "Erro na Conexão de Rede Local ", Tail::Message},
    {335544726, "Erro Lendo dados da Conexão. Contate o Adminstrador da Rede", Tail::None},
    {335544741,
     "Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \rlocalidade "
     "selecionada ou tente mais tarde.",
     Tail::None},
    {335544751, "O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido", Tail::None},
    {335544753, "Usuário Já Existente no Interbase", Tail::None},
    {335544754, "Erro Adicionando Usuário", Tail::None},
    {335544755, "Erro Modificando dados do Usuário", Tail::None},
    {335544756, "Erro deletando Usuário do Servidor Interbase", Tail::None},
};

// Data-set rules 1 and 2: with F the position of "Field", the data set is the text before ": " and
// the field the quoted name after "Field ".
std::string dataSetName(const std::string& m)
{
    // For "CDS: Field 'NOME' not found", Field is at 6, and the first 3 characters give "CDS".
    return text::copy(m, 1, at("Field", m) - 3);
}

std::string quotedField(const std::string& m)
{
    // Skips "Field '" (7 characters) and stops before the closing quote.
    return upToNext(m, at("Field", m) + 7, "'");
}

using Matcher = std::function<bool(const std::string&)>;
using Builder = std::function<std::string(const std::string&, const AdviceEndings&)>;

// structure selects kStructureCaption for the box; icon defaults to Information.
struct DataSetRule {
    Matcher matches;
    Builder text;
    bool structure = false;
    ui::Icon icon = ui::Icon::Information;
};

// Three small rule builders: an exact whole-message match, a substring match, and a constant text
// that ignores the message and the endings.
Matcher is(std::string whole)
{
    return [whole](const std::string& m) { return m == whole; };
}

Matcher containing(std::string part)
{
    return [part](const std::string& m) { return contains(m, part); };
}

Builder fixed(std::string shown)
{
    return [shown](const std::string&, const AdviceEndings&) { return shown; };
}

// TranslateDataSetMessage tries these rules in order and the first match wins, so the order
// matters. Rule 3 takes only the bare "Key violation" before rule 18 catches longer messages
// containing it. Rule 21 must stay last, for the static_assert and for the reconnect in
// TranslateException.
const DataSetRule kDataSetRules[] = {
    // 1
    {[](const std::string& m) { return contains(m, "Field") && upperContains(m, "NOT FOUND"); },
     [](const std::string& m, const AdviceEndings& e) {
         return "O Campo \"" + quotedField(m) + "\" não foi encontrado na tabela " + dataSetName(m) + "!! " +
                StructureAdvice(e.fieldNotFound);
     },
     true},
    // 2
    {[](const std::string& m) { return contains(m, "Field") && upperContains(m, "IS NOT OF THE EXPECTED TYPE"); },
     [](const std::string& m, const AdviceEndings& e) {
         return "O Tipo do Campo \"" + quotedField(m) +
                "\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\rEntre no \"Módulo Principal\"- Menu "
                "\"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!\r\r" +
                e.fieldType;
     },
     true},
    // 3
    {is("Key violation"), fixed("Não foi possível inserir este Registro. Violação de Chave!!"), false,
     ui::Icon::Warning},
    // 4
    {is("Master has detail records. Cannot delete or modify."),
     fixed("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e "
           "tente novamente...")},
    // 5
    {containing("a valid date"), fixed("Data inválida, favor redigitá-la.")},
    // 6
    {containing("must have a value"),
     [](const std::string& m, const AdviceEndings&) {
         // For "Field 'NOME' must have a value" the phrase is at 14, and copying 6 characters from
         // 7 gives "'NOME'", with the quotes kept.
         return "O Campo " + text::copy(m, 7, at("must have a value", m) - 8) + " deve ser preenchido!!";
     }},
    // 7
    {containing("Record locked by another user"),
     fixed("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais "
           "tarde.")},
    // 8
    {is("Record/Key deleted"), fixed("Este registro foi excluído por outro usuário!!")},
    // 9
    {containing("Field value required"),
     [](const std::string& m, const AdviceEndings&) {
         // f + 7 skips "Field: " after the label.
         long long f = at("Field:", m);
         return "O Campo " + text::copy(m, f + 7, f + 27) + " deve ser preenchido!!";
     }},
    // 10
    {is("Cannot perform this operation on a closed dataset"),
     fixed("Um Arquivo utilizado por esta janela não está Aberto!!")},
    // 11
    {containing("There is no default printer currently selected"),
     fixed("ATENÇÃO! Não existe impressora instala ou definida como padrão.")},
    // 12
    {containing("Table does not exist"),
     [](const std::string& m, const AdviceEndings&) {
         // Skips "File: " and keeps the rest of the message.
         return "O Arquivo não existe. -> " + text::copy(m, at("File:", m) + 6, kToEnd);
     }},
    // 13
    {containing("Dataset not in edit or insert mode"), fixed("O Arquivo não está em modo edição ou inserção!!")},
    // 14
    {containing("Cannot focus a disable"), fixed("Não é possível focar uma janela invisível ou inexistente!!")},
    // 15
    {containing("empty dataset"), fixed("Operação inválida em uma tabela vazia!!")},
    // 16
    {containing("Circular datalinks are not"), fixed("Ocorreu um Circular Datalink!!")},
    // 17
    {containing("is not a valid floating point"), fixed("Número inválido favor redigitá-lo!")},
    // 18
    {containing("Key violation"),
     [](const std::string& m, const AdviceEndings&) {
         // The whole original message follows, since no name is cut out of it.
         return "Violação de chave primária! Código já existe! Verifique! \r" + m;
     }},
    // 19
    {containing("Invalid input value."),
     fixed("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior")},
    // 20
    {containing("is not a valid value for field"),
     [](const std::string& m, const AdviceEndings&) { return RangeMessage(m); }},
    // 21
    {[](const std::string& m) { return upperContains(m, "UNABLE TO COMPLETE"); },
     [](const std::string& m, const AdviceEndings&) { return ConnectionFailureText(m); }},
};
// Rules are numbered from 1, so the count equals the number of the last rule. Moving rule 21
// breaks the build instead of silently losing the reconnect.
static_assert(std::size(kDataSetRules) == kDataSetConnectionFailureRule, "the connection failure is the last rule");

// The Firebird 3 client reports a connection that broke under an open session as a bare read or
// write error ("Error reading data from the connection.", "connection shutdown"), without the line
// "Unable to complete network request to host ..." that older clients put first; the status code tells it.
bool brokenConnection(const std::exception& E)
{
    // Only driver errors carry status codes; every other exception gives false.
    auto* driver = dynamic_cast<const TDBXError*>(&E);
    return driver && db::connectionLost(driver->statusCodes());
}

}  // namespace

std::string SupportEmail()
{
    // Read again on each call, so an edited configuration applies at the next error. A missing or
    // blank EmailSuporte gives kDefaultSupportEmail.
    IniFile ini(PASTA_CONFIGURACAO("QORV.INI", false) + "qorv.ini");
    std::string email = text::trim(ini.readString("QORV", "EmailSuporte", ""));
    return email.empty() ? kDefaultSupportEmail : email;
}

bool DebuggerPresent()
{
    // On Linux, TracerPid holds the id of the process tracing this one, or "0" when there is none.
    // An unreadable file or a missing line also gives false.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (text::startsWith(line, "TracerPid:")) return text::trim(line.substr(10)) != "0";
    return false;
}

Context systemContext()
{
    // The context holds the functions, not their results, so the configuration and /proc are read
    // only when a message needs them.
    return Context{SupportEmail, DebuggerPresent};
}

std::optional<std::string> StatusCodeText(std::int64_t code, const std::string& message,
                                          const std::function<std::string()>& supportEmail)
{
    // The first row with the code decides, and the switch covers every Tail.
    for (const auto& row : kStatusCodes) {
        if (row.code != code) continue;
        switch (row.tail) {
        case Tail::None: return std::string(row.text);
        case Tail::Message: return row.text + message;
        // A null supportEmail function falls back to the default address.
        case Tail::SupportEmail: return row.text + (supportEmail ? supportEmail() : kDefaultSupportEmail);
        }
    }
    return std::nullopt;
}

const AdviceEndings& mainAdviceEndings()
{
    // Built once, on first use, and shared by the data-set rules and the generic table and column
    // texts.
    static const AdviceEndings endings{
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo "
        "\"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.",
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela internet no site.",
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo "
        "atualizador automático ou pela internet no site. ",
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" através do "
        "módulo \"atualizador automático via internet\" ou pelo site.",
    };
    return endings;
}

std::string StructureAdvice(const std::string& lastLine)
{
    return "\rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização "
           "da Base de Dados\" !!!\r\r" +
           lastLine;
}

DataSetOutcome TranslateDataSetMessage(const std::string& message, const AdviceEndings& endings)
{
    // Rules are counted from 1. With no match the count ends one past the last rule, and the
    // message passes unchanged with no structure flag.
    int number = 1;
    for (const auto& rule : kDataSetRules) {
        if (rule.matches(message))
            return DataSetOutcome{number, rule.text(message, endings), rule.structure, rule.icon};
        ++number;
    }
    return DataSetOutcome{number, message, false, ui::Icon::Information};
}

std::string RangeMessage(const std::string& m)
{
    // For "150 is not a valid value for field 'PercPerda'. The allowed range is 0 to 100", a is 5
    // and b is 49. The field starts at a+32, past the phrase, a blank and the quote, and is 9
    // characters long. The lower bound lies between "is" and the first "to", and the upper bound
    // follows it: value 150, field PercPerda, range 0 to 100.
    long long a = at("is not a valid value for field", m);
    long long b = at("The allowed range is", m);
    long long t = at("to", m);
    std::string value = text::trim(text::copy(m, 1, a - 1));
    std::string field = text::trim(text::copy(m, a + 32, b - a - 35));
    std::string lower = text::trim(text::copy(m, b + 20, t - b - 20));
    std::string upper = text::trim(text::copy(m, t + 2, kToEnd));
    // Two known field names are shown by readable titles; all other names pass as they are.
    if (field == "PercConsumo") field = "Percentual de Consumo";
    if (field == "PercPerda") field = "Percentual da Perda";
    return "O Valor Informado de: <" + value + "%> é Inválido!!  O Valor do Campo  <" + field +
           ">  deve estar entre  <" + lower + ">  e  <" + upper + "%>";
}

std::string TableUnknownText(const std::string& m, const std::string& ending)
{
    // The table name runs from the 15th character to the end of the first line, or to the end of
    // the message when there is no line break.
    return "A Tabela \"" + upToNext(m, 15, "\n") + "\" não foi encontrada no banco de dados !! " +
           StructureAdvice(ending);
}

std::string ColumnUnknownText(const std::string& m, const std::string& ending)
{
    // "UNKNOWN" is found in any letter case on the uppercased copy, and that position then cuts
    // the original message.
    long long u = at("UNKNOWN", upperSameLength(m));
    // Starts one character past the 7 letters of UNKNOWN and ends at the line break; the copy then
    // keeps at most 19999 characters.
    std::string column = text::copy(upToNext(m, u + 8, "\n"), 1, 19999);
    return "O Campo \"" + column + "\" não foi encontrado na tabela !! " + StructureAdvice(ending);
}

std::string ConnectionFailureText(const std::string& message)
{
    return "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + message;
}

std::string ConvertErrorText(const std::string& message)
{
    return "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte "
           "Erro Ocorreu:" +
           message;
}

std::string OtherErrorText(const std::string& message)
{
    return "O seguinte erro ocorreu...\rErro:" + message;
}

std::string upperSameLength(const std::string& s)
{
    // Each code point is uppercased on its own, so no letter becomes several and the code point
    // count matches the input.
    QList<uint> points = QString::fromStdString(s).toUcs4();
    for (auto& p : points) p = QChar::toUpper(p);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size()).toStdString();
}

bool upperContains(const std::string& message, const std::string& upperText)
{
    // upperText must already be uppercase, since only the message is converted.
    return contains(upperSameLength(message), upperText);
}

std::optional<Box> TranslateStatusCode(const EIBInterBaseError& E, const Context& context)
{
    auto text = StatusCodeText(E.IBErrorCode(), E.what(), context.supportEmail);
    if (!text) return std::nullopt;
    return Box{*text, kCaption};
}

std::optional<Box> TranslateException(const std::exception& E, const Context& context)
{
    const std::string m = E.what();
    // A server error whose code is not in the table produces no box; it does not fall through to
    // the generic checks.
    if (auto* ib = dynamic_cast<const EIBInterBaseError*>(&E)) return apperror::TranslateStatusCode(*ib, context);
    if (dynamic_cast<const EDatabaseError*>(&E)) {
        DataSetOutcome o = TranslateDataSetMessage(m, mainAdviceEndings());
        // The text can be empty only when no rule matched and the message itself was empty; then
        // nothing is shown.
        if (o.text.empty()) return std::nullopt;
        // Only rule 21 asks for a reconnect, with Tag1; every other rule asks for none.
        return Box{o.text, o.structure ? kStructureCaption : kCaption, o.icon,
                   o.rule == kDataSetConnectionFailureRule ? Reconnect::Tag1 : Reconnect::None};
    }
    if (dynamic_cast<const EConvertError*>(&E)) return Box{ConvertErrorText(m), kCaption};
    if (dynamic_cast<const EAccessViolation*>(&E)) {
        // Access violations are shown only while a tracer is attached; otherwise nothing is shown.
        if (!context.debuggerPresent || !context.debuggerPresent()) return std::nullopt;
        return Box{kAccessViolationText + "\r\r" + m, kCaption};
    }
    const auto& endings = mainAdviceEndings();
    if (upperContains(m, "TABLE UNKNOWN"))
        return Box{TableUnknownText(m, endings.tableUnknown), kStructureCaption};
    if (upperContains(m, "COLUMN UNKNOWN"))
        return Box{ColumnUnknownText(m, endings.columnUnknown), kStructureCaption};
    // Also catches driver errors whose status codes mean a lost connection even when the text
    // lacks the phrase; both reconnect with Tag1Then33.
    if (upperContains(m, "UNABLE TO COMPLETE") || brokenConnection(E))
        return Box{ConnectionFailureText(m), kCaption, ui::Icon::Information, Reconnect::Tag1Then33};
    // Any other exception still gets a box, with its message after a fixed prefix.
    return Box{OtherErrorText(m), kCaption};
}

void show(const Box& box)
{
    ui::showMessage(box.text, box.caption, box.icon);
}

}  // namespace apperror

TfrmAppException* frmAppException = nullptr;

namespace {

std::unique_ptr<TfrmAppException>& ownedInstance()
{
    // Owns the form for the whole program; the global pointer only refers to it.
    static std::unique_ptr<TfrmAppException> instance;
    return instance;
}

void onApplicationException(const std::exception& E)
{
    // ATIVA_TRATA_ERROS sets frmAppException before it makes this function the handler.
    frmAppException->AppException(nullptr, E);
}

}  // namespace

void TfrmAppException::AppException(QObject*, const std::exception& E)
{
    handle(E, true);
}

void TfrmAppException::handle(const std::exception& E, bool mayReconnect)
{
    // No box means nothing is shown and no reconnect is tried.
    auto box = apperror::TranslateException(E, apperror::systemContext());
    if (!box) return;
    apperror::show(*box);
    // mayReconnect is false for an error raised by a reconnection, so a server that is still down
    // gives one more box and then stops instead of recursing.
    if (box->reconnect == apperror::Reconnect::None || !mayReconnect) return;
    try {
        ReopenConnection(box->reconnect);
    } catch (const std::exception& again) {
        handle(again, false);
    }
}

void TfrmAppException::ReopenConnection(apperror::Reconnect how)
{
    // Without a component "dm", or without its "Conexao" connection, nothing is reopened and no
    // message is given.
    ui::Component* dm = ui::application().FindComponent("dm");
    if (!dm) return;
    db::Connection* conexao = dm->FindConnection("Conexao");
    if (!conexao) return;
    // Tag is 1 while the connection closes; for Tag1Then33 it is 33 when the open runs, otherwise
    // it is still 1.
    conexao->Tag = 1;
    conexao->close();
    if (how == apperror::Reconnect::Tag1Then33) conexao->Tag = 33;
    conexao->open();
}

void ATIVA_TRATA_ERROS()
{
    // Only the first call creates the form; later calls keep it.
    if (!frmAppException) {
        ownedInstance() = std::make_unique<TfrmAppException>();
        frmAppException = ownedInstance().get();
    }
    // Reading the configuration inside the handler runs this again: the handler in force is then
    // the one being assigned, and replacing it would destroy it while it runs.
    using Handler = void (*)(const std::exception&);
    auto& onException = ui::application().OnException;
    if (auto* current = onException.target<Handler>(); current && *current == &onApplicationException) return;
    onException = &onApplicationException;
}

void TRADUZ_ERRO_BANCO(const EIBInterBaseError& E)
{
    // Only the status-code table is consulted here: an unlisted code shows nothing, and no
    // reconnect follows.
    if (auto box = apperror::TranslateStatusCode(E, apperror::systemContext())) apperror::show(*box);
}
