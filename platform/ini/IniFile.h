#pragma once
// INI files as the Windows profile functions read them: section and key names without regard to
// case, a missing file or key gives the default, and every read goes to the file again.
#include <string>

namespace ini {

// The path of an existing file whose name matches the last part of `path` without regard to case
// ("QORV.INI", "Qorv.ini", "qorv.ini" are one file); `path` itself when it exists or nothing matches.
// Folders are taken as written.
std::string findFileIgnoringCase(const std::string& path);

// Whether a file (not a folder) of that name exists, its name compared without regard to case.
bool fileExistsIgnoringCase(const std::string& path);

}  // namespace ini

class IniFile {
public:
    explicit IniFile(std::string path);

    // The value after '=' as the profile functions give it: blanks around key and value dropped,
    // then one pair of matching quotes (" or ') around the value removed. A CRLF file's CR and a
    // leading BOM are ignored; lines that are not valid UTF-8 are read as WIN1252. Only the first
    // section of a name is searched, and its first matching key wins.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;

    // Replaces the key's value, adding the key, the section or the file as needed; other lines are
    // kept byte for byte. Raises Exception when the file cannot be written.
    void writeString(const std::string& section, const std::string& key, const std::string& value);

    // The path given at construction.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
