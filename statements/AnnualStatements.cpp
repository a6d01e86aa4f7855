#include "app/StatementRegistry.h"
#include "statements/Statements.h"

void RegisterAnnualStatements() {}
