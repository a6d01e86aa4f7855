/*
 * Sets up embedded Firebird databases for tests. Each process gets one lock folder through
 * FIREBIRD_LOCK, made on first use and removed at exit, and each TempDir gets a fresh folder under
 * the system temp directory. createDatabase creates the file with the owner's parameters and then
 * runs the fixture scripts over one connection, in the order listed.
 */
#include "support/TestDb.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testdb {

namespace {
std::string uniqueFolder(const std::string& prefix)
{
    std::random_device rd;
    for (;;) {
        // The process id and a random number keep folder names apart across processes;
        // create_directory returns false when the folder already exists, and the loop then draws
        // another number.
        fs::path p = fs::temp_directory_path() / (prefix + std::to_string(getpid()) + "-" + std::to_string(rd()));
        if (fs::create_directory(p)) return p.string();
    }
}
}  // namespace

void useOwnLockFolder()
{
    // The static initializer runs once per process, so later calls neither make another folder nor
    // register another exit handler.
    static const std::string lock = [] {
        std::string dir = uniqueFolder("prevtest-lock-");
        setenv("FIREBIRD_LOCK", dir.c_str(), 1);
        // Registered before the engine's own shutdown, so it runs after it.
        std::atexit([] {
            std::error_code ec;
            // The variable is read again at exit rather than captured; an error_code is passed so
            // that a failed removal is ignored.
            fs::remove_all(std::getenv("FIREBIRD_LOCK"), ec);
        });
        return dir;
    }();
}

TempDir::TempDir()
{
    useOwnLockFolder();
    path_ = uniqueFolder("prevtest-");
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const
{
    return path_ + "/" + name;
}

std::string serverMissing()
{
    std::string missing;
    for (const char* name : {"PREV_FB_SERVER", "PREV_FB_SYSDBA_PASSWORD"}) {
        if (std::getenv(name)) continue;
        // Names are joined with " and "; with both unset, the message starts "PREV_FB_SERVER and
        // PREV_FB_SYSDBA_PASSWORD not set".
        missing += (missing.empty() ? "" : " and ") + std::string(name);
    }
    if (missing.empty()) return {};
    return missing + " not set: start the test server with scripts/fbserver start, then set PREV_FB_SERVER="
                     "127.0.0.1/<its port: 3051 unless PREV_FB_PORT says another> and PREV_FB_SYSDBA_PASSWORD=masterkey "
                     "(scripts/test does both)";
}

std::string fixturePath(const std::string& name)
{
    return std::string(PREV_FIXTURES_DIR) + "/" + name;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing fixture throws here rather than running an empty script.
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

db::ConnectionParams ownerParams(const std::string& path)
{
    db::ConnectionParams p;
    p.database = path;
    p.user = "SYSDBA";
    p.password = "masterkey";
    return p;
}

db::ConnectionParams programParams(const std::string& path)
{
    db::ConnectionParams p;
    p.database = path;
    p.user = "QRMQORV8";
    p.password = "mzrq";
    p.role = "RoleName";
    return p;
}

void createDatabase(const std::string& path, const std::vector<std::string>& fixtures)
{
    // This is called here too, so that a database made without a TempDir still uses the process's
    // own lock folder.
    useOwnLockFolder();
    db::Connection::createDatabase(ownerParams(path));
    db::Connection c;
    c.params = ownerParams(path);
    // Each fixture file is read whole and run on the same owner connection, in the order given.
    for (const auto& f : fixtures) db::runScript(c, readFile(fixturePath(f)));
    c.disconnect();
}

void createAccountingDatabase(const std::string& path)
{
    createDatabase(path, {"qorv_schema.sql", "qorv_base_seed.sql"});
}

void createChartDatabase(const std::string& path)
{
    createDatabase(path, {"tce_pcasp_schema.sql", "tce_pcasp_seed.sql"});
}

}  // namespace testdb
