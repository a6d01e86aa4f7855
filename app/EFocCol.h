#pragma once
// The focus-colour component: whenever the application's focused control changes, it gives the newly
// focused input control a highlight colour and font and gives the previously highlighted control its
// own colour and font back.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <set>

class QWidget;

// A colour number as the forms and "corfoco.ini" store it: 0x00BBGGRR, or a system colour whose high
// byte is 0xFF (or 0x80) and whose low byte is the system colour's index.
using TColor = std::int64_t;
constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018u);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);

// The colour a colour number stands for (system colours from the application's palette).
QColor ColorToQColor(TColor Color);

// A font with its text colour.
struct TFont {
    QFont Face;
    QColor Color;
    bool operator==(const TFont&) const = default;
};

enum class TEvFocusControl { fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit, fcTreeView, fcListView };
using TEvFocusControls = std::set<TEvFocusControl>;

// Data-aware lookup lists and combos carry this interface; they are highlighted as list boxes.
class TDBLookupControl {
public:
    virtual ~TDBLookupControl() = default;
};

class TEvFocusColor;
// Lets the owner veto the highlight of NewControl by setting Change to false.
using TEvFocusChangingEvent = std::function<void(TEvFocusColor* Sender, QWidget* NewControl, bool& Change)>;

class TEvFocusColor : public QObject {
public:
    // Takes the owner's font as the highlight font and follows the application's focus from now on.
    // Only the most recently constructed component follows it.
    explicit TEvFocusColor(QObject* Owner = nullptr);
    // Forgets the highlighted control without giving it its colour and font back.
    ~TEvFocusColor() override;

    bool ChangeColor() const { return changeColor_; }
    void SetChangeColor(bool Value);
    bool ChangeFont() const { return changeFont_; }
    void SetChangeFont(bool Value);
    QColor Color() const { return ColorToQColor(color_); }
    TColor ColorNumber() const { return color_; }
    void SetColor(TColor Value);
    const TEvFocusControls& Controls() const { return controls_; }
    void SetControls(const TEvFocusControls& Value) { controls_ = Value; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& Value);
    std::int32_t SkipTag() const { return skipTag_; }
    void SetSkipTag(std::int32_t Value) { skipTag_ = Value; }
    const QStringList& SpecialControls() const { return specialControls_; }
    void SetSpecialControls(const QStringList& Value);
    TEvFocusChangingEvent OnChangeControl;

    // Restores the highlighted control and highlights the focused one with the current settings.
    void ActiveControlChange();

    // The control highlighted now, for every component of the program (nullptr: none).
    static QWidget* HighlightedControl();
    // Whether a control is of a kind that Controls (or SpecialControls) names.
    bool Qualifies(QWidget* Control) const;

    // The `Tag` of a control: its dynamic property "Tag", 0 when it has none.
    static std::int32_t TagOf(const QWidget* Control);
    static void SetTag(QWidget* Control, std::int32_t Tag);

private:
    void changed(QWidget* now);

    bool changeColor_ = true;
    bool changeFont_ = true;
    TColor color_ = clInfoBk;
    TEvFocusControls controls_{TEvFocusControl::fcEdit, TEvFocusControl::fcMemo, TEvFocusControl::fcComboBox,
                               TEvFocusControl::fcListBox, TEvFocusControl::fcRichEdit};
    TFont font_;
    std::int32_t skipTag_ = 0;
    QStringList specialControls_;
};
