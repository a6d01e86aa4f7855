// Loaded into the real program as its widget style (QT_PLUGIN_PATH, QT_STYLE_OVERRIDE=prevdriver), it
// drives the program as a user would, through the steps of PREV_DRIVER_STEPS (separated by "|"), each
// taken once the program shows what it acts on:
//   "combo <name> <index>"   chooses an item of a combo box of the main window;
//   "list <name> <index>"    clicks an item of a list of the main window;
//   "menu <text>"            clicks a menu item of the main window;
//   "button <name or text>"  clicks a button of the window that waits (a form or a dialog);
//   "type <text>"            types into the edit or grid that has the focus in the waiting form.
// Then it writes what the program shows into the file named by PREV_DRIVER_REPORT, one line per state:
//   "window"           the main window waits for the user;
//   "form <name>"      a form waits for the user;
//   "message <text>"   a message box waits for an answer.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSet>
#include <QStylePlugin>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace {

class Driver {
public:
    Driver()
        : steps_(qEnvironmentVariable("PREV_DRIVER_STEPS").split(QLatin1Char('|'), Qt::SkipEmptyParts)),
          report_(qEnvironmentVariable("PREV_DRIVER_REPORT"))
    {
        poll();
    }

private:
    // One look a turn of whichever message loop runs (a dialog's too); each look is a timer of its
    // own, so that a dialog opened by one look does not stop the next.
    void poll()
    {
        QTimer::singleShot(20, [this] { poll(); });
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !modal->isVisible()) return;
        QMainWindow* main = mainWindow();
        if (!modal && !main) return;
        if (next_ < steps_.size()) {
            // Counted as taken before it runs: a step may run a modal loop, in which the next looks run.
            if (const std::function<void()> step = find(steps_[next_], modal, main)) {
                ++next_;
                step();
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            write("message " + box->text());
        else if (modal)
            write("form " + modal->objectName());
        else
            write("window");
    }

    static QMainWindow* mainWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible()) return m;
        return nullptr;
    }

    // The action of a step once what it acts on is shown; empty before.
    static std::function<void()> find(const QString& step, QWidget* modal, QMainWindow* main)
    {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString what = step.section(QLatin1Char(' '), 1);
        const QString name = what.section(QLatin1Char(' '), 0, 0);
        const int index = what.section(QLatin1Char(' '), 1).toInt();
        if (verb == QLatin1String("button")) {
            if (!modal) return {};
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                if ((b->objectName() == what || b->text() == what) && b->isVisible() && b->isEnabled())
                    return [b] { b->click(); };
            return {};
        }
        if (verb == QLatin1String("type")) {
            if (!modal) return {};
            // A grid that has the focus takes the keys too: the first opens its cell's editor, which takes the rest.
            QWidget* edit = QApplication::focusWidget();
            if (!qobject_cast<QLineEdit*>(edit) && !qobject_cast<QAbstractItemView*>(edit))
                edit = modal->findChild<QLineEdit*>();
            if (!edit) return {};
            return [edit, what] {
                edit->setFocus();
                for (QChar c : what) {
                    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : edit;
                    const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(to, &press);
                    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(to, &release);
                }
            };
        }
        if (modal || !main) return {};
        if (verb == QLatin1String("combo")) {
            auto* combo = main->findChild<QComboBox*>(name);
            if (!combo) return {};
            return [combo, index] { combo->setCurrentIndex(index); };
        }
        if (verb == QLatin1String("list")) {
            auto* list = main->findChild<QTreeWidget*>(name);
            QTreeWidgetItem* item = list ? list->topLevelItem(index) : nullptr;
            if (!item) return {};
            return [list, item] {
                list->setCurrentItem(item);
                const QPoint at = list->visualItemRect(item).center();
                QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(list->viewport(), &release);
            };
        }
        if (verb == QLatin1String("menu")) {
            for (QAction* action : main->findChildren<QAction*>())
                if (action->text() == what) return [action] { action->trigger(); };
        }
        return {};
    }

    void write(const QString& line)
    {
        if (written_.contains(line) || report_.isEmpty()) return;
        written_.insert(line);
        QFile file(report_);
        if (file.open(QIODevice::Append | QIODevice::Text)) file.write((line + "\n").toUtf8());
    }

    QStringList steps_;
    QString report_;
    qsizetype next_ = 0;
    QSet<QString> written_;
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
