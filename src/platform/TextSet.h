#pragma once
// A set of texts made once and then only asked: the texts are copied into one block and found
// through one table of slots, with no allocation per text, for sets made thousands of times over.

#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class CTextSet {
public:
    template <class Range> explicit CTextSet(const Range& texts) {
        std::size_t count = 0;
        std::size_t bytes = 0;
        for (const auto& text : texts) {
            ++count;
            bytes += std::string_view(text).size();
        }
        // One byte more, so that even an empty text has a place in the block to point at.
        m_pText = std::make_unique<char[]>(bytes + 1);
        // At most half the slots are taken, so a probe ends soon at a free one.
        m_slots.resize(std::bit_ceil(2 * count + 1));
        char* end = m_pText.get();
        for (const auto& text : texts) {
            const std::string_view view(text);
            std::string_view& slot = Slot(view);
            if (slot.data() != nullptr)
                continue;
            std::memcpy(end, view.data(), view.size());
            slot = std::string_view(end, view.size());
            end += view.size();
        }
    }
    CTextSet(const CTextSet&) = delete;
    CTextSet& operator=(const CTextSet&) = delete;

    bool Contains(std::string_view text) const { return Slot(text).data() != nullptr; }

private:
    // The slot that holds the text, else the free one where it would go. A free slot's view has
    // no data; an empty text's view has.
    template <class Self> static auto& SlotIn(Self& table, std::string_view text) {
        std::size_t i = std::hash<std::string_view>{}(text);
        for (;; ++i) {
            auto& slot = table[i & (table.size() - 1)];
            if (slot.data() == nullptr || slot == text)
                return slot;
        }
    }
    std::string_view& Slot(std::string_view text) { return SlotIn(m_slots, text); }
    const std::string_view& Slot(std::string_view text) const { return SlotIn(m_slots, text); }

    std::unique_ptr<char[]> m_pText;
    std::vector<std::string_view> m_slots;
};
