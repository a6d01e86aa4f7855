#pragma once

void ATIVA_TRATA_ERROS();
