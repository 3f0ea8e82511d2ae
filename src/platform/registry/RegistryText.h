#pragma once
// The text forms of a registry file: the escaped strings that Wine writes for key names, value
// names and string data, and the conversions between the UTF-16 that the registry holds and the
// UTF-8 that the program's strings carry. Names compare as the registry compares them.

#include <cstddef>
#include <string>
#include <string_view>

bool IsAsciiHexDigit(char c);
// The value of a digit for which IsAsciiHexDigit holds.
unsigned HexDigitValue(char c);

// Reads an escaped string from src up to `endChar`, as Wine's reader does: C escapes, \x with up
// to four hex digits, octal with up to three digits, any other "\c" as c, raw UTF-8 (an invalid
// byte is dropped). Appends the units to out and returns how many bytes of src were used,
// including endChar; std::string_view::npos when src ends before endChar.
std::size_t ParseEscaped(std::string_view src, char endChar, std::u16string& out);

// Appends str escaped as Wine writes it; the two characters of `escape` get a backslash too.
void AppendEscaped(std::string& out, std::u16string_view str, const char escape[2]);

// Text as the registry stores it: UTF-16LE bytes, and back (an odd last byte is dropped).
std::string Utf16LeBytes(std::u16string_view text);
std::u16string Utf16LeUnits(std::string_view bytes);
// UTF-8 text as the data of a string value: UTF-16LE bytes with the terminating NUL.
std::string StringValueData(std::string_view text);

// The lower-case form of one UTF-16 unit, as registry names fold (ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic).
char16_t FoldUnit(char16_t unit);
// <0, 0 or >0 as a is before, equal to or after b in the registry's order: unit by unit on the
// folded units, a shorter name before a longer one it begins.
int CompareNames(std::u16string_view a, std::u16string_view b);
// The folded form of name: equal for exactly the names that CompareNames finds equal.
std::u16string FoldName(std::u16string_view name);
