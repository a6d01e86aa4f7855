#include "app/AnnexRegistry.h"
#include "app/BaseDados.h"
#include "statements/Statements.h"
#include "statements/Uanexo2.h"
#include "statements/Uanexo4.h"
#include "statements/Uanexo5.h"
#include "statements/udmPrevAnexoII.h"
#include "statements/udmPrevAnexoIII.h"
#include "statements/udmPrevAnexoIV.h"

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

    BimonthlyAnnex anexoIII;
    anexoIII.CreateForm = [](QWidget* owner) -> QWidget* { return new Tfrmanexo5(owner); };
    anexoIII.PrintReport = [] { dmPrevAnexoIII->relatorioPrint(); };
    anexoIII.CreateDataModule = [] {
        delete dmPrevAnexoIII;
        dmPrevAnexoIII = new TdmPrevAnexoIII(DM->Conexao);
    };
    anexoIII.DestroyDataModule = [] {
        delete dmPrevAnexoIII;
        dmPrevAnexoIII = nullptr;
    };
    RegisterBimonthlyAnnex(1, std::move(anexoIII));

    BimonthlyAnnex anexoIV;
    anexoIV.CreateForm = [](QWidget* owner) -> QWidget* { return new Tfrmanexo2(owner); };
    anexoIV.PrintReport = [] { dmPrevAnexoIV->relatorioPrint(); };
    anexoIV.CreateDataModule = [] {
        delete dmPrevAnexoIV;
        dmPrevAnexoIV = new TdmPrevAnexoIV(DM->Conexao);
    };
    anexoIV.DestroyDataModule = [] {
        delete dmPrevAnexoIV;
        dmPrevAnexoIV = nullptr;
    };
    RegisterBimonthlyAnnex(2, std::move(anexoIV));
}
