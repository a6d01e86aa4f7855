// The report preview on the plain X server, worked with the real keys and pointer: the page takes the keys
// from the start (arrows scroll it, PageDown and PageUp turn it), the zoom stays as it is until the user goes
// to its box, and the zoom list drops below its box with every item.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>
#include <map>
#include <memory>
#include <string>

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

// Keys typed as the preview opens (after a click on a button of its bar, where one is named), and where they
// leave it.
struct PageKeys {
    const char* name;
    QString clicked;  // the button's caption
    QStringList keys;
    std::string page;  // the page counter
    bool scrolled;     // the page's top out of view
};

const PageKeys kPageKeys[] = {
    {"DownScrollsThePage", "", {"Down"}, "Página 1 de 3", true},
    {"UpScrollsItBack", "", {"Down", "Up"}, "Página 1 de 3", false},
    {"PageDownGoesToTheNextPage", "", {"Next"}, "Página 2 de 3", false},
    {"PageDownAfterUpGoesToTheNextPage", "", {"Up", "Next"}, "Página 2 de 3", false},
    {"PageDownShowsTheNextPageFromItsTop", "", {"Down", "Down", "Next"}, "Página 2 de 3", false},
    {"PageUpGoesToThePreviousPage", "", {"ctrl+End", "Prior"}, "Página 2 de 3", false},
    {"CtrlEndGoesToTheLastPage", "", {"ctrl+End"}, "Página 3 de 3", false},
    {"CtrlHomeGoesToTheFirstPage", "", {"ctrl+End", "ctrl+Home"}, "Página 1 de 3", false},
    {"DownAfterAClickOnProximaScrollsThePage", "Próxima", {"Down"}, "Página 2 de 3", true},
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
    int top = -1;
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
            zoomText = zoomBox(p)->currentText().toStdString();
            zoomAfter = p->zoom();
            xtest::keys({"Escape"});
        });
    work(user);

    EXPECT_EQ(page, c.page);
    if (c.scrolled) {
        EXPECT_GT(top, 0);
    } else {
        EXPECT_EQ(top, 0);
    }
    EXPECT_EQ(zoomText, "Largura da página");
    EXPECT_DOUBLE_EQ(zoomAfter, zoom);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewPageKeysTest, ::testing::ValuesIn(kPageKeys),
                         [](const auto& info) { return std::string(info.param.name); });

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
