#pragma once
// Queries on report page models: the texts and rows of a document, texts in order, and, on landscape
// statement pages printed in two halves, the texts of a half and the text beside a caption.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/report/Document.h"

namespace testsupport {

using Texts = std::vector<std::string>;

// The texts of every page, page after page, each in reading order.
Texts documentTexts(const report::Document& doc);
// The lines of every page, page after page, without their empty texts.
std::vector<Texts> documentRows(const report::Document& doc);

// Each expected text appears after the previous one.
void expectInOrder(const Texts& all, const Texts& expected);
// Each expected text appears in the PDF's text after the previous one.
void expectPdfInOrder(const std::string& pdf, const Texts& expected);

bool has(const Texts& texts, const std::string& t);
int count(const Texts& texts, const std::string& t);
// The position of the first such text; texts.size() when there is none.
std::ptrdiff_t indexOf(const Texts& texts, const std::string& t);

// A text as it reads on a page: its first line, and its whole text with the lines that a word wrap
// broke it into joined by blanks. Lines count as one text when each starts where the one above ends, in
// the same box column and font; the statements' rows leave room between them, a table set without any
// would read as one text.
struct Paragraph {
    const report::TextItem* first;
    std::string text;
};
// The page's texts in reading order, each wrapped text once.
std::vector<Paragraph> paragraphs(const report::Page& page);

// The middle of a landscape page, where its right half begins.
double middle();
// Whether a text stands on the given half: left of the middle, or right of it.
bool onHalf(const report::TextItem& t, bool right);
// The texts of a page on one half, in the page's reading order, a wrapped text as one.
Texts half(const report::Page& page, bool right);
// The first line of the nth text (0: the first) of a half that reads so, wrapped or not.
const report::TextItem* findOnHalf(const report::Page& page, const std::string& caption, bool right, int nth = 0);
// The rightmost text on the same line as the nth such caption of a half, to its right, on that half.
const report::TextItem* beside(const report::Page& page, const std::string& caption, bool right, int nth = 0);
// The same text: "<no caption>" without such a caption, "<nothing beside caption>" without a text beside it.
std::string amountBeside(const report::Page& page, const std::string& caption, bool right, int nth = 0);

}  // namespace testsupport
