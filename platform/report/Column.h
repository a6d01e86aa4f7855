#pragma once
// Flowing bands down the body of the pages. A column places bands one under the other and starts
// a new page when the next band does not fit. Group headers are kept with the band that follows
// them, and the headers of the groups still open are printed again at the top of a continuation
// page when they ask for it. A column can split into two columns side by side that paginate on
// their own; joining them continues under the longer one.
#include <map>
#include <optional>
#include <vector>

#include "platform/report/Band.h"
#include "platform/report/Document.h"

namespace report {

// The pages of one report being laid out, with the body area they share.
class PageStore {
public:
    PageStore(double bodyTop, double bodyBottom) : bodyTop_(bodyTop), bodyBottom_(bodyBottom) {}

    // The page of that index, made (with the ones before it) when missing.
    Page& page(int index);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    std::vector<Page>& pages() { return pages_; }
    double bodyTop() const { return bodyTop_; }
    double bodyBottom() const { return bodyBottom_; }
    // How far down the body of a page is filled (bodyTop when it holds nothing).
    double filledTo(int page) const;
    void markFilled(int page, double y);

private:
    double bodyTop_, bodyBottom_;
    std::vector<Page> pages_;
    std::vector<double> filled_;
};

struct SideBySide;

class Column {
public:
    // A column from x, width wide, starting on page `page` at y.
    Column(PageStore& store, double x, double width, int page, double y);

    double x() const { return x_; }
    double width() const { return width_; }
    int page() const { return page_; }
    double y() const { return y_; }
    // Height left on the current page.
    double remaining() const { return store_->bodyBottom() - y_; }

    // Places a band (after any header waiting to be kept with it).
    void add(const Band& band);
    // Opens a group; its header (none when hidden) waits to be placed with the band that follows.
    // A repeated header is printed again on each continuation page while the group is open.
    void openGroup(const Band* header, bool repeatOnNewPage);
    void closeGroup();
    // A block of this height is about to be placed: start a new page now when it would not fit
    // here but fits on a new page.
    void keepTogether(double height);
    void newPage();
    // Places the headers still waiting.
    void flush();

    // Two columns side by side from the current place: the left one leftWidth wide, a gap, and
    // the right one taking the rest. A separator (points; 0 for none) is drawn in the middle of
    // the gap when they are joined.
    SideBySide split(double leftWidth, double gap, double separatorWidth = 0);
    // Continues under the longer of the two.
    void join(SideBySide& sides);

private:
    struct OpenGroup {
        int id;
        std::optional<Band> header;
        bool repeat;
        bool placed;
    };
    struct Waiting {
        Band band;
        int groupId;  // -1: not a header
    };

    void breakForRoom(double height);
    void placeChain(const std::vector<Waiting>& chain);
    void placeOne(const Waiting& w);
    void put(const Band& band);
    double repeatHeight() const;
    double freshCapacity() const;
    double reached(int page) const;

    PageStore* store_;
    double x_, width_;
    int page_;
    double y_;
    bool atTop_;  // nothing but repeated headers on this page yet
    std::vector<OpenGroup> open_;
    std::vector<Waiting> waiting_;
    int nextId_ = 0;
    std::map<int, double> reached_;  // per page, the lowest point this column filled
};

struct SideBySide {
    Column left;
    Column right;
    int page;
    double y;
    double separatorWidth;
};

}  // namespace report
