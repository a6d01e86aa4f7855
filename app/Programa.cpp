#include "app/Programa.h"

#include <exception>
#include <typeinfo>

#include "app/AnnexRegistry.h"
#include "app/BaseDados.h"
#include "app/ConfigPaths.h"
#include "app/uPrincipalPrev.h"
#include "app/udmPrev.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

namespace {

// Class name of an error as the runtime's report names it.
std::string className(const std::exception& e)
{
    if (dynamic_cast<const TDBXError*>(&e)) return "TDBXError";
    if (dynamic_cast<const EIBInterBaseError*>(&e)) return "EIBInterBaseError";
    if (dynamic_cast<const EDatabaseError*>(&e)) return "EDatabaseError";
    if (dynamic_cast<const EConvertError*>(&e)) return "EConvertError";
    return "Exception";
}

// The runtime's report of an error that escaped the program block; the program then ends.
void reportUnhandled(const std::exception& e)
{
    std::string message = e.what();
    if (message.empty() || message.back() != '.') message += ".";
    ui::showMessage("Exception " + className(e) + " in module " + ProgramFileName() + ".\r" + message,
                    "Application Error", ui::Icon::Error);
}

// Destroys what the block created, last created first, as the application frees what it owns.
class DestroysAll {
public:
    DestroysAll() = default;
    DestroysAll(const DestroysAll&) = delete;
    DestroysAll& operator=(const DestroysAll&) = delete;
    ~DestroysAll()
    {
        delete PrincipalPrev;
        PrincipalPrev = nullptr;
        // The annex data modules go here, before dmPrev: dmPrevAnexoIV, dmPrevAnexoII, dmPrevAnexoIII.
        for (int annex : {2, 0, 1})
            if (const BimonthlyAnnex* a = FindBimonthlyAnnex(annex); a && a->DestroyDataModule) a->DestroyDataModule();
        delete dmPrev;
        dmPrev = nullptr;
        delete DM;
        DM = nullptr;
    }
};

}  // namespace

int ProgramBlock(const std::vector<std::string>& Params)
{
    ui::resetApplication();
    ui::Application& app = ui::application();
    app.Params = Params;
    app.Title = kTituloAplicacao;

    DestroysAll destroys;
    int exitCode = 0;
    try {
        DM = new TDM();
        app.RunCreation([] { DM->DataModuleCreate(); });
        dmPrev = new TdmPrev(DM->Conexao);
        // The annex data modules are created here, in this order: dmPrevAnexoIII, dmPrevAnexoII,
        // dmPrevAnexoIV. Creating them runs no query.
        for (int annex : {1, 0, 2})
            if (const BimonthlyAnnex* a = FindBimonthlyAnnex(annex); a && a->CreateDataModule) a->CreateDataModule();

        if (dmPrev->TABDEF_OK(true)) {
            PrincipalPrev = new TPrincipalPrev();
            app.RunCreation([] { PrincipalPrev->FormCreate(); });
            // The main window is shown even after a termination request (its show handler runs);
            // the message loop then ends at its first turn.
            if (app.Terminated()) PrincipalPrev->show();
        } else {
            DM->Conexao.setConnected(false);
        }
        app.Run(PrincipalPrev);
    } catch (const std::exception& e) {
        reportUnhandled(e);
        exitCode = 1;
    } catch (...) {
        reportUnhandled(Exception("Erro desconhecido"));
        exitCode = 1;
    }
    return exitCode;
}

int ProgramBlock(int argc, char** argv)
{
    return ProgramBlock(std::vector<std::string>(argv, argv + argc));
}
