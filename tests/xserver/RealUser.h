#pragma once
// A user at the real mouse and keyboard of the plain X server: each step waits for what it acts on, from
// whichever event loop turns (a modal window's too). A step that waits beyond the limit fails the test; the
// modal windows still open are then closed, so that the test goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace xtest {

// Generous: a loaded machine meets it.
constexpr int kStepLimitMs = 30000;

class RealUser {
public:
    void then(std::string name, std::function<bool()> ready, std::function<void()> act)
    {
        steps_.push_back({std::move(name), std::move(ready), std::move(act)});
    }

    void run()
    {
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [this] { turn(); });
        since_.start();
        poll.start();
        EXPECT_TRUE(QTest::qWaitFor([this] { return done(); }, 6 * kStepLimitMs));  // within the test time limit
    }

private:
    struct Step {
        std::string name;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    bool done() const { return (next_ == steps_.size() || giveUp_) && !QApplication::activeModalWidget(); }

    void turn()
    {
        if (busy_) return;
        busy_ = true;
        if (giveUp_) {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(QDialog::Rejected);
        } else if (next_ < steps_.size()) {
            Step& s = steps_[next_];
            if (s.ready()) {
                ++next_;
                since_.start();
                s.act();
            } else if (since_.elapsed() > kStepLimitMs) {
                ADD_FAILURE() << "step \"" << s.name << "\": not ready within " << kStepLimitMs << " ms";
                giveUp_ = true;
            }
        }
        busy_ = false;
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool giveUp_ = false;
    bool busy_ = false;
    QElapsedTimer since_;
};

// The visible top-level window of a class.
template <class W>
W* visible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = dynamic_cast<W*>(w); v && v->isVisible()) return v;
    return nullptr;
}

// The visible button of a window with that caption.
template <class Button>
Button* buttonOf(QWidget* window, const QString& caption)
{
    if (!window) return nullptr;
    for (Button* b : window->findChildren<Button*>())
        if (b->isVisible() && b->text() == caption) return b;
    return nullptr;
}

}  // namespace xtest
