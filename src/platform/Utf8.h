#pragma once
// Conversions into valid UTF-8, the one text encoding of the program's strings.

#include <cstddef>
#include <string>
#include <string_view>

// text with every byte sequence that is not valid UTF-8 replaced by U+FFFD.
std::string MakeValidUtf8(std::string_view text);

// count UTF-16LE code units at data as UTF-8; an unpaired surrogate becomes U+FFFD. The units are
// read byte by byte, so data needs no alignment.
std::string Utf16LeToUtf8(const unsigned char* data, std::size_t count);

// Appends code point to out as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);
// Appends code point (at most U+10FFFF) to out as UTF-16: one unit, or a surrogate pair.
void AppendUtf16(std::u16string& out, char32_t codePoint);

// UTF-8 to UTF-16; every byte that is not part of a valid sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
