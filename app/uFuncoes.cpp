/*
 * Free helpers that the other units call directly; none of them depends on another except
 * UTILIZA_ESTRUTURA_2018, which reads the engine getter that SetEngineSource stores. The only
 * state they share is that getter. The text helpers build new strings and never change their
 * input. ARREDONDA rounds through decimal digit text instead of multiplying by powers of ten.
 * ULTIMO_DIA_MES and UTILIZA_ESTRUTURA_2018 report failure by throwing.
 */
#include "app/uFuncoes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "ledger/uIPCASP.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/core/Value.h"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::function<IPCASP*()>& engineSource()
{
    // A function-local static is built on its first use, so a call to SetEngineSource made while
    // other globals are still being set up finds it ready.
    static std::function<IPCASP*()> source;
    return source;
}

}  // namespace

std::string LIMPA_NUMERO(const std::string& Texto, char SeparadorDecimal)
{
    std::string result;
    bool separatorKept = false;
    // From the last character to the first, so that only the last separator survives.
    for (size_t i = Texto.size(); i-- > 0;) {
        const char c = Texto[i];
        bool keep = false;
        if (c == SeparadorDecimal) {
            keep = !separatorKept;
            separatorKept = true;
        } else if (c == '+' || c == '-') {
            // A sign is kept only at index 0 of the input, so in "R$ -5" the '-' is dropped and
            // the result is "5".
            keep = i == 0;
        } else {
            keep = isDigit(c);
        }
        if (keep) result.insert(result.begin(), c);
    }
    return result;
}

std::string JUNTA_CONDICOES(const std::vector<std::string>& Lista, const std::string& Operador)
{
    std::string joined;
    for (size_t i = 0; i < Lista.size(); ++i) {
        if (i > 0) joined += " " + Operador + " ";
        joined += Lista[i];
    }
    // Empty items are not skipped: {"", ""} with "OR" gives "( OR )". The result is empty only for
    // an empty list or a single empty item. {"A=1","B=2"} with "AND" gives "(A=1 AND B=2)".
    return joined.empty() ? std::string() : "(" + joined + ")";
}

std::string MONTA_FILTRO_LIKE(const std::string& Coluna, const std::string& Pesquisa)
{
    // Words before a ";" are trimmed; the last one is taken as typed.
    std::vector<std::string> words;
    std::string rest = Pesquisa;
    // Each pass cuts the text up to and including the next ';'. After the loop `rest` holds the
    // text after the last ';', or the whole input when there is none.
    for (size_t p; (p = rest.find(';')) != std::string::npos; rest.erase(0, p + 1))
        words.push_back(text::trim(rest.substr(0, p)));
    words.push_back(rest);

    std::string result;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string pattern = text::upper(words[i]) + "%";
        if (i > 0) {
            pattern = "%" + pattern;
            result += " AND ";
        }
        // Example with Coluna NOME and Pesquisa "ana; silva": " (Upper(NOME) like 'ANA%') AND
        // (Upper(NOME) like '% SILVA%')". The untrimmed last word keeps its leading blank. An
        // empty Pesquisa gives one condition, like '%'.
        result += " (Upper(" + Coluna + ") like '" + text::replaceAll(pattern, "'", "''") + "')";
    }
    return result;
}

