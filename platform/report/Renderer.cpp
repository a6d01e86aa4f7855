/*
 * Draws the report model's pages with QPainter and sends them to a PDF file, a printer or an
 * image. paintPage visits each item of a page with PagePainter, which turns millimetre coordinates
 * into device pixels from the device's logical resolution. Text is placed with the
 * reference-resolution metrics of TextMetrics and drawn at that resolution scaled to the device,
 * so breaks and positions agree on every output. writePdf and print set their device up as an
 * unmargined A4 sheet, renderPage makes an image of the document's page size, and each then calls
 * paintPage once per page.
 */
#include "platform/report/Renderer.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/report/TextMetrics.h"

namespace report {

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72.0;

class PagePainter {
public:
    // sx_ and sy_ are logical dpi over 25.4: at 1200 dpi about 47.24 pixels per millimetre, at 96
    // dpi about 3.78.
    explicit PagePainter(QPainter& p)
        : p_(p), sx_(p.device()->logicalDpiX() / MmPerInch), sy_(p.device()->logicalDpiY() / MmPerInch)
    {
    }

    void operator()(const TextItem& t)
    {
        p_.setPen(Qt::black);
        if (!t.wordWrap) {
            drawLine(QString::fromStdString(t.text), t.font, t.align, t.box.x, t.box.width, t.box.y);
            return;
        }
        // Wrapped lines stack down from the box top, one lineHeight apart; nothing here clips them
        // to the box height.
        double y = t.box.y;
        const double step = lineHeight(t.font);
        for (const WrappedLine& l : wrapText(t.text, t.font, t.box.width)) {
            // The last line of a paragraph is never stretched: in a justified box it is drawn
            // left-aligned.
            Align a = t.align == Align::Justify && l.endsParagraph ? Align::Left : t.align;
            drawLine(QString::fromStdString(l.text), t.font, a, t.box.x, t.box.width, y);
            y += step;
        }
    }

    void operator()(const LineItem& l)
    {
        p_.setPen(pen(l.width, l.style));
        p_.drawLine(QPointF(l.x1 * sx_, l.y1 * sy_), QPointF(l.x2 * sx_, l.y2 * sy_));
    }

    void operator()(const BoxItem& b)
    {
        p_.setPen(pen(b.lineWidth, LineStyle::Solid));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(toDevice(b.box));
    }

