#pragma once
// A band: a horizontal strip of a report (a header, a detail line, a summary) whose items are
// placed relative to its own top-left corner. It is as high as its lowest item, or its minimum
// height when that is more, so a band grows with what it holds.
#include <memory>
#include <string>
#include <vector>

#include "platform/report/Document.h"

namespace report {

using ImageData = std::shared_ptr<const std::vector<unsigned char>>;

class Band {
public:
    explicit Band(double width = 0, double minHeight = 0) : width_(width), minHeight_(minHeight) {}

    double width() const { return width_; }
    double height() const;
    void setMinHeight(double h) { minHeight_ = h; }
    const std::vector<Item>& items() const { return items_; }
    bool empty() const { return items_.empty() && minHeight_ <= 0; }

    // One line of text in a box as high as the font's line, from x to x + width; returns the box.
    Rect text(double x, double y, double width, const std::string& s, const Font& font, Align align = Align::Left);
    // A text broken into lines of the given width, one text item per line; a justified paragraph
    // leaves its last line (and each line before a line break) on the left. Returns the y under it.
    double paragraph(double x, double y, double width, const std::string& s, const Font& font,
                     Align align = Align::Left);
    // A horizontal rule from x1 to x2; width in points.
    void rule(double x1, double y, double x2, double width = 0.5, LineStyle style = LineStyle::Solid);
    void line(double x1, double y1, double x2, double y2, double width = 0.5, LineStyle style = LineStyle::Solid);
    void box(const Rect& r, double lineWidth = 0.5);
    // A picture centred in its box, aspect ratio kept; nothing when there are no bytes.
    void image(const Rect& r, ImageData data);
    // Another band's items, its top-left corner at (x, y).
    void place(const Band& other, double x, double y);
    void add(const Item& item) { items_.push_back(item); }

private:
    double width_;
    double minHeight_;
    std::vector<Item> items_;
};

}  // namespace report
