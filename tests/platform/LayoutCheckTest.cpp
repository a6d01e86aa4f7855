// The layout check that the report tests run over their page models: it finds what overprints.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/report/Band.h"
#include "platform/report/Renderer.h"
#include "platform/report/TextMetrics.h"
#include "support/LayoutCheck.h"
#include "support/QtApp.h"
#include "support/ReportFiles.h"

namespace {

using report::Align;
using report::Band;
using report::Font;

// Font shared by every case, so text widths and line heights are the same throughout.
const Font kFonte{"Arial", 7};
// Width of the band, and the page size given to the check.
constexpr double kLargura = 210, kAltura = 297;

// Moves each band item 10 right and 10 down to make a page. A text at band x 190, 40 wide, then
// spans 200 to 240, past the 210 width.
report::Page pageOf(const Band& b)
{
    report::Page p;
    for (const report::Item& i : b.items()) p.items.push_back(report::translated(i, 10, 10));
    return p;
}

// One layout case: what it draws into the band and the prefixes of the faults expected, in order.
struct Caso {
    const char* name;
    std::function<void(Band&)> draw;
    std::vector<std::string> faultsStartWith;  // empty: a clean page
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.name;
}

// A caption in a column 40 wide, in one line or wrapped, and an amount right-aligned in the next column.
std::function<void(Band&)> captionAndAmount(const char* caption, bool wrapped)
{
    // Captures the caption pointer by value; the literals passed in outlive the case table.
    return [=](Band& b) {
        if (wrapped)
            b.paragraph(0, 0, 40, caption, kFonte);
        else
            b.text(0, 0, 40, caption, kFonte);
        // The amount column starts at 41, just after the 40-wide caption column ends.
        b.text(41, 0, 25, "1.285.000,00", kFonte, Align::Right);
    };
}

// A long caption on one line both leaves its column and overlaps the amount, which gives two
// faults. Wrapped into a paragraph, it stays inside its column.
const Caso kCasos[] = {
    {"CaptionAndAmountApart", captionAndAmount("Aposentadorias a Conceder", false), {}},
    {"CaptionRunningIntoItsAmount", captionAndAmount("Plano Previdenciário - Benefícios Concedidos", false),
     {"leaves its column: \"Plano", "drawn over each other: \"Plano"}},
    {"WrappedCaptionBesideItsAmount", captionAndAmount("Plano Previdenciário - Benefícios Concedidos", true), {}},
    {"LinesCloserThanTheirHeight",
     [](Band& b) {
         // Lines one unit apart are closer than the font's line height, so they overlap.
         b.text(0, 0, 60, "PROVISÕES MATEMÁTICAS", kFonte);
         b.text(0, 1, 60, "Benefícios Concedidos", kFonte);
     },
     {"drawn over each other: \"PROVISÕES"}},
    {"CentredTitleWiderThanItsBox",
     [](Band& b) { b.text(20, 0, 20, "ANEXO 14- BALANÇO PATRIMONIAL DO RPPS", kFonte, Align::Center); },
     {"leaves its column: \"ANEXO"}},
    {"TextPastThePage",
     [](Band& b) { b.text(190, 0, 40, "Pag. 01 de 01", kFonte); },
     {"leaves the page: \"Pag."}},
    {"WordWrappedTextInItsBox",
     [](Band& b) {
         // A box 20 high holds all wrapped lines above "Assinatura:" at y 20.
         b.add(report::TextItem{{0, 0, 30, 20}, "Declaro, sob as penas da lei, que as informações", kFonte,
                                Align::Justify, true});
         b.text(0, 20, 30, "Assinatura:", kFonte);
     },
     {}},
    {"WordWrappedTextRunningIntoTheNext",
     [](Band& b) {
         b.add(report::TextItem{{0, 0, 30, 3}, "Declaro, sob as penas da lei, que as informações", kFonte,
                                Align::Justify, true});
         b.text(0, 3, 30, "Assinatura:", kFonte);
     },
     {"drawn over each other: \"Declaro", "drawn over each other: \"Declaro"}},  // its second and third lines
    {"BlankTextsDrawNothing",
     [](Band& b) {
         // Text of blanks only is not reported, though it shares its place with "TOTAL".
         b.text(0, 0, 1, "   ", kFonte);
         b.text(0, 0, 40, "TOTAL", kFonte);
     },
     {}},
};

class LayoutCheckTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override { testsupport::ensureQtApp(); }
};

TEST_P(LayoutCheckTest, FindsWhatOverprints)
{
    Band b(kLargura);
    GetParam().draw(b);
    // Faults are checked against the translated page with the full page size.
    const std::vector<std::string> faults = testsupport::layoutFaults(pageOf(b), kLargura, kAltura);
    // The count must match before the loop indexes the expected prefixes.
    ASSERT_EQ(faults.size(), GetParam().faultsStartWith.size()) << ::testing::PrintToString(faults);
    for (size_t i = 0; i < faults.size(); ++i)
        EXPECT_EQ(faults[i].rfind(GetParam().faultsStartWith[i], 0), 0u) << faults[i];
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutCheckTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.name); });

// The check of a written PDF reads where poppler finds each word: a line written elsewhere than where its
// page model measured it is found out.
TEST(PdfLayoutCheckTest, FindsWordsOutsideTheirMeasuredPlace)
{
    testsupport::ensureQtApp();
    // Builds a one-page document with a single line at the given x.
    auto linhaEm = [](double x) {
        report::Document d;
        d.pages.emplace_back();
        d.pages[0].items.push_back(report::TextItem{
            {x, 20, 60, report::lineHeight(kFonte)}, "Contribuições do Ente a Receber", kFonte, Align::Left, false});
        return d;
    };
    const std::string pdf = testsupport::artifactPath("layout-check.pdf");
    // The PDF is written once, with the line at x 20.
    report::writePdf(linhaEm(20), pdf);
    // Checked against the model it was written from, the PDF gives no fault.
    EXPECT_EQ(testsupport::pdfFaults(linhaEm(20), pdf), std::vector<std::string>{});
    // Against a model that places the line at x 23, the word is found at x 20, which is one fault
    // naming where it was drawn.
    const std::vector<std::string> faults = testsupport::pdfFaults(linhaEm(23), pdf);
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("\"Contribuições\" in the PDF, page 1, drawn from x 20.", 0), 0u) << faults[0];
}

}  // namespace
