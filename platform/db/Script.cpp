// SQL scripts with SET TERM blocks, as the fixture and demo databases are written.
#include <cctype>

#include "platform/core/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

namespace db {

namespace {

// Commit statements and session settings are dropped, compared trimmed and upper-cased, because
// each statement is run on its own.
bool skippable(const std::string& stmt)
{
    std::string u = text::upperAscii(text::trim(stmt));
    return u.empty() || u == "COMMIT" || u == "COMMIT WORK" || text::startsWith(u, "SET SQL DIALECT") ||
           text::startsWith(u, "SET NAMES") || text::startsWith(u, "SET AUTODDL");
}

// Only comments and blanks.
bool blank(const std::string& s)
{
    // A piece made only of comments, such as a comment after the last terminator, yields no
    // statement.
    size_t i = 0;
    while (i < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[i]))) {
            ++i;
        } else if (s.compare(i, 2, "--") == 0) {
            size_t e = s.find('\n', i);
            i = e == std::string::npos ? s.size() : e + 1;
        } else if (s.compare(i, 2, "/*") == 0) {
            size_t e = s.find("*/", i + 2);
            i = e == std::string::npos ? s.size() : e + 2;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

// Splits at the current terminator outside quoted texts and comments. After "SET TERM ^ ;", the
// semicolons inside a procedure body stay in cur until "^" is reached.
std::vector<std::string> splitScript(const std::string& script)
{
    std::vector<std::string> out;
    std::string term = ";";
    std::string cur;
    size_t i = 0;
    auto flush = [&] {
        std::string t = text::trim(cur);
        cur.clear();
        if (blank(t)) return;
        std::string u = text::upperAscii(t);
        // "SET TERM x" changes the terminator.
        if (text::startsWith(u, "SET TERM")) {
            // The new terminator is whatever follows the eight characters of "SET TERM", trimmed:
            // with "^" current, "SET TERM ;^" leaves "SET TERM ;" and sets ";".
            term = text::trim(t.substr(8));
            return;
        }
        if (!skippable(t)) out.push_back(t);
    };
    while (i < script.size()) {
        char c = script[i];
        if (size_t end = detail::skipQuotedOrComment(script, i); end != i) {
            cur.append(script, i, end - i);
            i = end;
        } else if (script.compare(i, term.size(), term) == 0) {
            // SET TERM itself ends with the old terminator.
            i += term.size();
            flush();
        } else {
            cur += c;
            ++i;
        }
    }
    // The last flush picks up a final statement that has no terminator.
    flush();
    return out;
}

void runScript(Connection& conn, const std::string& script)
{
    conn.connect();
    // Each statement is sent separately through conn.execute.
    for (const auto& stmt : splitScript(script)) conn.execute(stmt);
}

}  // namespace db
