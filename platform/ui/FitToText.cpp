#include "platform/ui/FitToText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeView>
#include <algorithm>

namespace ui {

namespace {

int longestItem(const QComboBox& combo, const QFont& font)
{
    const QFontMetrics fm(font);
    int text = 0;
    for (int i = 0; i < combo.count(); ++i) {
        int w = fm.horizontalAdvance(combo.itemText(i));
        if (!combo.itemIcon(i).isNull()) w += combo.iconSize().width() + 4;
        text = std::max(text, w);
    }
    return text;
}

// Width of the closed box of a drop-down list that shows its longest item whole in that font.
int comboBoxWidthFor(const QComboBox& combo, const QFont& font)
{
    const QFontMetrics fm(font);
    const int text = longestItem(combo, font);
    // What the box keeps for its frame and arrow, measured on a wide box: the rest is the text's field,
    // in which the label is drawn one pixel in from each side.
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    opt.editable = combo.isEditable();
    opt.frame = combo.hasFrame();
    constexpr int Wide = 1000;
    opt.rect = QRect(0, 0, Wide, std::max(combo.height(), fm.height() + 8));
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo);
    return text + 2 + (Wide - field.width());
}

// Room a title bar takes besides its text: the window's icon and its three buttons.
int titleBarExtra(const QWidget& window)
{
    const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return 4 * button + 2 * window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
}

}  // namespace

void fitComboBoxToItems(QComboBox& combo, const std::vector<QFont>& otherFonts)
{
    int width = std::max(combo.minimumWidth(), comboBoxWidthFor(combo, combo.font()));
    for (const QFont& f : otherFonts) width = std::max(width, comboBoxWidthFor(combo, f));
    combo.setMinimumWidth(width);
    if (combo.maximumWidth() < width) combo.setMaximumWidth(width);
    // The drop-down list is a window of its own, in its own font or in another one given to it.
    QAbstractItemView* view = combo.view();
    int more = 0;
    for (const QFont& f : otherFonts) more = std::max(more, longestItem(combo, f) - longestItem(combo, view->font()));
    view->setMinimumWidth(
        std::max(view->minimumWidth(), view->sizeHintForColumn(0) + more + 2 * view->frameWidth()));
}

void dropListBelow(QComboBox& combo)
{
    combo.setStyleSheet(combo.styleSheet() + "QComboBox { combobox-popup: 0; }");
    combo.setMaxVisibleItems(std::max(combo.maxVisibleItems(), combo.count()));
}

void fitColumnToItems(QTreeView& view, int column)
{
    // QTreeView's own measure (indentation, icon, text) is reached through its base class.
    int needed = static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column);
    if (!view.isHeaderHidden()) needed = std::max(needed, view.header()->sectionSizeHint(column));
    view.header()->resizeSection(column, std::max(view.columnWidth(column), needed));
}

QFont titleBarFont()
{
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    return f;
}

void fitWindowToTitle(QWidget& window)
{
    const int needed = QFontMetrics(titleBarFont()).horizontalAdvance(window.windowTitle()) + titleBarExtra(window);
    if (window.width() < needed) window.resize(needed, window.height());
}

}  // namespace ui
