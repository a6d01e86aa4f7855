#pragma once
// The data module's own copy of the error translation. Nothing binds it to an event: the data
// module carries it (a member constructed over its connection `Conexao`) next to the
// application-wide handler of uAppException, whose groups, tables and texts it shares with these
// differences: other dialogs per message, "TABLE UNKNOWN" and "COLUMN UNKNOWN" tested among the
// data-set rules too, advice that names the web site, no connection-failure rule among the other
// errors, and the memory-error text whether or not a debugger runs.
#include <exception>
#include <optional>
#include <string>

#include "app/uAppException.h"
#include "platform/ui/Dialogs.h"

class QObject;
class EIBInterBaseError;

namespace db {
class Connection;
}

namespace dmerror {

// The dialog a message goes through.
enum class Dialog {
    ShowMessage,  // plain message: the application's title, no icon
    MessageDlg,   // information dialog with OK
    MessageBox,   // the structure messages
};

struct Box {
    Dialog dialog = Dialog::ShowMessage;
    std::string text;
    bool reconnect = false;  // reopen Conexao with Tag 1
};

inline const std::string kSite = "www.prevcontas.com.br";
inline const std::string kDownloadsPage = "www.prevcontas.com.br/downloads";
inline const std::string kInformationCaption = "Informação";

const apperror::AdviceEndings& dataModuleAdviceEndings();

std::optional<Box> TranslateException(const std::exception& E, const apperror::Context& context);
std::optional<Box> TranslateStatusCode(const EIBInterBaseError& E, const apperror::Context& context);

ui::MessageRequest request(const Box& box);

}  // namespace dmerror

class TDMAppException {
public:
    explicit TDMAppException(db::Connection& Conexao) : conexao_(Conexao) {}

    // Shows at most one message; a lost connection reopens Conexao (Tag 1). A failure of that
    // reopening is shown once through the same translation and reopens nothing.
    void AppException(QObject* Sender, const std::exception& E);
    void TRADUZ_ERRO_BANCO(const EIBInterBaseError& E);

private:
    void handle(const std::exception& E, bool mayReconnect);
    db::Connection& conexao_;
};
