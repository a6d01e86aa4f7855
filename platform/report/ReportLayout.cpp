/*
 * Builds a report by flowing body bands into a PageStore between the header and footer areas,
 * then, once the page count is known, stamps each page with its header, footer and decoration.
 * Band heights are fixed up front by making each band once, so the body area is the same on every
 * page and the pages can be filled before any number is known.
 */
#include "platform/report/ReportLayout.h"

#include <cstdio>

namespace report {

namespace {

// Made with page 1 of 1, since the height must not depend on the numbers; no band function means
// no height.
double bandHeight(const std::function<Band(const PageInfo&, double)>& make, double width)
{
    return make ? make(PageInfo{1, 1}, width).height() : 0;
}

// Pads to two digits: 3 gives "03", 123 stays "123".
std::string twoDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

ReportLayout::ReportLayout(PageSetup setup)
    : setup_(std::move(setup)),
      pageWidth_(pageWidth(setup_.orientation)),
      pageHeight_(pageHeight(setup_.orientation)),
      headerHeight_(bandHeight(setup_.header, pageWidth_ - 2 * setup_.margin)),
      footerHeight_(bandHeight(setup_.footer, pageWidth_ - 2 * setup_.margin)),
      store_(std::make_unique<PageStore>(setup_.margin + headerHeight_, pageHeight_ - setup_.margin - footerHeight_)),
      body_(*store_, setup_.margin, pageWidth_ - 2 * setup_.margin, 0, store_->bodyTop())
{
}

Document ReportLayout::finish()
{
    // Places the body's pending bands before pages are counted; asking for page 0 leaves an empty
    // report with one page.
    body_.flush();
    store_->page(0);
    Document doc;
    doc.title = setup_.title;
    doc.orientation = setup_.orientation;
    doc.previewZoom = setup_.previewZoom;
    const double width = pageWidth_ - 2 * setup_.margin;
    const int count = store_->pageCount();
    for (int i = 0; i < count; ++i) {
        PageInfo info{i + 1, count};
        Page& page = store_->page(i);
        Band overlay(pageWidth_);
        if (setup_.header) overlay.place(setup_.header(info, width), setup_.margin, setup_.margin);
        if (setup_.footer) overlay.place(setup_.footer(info, width), setup_.margin, store_->bodyBottom());
        if (setup_.decorate) {
            PageArea area{setup_.margin, store_->bodyTop(), width, store_->filledTo(i), store_->bodyBottom()};
            setup_.decorate(overlay, info, area);
        }
        // The overlay goes in front of the body's items, so it is painted before them.
        page.items.insert(page.items.begin(), overlay.items().begin(), overlay.items().end());
    }
    doc.pages = std::move(store_->pages());
    return doc;
}

std::string pageText(const std::string& pattern, const PageInfo& info)
{
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        auto at = [&](const std::string& token) { return pattern.compare(i, token.size(), token) == 0; };
        if (at("{nn}")) {
            out += twoDigits(info.number);
            i += 4;
        } else if (at("{mm}")) {
            out += twoDigits(info.count);
            i += 4;
        } else if (at("{n}")) {
            out += std::to_string(info.number);
            i += 3;
        } else if (at("{m}")) {
            out += std::to_string(info.count);
            i += 3;
        } else {
            // Anything that is not one of the four tokens, other braces included, is copied as is:
            // with page 1 of 3, "{n}/{mm}" gives "1/03".
            out += pattern[i++];
        }
    }
    return out;
}

}  // namespace report
