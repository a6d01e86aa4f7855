#include "app/uAppException.h"

void ATIVA_TRATA_ERROS() {}
