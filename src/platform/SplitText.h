#pragma once
// Splitting a text at a separator character.

#include <string>
#include <string_view>
#include <vector>

// The pieces between separators, from the start to the end: empty pieces count ("a,,b" gives
// three, "" gives one empty piece), and a text without the separator is one piece.
std::vector<std::string> SplitText(std::string_view text, char separator);

// The pieces with the separator between them, none after the last; "" for no pieces.
template <class Range> std::string JoinText(const Range& pieces, char separator) {
    std::string text;
    bool first = true;
    for (const std::string& piece : pieces) {
        if (!first)
            text += separator;
        text += piece;
        first = false;
    }
    return text;
}
