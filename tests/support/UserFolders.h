/*
 * Saves HOME and XDG_CONFIG_HOME and points them at a fresh QTemporaryDir and its .config for the
 * object's life. On destruction, each old value is restored, or the variable is unset if it was
 * unset before.
 */
#pragma once
// Points the user's home and configuration folders at a temporary folder while the object lives.

#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class UserFolders {
public:
    UserFolders()
    {
        // An unset variable is saved as nullopt, so the destructor can unset it rather than leave
        // it empty.
        for (const char* v : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* old = std::getenv(v);
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
        }
        setenv("HOME", qPrintable(home()), 1);
        setenv("XDG_CONFIG_HOME", qPrintable(home() + "/.config"), 1);
    }
    ~UserFolders()
    {
        for (const auto& [v, old] : saved_)
            if (old) setenv(v.c_str(), old->c_str(), 1);
            else unsetenv(v.c_str());
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;
    QString home() const { return dir_.path(); }

private:
    // Declared before saved_, so it is built before the constructor body calls home(), and removed
    // only after the destructor has restored the variables.
    QTemporaryDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testsupport
