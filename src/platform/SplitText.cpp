/*
 * Cuts text into the pieces between separators.
 */
#include "platform/SplitText.h"

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // For "a,,b" the finds at 1 and 2 give "a" and "", then npos takes "b" up to the end.
        pieces.emplace_back(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}
