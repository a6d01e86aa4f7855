#pragma once
// Internal: scanning SQL text past quoted texts and comments.
#include <cstddef>
#include <string>

namespace db::detail {

// Letters, digits, "_" and "$" make up unquoted names and parameter names.
inline bool identChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// The end of the quoted text ('...' or "...", a doubled quote inside) or comment ("--" up to the line
// feed, "/* */") that starts at i; i itself when none starts there. An open one runs to the end.
inline size_t skipQuotedOrComment(const std::string& sql, size_t i)
{
    if (i >= sql.size()) return i;
    char c = sql[i];
    if (c == '\'' || c == '"') {
        size_t e = i + 1;
        while ((e = sql.find(c, e)) != std::string::npos) {
            if (e + 1 < sql.size() && sql[e + 1] == c) {
                e += 2;
                continue;
            }
            return e + 1;
        }
        return sql.size();
    }
    if (sql.compare(i, 2, "--") == 0) {
        size_t e = sql.find('\n', i);
        return e == std::string::npos ? sql.size() : e;
    }
    if (sql.compare(i, 2, "/*") == 0) {
        size_t e = sql.find("*/", i + 2);
        return e == std::string::npos ? sql.size() : e + 2;
    }
    return i;
}

}  // namespace db::detail
