#pragma once
// A sample installation in a temporary folder: the program's folder with its "Qorv.ini" (local
// layout), the year's accounting database under ARQ<year>/ and TABDEF/TCE_PCASP.FDB.
#include <string>
#include <vector>

#include "support/TestDb.h"

namespace testdb {

class Installation {
public:
    // Creates the folder and "Qorv.ini" (ano = year, Caminho_Base_Dados = the folder) and sets the
    // program's module paths to a program file in it. Databases are made by the calls below.
    explicit Installation(const std::string& year = "2018");
    ~Installation();

    const std::string& folder() const { return dir_.path(); }  // without trailing "/"
    std::string yearDatabase() const;   // ARQ<year>/QORV<year>.FDB
    std::string chartDatabase() const;  // TABDEF/TCE_PCASP.FDB

    // The accounting database from the given fixtures (default: schema + base seed).
    void createYearDatabase(const std::vector<std::string>& fixtures = {"qorv_schema.sql", "qorv_base_seed.sql"});
    void createChartDatabase(const std::vector<std::string>& fixtures = {"tce_pcasp_schema.sql",
                                                                        "tce_pcasp_seed.sql"});
    // Both databases with their default fixtures.
    void createDatabases();

    // Runs SQL on the year database as its owner.
    void exec(const std::string& sql);
    // Sets a key of section QORV in the program folder's "Qorv.ini".
    void setIni(const std::string& key, const std::string& value);

private:
    TempDir dir_;
    std::string year_;
};

}  // namespace testdb
