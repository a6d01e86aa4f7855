/*
 * Byte-level helpers over UTF-8 strings, plus conversion between UTF-8 and the single-byte WIN1252
 * set. The case helpers touch only ASCII letters, except upper, which hands the text to Qt. pos,
 * length and copy count code points by skipping continuation bytes (10xxxxxx), so they assume
 * well-formed UTF-8, which validUtf8 can check. The win1252 pair share one table for bytes 0x80 to
 * 0x9F; bytes from 0xA0 up map to the code point of the same number in both directions.
 */
#include "platform/core/Text.h"

#include <QString>
#include <cstdio>

#include "platform/core/Exceptions.h"

namespace text {

std::string upperAscii(std::string s)
{
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

std::string lowerAscii(std::string s)
{
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// Comparing sizes first avoids upper-casing both strings when their lengths differ. Non-ASCII
// bytes must match exactly.
bool sameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && upperAscii(a) == upperAscii(b);
}

std::string upper(const std::string& s)
{
    return QString::fromStdString(s).toUpper().toStdString();
}

// Every byte up to 0x20 counts as blank, so tabs and line feeds are trimmed too. Bytes of
// multi-byte characters are above 0x20 and stay.
std::string trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to)
{
    // An empty pattern would match at every position without end, so the text is returned
    // unchanged.
    if (from.empty()) return s;
    size_t p = 0;
    while ((p = s.find(from, p)) != std::string::npos) {
        s.replace(p, from.size(), to);
        // The search resumes after the inserted text, so a replacement that contains the pattern
        // is not replaced again: "aa" with "a" replaced by "aa" gives "aaaa".
        p += to.size();
    }
    return s;
}

bool startsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Always returns at least one part and keeps empty ones: "" gives one empty part, and "a,,b" gives
// "a", "" and "b".
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    size_t b = 0;
    for (;;) {
        size_t e = s.find(sep, b);
        parts.push_back(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        b = e + 1;
    }
    return parts;
}

// Finds the needle by bytes, then turns the byte offset into a 1-based code point position by
// counting the characters before it.
size_t pos(const std::string& needle, const std::string& hay)
{
    size_t p = hay.find(needle);
    if (p == std::string::npos) return 0;
    return length(hay.substr(0, p)) + 1;
}

size_t length(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Records the byte offset of every code point, then slices between two offsets. For "ação" with
// start 2 and count 2, the offsets are 0, 1, 3 and 5; b is 1, and endIdx 3 gives e 5, so the
// result is "çã". A start below 1 counts from 1, and a count past the end stops at the end of the
// text.
std::string copy(const std::string& s, long long start, long long count)
{
    if (count <= 0) return {};
    if (start < 1) start = 1;
    // Byte offsets of code points.
    std::vector<size_t> offs;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) offs.push_back(i);
    long long n = static_cast<long long>(offs.size());
    if (start > n) return {};
    long long endIdx = start - 1 + count;  // exclusive, 0-based
    size_t b = offs[static_cast<size_t>(start - 1)];
    size_t e = endIdx >= n ? s.size() : offs[static_cast<size_t>(endIdx)];
    return s.substr(b, e - b);
}

bool validUtf8(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra;
        char32_t cp;
        // Lead bytes C0, C1 and F5 upward are refused outright, since they can only begin overlong
        // or out-of-range forms. The remaining checks work on the decoded code point.
        if (c < 0x80) { ++i; continue; }
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        // The sequence must end before the text does, because i + extra is the index of its last
        // byte.
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace text

namespace win1252 {

namespace {
// Code points of bytes 0x80..0x9F; 0 where WIN1252 defines no character.
const char32_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Encodes one code point in one to four bytes, following the standard UTF-8 bit layout.
void putUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::string toUtf8(const std::string& bytes)
{
    std::string out;
    // Each high byte grows to at most three bytes, so the reserve is only an estimate.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (b < 0xA0) {
            char32_t cp = high[b - 0x80];
            putUtf8(out, cp ? cp : b);
        } else {
            putUtf8(out, b);
        }
    }
    return out;
}

std::string fromUtf8(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Takes the sequence length from the lead byte's high bits. A continuation byte, or a byte
        // from 0xF8 up, used as a lead gives 0 and raises. The mask that follows keeps the lead's
        // payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
        int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + len > utf8.size())
            throw TDBXError("Texto com codificação UTF-8 inválida");
        char32_t cp = c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        std::string ch = utf8.substr(i, len);
        i += len;
        // Code points 0xA0 to 0xFF are written as the single byte of the same value.
        if (cp >= 0xA0 && cp <= 0xFF) {
            out += static_cast<char>(cp);
            continue;
        }
        bool found = false;
        // Otherwise the table is searched from code point back to byte; for example, U+20AC
        // becomes byte 0x80.
        for (int k = 0; k < 32; ++k)
            if (high[k] == cp) {
                out += static_cast<char>(0x80 + k);
                found = true;
                break;
            }
        if (!found && cp >= 0x80 && cp < 0xA0 && high[cp - 0x80] == 0) {
            out += static_cast<char>(cp);  // undefined bytes round-trip as themselves
            found = true;
        }
        // Anything else has no WIN1252 byte, and the error names the character and its U+ code.
        if (!found) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            throw TDBXError("O caractere \"" + ch + "\" (" + code +
                            ") não pode ser gravado no banco de dados (conjunto de caracteres WIN1252)");
        }
    }
    return out;
}

}  // namespace win1252
