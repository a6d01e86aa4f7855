#include <memory>

#include "app/StatementRegistry.h"
#include "statements/Statements.h"
#include "statements/UBALANCOECONOMICO15.h"
#include "statements/UBALANCOFINANCEIRO.h"
#include "statements/UBALANCOORCAMENTARIO.h"
#include "statements/UBALANCOPATRIMONIAL14.h"

namespace {

// Creating the form computes the statement. A failed computation frees the form and goes on to the
// caller, so that nothing partial is previewed.
template <class Form>
AnnualStatement StatementOf()
{
    return AnnualStatement{
        [](QWidget* owner) -> QWidget* {
            auto form = std::make_unique<Form>(owner);
            form->FormCreate();
            return form.release();
        },
        [](QWidget& form) { static_cast<Form&>(form).relatorioPrint(); },
    };
}

}  // namespace

void RegisterAnnualStatements()
{
    RegisterAnnualStatement(0, StatementOf<TFrmBalancoOrcamentario>());
    RegisterAnnualStatement(1, StatementOf<TfrmbalancoFinanceiro>());
    RegisterAnnualStatement(2, StatementOf<TFRMBALANCOECONOMICO>());
    RegisterAnnualStatement(3, StatementOf<TFRMBALANCOPATRIMONIAL>());
}
