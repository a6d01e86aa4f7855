#include "app/AnnexRegistry.h"
#include "statements/Statements.h"

void RegisterBimonthlyAnnexes() {}
