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
    std::string text;    // the line's text
    report::Align align;  // as the line is drawn: the last line of a justified paragraph on the left
};

// The drawn lines of a page's texts (a word-wrapped text gives one per line); blank texts draw nothing.
std::vector<DrawnText> drawnTexts(const report::Page& page);

// What is wrong with a page: texts wider than their box (out of their column), texts off the page,
// and pairs of texts drawn over each other. One message per fault; none for a clean page.
std::vector<std::string> layoutFaults(const report::Page& page, double pageWidth, double pageHeight);

// Fails the test with every fault of every page of the document; `name` says which report.
void expectCleanLayout(const report::Document& doc, const std::string& name);

// The same check on what a device really draws: each line of text lies where the layout measured it (within
// a device pixel), so that nothing the layout keeps apart touches on that device.
// On a screen of the given resolution: each line painted alone into a picture, its ink found by its pixels.
std::vector<std::string> screenFaults(const report::Page& page, double dpi);
// In a written PDF: each word that poppler reads from the file (pdftotext -bbox) lies in the measured place
// of a line of its page that holds it. One list of faults for the whole document.
std::vector<std::string> pdfFaults(const report::Document& doc, const std::string& pdfPath);
// Fails the test with every fault on screens of 96 and 144 dots per inch and in the document's PDF, written
// under the test artifacts as name + ".pdf".
void expectCleanOnDevices(const report::Document& doc, const std::string& name);

}  // namespace testsupport
