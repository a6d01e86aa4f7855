/*
 * Turns exceptions into a Box: which dialog shows them, the text, and whether Conexao must be
 * reopened. The shared apperror rules pick the text, using the advice endings defined here, and
 * request maps a Box to a dialog request. TDMAppException shows at most one translated message per
 * exception. When the Box asks for it, it also reopens its connection, going at most one level
 * deep into a failing reopen.
 */
#include "app/BaseDadosAppException.h"

#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"

namespace dmerror {

using apperror::upperContains;

const apperror::AdviceEndings& dataModuleAdviceEndings()
{
    // Both strings are function-local statics, so the site sentence is built once, on first call.
    static const std::string site = "site " + kSite + ", página de downloads: " + kDownloadsPage + ".";
    static const apperror::AdviceEndings endings{
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo "
        "\"ATUALIZADOR AUTOMÁTICO\" ou pela internet no " + site,
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela internet no " + site,
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo "
        "atualizador automático ou pela internet no " + site + " ",
        "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" através do "
        "módulo \"atualizador automático via internet\" ou pelo " + site,
    };
    return endings;
}

std::optional<Box> TranslateStatusCode(const EIBInterBaseError& E, const apperror::Context& context)
{
    // Only the text of the shared translation is kept: the dialog becomes a plain message and
    // reconnect stays false.
    auto box = apperror::TranslateStatusCode(E, context);
    if (!box) return std::nullopt;
    return Box{Dialog::ShowMessage, box->text};
}

std::optional<Box> TranslateException(const std::exception& E, const apperror::Context& context)
{
    const std::string m = E.what();
    const auto& endings = dataModuleAdviceEndings();
    // InterBase errors are matched first, so they go through the status-code translation and never
    // reach the data-set rules.
    if (auto* ib = dynamic_cast<const EIBInterBaseError*>(&E)) return dmerror::TranslateStatusCode(*ib, context);
    if (dynamic_cast<const EDatabaseError*>(&E)) {
        apperror::DataSetOutcome o = apperror::TranslateDataSetMessage(m, endings);
        // Rules at or beyond the connection-failure rule are first checked for an unknown table,
        // which gets the structure message, or an unknown column, which shows nothing.
        if (o.rule >= apperror::kDataSetConnectionFailureRule) {
            if (upperContains(m, "TABLE UNKNOWN"))
                return Box{Dialog::MessageBox, apperror::TableUnknownText(m, endings.tableUnknown)};
            if (upperContains(m, "COLUMN UNKNOWN")) return std::nullopt;
        }
        // An empty text means no data-set rule produced a message, so nothing is shown.
        if (o.text.empty()) return std::nullopt;
        // Only the connection-failure rule asks for the reopening of Conexao.
        if (o.rule == apperror::kDataSetConnectionFailureRule) return Box{Dialog::ShowMessage, o.text, true};
        return Box{o.structure ? Dialog::MessageBox : Dialog::MessageDlg, o.text};
    }
    if (dynamic_cast<const EConvertError*>(&E)) return Box{Dialog::ShowMessage, apperror::ConvertErrorText(m)};
    if (dynamic_cast<const EAccessViolation*>(&E)) return Box{Dialog::ShowMessage, apperror::kAccessViolationText};
    // Outside database errors an unknown column gets a message too, unlike under the data-set
    // rules above.
    if (upperContains(m, "TABLE UNKNOWN"))
        return Box{Dialog::MessageBox, apperror::TableUnknownText(m, endings.tableUnknown)};
    if (upperContains(m, "COLUMN UNKNOWN"))
        return Box{Dialog::MessageBox, apperror::ColumnUnknownText(m, endings.columnUnknown)};
    return Box{Dialog::ShowMessage, apperror::OtherErrorText(m)};
}

ui::MessageRequest request(const Box& box)
{
    ui::MessageRequest r;
    r.text = box.text;
    switch (box.dialog) {
    // A plain message leaves the caption empty.
    case Dialog::ShowMessage: r.icon = ui::Icon::None; break;  // caption: the application's title
    case Dialog::MessageDlg:
        r.caption = kInformationCaption;
        r.icon = ui::Icon::Information;
        break;
    case Dialog::MessageBox:
        r.caption = apperror::kStructureCaption;
        r.icon = ui::Icon::Information;
        break;
    }
    return r;
}

}  // namespace dmerror

void TDMAppException::AppException(QObject*, const std::exception& E)
{
    handle(E, true);
}

void TDMAppException::handle(const std::exception& E, bool mayReconnect)
{
    auto box = dmerror::TranslateException(E, apperror::systemContext());
    if (!box) return;
    ui::dialogs().message(dmerror::request(*box));
    // The reopening happens only when the Box asks for it and this is the first level of handling.
    if (!box->reconnect || !mayReconnect) return;
    try {
        // Tag is set to 1 before closing and reopening.
        conexao_.Tag = 1;
        conexao_.close();
        conexao_.open();
    } catch (const std::exception& again) {
        // The reopening failure is translated with reconnection off, so its message is shown but
        // nothing is reopened again.
        handle(again, false);
    }
}

void TDMAppException::TRADUZ_ERRO_BANCO(const EIBInterBaseError& E)
{
    // Status codes the shared translation does not know show nothing.
    if (auto box = dmerror::TranslateStatusCode(E, apperror::systemContext()))
        ui::dialogs().message(dmerror::request(*box));
}
