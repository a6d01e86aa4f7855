/*
 * Registers the three bimonthly annexes in slots 0 to 2 of the registry. Each slot pairs an entry
 * form with a global data-module pointer. The functions hold that global by reference, so
 * creating, printing and destroying always act on whatever the global points to at the time.
 */
#include "app/AnnexRegistry.h"
#include "app/BaseDados.h"
#include "statements/Statements.h"
#include "statements/Uanexo2.h"
#include "statements/Uanexo4.h"
#include "statements/Uanexo5.h"
#include "statements/udmPrevAnexoII.h"
#include "statements/udmPrevAnexoIII.h"
#include "statements/udmPrevAnexoIV.h"

namespace {

// An annex whose entry form is Form and whose data module lives in the global Module.
template <class Form, class Module>
BimonthlyAnnex annex(Module*& Global)
{
    BimonthlyAnnex a;
    a.CreateForm = [](QWidget* owner) -> QWidget* { return new Form(owner); };
    a.PrintReport = [&Global] { Global->relatorioPrint(); };
    a.CreateDataModule = [&Global] {
        // Any previous module is deleted before a new one is created on DM->Conexao, so repeated
        // creation leaves only one module.
        delete Global;
        Global = new Module(DM->Conexao);
    };
    a.DestroyDataModule = [&Global] {
        // The global is reset to null after deletion, so a later CreateDataModule's delete does
        // not act on a freed module.
        delete Global;
        Global = nullptr;
    };
    return a;
}

}  // namespace

// The slots pair Tfrmanexo4 with dmPrevAnexoII, Tfrmanexo5 with dmPrevAnexoIII and Tfrmanexo2 with
// dmPrevAnexoIV.
void RegisterBimonthlyAnnexes()
{
    RegisterBimonthlyAnnex(0, annex<Tfrmanexo4>(dmPrevAnexoII));
    RegisterBimonthlyAnnex(1, annex<Tfrmanexo5>(dmPrevAnexoIII));
    RegisterBimonthlyAnnex(2, annex<Tfrmanexo2>(dmPrevAnexoIV));
}
