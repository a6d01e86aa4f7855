// Loaded into the real program as its widget style (QT_PLUGIN_PATH, QT_STYLE_OVERRIDE=prevdriver), it
// drives the program as a user would and writes what the program shows into the file named by
// PREV_DRIVER_REPORT, one line per state reached:
//   "window"              the main window is up and waits for the user;
//   "form <name>"         the form opened by the menu item PREV_DRIVER_OPEN, with a letter typed;
//   "message <text>"      a message box waits for an answer.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProxyStyle>
#include <QSet>
#include <QStylePlugin>
#include <QTimer>

namespace {

class Driver {
public:
    Driver() : open_(qEnvironmentVariable("PREV_DRIVER_OPEN")), report_(qEnvironmentVariable("PREV_DRIVER_REPORT"))
    {
        poll();
    }

private:
    // One look a turn of whichever message loop runs (a dialog's too); each look is a timer of its
    // own, so that a dialog opened by one look does not stop the next.
    void poll()
    {
        QTimer::singleShot(20, [this] { poll(); });
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box->isVisible()) write("message " + box->text());
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (!typed_ && modal->isVisible()) {
                QWidget* edit = QApplication::focusWidget();
                if (!qobject_cast<QLineEdit*>(edit)) edit = modal->findChild<QLineEdit*>();
                if (!edit) return;
                typed_ = true;
                edit->setFocus();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
                QApplication::sendEvent(edit, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"));
                QApplication::sendEvent(edit, &release);
                write("form " + modal->objectName());
            }
            return;
        }
        QMainWindow* main = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) main = m;
        if (!main) return;
        if (open_.isEmpty()) {
            write("window");
            return;
        }
        if (opened_) return;
        for (QAction* action : main->findChildren<QAction*>()) {
            if (action->text() != open_) continue;
            opened_ = true;
            action->trigger();  // runs the form's modal loop; the next looks run inside it
            return;
        }
    }

    void write(const QString& line)
    {
        if (written_.contains(line) || report_.isEmpty()) return;
        written_.insert(line);
        QFile file(report_);
        if (file.open(QIODevice::Append | QIODevice::Text)) file.write((line + "\n").toUtf8());
    }

    QString open_;
    QString report_;
    QSet<QString> written_;
    bool opened_ = false;
    bool typed_ = false;
};

class DriverPlugin : public QStylePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "prevdriver.json")
public:
    QStyle* create(const QString&) override
    {
        static Driver* driver = new Driver;
        (void)driver;
        return new QProxyStyle(QStringLiteral("Fusion"));
    }
};

}  // namespace

#include "ProgramDriver.moc"
