/*
 * Checks that SplitText keeps empty pieces, so n separators give n+1 pieces. An empty input gives
 * one empty piece, and a lone separator gives two.
 */
#include "platform/SplitText.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitTextTest, EmptyPiecesCount) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(SplitText("a,b", ','), (Pieces{"a", "b"}));
    EXPECT_EQ(SplitText("a,,b,", ','), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(SplitText("", ','), (Pieces{""}));
    EXPECT_EQ(SplitText("abc", ','), (Pieces{"abc"}));
    EXPECT_EQ(SplitText(",", ','), (Pieces{"", ""}));
}

} // namespace
