#pragma once
// Text helpers over UTF-8 strings.
#include <string>
#include <vector>

namespace text {

// ASCII letters only, as names of tables, columns and keys are compared.
std::string upperAscii(std::string s);
std::string lowerAscii(std::string s);
bool sameText(const std::string& a, const std::string& b);

// Unicode-aware upper case (accented letters too).
std::string upper(const std::string& s);

// Trims blanks and control characters at both ends (as the runtime's Trim).
std::string trim(const std::string& s);

std::string replaceAll(std::string s, const std::string& from, const std::string& to);
bool startsWith(const std::string& s, const std::string& prefix);
bool endsWith(const std::string& s, const std::string& suffix);
std::vector<std::string> split(const std::string& s, char sep);

// 1-based position of the first occurrence of needle in hay, 0 when absent (as Pos).
size_t pos(const std::string& needle, const std::string& hay);
// Characters (code points) counted from 1; reaches only as far as the text does (as Copy).
std::string copy(const std::string& s, long long start, long long count);
// Length in code points.
size_t length(const std::string& s);
// Well-formed UTF-8: no overlong forms, surrogates or code points beyond Unicode.
bool validUtf8(const std::string& s);

}  // namespace text

namespace win1252 {

// UTF-8 to WIN1252 bytes; raises TDBXError naming the character when WIN1252 has no such character.
std::string fromUtf8(const std::string& utf8);
// WIN1252 bytes to UTF-8 (bytes WIN1252 leaves undefined map to the same code point).
std::string toUtf8(const std::string& bytes);

}  // namespace win1252
