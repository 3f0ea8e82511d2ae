/*
 * Converts between UTF-8 and UTF-16 and puts U+FFFD in place of every ill-formed part.
 * ValidSequenceLength checks one UTF-8 sequence strictly. MakeValidUtf8 and Utf8ToUtf16 step
 * through a text with it and replace one bad byte at a time, and DecodeSequence gives the code
 * point of a checked sequence. Both UTF-16 readers share one template that pairs surrogates and
 * writes through AppendUtf8.
 */
#include "platform/Utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t ValidSequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are refused because they could only begin overlong forms; likewise E0 9F BF fails
    // the low bound of 0xA0, while E0 A0 80 passes as U+0800.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and this is checked before any of its
    // bytes are read.
    if (text.size() - i < length)
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

// The code point of the valid sequence of `length` bytes at text[i].
char32_t DecodeSequence(std::string_view text, std::size_t i, std::size_t length) {
    static constexpr unsigned char kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // The lead byte keeps its payload bits and each continuation byte adds six: C3 A9 gives (0x03
    // << 6) | 0x29 = 0xE9.
    char32_t value = static_cast<unsigned char>(text[i]) & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k)
        value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return value;
}

// count UTF-16 units, unit(k) the k-th, as UTF-8.
template <typename Unit> std::string Utf16UnitsToUtf8(std::size_t count, Unit unit) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t u = unit(i);
        // Most text is ASCII.
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u < 0xD800 || u > 0xDFFF) {
            AppendUtf8(out, u);
        } else if (u <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            // A lone low surrogate, or a high one at the end or before a unit that is not a low
            // surrogate, becomes U+FFFD.
            AppendUtf8(out, kReplacement);
        }
    }
    return out;
}

} // namespace

// Picks the byte count by range: below 0x80 one byte, below 0x800 two, below 0x10000 three, else
// four.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint <= 0xFFFF) {
        out += static_cast<char16_t>(codePoint);
    } else {
        // U+1F600 lies 0xF600 above 0x10000, which splits into 0xD83D and 0xDE00.
        out += static_cast<char16_t>(0xD800 | ((codePoint - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 | ((codePoint - 0x10000) & 0x3FF));
    }
}

std::string MakeValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = ValidSequenceLength(text, i)) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            AppendUtf8(out, kReplacement);
            ++i;
        }
    }
    return out;
}

std::string Utf16LeToUtf8(const unsigned char* data, std::size_t count) {
    // Little-endian: the first byte of each pair is the low one.
    return Utf16UnitsToUtf8(
        count, [&](std::size_t k) -> char32_t { return data[2 * k] | (data[2 * k + 1] << 8); });
}

std::string Utf16ToUtf8(std::u16string_view text) {
    return Utf16UnitsToUtf8(text.size(), [&](std::size_t k) -> char32_t { return text[k]; });
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // ASCII skips the sequence check. A bad byte is replaced and the scan moves on by one, so
        // the next byte may still begin a valid sequence.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out.push_back(static_cast<char16_t>(text[i++]));
            continue;
        }
        const std::size_t length = ValidSequenceLength(text, i);
        AppendUtf16(out, length ? DecodeSequence(text, i, length) : kReplacement);
        i += length ? length : 1;
    }
    return out;
}
