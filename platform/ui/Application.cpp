/*
 * Keeps one application object behind a function-local static that resetApplication replaces.
 * Errors from creation handlers, guarded handlers and Qt event dispatch all reach its
 * HandleException. Components add themselves on construction and remove themselves on destruction,
 * so FindComponent only sees live ones. Run shows the main form and runs the Qt loop, and
 * Terminate quits that loop or, before it starts, makes Run return at once.
 */
#include "platform/ui/Application.h"

#include <QWidget>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"
#include "platform/ui/ActivationReturn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileDialogLists.h"

namespace ui {

namespace {
std::unique_ptr<Application>& current()
{
    static std::unique_ptr<Application> app = std::make_unique<Application>();
    return app;
}
}  // namespace

Application& application()
{
    return *current();
}

void resetApplication()
{
    current() = std::make_unique<Application>();
}

Component::Component(std::string name) : Name(std::move(name))
{
    // Registers with the application current at this moment; the destructor removes the pointer
    // from whichever one is current then.
    application().AddComponent(this);
}

Component::~Component()
{
    application().RemoveComponent(this);
}

std::string Application::ParamStr(int i) const
{
    // A negative or too large index gives an empty string: with Params {prog, a}, ParamStr(2) is
    // "".
    return i >= 0 && i < static_cast<int>(Params.size()) ? Params[static_cast<size_t>(i)] : std::string();
}

void Application::HandleException(const std::exception& e)
{
    // EAbort is dropped before OnException, so an installed handler never sees it.
    if (dynamic_cast<const EAbort*>(&e)) return;
    if (OnException) {
        OnException(e);
        return;
    }
    showMessage(e.what(), Title, Icon::Error);
}

void Application::HandleCurrentException()
{
    try {
        // Rethrows the exception being handled, so this must run inside a catch block.
        throw;
    } catch (const std::exception& e) {
        HandleException(e);
    } catch (...) {
        // A non-standard exception is wrapped so it takes the same path and shows a text.
        HandleException(Exception("Erro desconhecido"));
    }
}

bool Application::RunCreation(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        HandleCurrentException();
        return false;
    }
}

void Application::Terminate()
{
    terminated_ = true;
    if (running_ && QCoreApplication::instance()) QCoreApplication::quit();
}

int Application::Run(QWidget* mainForm)
{
    if (!mainForm || terminated_) return 0;
    mainForm->show();
    // Where no window manager runs, nothing else gives the main window the keyboard (nor its tooltips).
    mainForm->activateWindow();
    // Checked again because showing and activating the form can run handlers that call Terminate.
    if (terminated_) return 0;
    running_ = true;
    mainForm_ = mainForm;
    int rc = QCoreApplication::exec();
    mainForm_ = nullptr;
    running_ = false;
    return rc;
}

void Application::AddComponent(Component* c)
{
    components_.push_back(c);
}

void Application::RemoveComponent(Component* c)
{
    // Removes every copy of the pointer.
    std::erase(components_, c);
}

Component* Application::FindComponent(const std::string& name) const
{
    for (auto* c : components_)
        if (text::sameText(c->Name, name)) return c;
    return nullptr;
}

QtApplication::QtApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    new ActivationReturn(this);
}

bool QtApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        if (event->type() == QEvent::Show) makeFileListReadable(receiver);
        return QApplication::notify(receiver, event);
    } catch (...) {
        application().HandleCurrentException();
        // The error has already been reported, and the event counts as not handled.
        return false;
    }
}

}  // namespace ui
