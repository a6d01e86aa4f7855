#include <memory>

#include "app/StatementRegistry.h"
#include "statements/Statements.h"
#include "statements/UBALANCOPATRIMONIAL14.h"

void RegisterAnnualStatements()
{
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
