#pragma once
// The application-wide handler of errors that no code catches: it turns the English texts of the
// data-set layer, the database driver and the runtime into Portuguese message boxes, recognises a
// database older than the system, and reopens the accounting connection after a lost connection.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Dialogs.h"

class QObject;
class EIBInterBaseError;

namespace apperror {

// What the handler does after its message for a lost connection.
enum class Reconnect {
    None,
    Tag1,         // Tag 1, close, open
    Tag1Then33,   // Tag 1, close, Tag 33, open
};

// The message box the handler shows for an error.
struct Box {
    std::string text;
    std::string caption;
    ui::Icon icon = ui::Icon::Information;
    Reconnect reconnect = Reconnect::None;
};

inline const std::string kCaption = "Atenção";
inline const std::string kStructureCaption = "ERRO DE ESTRUTURA";

// What the translation reads from outside the error; tests replace it.
struct Context {
    std::function<std::string()> supportEmail;
    std::function<bool()> debuggerPresent;
};
// The support e-mail from the configuration and the debugger check of this process.
Context systemContext();

// Key `EmailSuporte` of section `QORV` in the configuration folder's "qorv.ini".
std::string SupportEmail();
inline const std::string kDefaultSupportEmail = "suporte@prevcontas.com.br";
// Whether a debugger (tracer) is attached to this process.
bool DebuggerPresent();

// The status-code table: the text for a server status code, nothing for a code not in it.
// The support address is asked for only by the code that names it.
std::optional<std::string> StatusCodeText(std::int64_t code, const std::string& message,
                                          const std::function<std::string()>& supportEmail);

// Last lines of the structure messages; the data module's copy ends them differently.
struct AdviceEndings {
    std::string fieldNotFound;
    std::string fieldType;
    std::string tableUnknown;
    std::string columnUnknown;
};
const AdviceEndings& mainAdviceEndings();

// "\r", "Atualize a estrutura dos arquivos!!!", ... ending in lastLine.
std::string StructureAdvice(const std::string& lastLine);

// The ordered rules of the data-set errors. `rule` is the number of the rule that matched (1 to 22);
// `text` is empty when nothing is shown.
struct DataSetOutcome {
    int rule = 0;
    std::string text;
    bool structure = false;
    ui::Icon icon = ui::Icon::Information;
};
inline constexpr int kDataSetConnectionFailureRule = 21;
DataSetOutcome TranslateDataSetMessage(const std::string& message, const AdviceEndings& endings);

// The message of an "is not a valid value for field" error.
std::string RangeMessage(const std::string& message);

// Driver texts of a database older than the system.
std::string TableUnknownText(const std::string& message, const std::string& ending);
std::string ColumnUnknownText(const std::string& message, const std::string& ending);

std::string ConnectionFailureText(const std::string& message);
std::string ConvertErrorText(const std::string& message);
inline const std::string kAccessViolationText =
    "Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo que você está "
    "operando\r e contate seu representante...";
std::string OtherErrorText(const std::string& message);

// Message text upper-cased letter for letter, so that positions found in it hold in the original.
std::string upperSameLength(const std::string& s);
// Whether the upper-cased message contains the (upper-case) text.
bool upperContains(const std::string& message, const std::string& upperText);

// The box the handler shows for an error, nothing when it shows none.
std::optional<Box> TranslateException(const std::exception& E, const Context& context);
std::optional<Box> TranslateStatusCode(const EIBInterBaseError& E, const Context& context);

void show(const Box& box);

}  // namespace apperror

// Carries the application-wide handler. Not a widget: the handler needs no window of its own, so a
// plain object owned for the rest of the run stands in for the form.
class TfrmAppException {
public:
    TfrmAppException() = default;
    TfrmAppException(const TfrmAppException&) = delete;
    TfrmAppException& operator=(const TfrmAppException&) = delete;

    // Shows at most one message and, for a lost connection, reopens the accounting connection.
    // A failure of that reopening is shown once through the same translation and reopens nothing.
    void AppException(QObject* Sender, const std::exception& E);

    // The reopening of connection "Conexao" of data module "dm"; nothing when either is missing.
    static void ReopenConnection(apperror::Reconnect how);

private:
    void handle(const std::exception& E, bool mayReconnect);
};

// The one instance, empty until ATIVA_TRATA_ERROS creates it.
extern TfrmAppException* frmAppException;

// Creates frmAppException on the first call and (again in every call) makes its AppException the
// application's OnException.
void ATIVA_TRATA_ERROS();

// Looks the status code up and shows its text; shows nothing for a code not in the table.
void TRADUZ_ERRO_BANCO(const EIBInterBaseError& E);
