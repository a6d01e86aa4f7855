#include "app/AnnexRegistry.h"
#include "app/BaseDados.h"
#include "statements/Statements.h"
#include "statements/Uanexo4.h"
#include "statements/udmPrevAnexoII.h"

void RegisterBimonthlyAnnexes()
{
    BimonthlyAnnex anexoII;
    anexoII.CreateForm = [](QWidget* owner) -> QWidget* { return new Tfrmanexo4(owner); };
    anexoII.PrintReport = [] { dmPrevAnexoII->relatorioPrint(); };
    anexoII.CreateDataModule = [] {
        delete dmPrevAnexoII;
        dmPrevAnexoII = new TdmPrevAnexoII(DM->Conexao);
    };
    anexoII.DestroyDataModule = [] {
        delete dmPrevAnexoII;
        dmPrevAnexoII = nullptr;
    };
    RegisterBimonthlyAnnex(0, std::move(anexoII));
}
