#pragma once
// Text measurement for layout, in millimetres. Texts are measured at the PDF writer's resolution
// (1200 dots per inch, no hinting); the renderer draws them at that resolution scaled to its device, so
// that a layout made here matches the PDF, the printer and the screen.
// Needs the Qt GUI application (fonts).
#include <string>
#include <vector>

#include <QFont>

#include "platform/report/Document.h"

namespace report {

// The resolution at which texts are measured and PDFs are written.
constexpr int ReferenceDpi = 1200;

// The Qt font for a report font. Printer-resident faces named by report designs ("Roman 20cpi",
// "Draft 10cpi") and the other families a report names are drawn with one installed face each.
QFont qtFont(const Font& font);

// Height of one line of the font, and the width of a one-line text.
double lineHeight(const Font& font);
double ascent(const Font& font);
double textWidth(const std::string& text, const Font& font);

struct WrappedLine {
    std::string text;
    bool endsParagraph = false;  // the last line before a line break or the end: never justified
};

// Breaks a text into lines no wider than `width`: at blanks, and inside a word only when the
// word alone is wider than the line. "\r\n", "\n" and "\r" end paragraphs; blanks at a break
// are dropped, blanks inside a line are kept.
std::vector<WrappedLine> wrapText(const std::string& text, const Font& font, double width);

}  // namespace report
