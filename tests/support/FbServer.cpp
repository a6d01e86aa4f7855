/*
 * Controls the test database server through the bash script scripts/fbserver, and probes its port
 * directly. fbserver passes the port in PREV_FB_PORT and reports success together with the
 * script's error output. notRestartable accepts only a loopback host/port value whose server the
 * script's status command recognises. ServerStopped stops the server when built and starts it
 * again once, by an explicit start() or in its destructor.
 */
#include "support/FbServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace testsupport {

ScriptRun fbserver(const std::string& port, const QString& what)
{
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PREV_FB_PORT", QString::fromStdString(port));
    script.setProcessEnvironment(environment);
    // tests/fixtures is two levels below the source tree.
    script.start("bash", {QString(PREV_FIXTURES_DIR) + "/../../scripts/fbserver", what});
    // A run that takes over two minutes, crashes or exits non-zero counts as failed; the error
    // output is kept either way for the message.
    const bool ended = script.waitForFinished(120000);
    return {ended && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0,
            script.readAllStandardError().trimmed().toStdString()};
}

std::string portOf(const std::string& server)
{
    const size_t slash = server.find('/');
    return slash == std::string::npos ? std::string() : server.substr(slash + 1);
}

bool answers(const std::string& port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) throw std::runtime_error("no socket to try port " + port);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    // std::stoi throws std::invalid_argument when the port has no leading digits.
    at.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    ::close(s);
    return connected;
}

std::string notRestartable(const std::string& server)
{
    // With no slash, find gives npos and the whole string becomes the host, while portOf gives
    // empty, so the check below rejects it.
    const std::string host = server.substr(0, server.find('/'));
    const std::string port = portOf(server);
    if ((host != "127.0.0.1" && host != "localhost") || port.empty() ||
        port.find_first_not_of("0123456789") != std::string::npos)
        return "PREV_FB_SERVER=" + server + " names no server of scripts/fbserver (127.0.0.1/<port>)";
    const ScriptRun status = fbserver(port, "status");
    if (status.ok) return {};
    return "PREV_FB_SERVER=" + server + " is not the server that scripts/fbserver restarts (" + status.said +
           "); PREV_FB_ROOT names that server's root folder";
}

ServerStopped::ServerStopped(std::string port) : port_(std::move(port))
{
    // The script also succeeds where it finds no server of its root folder to stop: the port tells.
    const ScriptRun r = fbserver(port_, "stop");
    EXPECT_TRUE(r.ok && !answers(port_))
        << "scripts/fbserver stop: " << (r.ok ? "the server still answers on port " + port_ : r.said);
}

void ServerStopped::start()
{
    // std::exchange clears down_ and returns its old value, so only the first call restarts; after
    // an explicit start() the destructor's call does nothing.
    if (!std::exchange(down_, false)) return;
    const ScriptRun r = fbserver(port_, "start");
    EXPECT_TRUE(r.ok) << "scripts/fbserver start: " << r.said;
}

}  // namespace testsupport
