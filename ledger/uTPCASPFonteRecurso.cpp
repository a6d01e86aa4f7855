/*
 * Builds the SQL condition for ten education and health funding categories and fills the control
 * the user picks them from. GetFiltroFonteRecurso dispatches on Indice. With 11 it fills a
 * TCheckListBox from CaptionsLista, or rebuilds a TUniContainer's check boxes from CaptionsWeb,
 * tagging each box with its category number. With 10 it reads the checked entries back and joins
 * their conditions with OR. Any other value gives the condition of that single category. The 10
 * path relies on the control having been filled by the 11 path: list positions and box tags are
 * the category numbers used to index Categorias.
 */
#include <array>
#include <functional>
#include <string_view>

#include "ledger/CheckBoxContainers.h"
#include "ledger/uTPCASP.h"
#include "platform/core/Text.h"

namespace {

// The ten education and health funding categories, in their order (the category number).
constexpr std::array<std::string_view, 10> CaptionsLista = {
    "Ensino Infantil (R.Próprios-25%)",
    "Ensino Fundamental (R.Próprios-25%)",
    "Ensino Vinculado (100%)",
    "Fundeb Magistério - Infantil",
    "Fundeb Magistério - Fundamental",
    "Fundeb Outros - Infantil",
    "Fundeb Outros - Fundamental",
    "Saúde (R.Próprios-15%)",
    "Saúde Vínculado(100%)",
    "Recurso não Vinculado",
};

// The same order as CaptionsLista, so a box's tag and a list position name the same category. Only
// the ninth caption is spelled differently.
constexpr std::array<std::string_view, 10> CaptionsWeb = {
    "Ensino Infantil (R.Próprios-25%)",
    "Ensino Fundamental (R.Próprios-25%)",
    "Ensino Vinculado (100%)",
    "Fundeb Magistério - Infantil",
    "Fundeb Magistério - Fundamental",
    "Fundeb Outros - Infantil",
    "Fundeb Outros - Fundamental",
    "Saúde (R.Próprios-15%)",
    "Saúde Vinculado (100%)",
    "Recurso não Vinculado",
};

// The condition of a category over the current exercise's rows, and over the rows carried over
// from the previous exercise (account on Alias, everything else on AliasAnterior).
struct CondicoesCategoria {
    // The condition over the current exercise's rows, with every column taken on Alias.
    std::function<std::string(const std::string& Alias)> atual;
    // The condition over carried-over rows. It tests BALCO LIKE '3211%' on Alias and applies the
    // rest to AliasAnterior, using CFPRO_ANT where the current form uses CFPRO.
    std::function<std::string(const std::string& Alias, const std::string& AliasAnterior)> anterior;
};

// clang-format off
const std::array<CondicoesCategoria, 10>& Categorias()
{
    // Built once on the first call and indexed by category number. Categories 0, 3 and 5 select
    // programs 12.365, 12.367, 12.368 or 12.122 with TIPO_QORV CR or PE. Categories 1, 4 and 6
    // select 12.361 or 12.366, or the other three prefixes with TIPO_QORV EF. Each pair differs
    // only in its FONTE_STN patterns.
    static const std::array<CondicoesCategoria, 10> tabela = {{
    // 0
    {[](const std::string& Alias) -> std::string {
         // In each FONTE_STN pattern the leading '_' is SQL's single-character wildcard, so the
         // first character of the source is free and the match starts at the dot.
         return " ((" + Alias + ".CFPRO LIKE '12.365%' OR " + Alias + ".CFPRO LIKE '12.367%' or " + Alias + ".CFPRO LIKE '12.368%' or " + Alias + ".CFPRO LIKE '12.122%') AND " + "(" + Alias + ".TIPO_QORV IN ('CR','PE')) AND " + "((" + Alias + ".FONTE_STN LIKE '_.111%') OR (" + Alias + ".FONTE_STN LIKE '_.001%' AND " + Alias + ".TIPO_MSC = 'ED')))";
     },
     [](const std::string& Alias, const std::string& AliasAnterior) -> std::string {
         // The same tests as the current form, moved to AliasAnterior, with CFPRO_ANT in place of
         // CFPRO and the BALCO test on Alias.
         return " ((" + Alias + ".BALCO LIKE '3211%') AND " + "(" + AliasAnterior + ".CFPRO_ANT LIKE '12.365%' OR " + AliasAnterior + ".CFPRO_ANT LIKE '12.367%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.368%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.122%') AND " + "(" + AliasAnterior + ".TIPO_QORV IN ('CR','PE')) AND " + "((" + AliasAnterior + ".FONTE_STN LIKE '_.111%') OR (" + AliasAnterior + ".FONTE_STN LIKE '_.001%' AND " + AliasAnterior + ".TIPO_MSC = 'ED')))";
     }},
    // 1
    {[](const std::string& Alias) -> std::string {
         // By the parentheses, 12.361 and 12.366 match with any TIPO_QORV, while the other three
         // prefixes match only with 'EF'. The source test applies to all five.
         return "(((" + Alias + ".CFPRO LIKE '12.361%') OR (" + Alias + ".CFPRO LIKE '12.366%') OR ((" + Alias + ".CFPRO LIKE '12.367%' or " + Alias + ".CFPRO LIKE '12.368%' or " + Alias + ".CFPRO LIKE '12.122%') " + "AND (" + Alias + ".TIPO_QORV = 'EF'))) AND " + "((" + Alias + ".FONTE_STN LIKE '_.111%') OR (" + Alias + ".FONTE_STN LIKE '_.001%' AND " + Alias + ".TIPO_MSC = 'ED'))) ";
     },
     [](const std::string& Alias, const std::string& AliasAnterior) -> std::string {
         return " ((" + Alias + ".BALCO LIKE '3211%') AND " + "((" + AliasAnterior + ".CFPRO_ANT LIKE '12.361%') OR (" + AliasAnterior + ".CFPRO_ANT LIKE '12.366%') OR ((" + AliasAnterior + ".CFPRO_ANT LIKE '12.367%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.368%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.122%') AND (" + AliasAnterior + ".TIPO_QORV = 'EF'))) AND " + "((" + AliasAnterior + ".FONTE_STN LIKE '_.111%') OR (" + AliasAnterior + ".FONTE_STN LIKE '_.001%' AND " + AliasAnterior + ".TIPO_MSC = 'ED'))) ";
     }},
    // 2
    {[](const std::string& Alias) -> std::string {
         // Tests FUNCAO = '12' instead of program prefixes, with no TIPO_QORV test, against ten
         // source groups.
         return " (" + Alias + ".FUNCAO = '12' AND " + "(" + Alias + ".FONTE_STN LIKE '_.120%' OR " + Alias + ".FONTE_STN LIKE '_.121%' OR " + Alias + ".FONTE_STN LIKE '_.122%' OR " + Alias + ".FONTE_STN LIKE '_.123%' OR " + Alias + ".FONTE_STN LIKE '_.124%' OR " + Alias + ".FONTE_STN LIKE '_.125%' OR " + Alias + ".FONTE_STN LIKE '_.130%' OR " + Alias + ".FONTE_STN LIKE '_.140%' OR " + Alias + ".FONTE_STN LIKE '_.150%' OR " + Alias + ".FONTE_STN LIKE '_.190%')) ";
     },
     [](const std::string& Alias, const std::string& AliasAnterior) -> std::string {
         // AliasAnterior is given no FUNCAO test here; CFPRO_ANT LIKE '12%' takes its place.
         return " (" + Alias + ".BALCO LIKE '3211%' AND " + AliasAnterior + ".CFPRO_ANT LIKE '12%' AND " + "(" + AliasAnterior + ".FONTE_STN LIKE '_.120%' OR " + AliasAnterior + ".FONTE_STN LIKE '_.121%' OR " + AliasAnterior + ".FONTE_STN LIKE '_.122%' OR " + AliasAnterior + ".FONTE_STN LIKE '_.123%' OR " + AliasAnterior + ".FONTE_STN LIKE '_.124%' OR " + AliasAnterior + ".FONTE_STN LIKE '_.125%' OR " + AliasAnterior + ".FONTE_STN LIKE '_.130%' OR " + AliasAnterior + ".FONTE_STN LIKE '_.140%' OR " + AliasAnterior + ".FONTE_STN LIKE '_.150%' OR " + AliasAnterior + ".FONTE_STN LIKE '_.190%')) ";
     }},
    // 3
    {[](const std::string& Alias) -> std::string {
         // The program test of category 0, with sources 112 or 114, or 116/117 followed by 0060.
         return " (((" + Alias + ".CFPRO LIKE '12.365%' OR " + Alias + ".CFPRO LIKE '12.367%' or " + Alias + ".CFPRO LIKE '12.368%' or " + Alias + ".CFPRO LIKE '12.122%') AND " + "(" + Alias + ".TIPO_QORV IN ('CR','PE'))) AND " + "((" + Alias + ".FONTE_STN LIKE '_.112%') OR (" + Alias + ".FONTE_STN LIKE '_.114%') OR " + "(" + Alias + ".FONTE_STN LIKE '_.116.0060%') OR (" + Alias + ".FONTE_STN LIKE '_.117.0060%'))) ";
     },
     [](const std::string& Alias, const std::string& AliasAnterior) -> std::string {
         return " (((" + Alias + ".BALCO LIKE '3211%') AND " + "(" + AliasAnterior + ".CFPRO_ANT LIKE '12.365%' OR " + AliasAnterior + ".CFPRO_ANT LIKE '12.367%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.368%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.122%') AND " + "(" + AliasAnterior + ".TIPO_QORV IN ('CR','PE'))) AND " + "((" + AliasAnterior + ".FONTE_STN LIKE '_.112%') OR (" + AliasAnterior + ".FONTE_STN LIKE '_.114%') OR " + "(" + AliasAnterior + ".FONTE_STN LIKE '_.116.0060%') OR (" + AliasAnterior + ".FONTE_STN LIKE '_.117.0060%'))) ";
     }},
    // 4
    {[](const std::string& Alias) -> std::string {
         // The program test of category 1, with the same sources as category 3.
         return "(((" + Alias + ".CFPRO LIKE '12.361%') OR (" + Alias + ".CFPRO LIKE '12.366%') OR ((" + Alias + ".CFPRO LIKE '12.367%' or " + Alias + ".CFPRO LIKE '12.368%' or " + Alias + ".CFPRO LIKE '12.122%') " + "AND (" + Alias + ".TIPO_QORV = 'EF'))) " + "AND ((" + Alias + ".FONTE_STN LIKE '_.112%') or (" + Alias + ".FONTE_STN LIKE '_.114%') or (" + Alias + ".FONTE_STN LIKE '_.116.0060%') or (" + Alias + ".FONTE_STN LIKE '_.117.0060%'))) ";
     },
     [](const std::string& Alias, const std::string& AliasAnterior) -> std::string {
         return " ((" + Alias + ".BALCO LIKE '3211%') AND ((" + AliasAnterior + ".CFPRO_ANT LIKE '12.361%') OR (" + AliasAnterior + ".CFPRO_ANT LIKE '12.366%') OR ((" + AliasAnterior + ".CFPRO_ANT LIKE '12.367%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.368%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.122%') " + "AND (" + AliasAnterior + ".TIPO_QORV = 'EF'))) " + "AND ((" + AliasAnterior + ".FONTE_STN LIKE '_.112%') or (" + AliasAnterior + ".FONTE_STN LIKE '_.114%') or (" + AliasAnterior + ".FONTE_STN LIKE '_.116.0060%') or (" + AliasAnterior + ".FONTE_STN LIKE '_.117.0060%'))) ";
     }},
    // 5
    {[](const std::string& Alias) -> std::string {
         // The program test of category 0, with sources 113 or 115, or 116/117 followed by 0040.
         return " (((" + Alias + ".CFPRO LIKE '12.365%' OR " + Alias + ".CFPRO LIKE '12.367%' or " + Alias + ".CFPRO LIKE '12.368%' or " + Alias + ".CFPRO LIKE '12.122%') AND " + "(" + Alias + ".TIPO_QORV IN ('CR','PE'))) AND " + "((" + Alias + ".FONTE_STN LIKE '_.113%') OR (" + Alias + ".FONTE_STN LIKE '_.115%') OR " + "(" + Alias + ".FONTE_STN LIKE '_.116.0040%') OR (" + Alias + ".FONTE_STN LIKE '_.117.0040%'))) ";
     },
     [](const std::string& Alias, const std::string& AliasAnterior) -> std::string {
         return " (((" + Alias + ".BALCO LIKE '3211%') AND " + "(" + AliasAnterior + ".CFPRO_ANT LIKE '12.365%' OR " + AliasAnterior + ".CFPRO_ANT LIKE '12.367%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.368%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.122%') AND " + "(" + AliasAnterior + ".TIPO_QORV IN ('CR','PE'))) AND " + "((" + AliasAnterior + ".FONTE_STN LIKE '_.113%') OR (" + AliasAnterior + ".FONTE_STN LIKE '_.115%') OR " + "(" + AliasAnterior + ".FONTE_STN LIKE '_.116.0040%') OR (" + AliasAnterior + ".FONTE_STN LIKE '_.117.0040%'))) ";
     }},
    // 6
    {[](const std::string& Alias) -> std::string {
         // The program test of category 1, with the same sources as category 5.
         return "(((" + Alias + ".CFPRO LIKE '12.361%') OR (" + Alias + ".CFPRO LIKE '12.366%') OR ((" + Alias + ".CFPRO LIKE '12.367%' or " + Alias + ".CFPRO LIKE '12.368%' or " + Alias + ".CFPRO LIKE '12.122%') " + "AND (" + Alias + ".TIPO_QORV = 'EF'))) " + "AND ((" + Alias + ".FONTE_STN LIKE '_.113%') or (" + Alias + ".FONTE_STN LIKE '_.115%') or (" + Alias + ".FONTE_STN LIKE '_.116.0040%') or (" + Alias + ".FONTE_STN LIKE '_.117.0040%'))) ";
     },
     [](const std::string& Alias, const std::string& AliasAnterior) -> std::string {
         return " ((" + Alias + ".BALCO LIKE '3211%') AND ((" + AliasAnterior + ".CFPRO_ANT LIKE '12.361%') OR (" + AliasAnterior + ".CFPRO_ANT LIKE '12.366%') OR ((" + AliasAnterior + ".CFPRO_ANT LIKE '12.367%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.368%' or " + AliasAnterior + ".CFPRO_ANT LIKE '12.122%') " + "AND (" + AliasAnterior + ".TIPO_QORV = 'EF'))) " + "AND ((" + AliasAnterior + ".FONTE_STN LIKE '_.113%') or (" + AliasAnterior + ".FONTE_STN LIKE '_.115%') or (" + AliasAnterior + ".FONTE_STN LIKE '_.116.0040%') or (" + AliasAnterior + ".FONTE_STN LIKE '_.117.0040%'))) ";
     }},
    // 7
    {[](const std::string& Alias) -> std::string {
         // FUNCAO '10' with source 211, or source 001 when tipo_msc is 'SD'.
         return " (" + Alias + ".funcao = '10' " + "and (" + Alias + ".fonte_stn like '_.211%' " + "or (" + Alias + ".fonte_stn like '_.001%' and " + Alias + ".tipo_msc = 'SD'))) ";
     },
     [](const std::string& Alias, const std::string& AliasAnterior) -> std::string {
         // CFPRO_ANT LIKE '10%' takes the place of the FUNCAO test in the carried-over form.
         return " (" + Alias + ".BALCO LIKE '3211%' AND " + AliasAnterior + ".CFPRO_ANT LIKE '10%' " + "and (" + AliasAnterior + ".fonte_stn like '_.211%' " + "or (" + AliasAnterior + ".fonte_stn like '_.001%' and " + AliasAnterior + ".tipo_msc = 'SD'))) ";
     }},
    // 8
    {[](const std::string& Alias) -> std::string {
         // FUNCAO '10' with any of nine source groups and no tipo_msc test.
         return " (" + Alias + ".funcao = '10' " + "and ((" + Alias + ".fonte_stn like '_.212%') or (" + Alias + ".fonte_stn like '_.213%') or (" + Alias + ".fonte_stn like '_.214%') or " + "     (" + Alias + ".fonte_stn like '_.215%') or (" + Alias + ".fonte_stn like '_.220%') or (" + Alias + ".fonte_stn like '_.230%') or " + "     (" + Alias + ".fonte_stn like '_.240%') or (" + Alias + ".fonte_stn like '_.250%') or (" + Alias + ".fonte_stn like '_.290%'))) ";
     },
     [](const std::string& Alias, const std::string& AliasAnterior) -> std::string {
         return " (" + Alias + ".BALCO LIKE '3211%' AND " + AliasAnterior + ".cfpro_ant like '10%' " + "and ((" + AliasAnterior + ".fonte_stn like '_.212%') or (" + AliasAnterior + ".fonte_stn like '_.213%') or (" + AliasAnterior + ".fonte_stn like '_.214%') or " + "     (" + AliasAnterior + ".fonte_stn like '_.215%') or (" + AliasAnterior + ".fonte_stn like '_.220%') or (" + AliasAnterior + ".fonte_stn like '_.230%') or " + "     (" + AliasAnterior + ".fonte_stn like '_.240%') or (" + AliasAnterior + ".fonte_stn like '_.250%') or (" + AliasAnterior + ".fonte_stn like '_.290%'))) ";
     }},
    // 9
    {[](const std::string& Alias) -> std::string {
         // coalesce makes a null tipo_msc count as 'N', so rows without a type are included. The
         // only function test is that FUNCAO is present.
         return " (" + Alias + ".FUNCAO IS NOT NULL " + "and (" + Alias + ".fonte_stn like '_.001%' OR " + Alias + ".fonte_stn like '_.090%' OR " + Alias + ".fonte_stn like '_.910%') and coalesce(" + Alias + ".tipo_msc, 'N') = 'N') ";
     },
     [](const std::string& Alias, const std::string& AliasAnterior) -> std::string {
         // The carried-over form of this category has no function test at all.
         return " (" + Alias + ".BALCO LIKE '3211%' " + "and (" + AliasAnterior + ".fonte_stn like '_.001%' OR " + AliasAnterior + ".fonte_stn like '_.090%' OR " + AliasAnterior + ".fonte_stn like '_.910%') and coalesce(" + AliasAnterior + ".tipo_msc, 'N') = 'N') ";
     }},
    }};
    return tabela;
}
// clang-format on

bool Preenchido(const std::string& s)
{
    // Text made only of blanks counts as empty, so an alias of spaces is treated as absent.
    return !text::trim(s).empty();
}

std::string FiltroCategoriaFonte(int categoria, const std::string& Alias, const std::string& AliasAnterior)
{
    // A category outside 0 to 9 gives "", which Acrescenta skips. On the single-category path,
    // Indice 12 to 255 therefore ends in an empty result.
    if (categoria < 0 || categoria >= static_cast<int>(Categorias().size())) return {};
    const auto& c = Categorias()[static_cast<size_t>(categoria)];
    std::string condicao;
    // Both aliases blank gives "". Only AliasAnterior filled gives the carried-over form alone,
    // still passed Alias.
    if (Preenchido(Alias)) condicao = c.atual(Alias);
    if (Preenchido(AliasAnterior)) {
        // Example: with both aliases filled the result is "<current form> OR <carried-over form>".
        if (Preenchido(Alias)) condicao += " OR ";
        condicao += c.anterior(Alias, AliasAnterior);
    }
    return condicao;
}

// Joins a category's condition to the text so far with OR; an empty condition adds nothing, so
// that the text never ends in a dangling OR.
void Acrescenta(std::string& filtro, const std::string& condicao)
{
    if (!Preenchido(condicao)) return;
    // The first non-empty condition is taken as it is and each later one is prefixed with OR.
    // Example: categories 0 and 7 checked give c0 OR c7.
    if (!Preenchido(filtro))
        filtro = condicao;
    else
        filtro += " OR " + condicao;
}

// The tag is the running number, which the Indice 10 path reads back as the category. Since numero
// advances once per box, boxes made in caption order carry 0 to 9.
void CriaCheckBoxFonte(TUniContainer& container, const std::string& caption, int& numero)
{
    auto* check = container.CreateOwned<TUniCheckBox>();
    check->SetParent(&container);
    check->Caption = caption;
    check->Tag = numero;
    check->Align = TAlign::alTop;
    ++numero;
}

// Adds one check box with a zero-height panel after it and lays the container out against its parent.
void AdicionaCheckBoxFonte(TUniContainer& container, const std::string& caption, int& numero)
{
    // The container's layout is set again on every call, so each of the ten calls recomputes its
    // size from the parent.
    container.Align = TAlign::alCustom;
    container.Top = 0;
    container.Left = 0;
    // Without a parent the container keeps its size.
    if (TUniContainer* pai = container.Parent()) {
        auto* painel = dynamic_cast<TUniPanel*>(pai);
        // A parent panel with a visible title gives its height minus 20. A parent with two or more
        // controls gives its height minus 18, with Top moved to 19. Any other parent gives its
        // full height. The width always follows the parent.
        if (painel && painel->TitleVisible) {
            container.Height = pai->Height - 20;
        } else if (pai->ControlCount() >= 2) {
            container.Height = pai->Height - 18;
            container.Top = 19;
            container.Left = 0;
        } else {
            container.Height = pai->Height;
        }
        container.Width = pai->Width;
    }

    // The box is created before its separator, so in component order each box is followed by its
    // panel.
    CriaCheckBoxFonte(container, caption, numero);

    auto* separador = container.CreateOwned<TUniPanel>();
    separador->SetParent(&container);
    separador->Height = 0;
    separador->Align = TAlign::alTop;

    int top = 0;
    bool primeiro = true;
    // Every owned control is repositioned on each call, not just the new ones. The first gets Top
    // 0 and each later one sits 15 below the previous one: three controls land at 0, 15 and 30.
    // Width is fixed at 600, and alCustom replaces the alTop set at creation.
    for (int i = 0; i < container.ComponentCount(); ++i) {
        auto* controle = dynamic_cast<TUniControl*>(container.Components(i));
        if (!controle) continue;
        controle->Align = TAlign::alCustom;
        controle->Width = 600;
        controle->Top = primeiro ? 0 : top + 15;
        top = controle->Top;
        primeiro = false;
    }
}

}  // namespace

