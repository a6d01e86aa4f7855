// The main window's annual list.
#include "app/StatementRegistry.h"
#include "app/uPrincipalPrev.h"

void TPrincipalPrev::lstANUAISClick()
{
    // No annual statement is registered yet.
}
