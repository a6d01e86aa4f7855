#pragma once
// isql-fb running the SQL texts the program sent, in the character set the program's connection used.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Text.h"

struct IsqlRun {
    double seconds = 0;  // including its attach
    bool ok = false;
};

// Writes the texts to script in charset and runs them on database, their output thrown away.
inline IsqlRun runIsql(const std::vector<std::string>& sqls, const std::string& charset, const std::string& script,
                       const std::string& database)
{
    {
        std::ofstream out(script);
        out << "SET HEADING OFF;\n";
        for (const std::string& s : sqls) out << (charset == "WIN1252" ? win1252::fromUtf8(s) : s) << ";\n";
    }
    const std::string cmd = "isql-fb -q -ch " + charset + " -user SYSDBA -i " + script + " " + database + " > /dev/null";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), rc == 0};
}
