/*
 * Tests GetFiltroFonteRecurso, which builds the SQL condition for a funding-source category, for
 * the current rows (Alias) and the carried-over rows (AliasAnterior). Indexes 0 to 9 return that
 * category's condition whatever container is passed. Mode 11 fills a container with the ten
 * category captions and returns an empty string. Mode 10 reads the checked entries back and joins
 * their conditions with OR. Any other index gives an empty string. The engines come from
 * NovoMotor, which also returns the data object whose log the category cases expect to stay empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/CheckBoxContainers.h"
#include "uTPCASPLookupsFixture.h"

namespace {

// Expected category-0 condition on the current alias T; it begins with a space, which the expected
// strings rely on when they wrap it as "(" + Cat0Atual + ")".
const std::string Cat0Atual =
    " ((T.CFPRO LIKE '12.365%' OR T.CFPRO LIKE '12.367%' or T.CFPRO LIKE '12.368%' or T.CFPRO LIKE '12.122%') AND "
    "(T.TIPO_QORV IN ('CR','PE')) AND ((T.FONTE_STN LIKE '_.111%') OR (T.FONTE_STN LIKE '_.001%' AND T.TIPO_MSC = "
    "'ED')))";
const std::string Cat0Anterior =
    " ((T.BALCO LIKE '3211%') AND (TA.CFPRO_ANT LIKE '12.365%' OR TA.CFPRO_ANT LIKE '12.367%' or TA.CFPRO_ANT LIKE "
    "'12.368%' or TA.CFPRO_ANT LIKE '12.122%') AND (TA.TIPO_QORV IN ('CR','PE')) AND ((TA.FONTE_STN LIKE '_.111%') OR "
    "(TA.FONTE_STN LIKE '_.001%' AND TA.TIPO_MSC = 'ED')))";
// Expected category-7 condition for the current rows; it keeps both its leading and trailing
// space.
const std::string Cat7Atual =
    " (T.funcao = '10' and (T.fonte_stn like '_.211%' or (T.fonte_stn like '_.001%' and T.tipo_msc = 'SD'))) ";
// Expected category-7 condition for the carried-over rows; its account test again goes through
// T.BALCO while the program and source tests use TA.
const std::string Cat7Anterior =
    " (T.BALCO LIKE '3211%' AND TA.CFPRO_ANT LIKE '10%' and (TA.fonte_stn like '_.211%' or (TA.fonte_stn like "
    "'_.001%' and TA.tipo_msc = 'SD'))) ";

// Captions of categories 0 to 9 in index order, as the check-list box shows them; entry 8 is
// spelled differently in the web container.
const std::vector<std::string> CaptionsLista = {
    "Ensino Infantil (R.Próprios-25%)", "Ensino Fundamental (R.Próprios-25%)", "Ensino Vinculado (100%)",
    "Fundeb Magistério - Infantil",     "Fundeb Magistério - Fundamental",     "Fundeb Outros - Infantil",
    "Fundeb Outros - Fundamental",      "Saúde (R.Próprios-15%)",              "Saúde Vínculado(100%)",
    "Recurso não Vinculado",
};

// Engine for SP 2019; the data object is dropped because these tests only compare strings.
std::shared_ptr<TPCASP> Motor()
{
    return NovoMotor("SP", "2019").motor;
}

}  // namespace

// --- one category ---

struct CasoCategoria {
    // Category index, passed to the engine as an 8-bit value, so 255 is the largest index tried.
    int indice;
    std::string alias, aliasAnterior, filtro;
    // Test name built from the index and both aliases, so blank and tab aliases still give
    // distinct names.
    std::string nome() const { return NomeDoCaso({std::to_string(indice), alias, aliasAnterior}); }
    friend void PrintTo(const CasoCategoria& c, std::ostream* os) { *os << c.nome(); }
};

class TPCASPFonteRecursoCategoria : public testing::TestWithParam<CasoCategoria> {};

// With a null container, only the aliases and index decide the result.
TEST_P(TPCASPFonteRecursoCategoria, ConditionOfTheCurrentAndTheCarriedOverRows)
{
    const auto& c = GetParam();
    auto [dados, motor] = NovoMotor("SP", "2019");
    EXPECT_EQ(motor->GetFiltroFonteRecurso(c.alias, c.aliasAnterior, static_cast<std::uint8_t>(c.indice), nullptr),
              c.filtro);
    EXPECT_TRUE(dados->log.empty());
}

// Aliases made only of spaces or tabs count as absent: with a blank TA, only the current part is
// wrapped in parentheses. With both aliases blank, the result is empty. For ("", "TA"), the
// expected string is "(" plus " ((.BALCO LIKE '3211%') AND " plus Cat0Anterior from offset 29 plus
// ")". That is the carried-over part with the T of the account test removed. Modes 10 and 11 need
// a container, so with nullptr they give empty strings, as do 12 and 255.
INSTANTIATE_TEST_SUITE_P(Casos, TPCASPFonteRecursoCategoria, testing::Values(
    CasoCategoria{0, "T", "TA", "(" + Cat0Atual + " OR " + Cat0Anterior + ")"},
    CasoCategoria{0, "T", "", "(" + Cat0Atual + ")"},
    CasoCategoria{0, "T", "  ", "(" + Cat0Atual + ")"},
    CasoCategoria{0, "", "", ""},
    CasoCategoria{0, " ", "\t", ""},
    // Only the carried-over alias: no leading OR; the account test still names Alias (blank here).
    CasoCategoria{0, "", "TA", std::string("( ((.BALCO LIKE '3211%') AND ").append(Cat0Anterior, 29).append(")")},
    CasoCategoria{7, "T", "TA", "(" + Cat7Atual + " OR " + Cat7Anterior + ")"},
    CasoCategoria{10, "T", "TA", ""},   // mode 10 on no component
    CasoCategoria{11, "T", "TA", ""},   // mode 11 on no component
    CasoCategoria{12, "T", "TA", ""},
    CasoCategoria{255, "T", "TA", ""}),
    NomeDosCasosLookups);

// For every category, the condition on aliases CUR and ANT must mention both aliases. Its
// parentheses must also balance.
TEST(TPCASPFonteRecursoCategoria, EveryCategoryNamesBothAliasesAndBalancesItsParentheses)
{
    auto motor = Motor();
    for (int i = 0; i <= 9; ++i) {
        const std::string f = motor->GetFiltroFonteRecurso("CUR", "ANT", static_cast<std::uint8_t>(i), nullptr);
        ASSERT_FALSE(f.empty()) << i;
        EXPECT_NE(f.find("CUR."), std::string::npos) << i;
        EXPECT_NE(f.find("ANT."), std::string::npos) << i;
        // Depth counter: it must never go below zero while scanning, and it must end at zero,
        // which rejects a stray ")" or an unclosed "(".
        int nivel = 0;
        for (char ch : f) {
            nivel += ch == '(' ? 1 : ch == ')' ? -1 : 0;
            ASSERT_GE(nivel, 0) << i;
        }
        EXPECT_EQ(nivel, 0) << i;
    }
}

// --- check-list box ---

TEST(TPCASPFonteRecursoLista, FillPutsTheTenCaptionsInOrder)
{
    // A stale checked item is added first, so the test can show that filling replaces the old
    // contents: the count must become exactly 10.
    TCheckListBox lista;
    lista.Add("antigo");
    lista.SetChecked(0, true);
    EXPECT_EQ(Motor()->GetFiltroFonteRecurso("T", "TA", 11, &lista), "");
    ASSERT_EQ(lista.Count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lista.Items(i), CaptionsLista[static_cast<size_t>(i)]);
        EXPECT_FALSE(lista.Checked(i));
    }
    // Entry 8 is pinned on its own because its spelling differs from the web container's caption.
    EXPECT_EQ(lista.Items(8), "Saúde Vínculado(100%)");
}

// Mode 10 adds each checked category in index order, current part before carried-over part, all
// inside one outer pair of parentheses. No checked item, or both aliases blank, gives an empty
// string.
TEST(TPCASPFonteRecursoLista, FilterJoinsTheCheckedCategoriesWithOr)
{
    auto motor = Motor();
    TCheckListBox lista;
    motor->GetFiltroFonteRecurso("", "", 11, &lista);
    EXPECT_EQ(motor->GetFiltroFonteRecurso("T", "", 10, &lista), "");
    lista.SetChecked(0, true);
    lista.SetChecked(7, true);
    // Items 0 and 7 checked with only alias T: "(" + Cat0Atual + " OR " + Cat7Atual + ")".
    EXPECT_EQ(motor->GetFiltroFonteRecurso("T", "", 10, &lista), "(" + Cat0Atual + " OR " + Cat7Atual + ")");
    EXPECT_EQ(motor->GetFiltroFonteRecurso("T", "TA", 10, &lista),
              "(" + Cat0Atual + " OR " + Cat0Anterior + " OR " + Cat7Atual + " OR " + Cat7Anterior + ")");
    EXPECT_EQ(motor->GetFiltroFonteRecurso("", "", 10, &lista), "");
}

// Twelve items with the same text show that the list is read by position, not by caption; item 11
// lies past the ten categories and adds nothing.
TEST(TPCASPFonteRecursoLista, ItemsBeyondTheTenCategoriesAddNothing)
{
    TCheckListBox lista;
    for (int i = 0; i < 12; ++i) lista.Add("item");
    lista.SetChecked(7, true);
    lista.SetChecked(11, true);
    EXPECT_EQ(Motor()->GetFiltroFonteRecurso("T", "", 10, &lista), "(" + Cat7Atual + ")");
}

// --- web container ---

TEST(TPCASPFonteRecursoWeb, FillCreatesTenNumberedCheckBoxesEachFollowedByAnEmptyPanel)
{
    // The parent's size decides the container's size, and the pre-existing check box must be gone
    // after filling.
    TUniPanel pai;
    pai.Width = 800;
    pai.Height = 300;
    auto* container = pai.CreateOwned<TUniPanel>();
    container->SetParent(&pai);
    auto* velho = container->CreateOwned<TUniCheckBox>();
    velho->SetParent(container);

    EXPECT_EQ(Motor()->GetFiltroFonteRecurso("T", "TA", 11, container), "");

    // Ten check boxes plus ten spacer panels are both owned and parented by the container.
    ASSERT_EQ(container->ComponentCount(), 20);
    EXPECT_EQ(container->ControlCount(), 20);
    for (int i = 0; i < 20; ++i) {
        auto* controle = dynamic_cast<TUniControl*>(container->Components(i));
        ASSERT_NE(controle, nullptr);
        EXPECT_EQ(controle->Parent(), container);
        EXPECT_EQ(controle->Align, TAlign::alCustom);
        EXPECT_EQ(controle->Width, 600);
        // Each control sits 15 pixels below the previous one, so control i has Top 15*i; for
        // example, the box of category 3 is control 6 at Top 90.
        EXPECT_EQ(controle->Top, 15 * i);
        if (i % 2 == 0) {
            auto* check = dynamic_cast<TUniCheckBox*>(controle);
            ASSERT_NE(check, nullptr) << i;
            EXPECT_EQ(check->Tag, i / 2);
            EXPECT_FALSE(check->Checked);
            // The web caption of category 8 has no accent and a space before the bracket, unlike
            // the check-list caption.
            const std::string esperado =
                i / 2 == 8 ? "Saúde Vinculado (100%)" : CaptionsLista[static_cast<size_t>(i / 2)];
            EXPECT_EQ(check->Caption, esperado);
        } else {
            auto* painel = dynamic_cast<TUniPanel*>(controle);
            ASSERT_NE(painel, nullptr) << i;
            EXPECT_EQ(painel->Height, 0);
        }
    }
    // The container is set to custom alignment and takes its parent's width, 800, while its
    // children are 600 wide.
    EXPECT_EQ(container->Align, TAlign::alCustom);
    EXPECT_EQ(container->Width, 800);
}

// The container's Top and Height depend on the parent. A parent showing its title gives Top 0 and
// Height 20 less than the parent (280 of 300). A parent without a title but with another control
// gives Top 19 and Height 282. A parent with no title and no other control gives the full 300.
// Left is always reset to 0, and the width always matches the parent.
TEST(TPCASPFonteRecursoWeb, ContainerIsSizedByItsParent)
{
    struct Caso {
        bool paiComTitulo;
        int outrosFilhos;
        int top, altura;
    };
    const std::vector<Caso> casos = {
        {true, 0, 0, 280},   // a panel showing its title
        {true, 1, 0, 280},
        {false, 1, 19, 282}, // two or more controls in the parent
        {false, 0, 0, 300},
    };
    for (const auto& c : casos) {
        TUniPanel pai;
        pai.TitleVisible = c.paiComTitulo;
        pai.Width = 640;
        pai.Height = 300;
        // Other children are created before the container, so they come first among the parent's
        // controls.
        for (int i = 0; i < c.outrosFilhos; ++i) pai.CreateOwned<TUniCheckBox>()->SetParent(&pai);
        auto* container = pai.CreateOwned<TUniContainer>();
        container->SetParent(&pai);
        container->Left = 33;
        Motor()->GetFiltroFonteRecurso("", "", 11, container);
        EXPECT_EQ(container->Top, c.top) << c.paiComTitulo << c.outrosFilhos;
        EXPECT_EQ(container->Left, 0);
        EXPECT_EQ(container->Height, c.altura) << c.paiComTitulo << c.outrosFilhos;
        EXPECT_EQ(container->Width, 640);
    }
}

// A container without a parent keeps the size it was given but is still filled with all 20
// controls.
TEST(TPCASPFonteRecursoWeb, ContainerWithoutParentKeepsItsSize)
{
    TUniContainer container;
    container.Width = 320;
    container.Height = 200;
    Motor()->GetFiltroFonteRecurso("", "", 11, &container);
    EXPECT_EQ(container.ComponentCount(), 20);
    EXPECT_EQ(container.Width, 320);
    EXPECT_EQ(container.Height, 200);
}

// Component 2k is the check box of category k, so component 14 is category 7; the conditions
// follow component order, so category 0 comes first.
TEST(TPCASPFonteRecursoWeb, FilterReadsTheCheckedBoxesByTheirNumber)
{
    auto motor = Motor();
    TUniPanel container;
    motor->GetFiltroFonteRecurso("", "", 11, &container);
    EXPECT_EQ(motor->GetFiltroFonteRecurso("T", "TA", 10, &container), "");
    dynamic_cast<TUniCheckBox*>(container.Components(14))->Checked = true;  // category 7
    dynamic_cast<TUniCheckBox*>(container.Components(0))->Checked = true;   // category 0
    EXPECT_EQ(motor->GetFiltroFonteRecurso("T", "", 10, &container), "(" + Cat0Atual + " OR " + Cat7Atual + ")");

    // The number is the check box's Tag (its low 8 bits), not its position.
    dynamic_cast<TUniCheckBox*>(container.Components(0))->Tag = 256 + 7;
    // Tag 256 + 7 = 263 keeps 7 in its low 8 bits, so the first box now also reads as category 7
    // and Cat7Atual appears twice.
    EXPECT_EQ(motor->GetFiltroFonteRecurso("T", "", 10, &container), "(" + Cat7Atual + " OR " + Cat7Atual + ")");
}

// A lone check box is not a container: filling creates nothing and reading finds no boxes, even
// though this box is checked, yet index 7 still returns its condition.
TEST(TPCASPFonteRecursoWeb, OtherComponentsAreLeftAlone)
{
    TUniCheckBox check;
    check.Checked = true;
    auto motor = Motor();
    EXPECT_EQ(motor->GetFiltroFonteRecurso("T", "", 11, &check), "");
    EXPECT_EQ(motor->GetFiltroFonteRecurso("T", "", 10, &check), "");
    EXPECT_EQ(check.ComponentCount(), 0);
    EXPECT_EQ(motor->GetFiltroFonteRecurso("T", "", 7, &check), "(" + Cat7Atual + ")");
}
