#include "platform/report/EntityHeader.h"

#include <algorithm>

#include "platform/report/TextMetrics.h"

namespace report {

EntityBlock drawEntityHeader(Band& band, const EntityHeader& h, const EntityHeaderStyle& style, double x, double y)
{
    const Rect logo{x + style.logoBox.x, y + style.logoBox.y, style.logoBox.width, style.logoBox.height};
    if (h.logoVisible()) band.image(logo, h.logo);

    const double left = x + style.textLeft;
    const double width = std::max(0.0, band.width() - left);
    // Name, address and city wrap within the text column.
    double line = y;
    line = band.paragraph(left, line, width, h.name, style.nameFont);
    line = band.paragraph(left, line, width, h.address, style.lineFont);
    line = band.paragraph(left, line, width, h.city, style.lineFont);
    band.text(left, line, style.yearLeft, h.taxNumber, style.lineFont);
    const double labelLeft = left + style.yearLeft;
    const double labelWidth = textWidth(style.yearLabel, style.lineFont) + 1.0;
    band.text(labelLeft, line, labelWidth, style.yearLabel, style.lineFont);
    line = band.text(labelLeft + labelWidth, line, std::max(0.0, width - style.yearLeft - labelWidth), h.year,
                     style.lineFont)
               .bottom();
    // The logo's frame keeps its room when the logo is hidden, so the layout does not shift.
    return EntityBlock{left, line, std::max(line, logo.bottom())};
}

}  // namespace report
