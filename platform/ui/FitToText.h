#pragma once
// The stored layouts' sizes are pixels of the font they were drawn in. Where the font in use needs
// more room, these widen a control (never narrow it) so that its texts show whole.
#include <QFont>
#include <vector>

class QComboBox;
class QTreeView;
class QWidget;

namespace ui {

// Widens a drop-down list so that closed and dropped down it shows each item whole, in its own font
// and in each of the other fonts it may be given (a focus highlight, say).
void fitComboBoxToItems(QComboBox& combo, const std::vector<QFont>& otherFonts = {});

// Makes a drop-down list drop below its box with all its items in view; the style would lay it over the
// box around the chosen item, cut where it meets the screen's edge.
void dropListBelow(QComboBox& combo);

// Widens a column of a list so that the text of each of its items shows whole beside its icon, and so does
// its title where the list shows its header.
void fitColumnToItems(QTreeView& view, int column);

// The font and the width that a title bar gives a window's title; the window manager draws it, so
// this is the style's title-bar font, taken bold as most window managers draw it.
QFont titleBarFont();
// Widens a window so that its title bar shows the whole title.
void fitWindowToTitle(QWidget& window);

}  // namespace ui
