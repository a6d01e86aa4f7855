// The focus-colour component: the focused input control gets the highlight colour and font, the
// control highlighted before gets its own back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/EFocCol.h"
#include "support/QtApp.h"

namespace {

using FC = TEvFocusControl;

// kRed is the colour that SetColor(255) in SetUp produces, because colour numbers keep red in the
// low byte; highlighted() compares the Base role against it.
const QColor kRed(255, 0, 0);

// A data-aware lookup combo as the forms would have it.
class LookupCombo : public QComboBox, public TDBLookupControl {
public:
    using QComboBox::QComboBox;
};

// Each test gets a shown, active window holding two line edits and a button, plus a component on
// that window set to red with a bold navy serif font. Focus starts on the button, so no control is
// highlighted when a test body begins.
class EvFocusColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A QApplication must exist before the first widget is constructed.
        testsupport::ensureQtApp();
        window = std::make_unique<QWidget>();
        window->setLayout(new QVBoxLayout);
        edit1 = add<QLineEdit>();
        edit2 = add<QLineEdit>();
        button = add<QPushButton>();
        window->show();
        // focusOn checks QApplication::focusWidget(), which reports the focus widget of the active
        // window, so the window is made active before any focus moves.
        QApplication::setActiveWindow(window.get());
        focus = std::make_unique<TEvFocusColor>(window.get());
        // 255 has only the low byte set, which ColorToQColor reads as pure red, giving kRed.
        focus->SetColor(255);
        // The face and text colour differ from the edits' defaults, so highlighted() can tell a
        // changed font from an untouched one.
        TFont f{QFont("DejaVu Serif", 14), QColor(0, 0, 128)};
        f.Face.setBold(true);
        focus->SetFont(f);
        focusOn(button);  // nothing highlighted at the start
    }
    void TearDown() override
    {
        focus.reset();
        window.reset();
    }

    // QLayout::addWidget reparents the control to the window, so the window's deletion frees it;
    // with no argument a default-constructed W is added.
    template <class W>
    W* add(W* w = nullptr)
    {
        if (!w) w = new W;
        window->layout()->addWidget(w);
        // A child added to a window that is already visible stays hidden until shown, and a hidden
        // widget cannot take focus.
        w->show();
        return w;
    }
    // processEvents delivers the focus events the component reacts to; the ASSERT aborts only this
    // helper, not the calling test.
    static void focusOn(QWidget* w)
    {
        w->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    // All three must hold: red Base, the component's font face, and its font colour as Text, so a
    // control with only the colour or only the font changed counts as not highlighted.
    bool highlighted(QWidget* w) const
    {
        return w->palette().color(QPalette::Base) == kRed && w->font() == focus->Font().Face &&
               w->palette().color(QPalette::Text) == focus->Font().Color;
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* edit1 = nullptr;
    QLineEdit* edit2 = nullptr;
    QPushButton* button = nullptr;
    std::unique_ptr<TEvFocusColor> focus;
};

// The component is built on its own owner with a monospace font to show that the default font is
// taken from the owner, not from the application.
TEST_F(EvFocusColorTest, DefaultsAreTheTooltipColourAndTheOwnersFont)
{
    QWidget owner;
    owner.setFont(QFont("DejaVu Sans Mono", 11));
    TEvFocusColor c(&owner);
    EXPECT_TRUE(c.ChangeColor());
    EXPECT_TRUE(c.ChangeFont());
    EXPECT_EQ(c.ColorNumber(), clInfoBk);
    EXPECT_EQ(c.Color(), QApplication::palette().color(QPalette::ToolTipBase));
    // The default set names five kinds; tree views and list views are not in it, as the
    // TreeViewNotByDefault case also checks.
    EXPECT_EQ(c.Controls(), (TEvFocusControls{FC::fcEdit, FC::fcMemo, FC::fcComboBox, FC::fcListBox, FC::fcRichEdit}));
    EXPECT_EQ(c.Font().Face, owner.font());
    EXPECT_EQ(c.SkipTag(), 0);
    EXPECT_TRUE(c.SpecialControls().isEmpty());
}

// Colour numbers are 0xBBGGRR: 255 is 0x0000FF, red only; 12615680 is 0xC08000, giving blue 192,
// green 128, red 0; system colour constants such as clWindowText map to palette roles instead.
TEST_F(EvFocusColorTest, ColourNumbersAreBlueGreenRed)
{
    EXPECT_EQ(ColorToQColor(255), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(12615680), QColor(0, 128, 192));
    EXPECT_EQ(ColorToQColor(14220030), QColor(254, 250, 216));
    EXPECT_EQ(ColorToQColor(clWindowText), QApplication::palette().color(QPalette::Text));
}

// Restoring is checked both for a control with its own palette and font and for one that inherits
// them from the window.
TEST_F(EvFocusColorTest, MovingBetweenEditsRestoresTheFirstExactlyAndHighlightsTheSecond)
{
    // The first edit has a colour and a font of its own; the second inherits them.
    QPalette own = edit1->palette();
    own.setColor(QPalette::Base, QColor(10, 200, 30));
    edit1->setPalette(own);
    edit1->setFont(QFont("DejaVu Sans", 7));
    // Captured after setPalette and setFont, so the expected values include the edit's own
    // settings.
    const QPalette palette1 = edit1->palette();
    const QFont font1 = edit1->font();
    const QPalette palette2 = edit2->palette();
    const QFont font2 = edit2->font();

    focusOn(edit1);
    EXPECT_TRUE(highlighted(edit1));
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), edit1);

    focusOn(edit2);
    EXPECT_EQ(edit1->palette(), palette1);
    EXPECT_EQ(edit1->font(), font1);
    EXPECT_TRUE(highlighted(edit2));

    focusOn(button);
    EXPECT_EQ(edit2->palette(), palette2);
    EXPECT_EQ(edit2->font(), font2);
    // Restoring must clear the explicit-palette and explicit-font attributes, otherwise the edit
    // would stop following later changes to the window's palette and font.
    EXPECT_FALSE(edit2->testAttribute(Qt::WA_SetPalette)) << "an inherited palette is inherited again";
    EXPECT_FALSE(edit2->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), nullptr) << "buttons are not highlighted";
    EXPECT_NE(button->palette().color(QPalette::Button), kRed);
}

