/*
 * Converts between the escaped text of a registry file and UTF-16. ParseEscaped reads escapes and
 * raw UTF-8 through ParseUtf8Char, AppendEscaped writes a form that ParseEscaped reads back to the
 * same units, and the UTF-16LE helpers turn units into the bytes a value holds. FoldUnit is the
 * one case mapping that CompareNames and FoldName share, which keeps ordering and lookups by
 * folded name in agreement.
 */
#include "platform/registry/RegistryText.h"

#include "platform/AsciiCase.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace {

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The escape letter of a control character, or '.' when it is written in octal.
constexpr char kControlEscapes[33] = ".......abtnvfr.............e....";

// Decodes the UTF-8 sequence whose lead byte src[i - 1] was already taken, the way Wine's reader
// does: a bad continuation stops the sequence and the character is dropped.
void ParseUtf8Char(std::string_view src, std::size_t& i, unsigned char lead, std::u16string& out) {
    int following = 0;
    unsigned value = 0;
    // Any other lead byte, such as C0, C1 or a continuation byte, goes to the else branch: only
    // that byte is consumed and nothing is appended.
    if (lead >= 0xC2 && lead <= 0xDF) {
        following = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        following = 2;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        following = 3;
        value = lead & 0x07;
    } else {
        return;
    }
    static constexpr unsigned kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    const int length = following;
    for (; following > 0; --following) {
        if (i >= src.size())
            return;
        // XOR with 0x80 maps a continuation byte 0x80..0xBF to 0..0x3F; any other byte stops the
        // sequence unconsumed, so ParseEscaped reads it next as a character of its own.
        const unsigned char next = static_cast<unsigned char>(src[i]) ^ 0x80;
        if (next >= 0x40)
            return;
        value = (value << 6) | next;
        ++i;
    }
    // An overlong form is dropped: E0 80 80 decodes to 0, below the 0x800 that three bytes must
    // reach.
    if (value < kMinimum[length] || value > 0x10FFFF)
        return;
    AppendUtf16(out, value);
}

} // namespace

bool IsAsciiHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned HexDigitValue(char c) {
    return c <= '9' ? c - '0' : AsciiToLower(c) - 'a' + 10;
}

std::size_t ParseEscaped(std::string_view src, char endChar, std::u16string& out) {
    std::size_t i = 0;
    while (i < src.size() && src[i] != endChar) {
        // Plain ASCII runs are most of a registry file.
        std::size_t run = i;
        while (run < src.size() && src[run] != endChar && src[run] != '\\' &&
               static_cast<unsigned char>(src[run]) < 0x80)
            ++run;
        if (run > i) {
            const std::size_t old = out.size();
            // Resizing once and widening each ASCII byte into place spares an append per
            // character.
            out.resize(old + (run - i));
            for (std::size_t k = i; k < run; ++k)
                out[old + k - i] = static_cast<char16_t>(src[k]);
            i = run;
            continue;
        }
        if (src[i] == '\\') {
            ++i;
            // A backslash as the last byte leaves i at the end, so the result is npos, as for a
            // missing endChar.
            if (i >= src.size())
                break;
            const char c = src[i];
            static constexpr std::string_view kLetters = "abefnrtv";
            static constexpr char16_t kValues[] = {'\a', '\b', 0x1B, '\f', '\n', '\r', '\t', '\v'};
            if (const std::size_t letter = kLetters.find(c); letter != std::string_view::npos) {
                out += kValues[letter];
                ++i;
                continue;
            }
            if (c == 'x') {
                ++i;
                // "\x" without a hex digit after it yields a plain 'x', so "\xg" reads as "xg".
                if (i >= src.size() || !IsAsciiHexDigit(src[i])) {
                    out += u'x';
                    continue;
                }
                unsigned value = 0;
                // At most four digits are taken: "\x00412" gives 'A' then '2'.
                for (int digits = 0; digits < 4 && i < src.size() && IsAsciiHexDigit(src[i]);
                     ++digits)
                    value = value * 16 + HexDigitValue(src[i++]);
                out += static_cast<char16_t>(value);
                continue;
            }
            if (IsOctalDigit(c)) {
                unsigned value = 0;
                for (int digits = 0; digits < 3 && i < src.size() && IsOctalDigit(src[i]); ++digits)
                    value = value * 8 + (src[i++] - '0');
                out += static_cast<char16_t>(value);
                continue;
            }
        }
        // Reached for a byte of 0x80 or more, or after a backslash with any other letter, where i
        // points at that letter: "\q" yields 'q' and "\"" yields a quote without ending the
        // string.
        const unsigned char ch = static_cast<unsigned char>(src[i++]);
        if (ch < 0x80)
            out += static_cast<char16_t>(ch);
        else
            ParseUtf8Char(src, i, ch, out);
    }
    if (i >= src.size())
        return std::string_view::npos;
    // The count includes endChar: for src ab"x and endChar '"', i stops at 2 and 3 is returned.
    return i + 1;
}

void AppendEscaped(std::string& out, std::u16string_view str, const char escape[2]) {
    char buffer[16];
    for (std::size_t i = 0; i < str.size(); ++i) {
        const char16_t c = str[i];
        const bool more = i + 1 < str.size();
        // A unit above 127 gets four digits when a hex digit follows: 0xE9 then 'a' becomes
        // "\x00e9a", since "\xe9a" would read back as 0xE9A.
        if (c > 127) {
            const char16_t next = more ? str[i + 1] : 0;
            const bool nextIsHex = more && next < 128 && IsAsciiHexDigit(static_cast<char>(next));
            std::snprintf(buffer, sizeof buffer, nextIsHex ? "\\x%04x" : "\\x%x", unsigned(c));
            out += buffer;
        } else if (c < 32) {
            if (kControlEscapes[c] != '.') {
                out += '\\';
                out += kControlEscapes[c];
            } else {
                // Likewise for octal: unit 1 followed by '5' is written "\0015", since "\15" would
                // read back as 13.
                const bool nextIsOctal = more && str[i + 1] >= '0' && str[i + 1] <= '7';
                std::snprintf(buffer, sizeof buffer, nextIsOctal ? "\\%03o" : "\\%o", unsigned(c));
                out += buffer;
            }
        } else {
            // Callers pass "[]" for key names and "\"\"" for quoted text, so both slots may hold
            // the same character.
            if (c == '\\' || c == static_cast<unsigned char>(escape[0]) ||
                c == static_cast<unsigned char>(escape[1]))
                out += '\\';
            out += static_cast<char>(c);
        }
    }
}

std::string Utf16LeBytes(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

std::u16string Utf16LeUnits(std::string_view bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return units;
}

std::string StringValueData(std::string_view text) {
    std::u16string units = Utf8ToUtf16(text);
    units += u'\0';
    return Utf16LeBytes(units);
}

char16_t FoldUnit(char16_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    // In the first ranges an even unit maps to the next one, in the second an odd one does: 0x100
    // gives 0x101, 0x101 stays, 0x139 gives 0x13A.
    const bool evenUpper = (c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1))
        return c + 1;
    return c;
}

int CompareNames(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Identical units skip folding; the first pair whose folded forms differ decides, so "ABC"
        // against "abd" compares 'c' with 'd' and is negative.
        if (a[i] == b[i])
            continue;
        const int difference = int(FoldUnit(a[i])) - int(FoldUnit(b[i]));
        if (difference != 0)
            return difference;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::u16string FoldName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded)
        c = FoldUnit(c);
    return folded;
}
