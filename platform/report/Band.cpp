/*
 * Builds a band by appending items in its own coordinates. height() is recomputed from them on
 * each call as the larger of minHeight_ and the lowest item bottom.
 */
#include "platform/report/Band.h"

#include <algorithm>

#include "platform/report/TextMetrics.h"

namespace report {

double Band::height() const
{
    double h = minHeight_;
    for (const Item& i : items_) h = std::max(h, bottomOf(i));
    return h;
}

Rect Band::text(double x, double y, double width, const std::string& s, const Font& font, Align align)
{
    // The string is stored whole in one line-high box, without wrapping.
    Rect box{x, y, width, lineHeight(font)};
    items_.push_back(TextItem{box, s, font, align, false});
    return box;
}

double Band::paragraph(double x, double y, double width, const std::string& s, const Font& font, Align align)
{
    double h = lineHeight(font);
    for (const WrappedLine& l : wrapText(s, font, width)) {
        // A justified line that ends a paragraph is set left, so it is not stretched across the
        // width.
        Align a = align == Align::Justify && l.endsParagraph ? Align::Left : align;
        items_.push_back(TextItem{Rect{x, y, width, h}, l.text, font, a, false});
        y += h;
    }
    return y;
}

void Band::rule(double x1, double y, double x2, double width, LineStyle style)
{
    items_.push_back(LineItem{x1, y, x2, y, width, style});
}

void Band::line(double x1, double y1, double x2, double y2, double width, LineStyle style)
{
    items_.push_back(LineItem{x1, y1, x2, y2, width, style});
}

void Band::box(const Rect& r, double lineWidth)
{
    items_.push_back(BoxItem{r, lineWidth});
}

void Band::image(const Rect& r, ImageData data)
{
    // A null pointer or an empty byte vector adds nothing.
    if (data && !data->empty()) items_.push_back(ImageItem{r, std::move(data)});
}

void Band::place(const Band& other, double x, double y)
{
    // Each item is moved by (x, y), so the other band's origin lands at that point of this band.
    for (const Item& i : other.items()) items_.push_back(translated(i, x, y));
    // An empty strip of the other band still takes its room.
    minHeight_ = std::max(minHeight_, y + other.height());
}

}  // namespace report
