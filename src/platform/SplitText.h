#pragma once
// Splitting a text at a separator character.

#include <string>
#include <string_view>
#include <vector>

// The pieces between separators, from the start to the end: empty pieces count ("a,,b" gives
// three, "" gives one empty piece), and a text without the separator is one piece.
std::vector<std::string> SplitText(std::string_view text, char separator);

// The texts that `piece` gives for the items, with the separator between them, none after the
// last; "" for no items.
template <class Range, class Piece>
std::string JoinText(const Range& items, char separator, Piece piece) {
    std::string text;
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            text += separator;
        text += piece(item);
        first = false;
    }
    return text;
}

// The pieces with the separator between them, none after the last; "" for no pieces.
template <class Range> std::string JoinText(const Range& pieces, char separator) {
    return JoinText(pieces, separator,
                    [](const std::string& piece) -> const std::string& { return piece; });
}
