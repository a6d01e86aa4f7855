/*
 * Measures the room that Qt styles leave for a widget's text. It fills the same style options the
 * widget paints with, asks the style for the text rectangle, and subtracts the margins the text is
 * drawn within.
 */
#include "support/WidgetText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

namespace testsupport {

namespace {

// The item options as a styled delegate fills them from the model.
class ItemOptions : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

}  // namespace

int advance(const QString& text, const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

int comboTextRoom(const QComboBox& combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    opt.editable = combo.isEditable();
    opt.frame = combo.hasFrame();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo);
    return field.width() - 2;
}

int itemTextRoom(const QAbstractItemView& view, const QModelIndex& index)
{
    QStyleOptionViewItem opt;
    opt.initFrom(view.viewport());
    opt.font = view.font();
    opt.decorationSize = view.iconSize();
    opt.widget = &view;
    // initStyleOption is protected in QStyledItemDelegate; the subclass only makes it public, so
    // that the model's text, icon and font go into opt.
    ItemOptions().initStyleOption(&opt, index);
    opt.rect = view.visualRect(index);
    const QStyle* style = view.style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, &view);
    // The text is elided inside a margin on each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return text.width() - 2 * margin;
}

int titleRoom(const QWidget& window)
{
    const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // The icon and each of the three buttons are taken as square, as wide as the title bar is
    // high, so a 600-pixel window with a 20-pixel bar leaves 520.
    return window.width() - 4 * button;
}

}  // namespace testsupport
