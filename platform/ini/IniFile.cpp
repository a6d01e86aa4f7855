/*
 * Reads and writes INI files the way the Windows profile functions do, going back to the file on
 * every call. readLines loads the whole file, drops a leading UTF-8 BOM and each line's trailing
 * CR, and keeps each line both as raw bytes and as UTF-8. sectionName, keyOf and findSection work
 * on the decoded copy. writeString edits the raw lines and writes them all back with the line end
 * the file used.
 */
#include "platform/ini/IniFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Text.h"

namespace fs = std::filesystem;

namespace ini {

std::string findFileIgnoringCase(const std::string& path)
{
    std::error_code ec;
    // An empty path, or one that exists as written, is returned unchanged, so the directory is
    // listed only when the exact name is missing.
    if (path.empty() || fs::exists(path, ec)) return path;
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A name without a slash is looked up in the current directory; a folder that cannot be listed
    // sets ec and gives back the path.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec) return path;
    for (const auto& entry : it) {
        std::string candidate = entry.path().filename().string();
        // The first entry in directory order that matches wins, and the folder prefix stays as
        // written, e.g. "conf/QORV.INI" with an entry "qorv.ini" gives "conf/qorv.ini".
        if (text::sameText(candidate, name)) return folder + candidate;
    }
    return path;
}

bool fileExistsIgnoringCase(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(findFileIgnoringCase(path), ec);
}

}  // namespace ini

namespace {

struct Lines {
    std::vector<std::string> raw;      // bytes of each line, without its line end
    std::vector<std::string> decoded;  // the same line in UTF-8
    bool crlf = false;
};

Lines readLines(const std::string& path)
{
    Lines lines;
    std::ifstream in(path, std::ios::binary);
    if (!in) return lines;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text::startsWith(content, "\xEF\xBB\xBF")) content.erase(0, 3);
    // One CRLF anywhere marks the whole file as CRLF, so writeString then ends every line with
    // CRLF.
    lines.crlf = content.find("\r\n") != std::string::npos;
    std::istringstream stream(content);
    std::string line;
    while (std::getline(stream, line)) {
        // getline splits on LF only, so the CR of a CRLF ending is removed here, from both the raw
        // and the decoded copy.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Each line is decoded on its own, so one file can mix UTF-8 and WIN1252 lines.
        lines.decoded.push_back(text::validUtf8(line) ? line : win1252::toUtf8(line));
        lines.raw.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::string> sectionName(const std::string& line)
{
    std::string t = text::trim(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    size_t close = t.find(']');
    // Without a closing bracket the rest of the line is the name, so "[Main" names Main; text
    // after ']' is ignored.
    return text::trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// Key of a "key=value" line and the offset of its value; nothing for blank and comment lines.
std::optional<std::pair<std::string, size_t>> keyOf(const std::string& line)
{
    std::string t = text::trim(line);
    if (t.empty() || t.front() == ';') return std::nullopt;
    // The first '=' is searched in the untrimmed line, so the offset points into the line as
    // stored and "a=b=c" gives key a and value "b=c".
    size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return std::make_pair(text::trim(line.substr(0, eq)), eq + 1);
}

// Index of the section's header line and one past its last line, when the section is present.
std::optional<std::pair<size_t, size_t>> findSection(const Lines& lines, const std::string& section)
{
    for (size_t i = 0; i < lines.decoded.size(); ++i) {
        auto name = sectionName(lines.decoded[i]);
        if (!name || !text::sameText(*name, section)) continue;
        size_t end = i + 1;
        while (end < lines.decoded.size() && !sectionName(lines.decoded[end])) ++end;
        return std::make_pair(i, end);
    }
    return std::nullopt;
}

// A value as the profile functions return it: blanks around it dropped, then one pair of matching
// quotes around it removed.
std::string profileValue(const std::string& written)
{
    std::string v = text::trim(written);
    // E.g. `  "abc"  ` gives abc; a lone quote or mismatched quotes are kept.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    // A missing file gives no lines, hence no section and the default.
    Lines lines = readLines(ini::findFileIgnoringCase(path_));
    auto range = findSection(lines, section);
    if (!range) return defaultValue;
    for (size_t i = range->first + 1; i < range->second; ++i) {
        auto k = keyOf(lines.decoded[i]);
        if (k && text::sameText(k->first, key)) return profileValue(lines.decoded[i].substr(k->second));
    }
    return defaultValue;
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    std::string file = ini::findFileIgnoringCase(path_);
    Lines lines = readLines(file);
    auto range = findSection(lines, section);
    bool replaced = false;
    if (range) {
        size_t insertAt = range->first + 1;
        for (size_t i = range->first + 1; i < range->second; ++i) {
            // insertAt follows the last non-blank line of the section, so a new key goes after its
            // entries and before blank lines that separate it from the next section.
            if (!text::trim(lines.decoded[i]).empty()) insertAt = i + 1;
            auto k = keyOf(lines.decoded[i]);
            if (k && text::sameText(k->first, key)) {
                // The line is rebuilt from its decoded text up to and including '=', so spacing
                // before the value stays and the old value, quotes included, is dropped.
                lines.raw[i] = lines.decoded[i].substr(0, k->second) + value;
                replaced = true;
                break;
            }
        }
        if (!replaced) lines.raw.insert(lines.raw.begin() + static_cast<long>(insertAt), key + "=" + value);
    } else {
        // A missing section is appended at the end; a missing file ends up holding only this
        // section.
        lines.raw.push_back("[" + section + "]");
        lines.raw.push_back(key + "=" + value);
    }

    std::string eol = lines.crlf ? "\r\n" : "\n";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines.raw) out << line << eol;
    out.close();
    // Open and write errors are checked once, after close, because a failed stream stays failed.
    if (!out) throw Exception("Cannot write the file " + file);
}
