/*
 * Builds a sample installation in a temporary folder. The constructor writes Qorv.ini with the
 * year, the folder as database path and a Linux server type, and points the program's module paths
 * at a file in the folder; the destructor clears those paths. Database paths derive from folder
 * and year, the create calls make parent directories first, and exec connects as owner to the year
 * database.
 */
#include "support/Installation.h"

#include <filesystem>

#include "app/ConfigPaths.h"
#include "platform/ini/IniFile.h"

namespace fs = std::filesystem;

namespace testdb {

Installation::Installation(const std::string& year) : year_(year)
{
    IniFile ini(dir_.file("Qorv.ini"));
    ini.writeString("QORV", "ano", year);
    // The trailing slash is added here because the folder path has none.
    ini.writeString("QORV", "Caminho_Base_Dados", dir_.path() + "/");
    ini.writeString("QORV", "SO_Servidor", "LINUX");
    SetModulePaths(dir_.file("prevcontas"));
}

Installation::~Installation()
{
    ClearModulePaths();
}

std::string Installation::yearDatabase() const
{
    // For year "2018" in folder /tmp/x this gives /tmp/x/ARQ2018/QORV2018.FDB.
    return dir_.path() + "/ARQ" + year_ + "/QORV" + year_ + ".FDB";
}

std::string Installation::chartDatabase() const
{
    return dir_.path() + "/TABDEF/TCE_PCASP.FDB";
}

void Installation::createYearDatabase(const std::vector<std::string>& fixtures)
{
    fs::create_directories(fs::path(yearDatabase()).parent_path());
    createDatabase(yearDatabase(), fixtures);
}

void Installation::createChartDatabase(const std::vector<std::string>& fixtures)
{
    fs::create_directories(fs::path(chartDatabase()).parent_path());
    createDatabase(chartDatabase(), fixtures);
}

void Installation::createDatabases()
{
    createYearDatabase();
    createChartDatabase();
}

void Installation::exec(const std::string& sql)
{
    db::Connection c;
    c.params = ownerParams(yearDatabase());
    c.connect();
    c.execute(sql);
}

void Installation::setIni(const std::string& key, const std::string& value)
{
    IniFile(dir_.file("Qorv.ini")).writeString("QORV", key, value);
}

}  // namespace testdb