// One control kind: make builds the control, controls and special configure the component, and
// highlighted is the expected outcome.
struct KindCase {
    const char* name;
    std::function<QWidget*()> make;
    TEvFocusControls controls;
    QStringList special;
    bool highlighted;
};

class ControlKindTest : public EvFocusColorTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ControlKindTest, AControlIsHighlightedWhenControlsNameItsKind)
{
    const KindCase& c = GetParam();
    focus->SetControls(c.controls);
    focus->SetSpecialControls(c.special);
    QWidget* w = add(c.make());
    // Forcing StrongFocus lets every kind, buttons included, take focus from setFocus whatever its
    // default focus policy.
    w->setFocusPolicy(Qt::StrongFocus);
    w->setFocus();
    QApplication::processEvents();
    // The remembered control and the Base colour must both agree with the expectation.
    EXPECT_EQ(TEvFocusColor::HighlightedControl() == w, c.highlighted);
    EXPECT_EQ(w->palette().color(QPalette::Base) == kRed, c.highlighted);
}

// A QTextEdit accepts rich text by default, so it is classed as a rich edit.
QWidget* richEdit()
{
    return new QTextEdit;
}
// The same class with rich text turned off is classed as a memo, so the kind depends on that flag,
// not only on the class.
QWidget* plainTextEdit()
{
    auto* t = new QTextEdit;
    t->setAcceptRichText(false);
    return t;
}
// rootIsDecorated decides the kind: with branches the tree widget is a tree view, without them a
// list view.
QWidget* tree(bool branches)
{
    auto* t = new QTreeWidget;
    t->setRootIsDecorated(branches);
    return t;
}
QWidget* editableCombo()
{
    auto* c = new QComboBox;
    c->setEditable(true);
    return c;
}

