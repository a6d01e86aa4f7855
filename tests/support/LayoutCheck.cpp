#include "support/LayoutCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/report/TextMetrics.h"

namespace testsupport {

namespace {

// Rounding that the layout may leave, mm.
constexpr double Tolerance = 0.01;

bool blank(const std::string& s)
{
    return s.find_first_not_of(" \t") == std::string::npos;
}

int blanksBetweenWords(const std::string& s)
{
    size_t first = s.find_first_not_of(' ');
    size_t last = s.find_last_not_of(' ');
    int gaps = 0;
    for (size_t i = first; i < last; ++i)
        if (s[i] == ' ' && s[i + 1] != ' ') ++gaps;
    return gaps;
}

// The ink of one line as the renderer places it in a box of that left edge and width.
report::Rect lineInk(const std::string& line, const report::Font& font, report::Align align, double left,
                     double width, double top)
{
    const double w = report::textWidth(line, font);
    double x = left;
    double inkWidth = w;
    switch (align) {
    case report::Align::Right: x = left + width - w; break;
    case report::Align::Center: x = left + (width - w) / 2; break;
    case report::Align::Left: break;
    case report::Align::Justify:
        if (w < width && blanksBetweenWords(line) > 0) inkWidth = width;
        break;
    }
    return report::Rect{x, top, inkWidth, report::lineHeight(font)};
}

bool overlap(const report::Rect& a, const report::Rect& b)
{
    return a.x < b.right() - Tolerance && b.x < a.right() - Tolerance && a.y < b.bottom() - Tolerance &&
           b.y < a.bottom() - Tolerance;
}

std::string describe(const DrawnText& d)
{
    char where[96];
    std::snprintf(where, sizeof where, " at (%.2f, %.2f) to (%.2f, %.2f) in a box from x %.2f to %.2f", d.ink.x,
                  d.ink.y, d.ink.right(), d.ink.bottom(), d.item->box.x, d.item->box.right());
    return "\"" + d.item->text + "\"" + where;
}

}  // namespace

std::vector<DrawnText> drawnTexts(const report::Page& page)
{
    std::vector<DrawnText> out;
    for (const report::TextItem* t : page.textItems()) {
        if (blank(t->text)) continue;
        if (!t->wordWrap) {
            out.push_back({lineInk(t->text, t->font, t->align, t->box.x, t->box.width, t->box.y), t});
            continue;
        }
        double y = t->box.y;
        for (const report::WrappedLine& l : report::wrapText(t->text, t->font, t->box.width)) {
            const report::Align a =
                t->align == report::Align::Justify && l.endsParagraph ? report::Align::Left : t->align;
            if (!blank(l.text)) out.push_back({lineInk(l.text, t->font, a, t->box.x, t->box.width, y), t});
            y += report::lineHeight(t->font);
        }
    }
    return out;
}

std::vector<std::string> layoutFaults(const report::Page& page, double pageWidth, double pageHeight)
{
    std::vector<std::string> faults;
    const std::vector<DrawnText> drawn = drawnTexts(page);
    for (const DrawnText& d : drawn) {
        if (d.ink.x < d.item->box.x - Tolerance || d.ink.right() > d.item->box.right() + Tolerance)
            faults.push_back("leaves its column: " + describe(d));
        if (d.ink.x < -Tolerance || d.ink.y < -Tolerance || d.ink.right() > pageWidth + Tolerance ||
            d.ink.bottom() > pageHeight + Tolerance)
            faults.push_back("leaves the page: " + describe(d));
    }
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
            if (overlap(drawn[i].ink, drawn[j].ink))
                faults.push_back("drawn over each other: " + describe(drawn[i]) + " and " + describe(drawn[j]));
    return faults;
}

void expectCleanLayout(const report::Document& doc, const std::string& name)
{
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const std::string& fault : layoutFaults(doc.pages[p], doc.pageWidth(), doc.pageHeight()))
            ADD_FAILURE() << name << ", page " << p + 1 << ": " << fault;
}

}  // namespace testsupport
