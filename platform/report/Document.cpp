/*
 * Moves items, measures how far down the page they reach, and recovers a page's texts in reading
 * order. translated and bottomOf dispatch on the item's alternative through one Overloaded set of
 * lambdas. lines() picks out the text items and groups them into rows by their tops, and the three
 * Page readers flatten those rows or copy their texts. The pointers that textItems returns point
 * into the page's items vector, so they are only good while that vector is left unchanged.
 */
#include "platform/report/Document.h"

#include <algorithm>

namespace report {

namespace {

// Texts whose tops lie closer than this share a line of the page.
constexpr double SameLine = 1.0;

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

Item translated(const Item& item, double dx, double dy)
{
    // Each lambda takes its alternative by value, so it edits a copy and the caller's item stays
    // untouched; a rule moves both of its endpoints.
    return std::visit(Overloaded{
                          [&](TextItem t) -> Item {
                              t.box.x += dx;
                              t.box.y += dy;
                              return t;
                          },
                          [&](LineItem l) -> Item {
                              l.x1 += dx;
                              l.x2 += dx;
                              l.y1 += dy;
                              l.y2 += dy;
                              return l;
                          },
                          [&](BoxItem b) -> Item {
                              b.box.x += dx;
                              b.box.y += dy;
                              return b;
                          },
                          [&](ImageItem i) -> Item {
                              i.box.x += dx;
                              i.box.y += dy;
                              return i;
                          },
                      },
                      item);
}

double bottomOf(const Item& item)
{
    // Stroke widths are in points but positions are in millimetres, and half a stroke lies beyond
    // its centre line; e.g. a 0.5 pt rule reaches 0.5 × 0.3528 / 2 ≈ 0.088 mm below its lower end.
    constexpr double mmPerPoint = 25.4 / 72.0;
    return std::visit(Overloaded{
                          [](const TextItem& t) { return t.box.bottom(); },
                          [&](const LineItem& l) { return std::max(l.y1, l.y2) + l.width * mmPerPoint / 2; },
                          [&](const BoxItem& b) { return b.box.bottom() + b.lineWidth * mmPerPoint / 2; },
                          [](const ImageItem& i) { return i.box.bottom(); },
                      },
                      item);
}

namespace {

// The page's text items grouped by line, lines from top to bottom, each from left to right.
std::vector<std::vector<const TextItem*>> lines(const std::vector<Item>& items)
{
    std::vector<const TextItem*> all;
    for (const Item& i : items)
        if (auto* t = std::get_if<TextItem>(&i)) all.push_back(t);
    // Stable, so texts with equal tops keep the order they have in the page's items.
    std::stable_sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->box.y < b->box.y; });
    std::vector<std::vector<const TextItem*>> rows;
    double top = 0;
    for (auto* t : all) {
        // The gap is measured from the first text of the current row, not the previous one, so a
        // row cannot creep down the page: tops 10.0, 10.6 and 11.2 give rows {10.0, 10.6} and
        // {11.2}.
        if (rows.empty() || t->box.y - top >= SameLine) {
            rows.emplace_back();
            top = t->box.y;
        }
        rows.back().push_back(t);
    }
    for (auto& row : rows)
        std::stable_sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->box.x < b->box.x; });
    return rows;
}

}  // namespace

std::vector<const TextItem*> Page::textItems() const
{
    std::vector<const TextItem*> out;
    for (const auto& row : lines(items)) out.insert(out.end(), row.begin(), row.end());
    return out;
}

std::vector<std::string> Page::texts() const
{
    std::vector<std::string> out;
    for (auto* t : textItems()) out.push_back(t->text);
    return out;
}

std::vector<std::vector<std::string>> Page::textRows() const
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : lines(items)) {
        rows.emplace_back();
        for (auto* t : row) rows.back().push_back(t->text);
    }
    return rows;
}

}  // namespace report
