/*
 * Answers the modal windows that a test's action opens, in the order steps were registered. run
 * schedules turn(), and turn reschedules itself while the action runs. Each turn looks at the
 * active modal widget and hands a new one to the first step if that step expects it; otherwise it
 * records the widget as unexpected and closes it. A time limit fails the test when an awaited
 * window never comes or a handled one stays open.
 */
#include "support/ModalSteps.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <string>

#include "platform/report/PreviewWindow.h"
#include "support/ReportFiles.h"

namespace testsupport {

namespace {

std::string describe(const QWidget& w)
{
    return std::string(w.metaObject()->className()) + " \"" + w.windowTitle().toStdString() + "\"";
}

void closeWindow(QWidget& w)
{
    // Dialogs are rejected so that their exec loop returns; other windows are just closed.
    if (auto* d = qobject_cast<QDialog*>(&w)) d->reject();
    else w.close();
}

}  // namespace

void ModalSteps::run(const std::function<void()>& action)
{
    // Without a clock already set, time counts from the first run.
    if (!clock_) {
        const auto start = std::chrono::steady_clock::now();
        clock_ = [start] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        };
    }
    running_ = true;
    timedOut_ = false;
    lastWindowAt_ = clock_();
    // The timer is tied to alive_, so no turn runs once alive_ is destroyed. The first turn runs
    // only when an event loop processes events, such as a modal window's exec.
    QTimer::singleShot(0, &alive_, [this] { turn(); });
    action();
    running_ = false;
}

void ModalSteps::turn()
{
    if (!running_) return;
    // Next turn first: an action below may open a window whose own event loop takes over.
    QTimer::singleShot(0, &alive_, [this] { turn(); });
    QWidget* w = QApplication::activeModalWidget();
    // A modal widget that is not visible counts as no window.
    if (w && !w->isVisible()) w = nullptr;
    if (timedOut_) {
        if (w) closeWindow(*w);
        return;
    }
    // A window already handled in an earlier turn is left to its step; only the time limit
    // applies.
    if (!w || w == handled_) {
        checkTimeLimit(w);
        return;
    }
    handled_ = w;
    lastWindowAt_ = clock_();
    // A window the next step does not expect is not kept for later steps: it is recorded and
    // closed.
    if (!steps_.empty() && steps_.front().expects(*w)) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        handledBy_ = step.name;
        step.act(*w);
        return;
    }
    handledBy_.clear();
    unexpected_.push_back(describe(*w));
    closeWindow(*w);
}

void ModalSteps::checkTimeLimit(QWidget* open)
{
    const bool stillOpen = open && open == handled_;
    // With no handled window still open and no steps left, nothing is awaited and no limit
    // applies.
    if (!stillOpen && steps_.empty()) return;  // nothing awaited
    if (clock_() - lastWindowAt_ < DefaultTimeLimit) return;
    // After a timeout, every later turn only closes the active modal window.
    timedOut_ = true;
    const std::string limit = std::to_string(DefaultTimeLimit.count()) + " ms";
    std::string what;
    if (!steps_.empty()) what = "step \"" + steps_.front().name + "\": no window within " + limit;
    if (stillOpen) {
        if (!what.empty()) what += "; ";
        if (!handledBy_.empty()) what += "step \"" + handledBy_ + "\": ";
        what += describe(*open) + " still open after " + limit;
    }
    ADD_FAILURE() << what;
    if (open) closeWindow(*open);
}

std::vector<std::string> ModalSteps::pending() const
{
    std::vector<std::string> names;
    for (const Step& s : steps_) names.push_back(s.name);
    return names;
}

QAbstractButton* buttonWithText(QWidget& window, const QString& text)
{
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->text() == text && b->isVisible()) return b;
    ADD_FAILURE() << "no button \"" << text.toStdString() << "\" in " << window.metaObject()->className();
    return nullptr;
}

void saveFromPreview(ModalSteps& steps, const QString& folder, const QString& fileName,
                     const std::function<void(QFileDialog&)>& seen)
{
    // The three steps run in this order: Salvar in the preview, the file dialog it opens, then
    // Fechar.
    steps.on<report::PreviewWindow>("preview", [](report::PreviewWindow& p) { clickButton(p, "Salvar..."); });
    steps.on<QFileDialog>("save dialog", [folder, fileName, seen](QFileDialog& d) {
        if (seen) seen(d);
        // An empty folder cancels the save dialog.
        if (folder.isEmpty()) {
            d.reject();
            return;
        }
        d.selectFile(QDir(folder).filePath(fileName));
        static_cast<QDialog&>(d).accept();  // as the "&Salvar" button does
    });
    steps.on<report::PreviewWindow>("close", [](report::PreviewWindow& p) { clickButton(p, "Fechar"); });
}

void clickButton(QWidget& window, const QString& text)
{
    if (QAbstractButton* b = buttonWithText(window, text)) QTest::mouseClick(b, Qt::LeftButton);
}

std::vector<std::string> buttonTexts(QWidget& window)
{
    std::vector<std::string> texts;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty()) texts.push_back(b->text().toStdString());
    return texts;
}

void saveScreenshot(QWidget& window, const std::string& name)
{
    EXPECT_TRUE(window.grab().save(QString::fromStdString(artifactPath(name))));
}

}  // namespace testsupport
