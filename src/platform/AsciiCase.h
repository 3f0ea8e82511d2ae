#pragma once
// Letter case of ASCII text, the way Windows compares switches, schemes, catalog keys and key
// names of our own: only A-Z and a-z fold, whatever the locale; other bytes compare as they are.

#include <string>
#include <string_view>

constexpr char AsciiToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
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

// Negative, zero or positive as `a` sorts before, with or after `b`, bytes compared unsigned
// after folding (the order of _mbsicmp on ASCII text).
constexpr int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiToLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiToLower(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareIgnoringAsciiCase(a, b) == 0;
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