    void operator()(const ImageItem& i)
    {
        // A missing, empty or undecodable image draws nothing.
        if (!i.data || i.data->empty()) return;
        QImage img;
        if (!img.loadFromData(i.data->data(), static_cast<int>(i.data->size())) || img.isNull()) return;
        QRectF frame = toDevice(i.box);
        // Fits the image inside the box keeping its aspect ratio and centres it: a 100×100 image
        // in a 40×20 pixel frame scales by 0.2 to 20×20, leaving 10 pixels free on each side.
        double scale = std::min(frame.width() / img.width(), frame.height() / img.height());
        QSizeF size(img.width() * scale, img.height() * scale);
        QRectF target(frame.center() - QPointF(size.width() / 2, size.height() / 2), size);
        p_.drawImage(target, img);
    }

private:
    QPen pen(double points, LineStyle style) const
    {
        QPen pen(Qt::black);
        // Points to device pixels (points/72 inch times dpi, as sx_·25.4 is the dpi), never
        // thinner than one pixel: 0.5 pt is about 8.3 pixels at 1200 dpi, but 0.67 at 96 dpi
        // becomes 1.
        pen.setWidthF(std::max(points * sx_ * MmPerInch / PointsPerInch, 1.0));
        pen.setStyle(style == LineStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    QRectF toDevice(const Rect& r) const { return QRectF(r.x * sx_, r.y * sy_, r.width * sx_, r.height * sy_); }

    // One line of text in a box, placed by its widths at the reference resolution, as the layout
    // measured it; positions in millimetres.
    void drawLine(const QString& s, const Font& font, Align align, double left, double width, double top)
    {
        const double w = textWidth(s.toStdString(), font);
        // The layout gives the top of the line; the baseline sits one ascent below it.
        const double baseline = top + ascent(font);
        switch (align) {
        case Align::Right: drawRun(s, font, left + width - w, baseline, w); return;
        case Align::Center: drawRun(s, font, left + (width - w) / 2, baseline, w); return;
        case Align::Left: drawRun(s, font, left, baseline, w); return;
        case Align::Justify: break;
        }
        // Words from edge to edge: the room left over goes evenly into the gaps between them.
        QStringList runs;  // word, blanks, word, blanks, ...
        int i = 0;
        while (i < s.size()) {
            int start = i;
            bool blank = s[i] == ' ';
            while (i < s.size() && (s[i] == ' ') == blank) ++i;
            runs << s.mid(start, i - start);
        }
        // Only blank runs between two words are gaps; blanks at the line's start or end keep their
        // natural width. For "a  b c" the runs are a, two blanks, b, one blank, c: two gaps, so 4
        // mm to spare puts 2 mm more into each.
        int gaps = 0;
        for (int k = 1; k + 1 < runs.size(); ++k)
            if (runs[k].startsWith(' ')) ++gaps;
        // With no gap, or a line already as wide as the box, the line is drawn as measured, from
        // the left.
        if (gaps == 0 || w >= width) {
            drawRun(s, font, left, baseline, w);
            return;
        }
        double extra = (width - w) / gaps;
        double x = left;
        for (int k = 0; k < runs.size(); ++k) {
            const double runWidth = textWidth(runs[k].toStdString(), font);
            if (runs[k].startsWith(' ')) {
                x += runWidth + (k > 0 && k + 1 < runs.size() ? extra : 0);
            } else {
                drawRun(runs[k], font, x, baseline, runWidth);
                x += runWidth;
            }
        }
    }

    // A run of text from x on the baseline, drawn at the reference resolution scaled to the device, so that
    // its letters stand where the layout measured them whatever the device's resolution; a device whose
    // face comes out wider still has the run squeezed into the measured width.
    void drawRun(const QString& s, const Font& font, double x, double baseline, double width)
    {
        const double toReference = ReferenceDpi / MmPerInch;  // reference pixels per millimetre
        QFont f = qtFont(font);
        // On this device the font then has the pixel size it would have at 1200 dpi; the scale
        // below shrinks those pixels by logical dpi/1200, so glyph advances follow the reference
        // metrics.
        f.setPointSizeF(font.points * ReferenceDpi / p_.device()->logicalDpiY());
        // save/restore keep the translation and scales local to this run.
        p_.save();
        p_.translate(x * sx_, baseline * sy_);
        p_.scale(sx_ / toReference, sy_ / toReference);
        p_.setFont(f);
        const double drawn = QFontMetricsF(f, p_.device()).horizontalAdvance(s);
        // Squeezes horizontally only when the face draws wider than measured: 10 mm is about 472
        // reference pixels, so a run drawn 500 wide is scaled by 0.945. Narrower runs keep their
        // natural width.
        if (drawn > width * toReference && drawn > 0) p_.scale(width * toReference / drawn, 1);
        p_.drawText(QPointF(0, 0), s);
        p_.restore();
    }

    QPainter& p_;
    double sx_, sy_;  // device pixels per millimetre
};

QPageLayout::Orientation qtOrientation(Orientation o)
{
    return o == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}

QPageLayout a4(Orientation o)
{
    return QPageLayout(QPageSize(QPageSize::A4), qtOrientation(o), QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

void paintPage(QPainter& painter, const Page& page)
{
    // save/restore leave the caller's pen, brush and render hints as they were.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    PagePainter draw(painter);
    // std::visit calls the PagePainter overload for each item's type, in the page's item order, so
    // later items paint over earlier ones.
    for (const Item& item : page.items) std::visit(draw, item);
    painter.restore();
}

void writePdf(const Document& doc, const std::string& path)
{
    QPdfWriter writer(QString::fromStdString(path));
    // At the reference resolution the writer's logical dpi is 1200, so drawRun's scale is one and
    // text lands at exactly its measured positions.
    writer.setResolution(ReferenceDpi);
    writer.setPageLayout(a4(doc.orientation));
    writer.setTitle(QString::fromStdString(doc.title));
    writer.setCreator(QStringLiteral("prevcontas"));
    QPainter painter;
    // Failing to open the file here, or to finish it at end(), both raise Exception.
    if (!painter.begin(&writer)) throw Exception("Não foi possível gravar o arquivo \"" + path + "\".");
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        // newPage only between pages: the writer starts on its first page.
        if (i > 0) writer.newPage();
        paintPage(painter, doc.pages[i]);
    }
    if (!painter.end()) throw Exception("Não foi possível gravar o arquivo \"" + path + "\".");
}

void print(const Document& doc, QPrinter& printer)
{
    // Full page puts the painter's origin at the sheet's corner, as paintPage expects.
    printer.setFullPage(true);
    // Size and orientation only: a printer refuses margins below its own.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(qtOrientation(doc.orientation));
    printer.setDocName(QString::fromStdString(doc.title));
    int first = 1, last = static_cast<int>(doc.pages.size());
    // The dialog's range is 1-based and a zero toPage means up to the last page; a range past the
    // document's end is clipped, and one wholly beyond it prints no page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer)) throw Exception("Não foi possível imprimir \"" + doc.title + "\".");
    for (int n = first; n <= last; ++n) {
        if (n > first) printer.newPage();
        paintPage(painter, doc.pages[n - 1]);
    }
    painter.end();
}

QImage renderPage(const Document& doc, int index, double dpi)
{
    // Pixel size is millimetres times dpi over 25.4: 210 mm at 150 dpi gives 1240 pixels.
    QImage img(static_cast<int>(std::lround(doc.pageWidth() * dpi / MmPerInch)),
               static_cast<int>(std::lround(doc.pageHeight() * dpi / MmPerInch)), QImage::Format_ARGB32_Premultiplied);
    // Stored as dots per metre (150 dpi gives 5906), the image's logical dpi becomes the requested
    // one, which PagePainter reads for its scale.
    int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    // An index outside the document yields a blank white page of the document's size.
    if (index >= 0 && index < static_cast<int>(doc.pages.size())) {
        QPainter painter(&img);
        paintPage(painter, doc.pages[index]);
    }
    return img;
}

void writePng(const Document& doc, int index, const std::string& path, double dpi)
{
    if (!renderPage(doc, index, dpi).save(QString::fromStdString(path), "PNG"))
        throw Exception("Não foi possível gravar o arquivo \"" + path + "\".");
}

}  // namespace report
