#include "platform/TextViewSet.h"

#include <gtest/gtest.h>
#include <list>
#include <string>

TEST(CTextViewSetTest, HoldsExactlyItsTexts) {
    // Enough texts to fill and wrap the slots, an empty text and a repeated one.
    std::list<std::string> texts = {"", "Key", "key", "Key"};
    for (int i = 0; i < 1000; ++i)
        texts.push_back("PLUGIN_" + std::to_string(i));
    const CTextViewSet set(texts);
    for (const std::string& text : texts)
        EXPECT_TRUE(set.Contains(text)) << text;
    for (const char* absent : {"KEY", "PLUGIN_1000", "PLUGIN_", "Key "})
        EXPECT_FALSE(set.Contains(absent)) << absent;

    const CTextViewSet none(std::list<std::string>{});
    EXPECT_FALSE(none.Contains(""));
    EXPECT_FALSE(none.Contains("Key"));
}
