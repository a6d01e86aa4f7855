#pragma once
// The program's application object: title, command line, the application-wide exception
// handler, termination requests and the components it owns. One exists at a time; tests
// make a fresh one for every simulated start.
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace ui {

// Something the application owns and finds by name (the data modules).
class Component {
public:
    explicit Component(std::string name);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    std::string Name;
    // A connection owned by this component, by name without regard to case; nullptr when absent.
    virtual db::Connection* FindConnection(const std::string&) { return nullptr; }
};

class Application {
public:
    Application() = default;
    std::string Title;
    // argv as given: Params[0] is the program file.
    std::vector<std::string> Params;
    std::string ParamStr(int i) const;  // "" when absent
    int ParamCount() const { return Params.empty() ? 0 : static_cast<int>(Params.size()) - 1; }

    // Application-wide handler of errors that escape event and creation handlers.
    std::function<void(const std::exception&)> OnException;
    // Hands an escaping error to OnException, or shows its text when none is installed.
    // Silent aborts are dropped.
    void HandleException(const std::exception& e);
    void HandleCurrentException();  // inside a catch block

    // Runs a creation handler inside the application's catch; false when it raised.
    bool RunCreation(const std::function<void()>& handler);

    // Requests termination: the message loop ends when it next runs.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Shows the main form and runs the message loop until termination; returns at once
    // without a main form or when termination was requested before.
    int Run(QWidget* mainForm);
    // The main form while the message loop runs.
    QWidget* MainForm() const { return mainForm_; }

    // Owned components (registered by the components themselves).
    void AddComponent(Component* c);
    void RemoveComponent(Component* c);
    Component* FindComponent(const std::string& name) const;  // without regard to case

private:
    bool terminated_ = false;
    bool running_ = false;
    QPointer<QWidget> mainForm_;
    std::vector<Component*> components_;
};

Application& application();

// A handler wired to a control: what it raises goes to the application's handler.
template <class F>
auto guarded(F f)
{
    return [f] {
        try {
            f();
        } catch (...) {
            application().HandleCurrentException();
        }
    };
}

// Replaces the application object with a fresh one (new start of the program).
void resetApplication();

// QApplication that hands every exception escaping an event handler to application(), gives the
// activation back after each modal window (ActivationReturn) and makes the list of each file dialog
// readable as it shows (FileDialogLists).
class QtApplication : public QApplication {
public:
    QtApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
