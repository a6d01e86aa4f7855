/*
 * Lays bands out page by page. PageStore owns the pages and records, per page, how far down the
 * body is filled, while each Column writes translated items into those pages and moves its y down.
 * Headers opened with openGroup wait in waiting_ and are placed together with the next band added,
 * or on flush, so a header moves to a new page with its band when the pair does not fit here but
 * fits on a fresh page. split hands the current position to two columns sharing the store; join
 * draws the separator and continues below the lower one.
 */
#include "platform/report/Column.h"

#include <algorithm>

namespace report {

namespace {
// Room that rounding may eat without a page break.
constexpr double Slack = 1e-6;
}  // namespace

Page& PageStore::page(int index)
{
    // Missing pages are added in order up to index, each starting filled to bodyTop.
    while (static_cast<int>(pages_.size()) <= index) {
        pages_.emplace_back();
        filled_.push_back(bodyTop_);
    }
    return pages_[index];
}

double PageStore::filledTo(int page) const
{
    return page < static_cast<int>(filled_.size()) ? filled_[page] : bodyTop_;
}

void PageStore::markFilled(int page, double y)
{
    this->page(page);
    filled_[page] = std::max(filled_[page], y);
}

Column::Column(PageStore& store, double x, double width, int page, double y)
    : store_(&store), x_(x), width_(width), page_(page), y_(y), atTop_(y <= store.bodyTop() + Slack)
{
    store_->page(page_);
}

void Column::put(const Band& band)
{
    Page& p = store_->page(page_);
    for (const Item& i : band.items()) p.items.push_back(translated(i, x_, y_));
    y_ += band.height();
    // reached_ keeps each page's lowest point; join uses it for the separator's length.
    reached_[page_] = std::max(reached(page_), y_);
    store_->markFilled(page_, y_);
}

double Column::reached(int page) const
{
    auto it = reached_.find(page);
    return it == reached_.end() ? 0 : it->second;
}

void Column::newPage()
{
    ++page_;
    store_->page(page_);
    y_ = store_->bodyTop();
    // Only headers already placed once are repeated, so a header still waiting is not printed
    // twice.
    for (const OpenGroup& g : open_)
        if (g.header && g.repeat && g.placed) put(*g.header);
    // Set after the repeated headers because put leaves atTop_ alone; a band that still does not
    // fit below them is then placed anyway rather than breaking again.
    atTop_ = true;
}

double Column::repeatHeight() const
{
    double h = 0;
    for (const OpenGroup& g : open_)
        if (g.header && g.repeat && g.placed) h += g.header->height();
    return h;
}

double Column::freshCapacity() const
{
    // A fresh page offers the body height less the repeated headers newPage will put back.
    return store_->bodyBottom() - store_->bodyTop() - repeatHeight();
}

void Column::placeOne(const Waiting& w)
{
    // At the top of a page a band that does not fit is placed anyway, so one taller than a page
    // overflows instead of opening endless pages.
    if (w.band.height() > remaining() + Slack && !atTop_) newPage();
    put(w.band);
    atTop_ = false;
    if (w.groupId < 0) return;
    for (OpenGroup& g : open_)
        if (g.id == w.groupId) g.placed = true;
}

// A new page when `height` does not fit here but fits a fresh page.
void Column::breakForRoom(double height)
{
    if (height > remaining() + Slack && !atTop_ && height <= freshCapacity() + Slack) newPage();
}

void Column::placeChain(const std::vector<Waiting>& chain)
{
    double total = 0;
    for (const Waiting& w : chain) total += w.band.height();
    // The chain's total decides the break: a header of 20 and a band of 15 with 30 left both move
    // to a new page. placeOne can still break between them when the chain exceeds a fresh page.
    breakForRoom(total);
    for (const Waiting& w : chain) placeOne(w);
}

void Column::add(const Band& band)
{
    waiting_.push_back(Waiting{band, -1});
    flush();
}

void Column::openGroup(const Band* header, bool repeatOnNewPage)
{
    int id = nextId_++;
    open_.push_back(OpenGroup{id, header ? std::optional<Band>(*header) : std::nullopt, repeatOnNewPage, false});
    if (header) waiting_.push_back(Waiting{*header, id});
}

void Column::closeGroup()
{
    if (!open_.empty()) open_.pop_back();
}

void Column::keepTogether(double height)
{
    double waiting = 0;
    for (const Waiting& w : waiting_) waiting += w.band.height();
    // Headers still waiting are counted, since they are placed before the block.
    breakForRoom(waiting + height);
}

void Column::flush()
{
    if (waiting_.empty()) return;
    std::vector<Waiting> chain = std::move(waiting_);
    waiting_.clear();
    placeChain(chain);
}

SideBySide Column::split(double leftWidth, double gap, double separatorWidth)
{
    flush();
    SideBySide s{Column(*store_, x_, leftWidth, page_, y_),
                 Column(*store_, x_ + leftWidth + gap, width_ - leftWidth - gap, page_, y_), page_, y_,
                 separatorWidth};
    // The halves inherit atTop_, so a split made at the top of a page does not count as content
    // placed.
    s.left.atTop_ = s.right.atTop_ = atTop_;
    return s;
}

void Column::join(SideBySide& s)
{
    s.left.flush();
    s.right.flush();
    int endPage = std::max(s.left.page_, s.right.page_);
    // When the halves end on different pages the later page wins: left on page 3 at 200 and right
    // on page 2 at 700 continue on page 3 at 200.
    double endY = s.left.page_ == s.right.page_ ? std::max(s.left.y_, s.right.y_)
                  : s.left.page_ > s.right.page_ ? s.left.y_
                                                 : s.right.y_;
    double middle = (s.left.x_ + s.left.width_ + s.right.x_) / 2;
    for (int p = s.page; p <= endPage; ++p) {
        // The separator starts at the split's y on its first page and at the body top on later
        // pages, ending at the lower reach of either half.
        double top = p == s.page ? s.y : store_->bodyTop();
        double bottom = std::max(s.left.reached(p), s.right.reached(p));
        if (s.separatorWidth > 0 && bottom > top)
            store_->page(p).items.push_back(LineItem{middle, top, middle, bottom, s.separatorWidth, LineStyle::Solid});
        // Carrying the halves' reach up lets an outer join see how far nested columns went.
        if (bottom > 0) reached_[p] = std::max(reached(p), bottom);
    }
    page_ = endPage;
    y_ = endY;
    atTop_ = y_ <= store_->bodyTop() + Slack;
}

}  // namespace report
