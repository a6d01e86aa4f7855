// The report preview on the plain X server, worked with the real keys and pointer: the page takes the keys
// from the start and reads as a document does (arrows scroll it, PageDown and PageUp scroll it by the view's
// height and turn it at its edge, Home and End go to its top and bottom, Ctrl+Home and Ctrl+End to the first
// page's top and the last page's bottom), the zoom stays as it is until the user goes to its box, and the zoom
// list drops below its box with every item.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RealUser.h"
#include "XServer.h"
#include "platform/report/PreviewWindow.h"
#include "platform/ui/PreviewHook.h"
#include "platform/ui/Translations.h"
#include "support/QtApp.h"
#include "support/UserFolders.h"

namespace {

using report::PreviewWindow;
using xtest::holdsInputFocus;
using xtest::visible;

// Three A4 pages, each taller than the screen at the page's width.
report::Document threePages()
{
    report::Document doc;
    doc.title = "Relatório de teste";
    doc.previewZoom = report::PreviewZoom::PageWidth;
    for (int n = 1; n <= 3; ++n) {
        report::Page page;
        for (const auto& [top, text] : {std::pair{10.0, "Página "}, std::pair{280.0, "Total "}}) {
            report::TextItem item;
            item.box = {10, top, 100, 6};
            item.text = text + std::to_string(n);
            page.items.push_back(item);
        }
        doc.pages.push_back(page);
    }
    return doc;
}

// Counts the keys (modifiers aside) that a window has been given, once each is handled: a key's release
// comes after its press has been handled.
class KeysHandled : public QObject {
public:
    explicit KeysHandled(QWindow* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Control && key != Qt::Key_Shift && key != Qt::Key_Alt && key != Qt::Key_Meta) ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

class PreviewKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString noServer = xtest::startXServer();
        ASSERT_TRUE(noServer.isEmpty()) << noServer.toStdString();
        testsupport::ensureQtApp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        report::installPreview();
        qtTexts_ = std::make_unique<ui::QtTranslations>(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void TearDown() override { qtTexts_.reset(); }

    // Opens the preview of three pages as the program does, while the user works in it.
    static void work(xtest::RealUser& user)
    {
        QTimer::singleShot(0, [] { ui::previewHook()(threePages()); });
        user.run();
        EXPECT_EQ(visible<PreviewWindow>(), nullptr) << "the preview still open";
    }

    // The preview, once it holds the input focus.
    static PreviewWindow* preview()
    {
        auto* p = visible<PreviewWindow>();
        return p && QApplication::activeModalWidget() == p && holdsInputFocus(p) ? p : nullptr;
    }

    static QComboBox* zoomBox(PreviewWindow* p) { return p->findChild<QComboBox*>(); }
    static QScrollBar* verticalBar(PreviewWindow* p) { return p->findChild<QScrollArea*>()->verticalScrollBar(); }

private:
    testsupport::UserFolders folders_;
    std::unique_ptr<ui::QtTranslations> qtTexts_;
};

// Where the page shown is scrolled to.
enum class Shown { Top, BelowTop, Bottom };

// Keys typed as the preview opens (after a click on a button of its bar, where one is named), and where they
// leave it.
struct PageKeys {
    const char* name;
    QString clicked;  // the button's caption
    QStringList keys;
    std::string page;  // the page counter
    Shown shown;
};

const PageKeys kPageKeys[] = {
    {"DownScrollsThePage", "", {"Down"}, "Página 1 de 3", Shown::BelowTop},
    {"UpScrollsItBack", "", {"Down", "Up"}, "Página 1 de 3", Shown::Top},
    {"PageDownScrollsThePageFirst", "", {"Next"}, "Página 1 de 3", Shown::BelowTop},
    {"PageDownAfterUpScrollsThePageFirst", "", {"Up", "Next"}, "Página 1 de 3", Shown::BelowTop},
    {"PageDownAtTheBottomShowsTheNextPageFromItsTop", "", {"End", "Next"}, "Página 2 de 3", Shown::Top},
    {"PageUpAtTheTopShowsThePreviousPagesBottom", "", {"End", "Next", "Prior"}, "Página 1 de 3", Shown::Bottom},
    {"EndShowsThePagesBottom", "", {"End"}, "Página 1 de 3", Shown::Bottom},
    {"HomeShowsThePagesTop", "", {"Down", "Down", "Home"}, "Página 1 de 3", Shown::Top},
    {"CtrlEndShowsTheLastPagesBottom", "", {"ctrl+End"}, "Página 3 de 3", Shown::Bottom},
    {"CtrlHomeShowsTheFirstPagesTop", "", {"ctrl+End", "ctrl+Home"}, "Página 1 de 3", Shown::Top},
    {"CtrlHomeFromLowerOnTheFirstPageShowsItsTop", "", {"Down", "Down", "ctrl+Home"}, "Página 1 de 3", Shown::Top},
    {"DownAfterAClickOnProximaScrollsThePage", "Próxima", {"Down"}, "Página 2 de 3", Shown::BelowTop},
};

void PrintTo(const PageKeys& c, std::ostream* os)
{
    *os << c.name;
}

class PreviewPageKeysTest : public PreviewKeysTest, public ::testing::WithParamInterface<PageKeys> {};

TEST_P(PreviewPageKeysTest, KeysMoveThePageAndLeaveTheZoom)
{
    const PageKeys& c = GetParam();
    std::unique_ptr<KeysHandled> handled;
    std::string zoomText, page;
    double zoom = 0, zoomAfter = 0;
    int top = -1, bottom = -1;
    xtest::RealUser user;
    user.then(
        "preview shown", [] { return preview() != nullptr; },
        [&] {
            PreviewWindow* p = preview();
            ASSERT_GT(verticalBar(p)->maximum(), 0) << "the page is no taller than the view";
            zoom = p->zoom();
            handled = std::make_unique<KeysHandled>(p->windowHandle());
            if (!c.clicked.isEmpty()) {
                auto* b = xtest::buttonOf<QAbstractButton>(p, c.clicked);
                ASSERT_NE(b, nullptr) << c.clicked.toStdString();
                xtest::clickAt(b, b->rect().center());
            }
            xtest::keys(c.keys);
        });
    user.then(
        "keys handled", [&] { return handled->count == static_cast<int>(c.keys.size()); },
        [&] {
            PreviewWindow* p = preview();
            ASSERT_NE(p, nullptr);
            page = p->pageLabel().toStdString();
            top = verticalBar(p)->value();
            bottom = verticalBar(p)->maximum();
            zoomText = zoomBox(p)->currentText().toStdString();
            zoomAfter = p->zoom();
            xtest::keys({"Escape"});
        });
    work(user);

    EXPECT_EQ(page, c.page);
    switch (c.shown) {
    case Shown::Top: EXPECT_EQ(top, 0); break;
    case Shown::BelowTop: EXPECT_GT(top, 0); break;
    case Shown::Bottom: EXPECT_EQ(top, bottom); break;
    }
    EXPECT_EQ(zoomText, "Largura da página");
    EXPECT_DOUBLE_EQ(zoomAfter, zoom);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewPageKeysTest, ::testing::ValuesIn(kPageKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// The preview has no default button: Enter on the page presses nothing, and Enter on a button that has the keys
// presses that button.
TEST_F(PreviewKeysTest, EnterPressesOnlyAButtonThatHasTheKeys)
{
    std::unique_ptr<KeysHandled> handled;
    std::string pageAfterEnter, pageAfterEnterOnProxima;
    bool anyDefault = true, openAfterEnter = false;
    xtest::RealUser user;
    user.then(
        "preview shown", [] { return preview() != nullptr; },
        [&] {
            handled = std::make_unique<KeysHandled>(preview()->windowHandle());
            xtest::keys({"Return"});
        });
    user.then(
        "Enter on the page handled", [&] { return handled->count == 1; },
        [&] {
            PreviewWindow* p = preview();
            ASSERT_NE(p, nullptr);
            openAfterEnter = p->isVisible();
            pageAfterEnter = p->pageLabel().toStdString();
            anyDefault = false;
            for (QPushButton* b : p->findChildren<QPushButton*>()) anyDefault = anyDefault || b->isDefault();
            auto* proxima = xtest::buttonOf<QPushButton>(p, "Próxima");
            ASSERT_NE(proxima, nullptr);
            proxima->setFocus(Qt::TabFocusReason);
            xtest::keys({"Return"});
        });
    user.then(
        "Enter on Próxima handled", [&] { return handled->count == 2; },
        [&] {
            PreviewWindow* p = preview();
            ASSERT_NE(p, nullptr);
            pageAfterEnterOnProxima = p->pageLabel().toStdString();
            xtest::keys({"Escape"});
        });
    work(user);

    EXPECT_TRUE(openAfterEnter) << "Enter on the page pressed no button";
    EXPECT_EQ(pageAfterEnter, "Página 1 de 3");
    EXPECT_FALSE(anyDefault) << "no default button";
    EXPECT_EQ(pageAfterEnterOnProxima, "Página 2 de 3");
}

// Where the page stands after each key: the page (from 0), the scroll bar's value, its maximum and its step.
struct Standing {
    int page = -1, value = -1, maximum = -1, step = -1;
};

std::ostream& operator<<(std::ostream& os, const Standing& s)
{
    return os << "page " << s.page + 1 << " at " << s.value << " of " << s.maximum;
}

// From the first page's top, PageDown pressed again and again reads each page down to its bottom, by the view's
// height, before it shows the next page from its top, and stops at the last page's bottom; PageUp pressed again
// and again reads back up each page to its top before it shows the previous page's bottom.
TEST_F(PreviewKeysTest, PageDownAndPageUpReadEveryPageToItsEdgeBeforeTurning)
{
    constexpr int kPresses = 10;  // more than three pages a little under two views high take
    std::vector<Standing> down, up;
    std::unique_ptr<KeysHandled> handled;
    const auto standing = [] {
        PreviewWindow* p = visible<PreviewWindow>();
        QScrollBar* bar = verticalBar(p);
        return Standing{p->pageIndex(), bar->value(), bar->maximum(), bar->pageStep()};
    };
    xtest::RealUser user;
    user.then(
        "preview shown", [] { return preview() != nullptr; },
        [&] {
            ASSERT_GT(verticalBar(preview())->maximum(), 0) << "the page is no taller than the view";
            handled = std::make_unique<KeysHandled>(preview()->windowHandle());
            down.push_back(standing());
            xtest::keys({"Next"});
        });
    for (int n = 1; n <= 2 * kPresses; ++n)
        user.then(
            "key " + std::to_string(n) + " handled", [&, n] { return handled->count == n; },
            [&, n] {
                (n <= kPresses ? down : up).push_back(standing());
                if (n == kPresses) up.push_back(standing());
                xtest::keys({n < kPresses ? "Next" : n < 2 * kPresses ? "Prior" : "Escape"});
            });
    work(user);

    ASSERT_EQ(down.size(), static_cast<size_t>(kPresses + 1));
    ASSERT_EQ(up.size(), static_cast<size_t>(kPresses + 1));
    EXPECT_EQ(down.front().page, 0);
    EXPECT_EQ(down.front().value, 0);
    for (size_t i = 1; i < down.size(); ++i) {
        const Standing &was = down[i - 1], &is = down[i];
        SCOPED_TRACE(::testing::Message() << "PageDown " << i << " from " << was);
        if (was.value < was.maximum) {
            EXPECT_EQ(is.page, was.page);
            EXPECT_EQ(is.value, std::min(was.value + was.step, was.maximum));
        } else if (was.page < 2) {
            EXPECT_EQ(is.page, was.page + 1);
            EXPECT_EQ(is.value, 0);
        } else {
            EXPECT_EQ(is.page, was.page);
            EXPECT_EQ(is.value, was.value);
        }
    }
    EXPECT_EQ(down.back().page, 2) << "the last page reached";
    EXPECT_EQ(down.back().value, down.back().maximum) << "its bottom shown";
    for (size_t i = 1; i < up.size(); ++i) {
        const Standing &was = up[i - 1], &is = up[i];
        SCOPED_TRACE(::testing::Message() << "PageUp " << i << " from " << was);
        if (was.value > 0) {
            EXPECT_EQ(is.page, was.page);
            EXPECT_EQ(is.value, std::max(was.value - was.step, 0));
        } else if (was.page > 0) {
            EXPECT_EQ(is.page, was.page - 1);
            EXPECT_EQ(is.value, is.maximum);
        } else {
            EXPECT_EQ(is.page, was.page);
            EXPECT_EQ(is.value, was.value);
        }
    }
    EXPECT_EQ(up.back().page, 0) << "the first page reached";
    EXPECT_EQ(up.back().value, 0) << "its top shown";
}

// Where the zoom list shows when dropped: every item whole in view, and the list below the box.
struct Dropped {
    std::vector<std::string> shown;  // the items whole in view
    bool below = false;
};

// Dropped with a click while each item is chosen in turn (each chosen with a click on the list), the list
// shows all seven items below the box.
TEST_F(PreviewKeysTest, ZoomListDropsBelowItsBoxWithEveryItem)
{
    const std::vector<std::string> items = {"Largura da página", "Página inteira", "50 %", "75 %",
                                            "100 %",             "150 %",          "200 %"};
    std::map<std::string, Dropped> dropped;  // by the item chosen as the list drops
    xtest::RealUser user;
    user.then(
        "preview shown", [] { return preview() != nullptr; },
        [] {
            QComboBox* box = zoomBox(preview());
            xtest::clickAt(box, box->rect().center());
        });
    for (size_t next = 1; next <= items.size(); ++next) {
        user.then(
            "zoom list dropped from " + items[next - 1],
            [] {
                auto* p = visible<PreviewWindow>();
                QAbstractItemView* list = p ? zoomBox(p)->view() : nullptr;
                return list && list->isVisible() && QTest::qWaitForWindowExposed(list->window(), 0);
            },
            [&, next] {
                QComboBox* box = zoomBox(visible<PreviewWindow>());
                QAbstractItemView* list = box->view();
                Dropped& d = dropped[box->currentText().toStdString()];
                for (int i = 0; i < list->model()->rowCount(); ++i) {
                    const QRect item = list->visualRect(list->model()->index(i, 0));
                    if (!item.isEmpty() && item.top() >= 0 && item.bottom() <= list->viewport()->rect().bottom())
                        d.shown.push_back(list->model()->index(i, 0).data().toString().toStdString());
                }
                d.below = list->window()->geometry().top() >= box->mapToGlobal(box->rect().bottomLeft()).y();
                // The next item chosen (the first again at the end), which closes the list.
                const QModelIndex chosen = list->model()->index(static_cast<int>(next % items.size()), 0);
                list->scrollTo(chosen);
                xtest::clickAt(list->viewport(), list->visualRect(chosen).center());
            });
        user.then(
            "zoom list closed on " + items[next % items.size()],
            [&, next] {
                QComboBox* box = zoomBox(visible<PreviewWindow>());
                return !box->view()->isVisible() && box->currentText().toStdString() == items[next % items.size()];
            },
            [&, next] {
                QComboBox* box = zoomBox(visible<PreviewWindow>());
                if (next < items.size()) xtest::clickAt(box, box->rect().center());
                else xtest::keys({"Escape"});
            });
    }
    work(user);

    for (const std::string& chosen : items) {
        SCOPED_TRACE("dropped from " + chosen);
        ASSERT_TRUE(dropped.count(chosen));
        EXPECT_EQ(dropped[chosen].shown, items);
        EXPECT_TRUE(dropped[chosen].below);
    }
}

}  // namespace
