// SIGTERM, SIGHUP and SIGINT end the real program cleanly, whatever it shows: it exits within a few
// seconds with status 0, leaves no lock of the engine behind and the database intact, with nothing
// stored that the program had not saved.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/Connection.h"
#include "support/Installation.h"
#include "support/TestDb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct SignalCase {
    const char* name;
    int signal;
    const char* steps;  // what the driver does first (see tests/driver)
    const char* shown;  // the driver's report line once the program waits for its user
    std::function<void(testdb::Installation&)> prepare;
    const char* unsaved = "";  // a table that must stay empty: its rows were never saved
};

void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

// The built program, started from a link in the installation's folder (the program's folder) as the
// launcher starts it, driven from inside by the test driver loaded as its style.
class RunningProgram {
public:
    RunningProgram(const testdb::Installation& inst, const std::string& lockFolder, const std::string& steps)
        : report_(inst.folder() + "/driver.txt")
    {
        const std::string program = inst.folder() + "/prevcontas";
        fs::create_symlink(PREV_PROGRAM_FILE, program);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            if (!var.starts_with("FIREBIRD_LOCK=") && !var.starts_with("QT_") && !var.starts_with("PREV_DRIVER"))
                env.push_back(var);
        }
        env.insert(env.end(), {"QT_QPA_PLATFORM=offscreen", "LC_ALL=C.UTF-8", "FIREBIRD_LOCK=" + lockFolder,
                               std::string("QT_PLUGIN_PATH=") + PREV_PLUGINS_DIR, "QT_STYLE_OVERRIDE=prevdriver",
                               "PREV_DRIVER_REPORT=" + report_, "PREV_DRIVER_STEPS=" + steps});
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<std::string> args{program, "zv", "x", "JOAO", "DA", "SILVA"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string output = inst.folder() + "/output.txt";
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) pid_ = -1;
    }
    ~RunningProgram()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return pid_ > 0; }

    // Waits until the driver reports a line that starts with `line`; false when the program ends or
    // nothing comes within a generous limit.
    bool waitForReport(const std::string& line)
    {
        const auto limit = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < limit) {
            if (fs::exists(report_) &&
                std::string("\n").append(testdb::readFile(report_)).find(std::string("\n").append(line)) !=
                    std::string::npos)
                return true;
            if (ended(nullptr)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Sends the signal and waits for the program to end; the time it took, or nothing when it did not
    // end within a generous limit.
    std::optional<std::chrono::milliseconds> signalAndWait(int signal, int& status)
    {
        const auto sent = Clock::now();
        kill(pid_, signal);
        while (Clock::now() < sent + std::chrono::seconds(30)) {
            if (ended(&status)) return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    std::string report() const { return fs::exists(report_) ? testdb::readFile(report_) : std::string(); }

private:
    bool ended(int* status)
    {
        int s = 0;
        if (waitpid(pid_, &s, WNOHANG) != pid_) return false;
        pid_ = -1;
        if (status) *status = s;
        return true;
    }

    pid_t pid_ = -1;
    std::string report_;
};

class TerminationSignalsTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminationSignalsTest, EndsCleanly)
{
    const SignalCase& c = GetParam();
    testdb::Installation inst("2018");
    inst.createDatabases();
    if (c.prepare) c.prepare(inst);
    const std::string lockFolder = inst.folder() + "/lock";
    fs::create_directory(lockFolder);

    RunningProgram program(inst, lockFolder, c.steps);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForReport(c.shown)) << program.report() << testdb::readFile(inst.folder() + "/output.txt");

    int status = -1;
    const auto took = program.signalAndWait(c.signal, status);
    ASSERT_TRUE(took) << "the program did not end";
    RecordProperty("ms_to_end", static_cast<int>(took->count()));
    EXPECT_LT(took->count(), 5000) << "ms to end";
    ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "");
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The engine's locks went with the last connection; only its start-up marker stays, as after any run.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(lockFolder)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"fb_init"}));

    // The database passes a full validation and opens again, holding what the program saved.
    const std::string check = "gfix -v -full -user SYSDBA -password masterkey '" + inst.yearDatabase() + "' 2>&1";
    FILE* gfix = popen(check.c_str(), "r");
    ASSERT_NE(gfix, nullptr);
    std::string found;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, gfix)) found += buffer;
    EXPECT_EQ(pclose(gfix), 0) << found;
    EXPECT_EQ(found, "");
    db::Connection fresh;
    fresh.params = testdb::ownerParams(inst.yearDatabase());
    fresh.connect();
    const DataPacket stored = fresh.select("SELECT ENTE_NOME FROM PREV_RESPONSAVEL");
    ASSERT_EQ(stored.rows.size(), 1u);
    EXPECT_EQ(stored.rows[0][0].asString(), "PREFEITURA MUNICIPAL DE EXEMPLO") << "the letter typed is not stored";
    if (*c.unsaved) {
        EXPECT_EQ(fresh.select(std::string("SELECT * FROM ") + c.unsaved).rows.size(), 0u) << c.unsaved;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TerminationSignalsTest,
    ::testing::Values(
        SignalCase{"TermWhileTheMainWindowWaits", SIGTERM, "", "window", {}},
        SignalCase{"HangUpWithTheGeneralInformationFormOpen", SIGHUP, "menu Informações Gerais|type X",
                   "form frmcadgeral", {}},
        SignalCase{"InterruptWhileAStartUpWarningWaits", SIGINT, "",
                   "message Não foram Encontradas Entidades do tipo \"INSTITUTO OU FUNDO DE PREVIDÊNCIA!.",
                   [](testdb::Installation& inst) { inst.exec("UPDATE TABEMPRESA SET TIPO = 1 WHERE TIPO = 8"); }},
        // Answered "No", the question would store the new bimester's lines with the value typed.
        SignalCase{"TermWhileAskingWhetherToDiscardAnAnnexsNewLines", SIGTERM,
                   "combo cbBim 0|list lstBIMESTRAIS 2|button &Digitar|type 5|button BtnCancelar",
                   "message Deseja cancelar as alterações?", {}, "PREV_ANEXO2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
