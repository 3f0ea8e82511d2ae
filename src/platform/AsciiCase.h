#pragma once
// Letter case of ASCII text, the way Windows compares switches, schemes, catalog keys and key
// names of our own: only A-Z and a-z fold, whatever the locale; other bytes compare as they are.
// UTF-16 units fold the same way, for the names of version blocks.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

template <typename Char> constexpr Char AsciiToLower(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char> constexpr Char AsciiToUpper(Char c) {
    return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

inline std::string AsciiLowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = AsciiToLower(c);
    return lowered;
}

inline std::string AsciiUppered(std::string_view text) {
    std::string uppered(text);
    for (char& c : uppered)
        c = AsciiToUpper(c);
    return uppered;
}

namespace ascii_case {

template <typename Char>
constexpr int Compare(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    using Unit = std::make_unsigned_t<Char>;
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<Unit>(AsciiToLower(a[i]));
        const auto cb = static_cast<Unit>(AsciiToLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace ascii_case

// Negative, zero or positive as `a` sorts before, with or after `b`, bytes compared unsigned
// after folding (the order of _mbsicmp on ASCII text).
constexpr int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return ascii_case::Compare(a, b);
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareIgnoringAsciiCase(a, b) == 0;
}

constexpr bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && ascii_case::Compare(a, b) == 0;
}

constexpr bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// For ordered maps keyed without letter case.
struct CLessIgnoringAsciiCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return CompareIgnoringAsciiCase(a, b) < 0;
    }
};
