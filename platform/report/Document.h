#pragma once
// The page model: what a report looks like, before anything is painted. Pages hold positioned
// texts, rules, rectangles and images in millimetres from the page's top-left corner. The layout
// helpers build it from data; one paint routine draws it on a PDF, a printer or the preview.
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace report {

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

struct Font {
    std::string family = "Arial";
    double points = 8;
    bool bold = false;
    bool italic = false;
    bool operator==(const Font&) const = default;
};

enum class Align { Left, Center, Right, Justify };

// One text in a box. Without word wrap the text is one line from the box's top; a justified
// line spreads its words from the left edge to the right edge. With word wrap the text breaks
// at blanks inside the box width (justified lines except the last of each paragraph).
struct TextItem {
    Rect box;
    std::string text;
    Font font;
    Align align = Align::Left;
    bool wordWrap = false;
};

enum class LineStyle { Solid, Dotted };

struct LineItem {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 0.5;  // points
    LineStyle style = LineStyle::Solid;
};

struct BoxItem {
    Rect box;
    double lineWidth = 0.5;  // points
};

// A picture (PNG, JPEG or BMP bytes) centred in its box with its aspect ratio kept.
struct ImageItem {
    Rect box;
    std::shared_ptr<const std::vector<unsigned char>> data;
};

using Item = std::variant<TextItem, LineItem, BoxItem, ImageItem>;

// Moves an item by (dx, dy) millimetres.
Item translated(const Item& item, double dx, double dy);
// The lowest point an item reaches.
double bottomOf(const Item& item);

class Page {
public:
    std::vector<Item> items;

    // The page's texts in reading order: top to bottom, and left to right within a line.
    std::vector<std::string> texts() const;
    // The same, one entry per line of the page.
    std::vector<std::vector<std::string>> textRows() const;
    // The text items in reading order.
    std::vector<const TextItem*> textItems() const;
};

enum class Orientation { Portrait, Landscape };

// How the preview opens: at 100 %, at the page's width or with the whole page in view.
enum class PreviewZoom { Actual, PageWidth, WholePage };

// A4 only: 210 x 297 mm, turned for landscape.
inline double pageWidth(Orientation o)
{
    return o == Orientation::Portrait ? 210.0 : 297.0;
}
inline double pageHeight(Orientation o)
{
    return o == Orientation::Portrait ? 297.0 : 210.0;
}

class Document {
public:
    std::string title;
    // The file name the save dialog proposes, without extension; the title when empty.
    std::string fileName;
    Orientation orientation = Orientation::Portrait;
    PreviewZoom previewZoom = PreviewZoom::Actual;
    std::vector<Page> pages;

    double pageWidth() const { return report::pageWidth(orientation); }
    double pageHeight() const { return report::pageHeight(orientation); }
};

}  // namespace report
