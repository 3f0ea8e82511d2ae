#pragma once
// Splitting a text at a separator character.

#include <string>
#include <string_view>
#include <vector>

// The pieces between separators, from the start to the end: empty pieces count ("a,,b" gives
// three, "" gives one empty piece), and a text without the separator is one piece.
std::vector<std::string> SplitText(std::string_view text, char separator);
