// Builds a sample installation: prevdemo <folder> <year> <fixtures folder>
// The folder gets "Qorv.ini" (local layout on this machine), the year's accounting database
// ARQ<year>/QORV<year>.FDB and the chart-of-accounts database TABDEF/TCE_PCASP.FDB, both made
// from the SQL scripts of the fixtures folder. Existing databases are replaced.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void createDatabase(const fs::path& file, const fs::path& fixtures, const std::vector<std::string>& scripts)
{
    fs::create_directories(file.parent_path());
    fs::remove(file);
    db::ConnectionParams owner;
    owner.database = file.string();
    owner.user = "SYSDBA";
    owner.password = "masterkey";
    db::Connection::createDatabase(owner);
    db::Connection c;
    c.params = owner;
    for (const auto& script : scripts) db::runScript(c, readFile(fixtures / script));
    c.disconnect();
    std::printf("%s\n", file.string().c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <folder> <year> <fixtures folder>\n", argv[0]);
        return 2;
    }
    try {
        const fs::path folder = fs::absolute(argv[1]).lexically_normal();
        const std::string year = argv[2];
        const fs::path fixtures = argv[3];
        fs::create_directories(folder);

        IniFile ini((folder / "Qorv.ini").string());
        ini.writeString("QORV", "ano", year);
        ini.writeString("QORV", "SO_Servidor", "LINUX");
        ini.writeString("QORV", "Caminho_Base_Dados", folder.string() + "/");

        createDatabase(folder / ("ARQ" + year) / ("QORV" + year + ".FDB"), fixtures,
                       {"qorv_schema.sql", "qorv_demo_seed.sql"});
        createDatabase(folder / "TABDEF" / "TCE_PCASP.FDB", fixtures, {"tce_pcasp_schema.sql", "tce_pcasp_seed.sql"});
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "prevdemo: %s\n", e.what());
        return 1;
    }
}
