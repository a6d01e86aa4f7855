#include "support/ModalSteps.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include "support/ReportFiles.h"

namespace testsupport {

void ModalSteps::run(const std::function<void()>& action)
{
    running_ = true;
    QTimer::singleShot(0, [this] { turn(); });
    action();
    running_ = false;
}

void ModalSteps::turn()
{
    if (!running_) return;
    // Next turn first: an action below may open a window whose own event loop takes over.
    QTimer::singleShot(0, [this] { turn(); });
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w == handled_) return;
    handled_ = w;
    if (!steps_.empty() && steps_.front().expects(*w)) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step.act(*w);
        return;
    }
    unexpected_.push_back(std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"");
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    else w->close();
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
