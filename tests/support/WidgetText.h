#pragma once
// The room that widgets give their texts, measured as the style draws them, so that a test can hold it
// against the width of the text (QFontMetrics::horizontalAdvance) in the font in use.
#include <QFont>
#include <QString>

class QAbstractItemView;
class QComboBox;
class QModelIndex;
class QWidget;

namespace testsupport {

// Width of a text in a font.
int advance(const QString& text, const QFont& font);
// Width that the closed box of a combo box gives its text (the label is drawn one pixel in from each
// side of the edit field).
int comboTextRoom(const QComboBox& combo);
// Width that an item view gives the text of an item, beside its icon and inside the text margins.
int itemTextRoom(const QAbstractItemView& view, const QModelIndex& index);
// The width a title bar gives the title of a window: the window's width less its icon and three buttons.
int titleRoom(const QWidget& window);

}  // namespace testsupport