double ARREDONDA(std::int32_t Casas, double Valor)
{
    // NaN and infinities have no digit text to cut, so they come back as they are.
    if (!std::isfinite(Valor)) return Valor;
    // Fixed-point text takes 0 to 18 decimals.
    const int decimals = std::clamp<std::int32_t>(Casas, 0, 18);

    // The 18 most significant digits: "d.ddddddddddddddddde±x".
    char buf[64];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(Valor), std::chars_format::scientific, 17);
    const std::string sci(buf, written.ptr);
    const size_t e = sci.find('e');
    // The 17-decimal scientific text holds 18 significant digits. Dropping the point leaves only
    // those digits, and the exponent is read separately, skipping a '+'.
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    int exponent = 0;
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

    // Digits that stay in front of the cut; the first one dropped decides, half away from zero.
    const int keep = exponent + 1 + decimals;
    // Example: 0.0004 to 2 decimals has exponent -4, so keep is -1 and the cut lies before the
    // first digit. The result is 0.
    if (keep < 0) return 0.0;
    std::string mantissa = digits;
    if (keep < static_cast<int>(digits.size())) {
        // 2.675 is stored as 2.67499999999999982..., so for Casas 2 the digit at index 3 is '4'
        // and the result is 2.67. 0.005 (5.0000000000000001e-3) has keep 0 and digit '5', so the
        // empty mantissa becomes "1", giving 0.01.
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        mantissa = digits.substr(0, static_cast<size_t>(keep));
        if (up) {
            size_t i = mantissa.size();
            while (i > 0 && mantissa[i - 1] == '9') mantissa[--i] = '0';
            if (i == 0)
                mantissa.insert(mantissa.begin(), '1');
            else
                ++mantissa[i - 1];
        }
    }
    if (mantissa.find_first_not_of('0') == std::string::npos) return 0.0;

    // The exponent of the last kept digit. For "267" from 2.675 it is 0+1-3 = -2, so "267e-2" is
    // read back as 2.67.
    const int scale = exponent + 1 - std::min(keep, static_cast<int>(digits.size()));
    const std::string rounded = mantissa + "e" + std::to_string(scale);
    double result = 0.0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    return Valor < 0 ? -result : result;
}

std::uint16_t ULTIMO_DIA_MES(std::uint16_t Mes, std::uint16_t Ano)
{
    // The month after, in 16-bit arithmetic (65535 wraps to 0); past December, January of the next year.
    std::uint16_t month = static_cast<std::uint16_t>(Mes + 1);
    std::uint16_t year = Ano;
    if (month > 12) {
        month = 1;
        year = static_cast<std::uint16_t>(Ano + 1);
    }
    // Example: Mes 12, Ano 9999 moves to year 10000 and throws. Mes 65535 wraps to month 0 and
    // throws.
    if (year < 1 || year > 9999 || month < 1) throw EConvertError("Invalid argument to date encode");

    // The day before the first of that month.
    if (month == 1) return year == 1 ? 0 : 31;  // the day before 1 January of year 1 decodes as day 0
    // Mes 12 of any year becomes January of the next year and takes the branch above, giving 31.
    // Mes 0 also gives 31, the last day of the previous December.
    return static_cast<std::uint16_t>(daysInMonth(year, month - 1));
}

std::string TIRA_MASCARA(const std::string& Texto)
{
    std::string result;
    for (char c : Texto)
        if (c != '-' && c != '.' && c != '/') result += c;
    return result;
}

std::string TROCA_BRANCO_CURINGA(const std::string& Texto)
{
    std::string result = Texto;
    std::replace(result.begin(), result.end(), ' ', '_');
    return result;
}

void MENSAGEM(const std::string& Texto, TMsgDlgType Tipo, std::vector<ui::Button> Botoes)
{
    ui::Icon icon = ui::Icon::None;
    std::string caption;  // empty: the application's title
    switch (Tipo) {
    case TMsgDlgType::mtWarning: icon = ui::Icon::Warning; caption = "Aviso"; break;
    case TMsgDlgType::mtError: icon = ui::Icon::Error; caption = "Erro"; break;
    case TMsgDlgType::mtInformation: icon = ui::Icon::Information; caption = "Informação"; break;
    case TMsgDlgType::mtConfirmation: icon = ui::Icon::Question; caption = "Confirmação"; break;
    case TMsgDlgType::mtCustom: break;
    }
    ui::showMessage(Texto, caption, icon, std::move(Botoes));
}

void SetEngineSource(std::function<IPCASP*()> Source)
{
    engineSource() = std::move(Source);
}

bool UTILIZA_ESTRUTURA_2018()
{
    // The getter is asked again on each call, so the answer follows whichever engine it returns at
    // that moment.
    IPCASP* engine = engineSource() ? engineSource()() : nullptr;
    if (!engine)
        throw Exception("O plano de contas do estado não foi carregado; não é possível saber se a estrutura de "
                        "2018 se aplica.");
    return engine->GetUtilizaEstrutura2018();
}
