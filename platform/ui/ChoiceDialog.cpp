/*
 * Builds a fixed-size message dialog with absolute geometry: an optional standard icon at the top
 * left, word-wrapped text beside it, and the request's buttons in one row below the taller of the
 * two. Each button maps to a result in results_. A click stores that result and accepts, while
 * reject stores the escape result. A letter pressed with no modifier other than Shift clicks the
 * button whose caption mnemonic matches it.
 */
#include "platform/ui/ChoiceDialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace ui {

namespace {

// Margins and spacings of the platform's message dialog, in pixels at 96 dpi.
constexpr int HorzMargin = 12;
constexpr int VertMargin = 13;
constexpr int HorzSpacing = 15;
constexpr int VertSpacing = 16;
constexpr int IconSize = 32;
constexpr int ButtonHeight = 23;

QStyle::StandardPixmap iconPixmap(Icon i)
{
    switch (i) {
    case Icon::Information: return QStyle::SP_MessageBoxInformation;
    case Icon::Warning: return QStyle::SP_MessageBoxWarning;
    case Icon::Error: return QStyle::SP_MessageBoxCritical;
    // Any icon without its own case gets the question pixmap.
    default: return QStyle::SP_MessageBoxQuestion;
    }
}

}  // namespace

QString dialogText(const std::string& s)
{
    QString t = QString::fromStdString(s);
    t.replace("\r\n", "\n");
    // "\r\n" must be replaced first, or "a\r\nb" would become "a\n\nb", two line breaks.
    t.replace('\r', '\n');
    return t;
}

ChoiceDialog::ChoiceDialog(const ChoiceRequest& r, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      escape_(r.escapeButton),
      answer_(r.escapeButton)
{
    setWindowTitle(dialogText(r.caption));

    int textLeft = HorzMargin;
    int contentBottom = VertMargin;
    if (r.icon != Icon::None) {
        auto* icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(iconPixmap(r.icon), nullptr, this).pixmap(IconSize, IconSize));
        icon->setGeometry(HorzMargin, VertMargin, IconSize, IconSize);
        // With an icon the text starts at 12 + 32 + 15 = 59.
        textLeft += IconSize + HorzSpacing;
        contentBottom = VertMargin + IconSize;
    }

    int width = r.width;
    if (width <= 0) {
        // Without a requested width the dialog fits the text on one line, widened to reach the
        // rightmost button's right edge plus the margin.
        width = textLeft + QFontMetrics(font()).horizontalAdvance(dialogText(r.text)) + HorzMargin;
        for (const ChoiceButton& b : r.buttons) width = std::max(width, b.left + b.width + HorzMargin);
    }
    auto* text = new QLabel(dialogText(r.text), this);
    text->setWordWrap(true);
    // Kept at least 1, so heightForWidth always gets a positive width.
    const int textWidth = std::max(1, width - textLeft - HorzMargin);
    text->setGeometry(textLeft, VertMargin, textWidth, text->heightForWidth(textWidth));
    // bottom() is top + height - 1, so adding 1 gives the first pixel below the text.
    contentBottom = std::max(contentBottom, text->geometry().bottom() + 1);

    const int buttonTop = contentBottom + VertSpacing;
    for (const ChoiceButton& cb : r.buttons) {
        auto* b = new QPushButton(dialogText(cb.caption), this);
        b->setGeometry(cb.left, buttonTop, cb.width, ButtonHeight);
        if (cb.handCursor) b->setCursor(Qt::PointingHandCursor);
        if (cb.result == r.defaultButton) {
            b->setDefault(true);
            // If several buttons share the default result, the last one created ends with the
            // focus.
            b->setFocus();
        }
        results_[b] = cb.result;
        connect(b, &QPushButton::clicked, this, [this, b] {
            answer_ = results_[b];
            accept();
        });
    }
    // Example: text ending at 45 puts the buttons at 45 + 16 = 61, so the dialog is 61 + 23 + 13 =
    // 97 high.
    setFixedSize(width, buttonTop + ButtonHeight + VertMargin);
}

void ChoiceDialog::keyPressEvent(QKeyEvent* event)
{
    // Shift and the keypad flag are ignored, so Shift with the letter also matches.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods == Qt::NoModifier) {
        for (const auto& [button, result] : results_) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            // Buttons are tried in the map's pointer order, and the first enabled match wins.
            if (!mnemonic.isEmpty() && mnemonic[0].key() == event->key() && button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    // Unmatched keys reach QDialog, where Escape calls reject and Enter clicks the default button.
    QDialog::keyPressEvent(event);
}

void ChoiceDialog::reject()
{
    // Set before the base reject, so answer() holds the escape result once exec returns.
    answer_ = escape_;
    QDialog::reject();
}

}  // namespace ui