// SpecialControls matches the class name whatever its case, but only that exact class:
// QAbstractButton does not bring in QPushButton.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlKindTest,
    ::testing::Values(
        KindCase{"EditByEdit", [] { return new QLineEdit; }, {FC::fcEdit}, {}, true},
        KindCase{"EditNotByMemo", [] { return new QLineEdit; }, {FC::fcMemo}, {}, false},
        KindCase{"SpinBoxIsAnEdit", [] { return new QSpinBox; }, {FC::fcEdit}, {}, true},
        KindCase{"MemoByMemo", [] { return new QPlainTextEdit; }, {FC::fcMemo}, {}, true},
        KindCase{"MemoNotByEdit", [] { return new QPlainTextEdit; }, {FC::fcEdit}, {}, false},
        KindCase{"PlainTextEditIsAMemo", plainTextEdit, {FC::fcMemo}, {}, true},
        KindCase{"RichEditByRichEdit", richEdit, {FC::fcRichEdit}, {}, true},
        KindCase{"RichEditNotByMemo", richEdit, {FC::fcMemo, FC::fcEdit}, {}, false},
        KindCase{"ComboByComboBox", [] { return new QComboBox; }, {FC::fcComboBox}, {}, true},
        KindCase{"EditableComboByComboBox", editableCombo, {FC::fcComboBox}, {}, true},
        KindCase{"ComboNotByListBox", [] { return new QComboBox; }, {FC::fcListBox}, {}, false},
        KindCase{"LookupComboNotByComboBox", [] { return new LookupCombo; }, {FC::fcComboBox}, {}, false},
        KindCase{"LookupComboByListBox", [] { return new LookupCombo; }, {FC::fcListBox}, {}, true},
        KindCase{"ListBoxByListBox", [] { return new QListWidget; }, {FC::fcListBox}, {}, true},
        KindCase{"TreeViewByTreeView", [] { return tree(true); }, {FC::fcTreeView}, {}, true},
        KindCase{"TreeViewNotByDefault", [] { return tree(true); }, TEvFocusControls{FC::fcEdit, FC::fcMemo,
                 FC::fcComboBox, FC::fcListBox, FC::fcRichEdit}, {}, false},
        KindCase{"FlatListByListView", [] { return tree(false); }, {FC::fcListView}, {}, true},
        KindCase{"FlatListNotByTreeView", [] { return tree(false); }, {FC::fcTreeView}, {}, false},
        KindCase{"ButtonNever", [] { return new QPushButton; }, TEvFocusControls{FC::fcEdit, FC::fcMemo,
                 FC::fcComboBox, FC::fcListBox, FC::fcRichEdit, FC::fcTreeView, FC::fcListView}, {}, false},
        KindCase{"ButtonBySpecialControlsInAnyCase", [] { return new QPushButton; }, {}, {"qpushbutton"}, true},
        KindCase{"SpecialControlsNameOneClassOnly", [] { return new QPushButton; }, {}, {"QAbstractButton"},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// One skip case: the component's skip tag, the edit's tag, and whether the edit is expected to be
// highlighted and offered.
struct SkipCase {
    const char* name;
    std::int32_t skipTag;
    std::int32_t tag;
    bool highlighted;
};

class SkipTagTest : public EvFocusColorTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTagTest, AControlTaggedWithSkipTagIsLeftAloneAndNotOffered)
{
    int offered = 0;
    // The handler leaves change untouched, so it only counts how often a control is offered.
    focus->OnChangeControl = [&](TEvFocusColor*, QWidget*, bool&) { ++offered; };
    focus->SetSkipTag(GetParam().skipTag);
    TEvFocusColor::SetTag(edit1, GetParam().tag);
    focusOn(edit1);
    EXPECT_EQ(highlighted(edit1), GetParam().highlighted);
    EXPECT_EQ(offered, GetParam().highlighted ? 1 : 0);
}

// A skip tag of 0 skips nothing, not even a control whose tag is 0.
INSTANTIATE_TEST_SUITE_P(Tags, SkipTagTest,
                         ::testing::Values(SkipCase{"TagEqualsSkipTag", 5, 5, false},
                                           SkipCase{"OtherTag", 5, 4, true},
                                           SkipCase{"SkipTagZeroSkipsNothing", 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EvFocusColorTest, OwnerVetoLeavesTheControlAloneAndStillRestoresThePrevious)
{
    focusOn(edit1);
    ASSERT_TRUE(highlighted(edit1));
    QWidget* offered = nullptr;
    TEvFocusColor* sender = nullptr;
    // Setting change to false vetoes the highlight; the handler also records which component and
    // control it was given.
    focus->OnChangeControl = [&](TEvFocusColor* s, QWidget* w, bool& change) {
        sender = s;
        offered = w;
        change = false;
    };
    const QPalette before = edit2->palette();
    focusOn(edit2);
    EXPECT_EQ(offered, edit2);
    EXPECT_EQ(sender, focus.get());
    // After the veto edit2 keeps its palette, edit1 is still restored, and no control is
    // remembered as highlighted.
    EXPECT_EQ(edit2->palette(), before);
    EXPECT_FALSE(highlighted(edit1));
    EXPECT_NE(edit1->palette().color(QPalette::Base), kRed);
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), nullptr);
}

// Each setter applies at once to the currently highlighted control, with no focus change needed.
TEST_F(EvFocusColorTest, ColourOnlyOrFontOnly)
{
    focusOn(edit1);
    focus->SetChangeFont(false);  // applies at once
    EXPECT_EQ(edit1->palette().color(QPalette::Base), kRed);
    EXPECT_NE(edit1->font(), focus->Font().Face);
    focus->SetChangeFont(true);
    focus->SetChangeColor(false);
    EXPECT_NE(edit1->palette().color(QPalette::Base), kRed);
    EXPECT_EQ(edit1->font(), focus->Font().Face);
}

// With both changes off, the highlighted edit is restored, nothing is remembered, and later focus
// highlights nothing.
TEST_F(EvFocusColorTest, WithNeitherColourNorFontNothingIsHighlighted)
{
    const QPalette before = edit1->palette();
    focusOn(edit1);
    focus->SetChangeColor(false);
    focus->SetChangeFont(false);
    EXPECT_EQ(edit1->palette(), before) << "the highlighted edit is restored";
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), nullptr);
    focusOn(edit2);
    EXPECT_NE(edit2->palette().color(QPalette::Base), kRed);
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), nullptr);
}

