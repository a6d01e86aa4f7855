#pragma once
// Free functions shared by the whole system: text clean-up, small SQL builders, rounding, dates,
// the message-dialog shortcut and the question whether the 2018 codification applies.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"

class IPCASP;

// Keeps the characters a number conversion accepts: digits, a sign in first position and the
// last occurrence of the decimal separator.
std::string LIMPA_NUMERO(const std::string& Texto, char SeparadorDecimal = ',');

// "(" + items joined by " " + Operador + " " + ")", or empty when the joined text is empty.
std::string JUNTA_CONDICOES(const std::vector<std::string>& Lista, const std::string& Operador);

// Condition on Upper(Coluna): begins with the first ";"-separated word of Pesquisa and contains
// every later one. Always begins with a blank; single quotes of the words are doubled.
std::string MONTA_FILTRO_LIKE(const std::string& Coluna, const std::string& Pesquisa);

// Rounds to Casas decimals as fixed-point text with 18 significant digits does: the digit at the
// cut rounds half away from zero on the value's decimal expansion.
double ARREDONDA(std::int32_t Casas, double Valor);

// Last day of the month; EConvertError when the date cannot be encoded.
std::uint16_t ULTIMO_DIA_MES(std::uint16_t Mes, std::uint16_t Ano);

// Removes every "-", "." and "/".
std::string TIRA_MASCARA(const std::string& Texto);

// Blanks become "_", the SQL single-character wildcard.
std::string TROCA_BRANCO_CURINGA(const std::string& Texto);

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The standard message dialog of a type (icon and caption follow the type); the answer is dropped.
void MENSAGEM(const std::string& Texto, TMsgDlgType Tipo, std::vector<ui::Button> Botoes = {ui::Button::Ok});

// Where UTILIZA_ESTRUTURA_2018 finds the engine: the data module sets it once the engine exists.
// An empty function, or one answering nullptr, means the engine could not be built.
void SetEngineSource(std::function<IPCASP*()> Source);

// The engine's answer whether the 2018 codification applies; Exception when there is no engine.
bool UTILIZA_ESTRUTURA_2018();
