/*
 * Checks report page models for layout faults at three levels. drawnTexts turns text items into
 * measured line rectangles, wrapping where asked and placing each line by its alignment and the
 * renderer's text width. layoutFaults tests these against their box, the page and each other.
 * screenFaults paints each measured line alone into an image and compares its dark pixels with the
 * measurement. pdfFaults matches the words pdftotext reads from a written PDF against the measured
 * lines of the same page.
 */
#include "support/LayoutCheck.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/report/Renderer.h"
#include "platform/report/TextMetrics.h"
#include "support/ReportFiles.h"
#include "support/Tools.h"

namespace testsupport {

namespace {

// Rounding that the layout may leave, mm.
constexpr double Tolerance = 0.01;

bool blank(const std::string& s)
{
    // Also true for an empty string, since find_first_not_of then gives npos.
    return s.find_first_not_of(" \t") == std::string::npos;
}

int blanksBetweenWords(const std::string& s)
{
    // For "  a b  " first is 2 and last is 4; the blank at 3 is followed by "b", so one gap. An
    // all-blank string gives npos for both and the loop does not run.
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
        // A justified line fills the box only when it is narrower and has a gap to stretch; a
        // single word keeps its own width at the left edge.
        if (w < width && blanksBetweenWords(line) > 0) inkWidth = width;
        break;
    }
    return report::Rect{x, top, inkWidth, report::lineHeight(font)};
}

bool overlap(const report::Rect& a, const report::Rect& b)
{
    // The comparisons are strict, with Tolerance subtracted, so rectangles that touch or overlap
    // by less than 0.01 mm do not count.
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
            out.push_back(
                {lineInk(t->text, t->font, t->align, t->box.x, t->box.width, t->box.y), t, t->text, t->align});
            continue;
        }
        double y = t->box.y;
        for (const report::WrappedLine& l : report::wrapText(t->text, t->font, t->box.width)) {
            // The last line of a justified paragraph is drawn left-aligned, so its ink is its
            // natural width, not the full box.
            const report::Align a =
                t->align == report::Align::Justify && l.endsParagraph ? report::Align::Left : t->align;
            // Blank wrapped lines add nothing but still advance y, so the lines after them keep
            // their place.
            if (!blank(l.text)) out.push_back({lineInk(l.text, t->font, a, t->box.x, t->box.width, y), t, l.text, a});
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
    // Each pair is compared once (j > i), and each overlap gives one message naming both lines.
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j)
            if (overlap(drawn[i].ink, drawn[j].ink))
                faults.push_back("drawn over each other: " + describe(drawn[i]) + " and " + describe(drawn[j]));
    return faults;
}