TEST_F(EvFocusColorTest, ChangingTheColourRecoloursTheFocusedEditAtOnce)
{
    focusOn(edit1);
    // 0xFF0000 sets only the high byte, which is blue in the 0xBBGGRR layout.
    focus->SetColor(0xFF0000);  // blue
    EXPECT_EQ(edit1->palette().color(QPalette::Base), QColor(0, 0, 255));
    TFont f = focus->Font();
    f.Face.setPointSize(20);
    focus->SetFont(f);
    // A new font, like a new colour, reaches the focused edit at once.
    EXPECT_EQ(edit1->font().pointSize(), 20);
    focusOn(edit2);
    EXPECT_NE(edit1->palette().color(QPalette::Base), QColor(0, 0, 255));
}

// Once the highlighted control is deleted the component forgets it, so a later focus change never
// restores a freed widget.
TEST_F(EvFocusColorTest, DestroyingTheHighlightedControlLeavesNothingRemembered)
{
    focusOn(edit1);
    ASSERT_EQ(TEvFocusColor::HighlightedControl(), edit1);
    delete edit1;
    edit1 = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), nullptr);
    focusOn(edit2);
    EXPECT_TRUE(highlighted(edit2));
}

// A second component takes over focus tracking; once it is destroyed the first does not resume it,
// and nothing restores edit1's green.
TEST_F(EvFocusColorTest, OnlyTheLastConstructedComponentFollowsTheFocus)
{
    auto later = std::make_unique<TEvFocusColor>(window.get());
    later->SetColor(0x00FF00);  // green
    focusOn(edit1);
    EXPECT_EQ(edit1->palette().color(QPalette::Base), QColor(0, 255, 0));
    later.reset();  // destroyed: the focus reaches no component any more, and the edit keeps its colours
    focusOn(edit2);
    EXPECT_EQ(edit1->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_NE(edit2->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_NE(edit2->palette().color(QPalette::Base), kRed);
}

// Constructing a component clears the static HighlightedControl, even when another component set
// it.
TEST_F(EvFocusColorTest, ConstructionForgetsTheControlHighlightedBefore)
{
    focusOn(edit1);
    ASSERT_EQ(TEvFocusColor::HighlightedControl(), edit1);
    TEvFocusColor other(window.get());
    EXPECT_EQ(TEvFocusColor::HighlightedControl(), nullptr);
}

}  // namespace
