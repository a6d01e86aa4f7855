#pragma once
// A report laid out page by page: a header band at the top of every page, a footer band at the
// foot, and the body flowing between them. Headers and footers are made after the body, once the
// page count is known, so they can say "page n of m".
#include <functional>
#include <memory>
#include <string>

#include "platform/report/Band.h"
#include "platform/report/Column.h"
#include "platform/report/Document.h"

namespace report {

struct PageInfo {
    int number = 1;  // from 1
    int count = 1;
};

// The body of a page, in page coordinates.
struct PageArea {
    double left = 0, top = 0, width = 0;
    double contentBottom = 0;  // the lowest point the body's bands reach on this page
    double bottom = 0;
};

struct PageSetup {
    std::string title;
    Orientation orientation = Orientation::Portrait;
    double margin = 6.35;  // every side, mm
    PreviewZoom previewZoom = PreviewZoom::Actual;
    // Bands made for each page; their height must not depend on the page numbers.
    std::function<Band(const PageInfo&, double width)> header;
    std::function<Band(const PageInfo&, double width)> footer;
    // Drawn last on each page, in page coordinates (rules running through the body, ...).
    std::function<void(Band& page, const PageInfo&, const PageArea&)> decorate;
};

class ReportLayout {
public:
    explicit ReportLayout(PageSetup setup);

    Column& body() { return body_; }
    double bodyWidth() const { return body_.width(); }
    // Stamps headers, footers and decorations and hands over the pages; a report without
    // content still has one page.
    Document finish();

private:
    PageSetup setup_;
    double pageWidth_, pageHeight_;
    double headerHeight_, footerHeight_;
    std::unique_ptr<PageStore> store_;
    Column body_;
};

// "Pag. {nn} de {mm}" gives "Pag. 01 de 03", "Página {n} de {m}" gives "Página 1 de 3".
std::string pageText(const std::string& pattern, const PageInfo& info);

}  // namespace report
