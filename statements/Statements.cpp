/*
 * Fills the main window's lists: bimonthly annexes first, then the annual statements.
 */
#include "statements/Statements.h"

void RegisterStatements()
{
    RegisterBimonthlyAnnexes();
    RegisterAnnualStatements();
}
