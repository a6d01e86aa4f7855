#pragma once
// The test server that scripts/fbserver runs: stopped and started again by the tests that need it gone.
#include <QString>
#include <string>

namespace testsupport {

struct ScriptRun {
    bool ok = false;
    std::string said;  // what it wrote to its error output
};

// scripts/fbserver on a port, with the root folder that PREV_FB_ROOT names (or its own).
ScriptRun fbserver(const std::string& port, const QString& what);

// The port of a PREV_FB_SERVER ("127.0.0.1/3051"); empty when it names none.
std::string portOf(const std::string& server);

// True when something accepts a connection on 127.0.0.1 at the port.
bool answers(const std::string& port);

// Empty when scripts/fbserver runs the server that a PREV_FB_SERVER names, so that a test can stop and
// start it again; otherwise why not.
std::string notRestartable(const std::string& server);

// Stops the server on a port, and starts it again at the latest when the scope ends.
class ServerStopped {
public:
    explicit ServerStopped(std::string port);
    ~ServerStopped() { start(); }
    ServerStopped(const ServerStopped&) = delete;
    ServerStopped& operator=(const ServerStopped&) = delete;
    void start();

private:
    std::string port_;
    bool down_ = true;
};

}  // namespace testsupport
