// The main window's bimonthly list.
#include "app/AnnexRegistry.h"
#include "app/uPrincipalPrev.h"

void TPrincipalPrev::lstBIMESTRAISClick()
{
    // No bimonthly annex is registered yet.
}
