#pragma once
// The layout check of report page models: where each text is really drawn, measured with the font
// metrics the renderer uses, and what overprints or runs out of its place.
#include <string>
#include <vector>

#include "platform/report/Document.h"

namespace testsupport {

// Where one line of text is drawn on its page.
struct DrawnText {
    report::Rect ink;  // from the left of the first letter to the right of the last, one line high
    const report::TextItem* item;
};

// The drawn lines of a page's texts (a word-wrapped text gives one per line); blank texts draw nothing.
std::vector<DrawnText> drawnTexts(const report::Page& page);

// What is wrong with a page: texts wider than their box (out of their column), texts off the page,
// and pairs of texts drawn over each other. One message per fault; none for a clean page.
std::vector<std::string> layoutFaults(const report::Page& page, double pageWidth, double pageHeight);

// Fails the test with every fault of every page of the document; `name` says which report.
void expectCleanLayout(const report::Document& doc, const std::string& name);

}  // namespace testsupport
