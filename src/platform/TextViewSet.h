#pragma once
// A set of texts that live elsewhere and outlive it, made once and then only asked: one block of
// slots and no allocation per text, for sets made thousands of times over.

#include <bit>
#include <functional>
#include <string_view>
#include <vector>

class CTextViewSet {
public:
    template <class Range> explicit CTextViewSet(const Range& texts) {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& text : texts)
            ++count;
        // At most half the slots are taken, so a probe ends soon at a free one.
        m_slots.resize(std::bit_ceil(2 * count + 1));
        for (const auto& text : texts) {
            std::string_view& slot = Slot(text);
            if (slot.data() == nullptr)
                slot = text;
        }
    }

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

    std::vector<std::string_view> m_slots;
};
