#pragma once
// Fresh embedded databases for tests: each lives in a temporary folder of the test's own.
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace testdb {

// A temporary folder removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;

private:
    std::string path_;
};

// Points the embedded engine at a lock folder of this process's own (once per process).
void useOwnLockFolder();

std::string fixturePath(const std::string& name);
std::string readFile(const std::string& path);

// Empty when PREV_FB_SERVER and PREV_FB_SYSDBA_PASSWORD name the integration tests' server; otherwise
// which of them is missing and how to start that server.
std::string serverMissing();

// Owner of test databases and the user the program connects as.
db::ConnectionParams ownerParams(const std::string& path);
db::ConnectionParams programParams(const std::string& path);

// Creates a database at path and runs the named fixture scripts (files under tests/fixtures) in order.
void createDatabase(const std::string& path, const std::vector<std::string>& fixtures);

// The accounting database (schema + base seed) and the chart-of-accounts database (schema + seed).
void createAccountingDatabase(const std::string& path);
void createChartDatabase(const std::string& path);

}  // namespace testdb
