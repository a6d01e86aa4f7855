/*
 * Tests report layout by adding bands to a ReportLayout body, calling finish() once, and reading
 * back the resulting Document's pages. The helpers here turn pages into text lists, positions and
 * first-page numbers. Bands flow onto pages under a per-page header and above a footer, both built
 * by setup(). Cases cover plain flowing rows, an empty report, page-number patterns, two
 * side-by-side columns joined back into one flow, and a grouped Section with running sums,
 * visibility rules, repeated and kept-together headers. Further cases cover the entity header's
 * logo rule and text wrapping and justification.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/report/EntityHeader.h"
#include "platform/report/NumberFormat.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/Section.h"
#include "platform/report/TextMetrics.h"
#include "support/QtApp.h"

using namespace report;

namespace {

// Every band here uses this font, so the wrapping tests measure widths and line heights in it;
// changing it moves every page and line break these tests depend on.
const Font Body{"Roman 20cpi", 8};

// "A1", "Linha 7": a text and a number.
std::string numbered(const std::string& head, int n)
{
    // Appends the decimal digits with no separator, and nests as the kept-together test does:
    // numbered(numbered("g", 3) + "r", 0) gives "g3r0".
    return std::string(head).append(std::to_string(n));
}

// Builds one text item at the band's top-left spanning the full width in Body. The band is built
// from its width alone, so its height comes from Band, not from this helper.
Band textBand(double width, const std::string& text)
{
    Band b(width);
    b.text(0, 0, width, text, Body);
    return b;
}

// A report with a one-line header naming the page and a rule as footer.
PageSetup setup(Orientation o = Orientation::Portrait)
{
    PageSetup s;
    s.title = "Teste";
    s.orientation = o;
    // The header is called with each page's PageInfo, so "Página n de m" is built per page. The
    // fixed title sits in the left half and the page text is right-aligned in the right half. The
    // rule at 5 ends the header, which is why the first test takes the body's top as 6.35 + 5.
    s.header = [](const PageInfo& info, double width) {
        Band b(width);
        b.text(0, 0, width / 2, "CABEÇALHO", Body);
        b.text(width / 2, 0, width / 2, pageText("Página {n} de {m}", info), Body, Align::Right);
        b.rule(0, 5, width);
        return b;
    };
    // The footer band is 3 high with a rule at 1 and no text, so footers never show up in texts().
    // The first test takes its top as page height − 6.35 − 3.
    s.footer = [](const PageInfo&, double width) {
        Band b(width, 3);
        b.rule(0, 1, width);
        return b;
    };
    return s;
}

// Texts of a page whose box lies in the body (between header and footer).
std::vector<std::string> bodyTexts(const Page& page, double top, double bottom)
{
    std::vector<std::string> out;
    // Keeps only items whose box lies wholly inside [top, bottom], which drops header and footer
    // texts. The 1e-6 slack lets a box sitting exactly on a boundary pass despite floating-point
    // rounding.
    for (auto* t : page.textItems())
        if (t->box.y >= top - 1e-6 && t->box.bottom() <= bottom + 1e-6) out.push_back(t->text);
    return out;
}

// The page on which each text first appears.
std::map<std::string, int> pageOf(const Document& doc)
{
    // emplace leaves an existing key alone, so each text maps to the first page it appears on.
    // Texts repeated in every header therefore stay at page 0.
    std::map<std::string, int> where;
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const auto& t : doc.pages[p].texts()) where.emplace(t, static_cast<int>(p));
    return where;
}

// Returns the first item in page order whose text matches exactly, or nullptr if none.
const TextItem* findText(const Page& page, const std::string& text)
{
    for (auto* t : page.textItems())
        if (t->text == text) return t;
    return nullptr;
}

class ReportLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureQtApp(); }
};

TEST_F(ReportLayoutTest, RowsFlowOverPagesUnderTheHeaderOfEachPage)
{
    ReportLayout layout(setup());
    // 150 one-line rows, each as wide as the body, are enough to overflow one page with this
    // setup; the assertion below relies on it.
    for (int i = 1; i <= 150; ++i) layout.body().add(textBand(layout.bodyWidth(), numbered("Linha ", i)));
    Document doc = layout.finish();

    ASSERT_GE(doc.pages.size(), 2u);
    const int count = static_cast<int>(doc.pages.size());
    // The footer's top, taking 6.35 as the bottom margin and 3 as the footer band's height.
    const double footerTop = doc.pageHeight() - 6.35 - 3;
    std::vector<std::string> rows;
    for (int p = 0; p < count; ++p) {
        const Page& page = doc.pages[p];
        auto texts = page.texts();
        // Each page needs at least the two header texts and one body row.
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0], "CABEÇALHO");
        // m is the final page count even on page 1, so header texts can only be completed once
        // pagination is done.
        EXPECT_EQ(texts[1], "Página " + std::to_string(p + 1) + " de " + std::to_string(count));
        // No text, whether header or body, may cross into the footer band.
        for (auto* t : page.textItems()) EXPECT_LE(t->box.bottom(), footerTop + 1e-6) << t->text;
        // Gathering the body texts page by page must give rows 1 to 150 in order, with none lost
        // or repeated across page breaks.
        auto body = bodyTexts(page, 6.35 + 5, footerTop);
        rows.insert(rows.end(), body.begin(), body.end());
    }
    ASSERT_EQ(rows.size(), 150u);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(rows[i], numbered("Linha ", i + 1));
}

TEST_F(ReportLayoutTest, EmptyReportHasOnePageWithItsHeader)
{
    // With nothing added, finish() still yields one page. The footer draws only a rule, so texts()
    // holds exactly the header's two texts.
    ReportLayout layout(setup());
    Document doc = layout.finish();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].texts(), (std::vector<std::string>{"CABEÇALHO", "Página 1 de 1"}));
}

TEST_F(ReportLayoutTest, PageTextPatterns)
{
    // {nn} and {mm} pad to two digits while {n} and {m} print plainly: page 3 of 12 gives "03 de
    // 12" and "3 de 12".
    EXPECT_EQ(pageText("Pag. {nn} de {mm}", PageInfo{3, 12}), "Pag. 03 de 12");
    EXPECT_EQ(pageText("Página {n} de {m}", PageInfo{3, 12}), "Página 3 de 12");
}

TEST_F(ReportLayoutTest, TwoColumnsPaginateOnTheirOwnAndTheSummaryFollowsTheLonger)
{
    ReportLayout layout(setup(Orientation::Landscape));
    // The body is split into two columns with a gap of 4: for body width W each column is (W − 4)
    // / 2 wide, so the right column starts half + 4 to the right of the left one.
    const double half = (layout.bodyWidth() - 4) / 2;
    SideBySide sides = layout.body().split(half, 4, 0.5);
    for (int i = 1; i <= 10; ++i) sides.left.add(textBand(half, numbered("A", i)));
    for (int i = 1; i <= 100; ++i) sides.right.add(textBand(half, numbered("P", i)));
    // After join(), the body continues below whichever column ended lower, so TOTAL must follow
    // P100 and not A10.
    layout.body().join(sides);
    layout.body().add(textBand(layout.bodyWidth(), "TOTAL"));
    Document doc = layout.finish();

    ASSERT_GE(doc.pages.size(), 2u);
    auto where = pageOf(doc);
    // The 10 left rows all fit on page 0, while the 100 right rows spill over. TOTAL shares P100's
    // page, which must be the last page.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(where[numbered("A", i)], 0);
    EXPECT_EQ(where["P1"], 0);
    EXPECT_GT(where["P100"], 0);
    EXPECT_EQ(where["TOTAL"], where["P100"]);
    EXPECT_EQ(static_cast<int>(doc.pages.size()), where["P100"] + 1);

    // Both halves start level, each at its own x; the summary comes under the last right row.
    const TextItem* a1 = findText(doc.pages[0], "A1");
    const TextItem* p1 = findText(doc.pages[0], "P1");
    EXPECT_DOUBLE_EQ(a1->box.y, p1->box.y);
    EXPECT_NEAR(p1->box.x - a1->box.x, half + 4, 1e-9);
    const Page& last = doc.pages.back();
    EXPECT_GE(findText(last, "TOTAL")->box.y, findText(last, "P100")->box.bottom() - 1e-9);

    // The right column goes on at the top of the next page's body, as high as both columns began.
    int onFirst = 0;
    // Counts the right rows placed on page 0, so the first right row on page 1 is P(onFirst + 1).
    for (int i = 1; i <= 100; ++i) onFirst += where[numbered("P", i)] == 0;
    const TextItem* next = findText(doc.pages[1], numbered("P", onFirst + 1));
    ASSERT_NE(next, nullptr);
    EXPECT_DOUBLE_EQ(next->box.y, a1->box.y);

    // The separator runs down each page the columns reach.
    for (const Page& page : doc.pages) {
        int separators = 0;
        for (const Item& i : page.items)
            if (auto* l = std::get_if<LineItem>(&i); l && l->x1 == l->x2) ++separators;
        EXPECT_EQ(separators, 1);
    }
}

// group and sub are the two group keys, name is the detail text (an empty name hides the detail),
// and amount is a decimal string for Currency::parse.
struct Row {
    std::string group, sub, name;
    const char* amount;
};

// Two nested groups over rows sorted by their keys; headers carry the sums.
Section groupedSection(const std::vector<Row>& rows)
{
    // The mask has an explicit negative section, so 27.5 prints "27,50" and −2.5 prints "-2,50".
    auto amountText = [](Currency c) { return formatMask(c, "#,0.00;-#,0.00", brazilianSettings()); };
    Section s;
    s.rowCount = rows.size();
    // Every lambda captures rows by reference, so the vector must outlive the Section's layout.
    // Each row contributes one amount to the group sums.
    s.amounts = [&rows](size_t r) { return std::vector<Currency>{Currency::parse(rows[r].amount)}; };
    Group outer;
    outer.key = [&rows](size_t r) { return rows[r].group; };
    // The header prints g.sum(), the whole group's total, although it is placed before the rows it
    // sums. g.row indexes a row of the group and is used only to read its key.
    outer.header = [&rows, amountText](const GroupContext& g, double w) {
        return textBand(w, rows[g.row].group + " " + amountText(g.sum()));
    };
    outer.footer = [&rows, amountText](const GroupContext& g, double w) {
        return textBand(w, "Soma " + rows[g.row].group + " " + amountText(g.sum()));
    };
    // Only group "A" gets a footer; the others end without one.
    outer.footerVisible = [&rows](const GroupContext& g) { return rows[g.row].group == "A"; };
    Group inner;
    inner.key = [&rows](size_t r) { return rows[r].sub; };
    inner.header = [&rows, amountText](const GroupContext& g, double w) {
        return textBand(w, rows[g.row].sub + " " + amountText(g.sum()));
    };
    // A sub key of "." hides the inner header, so those rows sit directly under the outer header.
    inner.headerVisible = [&rows](const GroupContext& g) { return rows[g.row].sub != "."; };
    // Inner headers are indented 5 and details 10 from the outer header's left edge, while all
    // keep the same right edge, as the grouped test checks.
    inner.indent = 5;
    s.groups = {outer, inner};
    s.detail = [&rows, amountText](size_t r, double w) {
        return textBand(w, rows[r].name + " " + amountText(Currency::parse(rows[r].amount)));
    };
    s.detailVisible = [&rows](size_t r) { return !rows[r].name.empty(); };
    s.detailIndent = 10;
    // The summary receives a context over all rows and prints the grand total.
    s.summary = [amountText](const GroupContext& all, double w) {
        return textBand(w, "TOTAL " + amountText(all.sum()));
    };
    return s;
}

TEST_F(ReportLayoutTest, GroupHeadersShowSumsComputedAheadAndBandsFollowTheirRules)
{
    // Trace: A sums 10 − 2.5 + 20 = 27.5, with a1 = 7.5 and a2 = 20. B has sub "." and no name, so
    // only "B 5,00" prints. C's −0.004 prints "0,00" with no minus, and the total 32.496 prints
    // "32,50".
    const std::vector<Row> rows = {
        {"A", "a1", "x", "10"},  {"A", "a1", "y", "-2.5"}, {"A", "a2", "z", "20"},
        {"B", ".", "", "5"},     {"C", "c1", "", "-0.004"},
    };
    Section s = groupedSection(rows);
    ReportLayout layout(setup());
    s.layout(layout.body());
    Document doc = layout.finish();

    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<std::string> expected = {"CABEÇALHO", "Página 1 de 1",
                                         "A 27,50",   "a1 7,50", "x 10,00", "y -2,50", "a2 20,00", "z 20,00",
                                         "Soma A 27,50",
                                         "B 5,00",  // sub-group "." hidden, detail without name hidden
                                         "C 0,00",    "c1 0,00", "TOTAL 32,50"};
    EXPECT_EQ(doc.pages[0].texts(), expected);
    // totals() keeps the unrounded 32.496, not the printed 32,50.
    EXPECT_EQ(s.totals(), std::vector<Currency>{Currency::parse("32.496")});

    // Each level starts further right; all end at the same right edge.
    const TextItem* outer = findText(doc.pages[0], "A 27,50");
    const TextItem* inner = findText(doc.pages[0], "a1 7,50");
    const TextItem* detail = findText(doc.pages[0], "x 10,00");
    EXPECT_DOUBLE_EQ(inner->box.x - outer->box.x, 5);
    EXPECT_DOUBLE_EQ(detail->box.x - outer->box.x, 10);
    EXPECT_DOUBLE_EQ(detail->box.right(), outer->box.right());
}

TEST_F(ReportLayoutTest, HeadersRepeatOnContinuationPagesOnlyWhenAsked)
{
    // Runs once with the outer header repeated on continuation pages and once without; the inner
    // header is set never to repeat in either run.
    for (bool repeat : {true, false}) {
        std::vector<Row> rows;
        // All 120 rows fall in outer group G and inner group S, each with amount 1. Both headers
        // therefore read "120,00", and the rows need a second page.
        for (int i = 0; i < 120; ++i) rows.push_back({"G", "S", numbered("r", i), "1"});
        Section s = groupedSection(rows);
        s.groups[0].repeatHeader = repeat;
        s.groups[1].repeatHeader = false;
        ReportLayout layout(setup());
        s.layout(layout.body());
        Document doc = layout.finish();
        ASSERT_GE(doc.pages.size(), 2u);
        // texts()[0] and [1] are the page header, so index 2 is the first body text. It is the
        // repeated outer header when asked for, otherwise a detail row "rN ...".
        auto second = doc.pages[1].texts();
        ASSERT_GE(second.size(), 4u);
        if (repeat) {
            EXPECT_EQ(second[2], "G 120,00");
        } else {
            EXPECT_EQ(second[2].substr(0, 1), "r");
        }
        // The inner header never repeats.
        for (const Page& p : doc.pages) {
            auto t = p.texts();
            // "S 120,00" appears only once, on page 0.
            EXPECT_EQ(std::count(t.begin(), t.end(), "S 120,00"), &p == &doc.pages[0] ? 1 : 0);
        }
    }
}

TEST_F(ReportLayoutTest, AHeaderIsNeverLeftAloneAtTheFootOfAPage)
{
    // Each group: a header and one row; the page breaks somewhere among them.
    std::vector<Row> rows;
    // Builds 80 groups, each a header G<i> and one detail r<i>. The "." sub key hides the inner
    // header, and no key matches "A", so no group footer prints.
    for (int i = 0; i < 80; ++i) rows.push_back({numbered("G", i), ".", numbered("r", i), "1"});
    Section s = groupedSection(rows);
    for (int offset = 0; offset < 3; ++offset) {
        ReportLayout layout(setup());
        // Adding 0, 1 or 2 extra rows first shifts everything down a row at a time, so the page
        // break falls between a header and its row in different places.
        for (int k = 0; k < offset; ++k) layout.body().add(textBand(layout.bodyWidth(), "extra"));
        s.layout(layout.body());
        Document doc = layout.finish();
        for (const Page& p : doc.pages) {
            auto t = p.texts();
            // Whatever the offset, a page must never end on a group header.
            EXPECT_NE(t.back().substr(0, 1), "G") << "offset " << offset;
        }
    }
}

TEST_F(ReportLayoutTest, KeptTogetherGroupsStartOnANewPageRatherThanBreak)
{
    std::vector<Row> rows;
    // Builds 12 groups of 9 rows. Detail names like "g3r0" make each group's first and last rows
    // findable as "g3r0 1,00" and "g3r8 1,00".
    for (int g = 0; g < 12; ++g)
        for (int i = 0; i < 9; ++i)
            rows.push_back({numbered("G", g), ".", numbered(numbered("g", g) + "r", i), "1"});
    auto splitGroups = [&](bool keep) {
        Section s = groupedSection(rows);
        s.groups[0].keepTogether = keep;
        ReportLayout layout(setup());
        s.layout(layout.body());
        Document doc = layout.finish();
        std::set<std::string> split;
        auto where = pageOf(doc);
        for (int g = 0; g < 12; ++g) {
            std::string p = numbered("g", g);
            // A group counts as split when its first and last rows land on different pages.
            if (where[p + "r0 1,00"] != where[p + "r8 1,00"]) split.insert(p);
        }
        return split;
    };
    // Without keepTogether some group does break, which makes the empty result with keepTogether
    // meaningful.
    EXPECT_FALSE(splitGroups(false).empty());  // the fixture does break groups
    EXPECT_TRUE(splitGroups(true).empty());
}

TEST_F(ReportLayoutTest, EntityHeaderShowsTheLogoOnlyForS)
{
    struct Case {
        const char* flag;
        bool shown;
    } cases[] = {{"S", true}, {"s", false}, {"", false}, {"N", false}, {"S ", false}};
    // Every case passes the same shared logo, so only the flag varies between them.
    auto logo = std::make_shared<const std::vector<unsigned char>>(std::vector<unsigned char>{0x89, 'P', 'N', 'G'});
    for (const Case& c : cases) {
        EntityHeader h{"PREFEITURA MUNICIPAL DE SÃO JOSÉ", "Rua A, 1", "São José", "12.345.678/0001-90", "2019",
                       logo, c.flag};
        Band b(200);
        EntityBlock block = drawEntityHeader(b, h);
        size_t images = std::count_if(b.items().begin(), b.items().end(),
                                      [](const Item& i) { return std::holds_alternative<ImageItem>(i); });
        EXPECT_EQ(images, c.shown ? 1u : 0u) << "'" << c.flag << "'";
        Page p;
        // Copying the band's items into a Page lets Page::texts() list the header's texts in
        // order. "Exercício:" comes from drawEntityHeader itself and precedes the fifth field's
        // value.
        p.items = b.items();
        EXPECT_EQ(p.texts(), (std::vector<std::string>{"PREFEITURA MUNICIPAL DE SÃO JOSÉ", "Rua A, 1", "São José",
                                                       "12.345.678/0001-90", "Exercício:", "2019"}));
        // The texts are the same with and without the logo, and the block's bottom is at least
        // 17.5 even when no image is drawn.
        EXPECT_GE(block.bottom, 17.5);
    }
}

TEST_F(ReportLayoutTest, WrappingBreaksAtBlanksAsLateAsTheWidthAllows)
{
    const std::string text =
        "Declaro, sob as penas da lei, que as informações prestadas neste demonstrativo representam dados reais "
        "do regime próprio de previdência do ente identificado nos itens 1 a 3.";
    const double width = 80;
    // A width of 80 in Body forces the long sentence onto several lines.
    auto lines = wrapText(text, Body, width);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(textWidth(lines[i].text, Body), width) << lines[i].text;
        // Only the last line is marked as ending the paragraph.
        EXPECT_EQ(lines[i].endsParagraph, i + 1 == lines.size());
        if (i + 1 < lines.size()) {
            // The next line's first word would not have fitted.
            std::string next = lines[i + 1].text.substr(0, lines[i + 1].text.find(' '));
            // The next line's first word plus a blank would overflow, so no line could have taken
            // one more word.
            EXPECT_GT(textWidth(lines[i].text + " " + next, Body), width);
        }
        joined += (i ? " " : "") + lines[i].text;
    }
    // Joining the lines with single blanks rebuilds the text exactly, so wrapping drops only the
    // blank at each break.
    EXPECT_EQ(joined, text);
}

TEST_F(ReportLayoutTest, WrappingKeepsLineBreaksAndCutsWordsWiderThanTheLine)
{
    // "\r", "\r\n" and "\n" each end a line, and the second "\n" in "\n\n" gives an empty line.
    // The 40-letter word is wider than 20, so it is cut into pieces that each fit.
    auto lines = wrapText("um\rdois\r\ntres\n\nAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", Body, 20);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "um");
    EXPECT_EQ(lines[1].text, "dois");
    EXPECT_EQ(lines[2].text, "tres");
    EXPECT_EQ(lines[3].text, "");
    std::string word;
    for (size_t i = 4; i < lines.size(); ++i) {
        EXPECT_LE(textWidth(lines[i].text, Body), 20);
        word += lines[i].text;
    }
    // Concatenating the pieces without blanks gives the word back, so cutting loses no letters.
    EXPECT_EQ(word, std::string(40, 'A'));
}

TEST_F(ReportLayoutTest, JustifiedParagraphLeavesItsLastLineOnTheLeft)
{
    const std::string text =
        "Certifico para os devidos fins, que este ente federativo repassou à Unidade Gestora abaixo, os valores "
        "relativos  às contribuições previdenciárias e que efetuou o pagamento direto dos benefícios.";
    Band b(100);
    // paragraph() returns the y below its last line: the top of 2 plus one lineHeight(Body) per
    // line. The band's height grows to that bottom.
    double bottom = b.paragraph(0, 2, 100, text, Body, Align::Justify);
    std::vector<const TextItem*> lines;
    // std::get throws on any non-text item, so the band must hold only the paragraph's lines.
    for (const Item& i : b.items()) lines.push_back(&std::get<TextItem>(i));
    ASSERT_GE(lines.size(), 2u);
    for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i]->align, Align::Justify);
    // The last line is left-aligned rather than justified, so it is not stretched across the
    // width.
    EXPECT_EQ(lines.back()->align, Align::Left);
    EXPECT_NEAR(bottom, 2 + lines.size() * lineHeight(Body), 1e-9);
    EXPECT_NEAR(b.height(), bottom, 1e-9);
}

}  // namespace
