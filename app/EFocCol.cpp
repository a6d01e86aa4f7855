#include "app/EFocCol.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTreeView>
#include <QVariant>
#include <QWidget>

namespace {

// What the highlighted control had before, held once for the whole program.
struct Remembered {
    QPointer<QWidget> control;
    // The control's class when it was highlighted: while a widget is destroyed its class falls back
    // to its base classes, which tells a control being destroyed from a living one.
    const QMetaObject* meta = nullptr;
    QPalette palette;
    bool ownPalette = false;
    QFont font;
    bool ownFont = false;
};

Remembered& remembered()
{
    static Remembered r;
    return r;
}

// The component that follows the application's focus: the one constructed last.
TEvFocusColor* gFollower = nullptr;

const QPalette::ColorRole kColourRoles[] = {QPalette::Base, QPalette::Window, QPalette::Button};
const QPalette::ColorRole kTextRoles[] = {QPalette::Text, QPalette::WindowText, QPalette::ButtonText};

bool beingDestroyed(const QWidget* w, const QMetaObject* meta)
{
    return w->metaObject() != meta;
}

// The line edit inside an editable combo box or a spin box stands for its box; so does the list that
// a combo box drops down, which shows its items in the box's font (the box keeps its highlight while
// the list is open, and the list keeps the size it was given for that font).
QWidget* controlOf(QWidget* w)
{
    if (!w) return nullptr;
    if (qobject_cast<QLineEdit*>(w)) {
        QWidget* parent = w->parentWidget();
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)) return parent;
    }
    if (auto* list = qobject_cast<QAbstractItemView*>(w)) {
        auto* combo = qobject_cast<QComboBox*>(w->window()->parentWidget());
        if (combo && combo->view() == list) return combo;
    }
    return w;
}

void restore()
{
    Remembered& r = remembered();
    if (r.control && !beingDestroyed(r.control, r.meta)) {
        QWidget* w = r.control;
        // A palette or font of its own is given back as it was; an inherited one is inherited again.
        w->setPalette(r.ownPalette ? r.palette : QPalette());
        w->setFont(r.ownFont ? r.font : QFont());
        w->update();
    }
    r.control = nullptr;
    r.meta = nullptr;
}

}  // namespace

QColor ColorToQColor(TColor Color)
{
    const auto c = static_cast<std::uint32_t>(Color);
    const std::uint32_t high = c & 0xFF000000u;
    if (high == 0xFF000000u || high == 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (c & 0xFFu) {
        case 5: return pal.color(QPalette::Base);          // window
        case 8: return pal.color(QPalette::Text);          // window text
        case 13: return pal.color(QPalette::Highlight);    // highlight
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);       // button face
        case 18: return pal.color(QPalette::ButtonText);
        case 23: return pal.color(QPalette::ToolTipText);  // info text
        default: return pal.color(QPalette::ToolTipBase);  // info background and the rest
        }
    }
    return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu));
}

TEvFocusColor::TEvFocusColor(QObject* Owner) : QObject(Owner)
{
    if (auto* w = qobject_cast<QWidget*>(Owner)) {
        font_.Face = w->font();
        font_.Color = w->palette().color(QPalette::WindowText);
    } else {
        font_.Face = QApplication::font();
        font_.Color = QApplication::palette().color(QPalette::WindowText);
    }
    remembered() = Remembered{};
    gFollower = this;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (gFollower == this) changed(now);
        });
}

TEvFocusColor::~TEvFocusColor()
{
    remembered() = Remembered{};
    if (gFollower == this) gFollower = nullptr;
}

void TEvFocusColor::SetChangeColor(bool Value)
{
    if (Value == changeColor_) return;
    changeColor_ = Value;
    ActiveControlChange();
}

void TEvFocusColor::SetChangeFont(bool Value)
{
    if (Value == changeFont_) return;
    changeFont_ = Value;
    ActiveControlChange();
}

void TEvFocusColor::SetColor(TColor Value)
{
    if (Value == color_) return;
    color_ = Value;
    ActiveControlChange();
}

void TEvFocusColor::SetFont(const TFont& Value)
{
    font_ = Value;
    ActiveControlChange();
}

void TEvFocusColor::SetSpecialControls(const QStringList& Value)
{
    specialControls_ = Value;
    ActiveControlChange();
}

void TEvFocusColor::ActiveControlChange()
{
    changed(QApplication::focusWidget());
}

QWidget* TEvFocusColor::HighlightedControl()
{
    return remembered().control;
}

std::int32_t TEvFocusColor::TagOf(const QWidget* Control)
{
    return Control ? Control->property("Tag").toInt() : 0;
}

void TEvFocusColor::SetTag(QWidget* Control, std::int32_t Tag)
{
    Control->setProperty("Tag", Tag);
}

bool TEvFocusColor::Qualifies(QWidget* Control) const
{
    auto has = [this](TEvFocusControl c) { return controls_.count(c) > 0; };
    if (!Control) return false;
    if (auto* rich = qobject_cast<QTextEdit*>(Control))
        return has(rich->acceptRichText() ? TEvFocusControl::fcRichEdit : TEvFocusControl::fcMemo);
    if (qobject_cast<QPlainTextEdit*>(Control)) return has(TEvFocusControl::fcMemo);
    if (qobject_cast<QLineEdit*>(Control) || qobject_cast<QAbstractSpinBox*>(Control))
        return has(TEvFocusControl::fcEdit);
    // A lookup combo is no combo box: it counts as a list.
    if (dynamic_cast<TDBLookupControl*>(Control)) return has(TEvFocusControl::fcListBox);
    if (qobject_cast<QComboBox*>(Control)) return has(TEvFocusControl::fcComboBox);
    if (qobject_cast<QListView*>(Control)) return has(TEvFocusControl::fcListBox);
    // A tree that shows its branches is a tree view; a flat one (report-style lists) a list view.
    if (auto* tree = qobject_cast<QTreeView*>(Control))
        return has(tree->rootIsDecorated() ? TEvFocusControl::fcTreeView : TEvFocusControl::fcListView);
    return specialControls_.contains(QString::fromLatin1(Control->metaObject()->className()), Qt::CaseInsensitive);
}

void TEvFocusColor::changed(QWidget* now)
{
    restore();
    QWidget* control = controlOf(now);
    if (!Qualifies(control)) return;
    if (!changeColor_ && !changeFont_) return;

    bool change = !(skipTag_ != 0 && TagOf(control) == skipTag_);
    if (change && OnChangeControl) OnChangeControl(this, control, change);
    if (!change) return;

    Remembered& r = remembered();
    r.control = control;
    r.meta = control->metaObject();
    r.palette = control->palette();
    r.ownPalette = control->testAttribute(Qt::WA_SetPalette);
    r.font = control->font();
    r.ownFont = control->testAttribute(Qt::WA_SetFont);

    QPalette pal = control->palette();
    if (changeColor_)
        for (auto role : kColourRoles) pal.setColor(role, Color());
    if (changeFont_) {
        if (font_.Color.isValid())
            for (auto role : kTextRoles) pal.setColor(role, font_.Color);
        control->setFont(font_.Face);
    }
    control->setPalette(pal);
    control->update();
}
