/*
 * Reads a report model's pages as a test sees them: as flat lists of texts, as rows with their
 * blanks dropped, and as paragraphs in which wrapped lines are joined. The ordered checks search
 * forward from just past each match, so an expected text that repeats must appear once for each
 * repeat. The half queries build on paragraphs: findOnHalf picks the nth paragraph with a caption
 * by its first line, beside looks along that line for the rightmost text further right on the same
 * half, and amountBeside turns either miss into a readable marker string.
 */
#include "support/PageModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testsupport {

Texts documentTexts(const report::Document& doc)
{
    Texts all;
    for (const auto& p : doc.pages)
        for (const auto& t : p.texts()) all.push_back(t);
    return all;
}

std::vector<Texts> documentRows(const report::Document& doc)
{
    std::vector<Texts> all;
    for (const auto& p : doc.pages)
        for (auto r : p.textRows()) {
            // Every empty text of the row is removed, not only trailing ones, and a row that held
            // only blanks is still pushed as an empty row.
            r.erase(std::remove(r.begin(), r.end(), std::string()), r.end());
            all.push_back(r);
        }
    return all;
}

void expectInOrder(const Texts& all, const Texts& expected)
{
    size_t at = 0;
    for (const auto& e : expected) {
        // The search starts one past the previous match, so expected {"a","a"} needs two separate
        // "a" texts; ASSERT_NE returns from this function at the first miss.
        auto it = std::find(all.begin() + static_cast<long>(at), all.end(), e);
        ASSERT_NE(it, all.end()) << "\"" << e << "\" missing after position " << at;
        at = static_cast<size_t>(it - all.begin()) + 1;
    }
}

void expectPdfInOrder(const std::string& pdf, const Texts& expected)
{
    size_t at = 0;
    for (const std::string& e : expected) {
        // This is a plain substring search from one past the previous hit's start, so an expected
        // text may match inside a longer word or overlap the previous match.
        const size_t found = pdf.find(e, at);
        ASSERT_NE(found, std::string::npos) << "\"" << e << "\" missing after offset " << at << "\n" << pdf;
        at = found + 1;
    }
}

bool has(const Texts& texts, const std::string& t)
{
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

int count(const Texts& texts, const std::string& t)
{
    return static_cast<int>(std::count(texts.begin(), texts.end(), t));
}

std::ptrdiff_t indexOf(const Texts& texts, const std::string& t)
{
    // A missing text gives texts.end() - texts.begin(), which is texts.size().
    return std::find(texts.begin(), texts.end(), t) - texts.begin();
}

namespace {

// Whether `next` is the line that follows `line` in one word-wrapped text: same box column and font,
// starting where the line's box ends.
bool continues(const report::TextItem& line, const report::TextItem& next)
{
    // Equality within 1e-6 on x, on width, and of the top against the line's bottom, so any gap
    // between rows keeps them apart; an empty text never joins and is never joined.
    return std::abs(next.box.x - line.box.x) < 1e-6 && std::abs(next.box.width - line.box.width) < 1e-6 &&
           std::abs(next.box.y - line.box.bottom()) < 1e-6 && next.font == line.font && !next.text.empty() &&
           !line.text.empty();
}

}  // namespace

double middle()
{
    // This is half the landscape width, whatever the orientation of the page being queried.
    return report::pageWidth(report::Orientation::Landscape) / 2;
}

bool onHalf(const report::TextItem& t, bool right)
{
    // A text that starts exactly at the middle counts as right.
    return (t.box.x >= middle()) == right;
}

std::vector<Paragraph> paragraphs(const report::Page& page)
{
    std::vector<Paragraph> out;
    std::vector<const report::TextItem*> last;  // per paragraph, its lowest line
    for (const report::TextItem* t : page.textItems()) {
        // Each line joins the first paragraph whose lowest line it continues, or else opens a new
        // one; a continuation seen before the line above it would start a paragraph of its own.
        size_t k = 0;
        while (k < out.size() && !continues(*last[k], *t)) ++k;
        if (k == out.size()) {
            out.push_back({t, t->text});
            last.push_back(t);
        } else {
            // The lowest line moves down, so the next wrapped line is matched against this one.
            out[k].text += " " + t->text;
            last[k] = t;
        }
    }
    return out;
}

Texts half(const report::Page& page, bool right)
{
    Texts out;
    for (const Paragraph& p : paragraphs(page))
        if (onHalf(*p.first, right)) out.push_back(p.text);
    return out;
}

const report::TextItem* findOnHalf(const report::Page& page, const std::string& caption, bool right, int nth)
{
    for (const Paragraph& p : paragraphs(page))
        if (p.text == caption && onHalf(*p.first, right) && nth-- == 0) return p.first;
    return nullptr;
}

const report::TextItem* beside(const report::Page& page, const std::string& caption, bool right, int nth)
{
    const report::TextItem* label = findOnHalf(page, caption, right, nth);
    if (!label) return nullptr;
    const report::TextItem* found = nullptr;
    // Candidates have a top within half a unit of the label's, lie on the same half, and lie
    // strictly right of the label; the largest x wins, so with a label at 200 and texts at 300 and
    // 420, the text at 420 is returned.
    for (const report::TextItem* t : page.textItems())
        if (t != label && std::abs(t->box.y - label->box.y) < 0.5 && onHalf(*t, right) && t->box.x > label->box.x &&
            (!found || t->box.x > found->box.x))
            found = t;
    return found;
}

std::string amountBeside(const report::Page& page, const std::string& caption, bool right, int nth)
{
    // beside runs findOnHalf again; this first call only tells a missing caption apart from a
    // caption with nothing beside it.
    if (!findOnHalf(page, caption, right, nth)) return "<no " + caption + ">";
    const report::TextItem* t = beside(page, caption, right, nth);
    return t ? t->text : "<nothing beside " + caption + ">";
}

}  // namespace testsupport