std::string TPCASP::GetFiltroFonteRecurso(const std::string& Alias, const std::string& AliasAnterior,
                                          std::uint8_t Indice, TComponent* Componente)
{
    // dynamic_cast of a null pointer or of another type gives null. Such a component makes Indice
    // 11 return "" without filling anything, and makes 10 return "".
    auto* lista = dynamic_cast<TCheckListBox*>(Componente);
    auto* web = dynamic_cast<TUniContainer*>(Componente);

    if (Indice == 11) {
        if (lista) {
            // Clearing first keeps repeated calls from adding the captions twice.
            lista->Clear();
            for (auto caption : CaptionsLista) lista->Add(std::string(caption));
        } else if (web) {
            // Destroying the earlier boxes and panels lets the numbering restart at 0, so tags
            // stay equal to caption positions.
            web->DestroyComponents();
            int numero = 0;
            for (auto caption : CaptionsWeb) AdicionaCheckBoxFonte(*web, std::string(caption), numero);
        }
        return {};
    }

    std::string filtro;
    if (Indice == 10) {
        if (lista) {
            // Position i is passed as the category, which holds only while the list keeps the
            // order CaptionsLista gave it.
            for (int i = 0; i < lista->Count(); ++i)
                if (lista->Checked(i)) Acrescenta(filtro, FiltroCategoriaFonte(i, Alias, AliasAnterior));
        } else if (web) {
            for (int i = 0; i < web->ComponentCount(); ++i) {
                // The separator panels and any other non-check-box components fail this cast and
                // are skipped.
                auto* check = dynamic_cast<TUniCheckBox*>(web->Components(i));
                if (check && check->Checked)
                    Acrescenta(filtro, FiltroCategoriaFonte(check->Tag & 0xFF, Alias, AliasAnterior));
            }
        }
    } else {
        filtro = FiltroCategoriaFonte(Indice, Alias, AliasAnterior);
    }
    // The parentheses keep the OR chain a single term inside a larger condition. When nothing is
    // selected the result is "".
    return Preenchido(filtro) ? "(" + filtro + ")" : std::string();
}
