#pragma once
// The entity block at the top of every report: the logo, the entity's name, address, city, tax
// number and exercise year, a long name or address wrapped in the text column. The data module
// supplies the values.
#include <string>

#include "platform/report/Band.h"

namespace report {

struct EntityHeader {
    std::string name;       // CLNT1
    std::string address;    // ENDERE
    std::string city;       // CID
    std::string taxNumber;  // CGC
    std::string year;       // MEXER
    ImageData logo;         // the logo picture
    std::string showLogo;   // the logo prints only when this is "S" exactly

    bool logoVisible() const { return showLogo == "S" && logo && !logo->empty(); }
};

struct EntityHeaderStyle {
    Font nameFont{"Draft 10cpi", 12, true};
    Font lineFont{"Roman 20cpi", 8};
    Rect logoBox{0, 0, 18, 17.5};
    double textLeft = 20;  // the text column beside the logo (kept when the logo is hidden)
    double yearLeft = 70;  // the year's label, from the text column's left
    std::string yearLabel = "Exercício:";
};

// Where the block ended, in the band's coordinates.
struct EntityBlock {
    double textLeft = 0;    // the text column, for lines that continue it
    double textBottom = 0;  // under the tax number line
    double bottom = 0;      // under the text and the logo's frame
};

// Draws the block with its top-left corner at (x, y) of the band.
EntityBlock drawEntityHeader(Band& band, const EntityHeader& header, const EntityHeaderStyle& style = {},
                             double x = 0, double y = 0);

}  // namespace report
