/*
 * Tests that CTextSet matches exactly the texts it was built from, case-sensitively, even after
 * their source list is destroyed. Also checks how an empty set and the empty text behave.
 */
#include "platform/TextSet.h"

#include <gtest/gtest.h>
#include <list>
#include <string>

TEST(CTextSetTest, HoldsExactlyItsTextsAfterTheirSourceIsGone) {
    // Enough texts to fill and wrap the slots, an empty text and a repeated one.
    auto texts =
        std::make_unique<std::list<std::string>>(std::list<std::string>{"", "Key", "key", "Key"});
    for (int i = 0; i < 1000; ++i)
        texts->push_back("PLUGIN_" + std::to_string(i));
    const std::list<std::string> expected = *texts;
    const CTextSet set(*texts);
    // The source is destroyed before any lookup, which shows the set keeps its own copies rather
    // than pointing into the list.
    texts.reset();
    for (const std::string& text : expected)
        EXPECT_TRUE(set.Contains(text)) << text;
    // A different letter case, an unlisted number, a bare prefix or a trailing space must each
    // miss.
    for (const char* absent : {"KEY", "PLUGIN_1000", "PLUGIN_", "Key "})
        EXPECT_FALSE(set.Contains(absent)) << absent;

    const CTextSet none(std::list<std::string>{});
    // An empty set must not match even the empty text.
    EXPECT_FALSE(none.Contains(""));
    EXPECT_FALSE(none.Contains("Key"));
    const CTextSet onlyEmpty(std::list<std::string>{""});
    EXPECT_TRUE(onlyEmpty.Contains(""));
    EXPECT_FALSE(onlyEmpty.Contains("x"));
}
