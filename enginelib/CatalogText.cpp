/*
 * Handles the catalog's texts. It splits and joins comma lists, merges lists without duplicates,
 * parses version numbers with from_chars so that the locale has no effect, and copies texts into
 * callers' buffers, reporting the size needed when they do not fit.
 */
#include "CatalogText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

std::string_view Trim(std::string_view text) {
    // Only spaces and tabs count as blanks.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::list<std::string> SplitList(std::string_view text) {
    std::list<std::string> items;
    while (true) {
        std::size_t comma = text.find(',');
        // substr with npos takes the rest. For example, " a, ,b " gives "a" and "b".
        std::string_view piece = Trim(text.substr(0, comma));
        if (!piece.empty())
            items.emplace_back(piece);
        if (comma == std::string_view::npos)
            return items;
        // The loop continues past the last comma, so "a," ends with an empty piece that is
        // dropped.
        text.remove_prefix(comma + 1);
    }
}

std::string JoinList(const std::list<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty())
            text += ',';
        text += item;
    }
    return text;
}

void AppendMissing(std::list<std::string>& to, const std::list<std::string>& from) {
    for (const std::string& item : from)
        if (std::find(to.begin(), to.end(), item) == to.end())
            to.push_back(item);
}

double ParseVersion(std::string_view text, double fallback) {
    // Always with a point, whatever locale the program runs in.
    text = Trim(text);
    double value = 0;
    // Parsing uses the C number format. A trailing "x" is caught by the end check, and "-1", "inf"
    // and "nan" are caught by the range checks.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < 0)
        return fallback;
    return value;
}

bool CopyToBuffer(const std::string& text, DWORD* size, char* buffer) {
    if (!size || !buffer)
        return false;
    // A fit needs the length plus the NUL: "abc" needs 4 bytes.
    if (text.size() + 1 > *size) {
        if (*size > 0)
            buffer[0] = '\0';
        *size = static_cast<DWORD>(text.size() + 1);
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *size = static_cast<DWORD>(text.size());
    return true;
}