namespace {

constexpr double MmPerInch = 25.4;

std::string span(const char* what, double left, double right)
{
    char s[64];
    std::snprintf(s, sizeof s, "%s from x %.2f to %.2f", what, left, right);
    return s;
}

// The darker pixels of a picture, in millimetres from its top-left corner; empty when there are none.
std::optional<report::Rect> inkOf(const QImage& img, double pixelsPerMm)
{
    // The box starts empty (left past the right edge, right at -1), so the first dark pixel sets
    // all four bounds.
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Pixels of gray 128 or lighter count as background.
            if (qGray(row[x]) >= 128) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return std::nullopt;
    // Adding 1 makes the last pixel an exclusive edge. For example, dark columns 10 to 19 at 4
    // px/mm give x 2.5 mm and width 2.5 mm.
    return report::Rect{left / pixelsPerMm, top / pixelsPerMm, (right + 1 - left) / pixelsPerMm,
                        (bottom + 1 - top) / pixelsPerMm};
}

// How far the ink of a line's first and last letters reaches past the ends of its advance, mm: a letter such
// as "J" may reach left of where the text starts.
std::pair<double, double> overhangs(const std::string& line, const report::Font& font)
{
    // A 1×1 image at the reference resolution is the paint device, so the metrics come in pixels
    // at report::ReferenceDpi, which toMm converts. It is built once for all calls.
    static const QImage reference = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        const int dpm = static_cast<int>(std::lround(report::ReferenceDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    const QString s = QString::fromStdString(line).trimmed();
    if (s.isEmpty()) return {0, 0};
    const QFontMetricsF fm(report::qtFont(font), &reference);
    const double toMm = MmPerInch / report::ReferenceDpi;
    // A negative bearing means the ink passes the advance; positive bearings are clamped to zero,
    // so only overhang widens the allowance.
    return {std::max(0.0, -fm.leftBearing(s.front())) * toMm, std::max(0.0, -fm.rightBearing(s.back())) * toMm};
}

// One word that poppler reads from a PDF page, in millimetres.
struct PdfWord {
    int page;
    report::Rect box;
    std::string text;
};

std::vector<PdfWord> pdfWords(const std::string& path)
{
    const QString html = QString::fromUtf8(runTool("pdftotext", {"-bbox", QString::fromStdString(path), "-"}).out);
    static const QRegularExpression tag(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    constexpr double mmPerPoint = MmPerInch / 72;
    std::vector<PdfWord> words;
    // Words before any page tag keep -1, which pdfFaults reports as a page the document lacks.
    int page = -1;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == "<page ") {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
        // &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
        text.replace("&amp;", "&");
        const double x1 = m.captured(1).toDouble(), y1 = m.captured(2).toDouble();
        const double x2 = m.captured(3).toDouble(), y2 = m.captured(4).toDouble();
        words.push_back({page, {x1 * mmPerPoint, y1 * mmPerPoint, (x2 - x1) * mmPerPoint, (y2 - y1) * mmPerPoint},
                         text.toStdString()});
    }
    return words;
}

}  // namespace

std::vector<std::string> screenFaults(const report::Page& page, double dpi)
{
    std::vector<std::string> faults;
    const double margin = 3;  // room around a line's measured place, mm
    for (const DrawnText& d : drawnTexts(page)) {
        // The line alone, as the paint routine draws it.
        report::Page alone;
        // The line becomes a non-wrapping item in its original box at its measured y, with its
        // drawn alignment, so a justified paragraph's last line paints left-aligned as measured.
        alone.items.push_back(report::TextItem{{d.item->box.x, d.ink.y, d.item->box.width, d.ink.height}, d.text,
                                               d.item->font, d.align, false});
        // The picture covers the line's ink and its box together, plus 3 mm on every side, so ink
        // painted past the measured place still lands inside it.
        const report::Rect area{std::min(d.ink.x, d.item->box.x) - margin, d.ink.y - margin,
                                std::max(d.ink.right(), d.item->box.right()) - std::min(d.ink.x, d.item->box.x) +
                                    2 * margin,
                                d.ink.height + 2 * margin};
        const double wanted = dpi / MmPerInch;
        QImage img(static_cast<int>(std::ceil(area.width * wanted)), static_cast<int>(std::ceil(area.height * wanted)),
                   QImage::Format_ARGB32_Premultiplied);
        const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        img.fill(Qt::white);
        const double pixelsPerMm = img.logicalDpiX() / MmPerInch;
        {
            QPainter painter(&img);
            // The translation puts page coordinates at their place in the picture; inkOf's result
            // is shifted back by area.x and area.y below.
            painter.translate(-area.x * pixelsPerMm, -area.y * pixelsPerMm);
            report::paintPage(painter, alone);
        }
        const std::optional<report::Rect> found = inkOf(img, pixelsPerMm);
        if (!found) continue;
        const report::Rect ink = report::Rect{found->x + area.x, found->y + area.y, found->width, found->height};
        // At 96 dpi one pixel is 25.4/96 ≈ 0.26 mm, so the slack is about 0.27 mm.
        const double slack = 1 / pixelsPerMm + Tolerance;  // a device pixel
        const auto [beforeStart, afterEnd] = overhangs(d.text, d.item->font);
        if (ink.x < d.ink.x - beforeStart - slack || ink.right() > d.ink.right() + afterEnd + slack ||
            ink.y < d.ink.y - slack || ink.bottom() > d.ink.bottom() + slack) {
            char where[48];
            std::snprintf(where, sizeof where, " (y %.2f) at %g dpi: ", d.ink.y, dpi);
            faults.push_back("\"" + d.text + "\"" + where + span("drawn", ink.x, ink.right()) + ", " +
                             span("measured", d.ink.x, d.ink.right()));
        }
    }
    return faults;
}

std::vector<std::string> pdfFaults(const report::Document& doc, const std::string& pdfPath)
{
    std::vector<std::string> faults;
    std::vector<std::vector<DrawnText>> lines;
    for (const report::Page& p : doc.pages) lines.push_back(drawnTexts(p));
    constexpr double slack = 0.1;  // mm
    for (const PdfWord& w : pdfWords(pdfPath)) {
        // A word on a page the document lacks, or before the first page tag, cannot be matched and
        // is a fault of its own.
        if (w.page < 0 || w.page >= static_cast<int>(lines.size())) {
            faults.push_back("\"" + w.text + "\" on a page the document does not have");
            continue;
        }
        // Only the word's vertical middle must fall inside the line, so a taller or shorter word
        // box still matches. Horizontally it must lie within the ink with 0.1 mm slack, and its
        // text must occur in the line's text.
        const double middle = w.box.y + w.box.height / 2;
        const bool placed = std::any_of(lines[w.page].begin(), lines[w.page].end(), [&](const DrawnText& d) {
            return middle > d.ink.y && middle < d.ink.bottom() && w.box.x >= d.ink.x - slack &&
                   w.box.right() <= d.ink.right() + slack && d.text.find(w.text) != std::string::npos;
        });
        if (!placed)
            faults.push_back("\"" + w.text + "\" in the PDF, page " + std::to_string(w.page + 1) + ", " +
                             span("drawn", w.box.x, w.box.right()) + ", in no line measured there");
    }
    return faults;
}

void expectCleanOnDevices(const report::Document& doc, const std::string& name)
{
    for (double dpi : {96.0, 144.0})
        for (size_t p = 0; p < doc.pages.size(); ++p)
            for (const std::string& fault : screenFaults(doc.pages[p], dpi))
                ADD_FAILURE() << name << ", page " << p + 1 << ": " << fault;
    const std::string pdf = artifactPath(name + ".pdf");
    // The PDF is written to the artifact path first, because pdfFaults reads the file back through
    // pdftotext.
    report::writePdf(doc, pdf);
    for (const std::string& fault : pdfFaults(doc, pdf)) ADD_FAILURE() << name << ": " << fault;
}

void expectCleanLayout(const report::Document& doc, const std::string& name)
{
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const std::string& fault : layoutFaults(doc.pages[p], doc.pageWidth(), doc.pageHeight()))
            ADD_FAILURE() << name << ", page " << p + 1 << ": " << fault;
}

}  // namespace testsupport
