#include <memory>

#include "app/StatementRegistry.h"
#include "statements/Statements.h"
#include "statements/UBALANCOECONOMICO15.h"
#include "statements/UBALANCOFINANCEIRO.h"
#include "statements/UBALANCOORCAMENTARIO.h"
#include "statements/UBALANCOPATRIMONIAL14.h"

void RegisterAnnualStatements()
{
    // The budget balance: as the balance sheet, a failed computation is not previewed.
    RegisterAnnualStatement(0, AnnualStatement{
                                   [](QWidget* owner) -> QWidget* {
                                       auto form = std::make_unique<TFrmBalancoOrcamentario>(owner);
                                       form->FormCreate();
                                       return form.release();
                                   },
                                   [](QWidget& form) { static_cast<TFrmBalancoOrcamentario&>(form).relatorioPrint(); },
                               });
    // The financial balance: as the balance sheet, a failed computation is not previewed.
    RegisterAnnualStatement(1, AnnualStatement{
                                   [](QWidget* owner) -> QWidget* {
                                       auto form = std::make_unique<TfrmbalancoFinanceiro>(owner);
                                       form->FormCreate();
                                       return form.release();
                                   },
                                   [](QWidget& form) { static_cast<TfrmbalancoFinanceiro&>(form).relatorioPrint(); },
                               });
    // The statement of patrimonial variations: as the balance sheet, a failed computation is not previewed.
    RegisterAnnualStatement(2, AnnualStatement{
                                   [](QWidget* owner) -> QWidget* {
                                       auto form = std::make_unique<TFRMBALANCOECONOMICO>(owner);
                                       form->FormCreate();
                                       return form.release();
                                   },
                                   [](QWidget& form) { static_cast<TFRMBALANCOECONOMICO&>(form).relatorioPrint(); },
                               });
    // The balance sheet: creating the form computes it. A failed computation frees the form and goes on
    // to the caller, so that nothing partial is previewed.
    RegisterAnnualStatement(3, AnnualStatement{
                                   [](QWidget* owner) -> QWidget* {
                                       auto form = std::make_unique<TFRMBALANCOPATRIMONIAL>(owner);
                                       form->FormCreate();
                                       return form.release();
                                   },
                                   [](QWidget& form) { static_cast<TFRMBALANCOPATRIMONIAL&>(form).relatorioPrint(); },
                               });
}
