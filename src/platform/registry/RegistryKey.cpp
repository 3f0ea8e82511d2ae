/*
 * Keeps a key's subkeys and values sorted by CompareNames, so that every lookup is a binary
 * search. While a file loads, LoadChild and LoadValue append names that arrive in order, insert a
 * few stray ones in place, and switch a long list to a hash index whose order FinishLoading
 * restores with one sort. The Find calls rely on sorted lists, so they belong after FinishLoading.
 * SetValue changes a loaded key and keeps its order.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/registry/RegistryText.h"

#include <algorithm>
#include <unordered_map>

// Lives only from the first stray name in a long list until FinishLoading. The maps are keyed by
// FoldName and give the child, or the value's position in m_values, which stays right because
// values are only appended meanwhile.
struct RegistryKey::LoadIndex {
    bool childrenUnordered = false;
    bool valuesUnordered = false;
    std::unordered_map<std::u16string, RegistryKey*> children;
    std::unordered_map<std::u16string, std::size_t> values;
};

namespace {

// Up to this many names out of order go straight to their place; a longer list gets an index
// and one sort at the end, so that a big unsorted key does not cost a move per name.
constexpr std::size_t kFewToInsertInPlace = 32;

} // namespace

RegistryKey::RegistryKey(std::u16string name, RegistryKey* parent)
    : m_strName(std::move(name)), m_pParent(parent) {}

// Defined here, where LoadIndex is complete, since destroying m_loadIndex needs its full type.
RegistryKey::~RegistryKey() = default;

std::size_t RegistryKey::LowerBoundChild(std::u16string_view name) const {
    const auto it =
        std::lower_bound(m_children.begin(), m_children.end(), name,
                         [](const std::unique_ptr<RegistryKey>& k, std::u16string_view n) {
                             return CompareNames(k->m_strName, n) < 0;
                         });
    return it - m_children.begin();
}

std::size_t RegistryKey::LowerBoundValue(std::u16string_view name) const {
    const auto it = std::lower_bound(m_values.begin(), m_values.end(), name,
                                     [](const RegistryValue& v, std::u16string_view n) {
                                         return CompareNames(v.m_strName, n) < 0;
                                     });
    return it - m_values.begin();
}

RegistryKey* RegistryKey::FindChild(std::u16string_view name) const {
    const std::size_t i = LowerBoundChild(name);
    if (i < m_children.size() && CompareNames(m_children[i]->m_strName, name) == 0)
        return m_children[i].get();
    return nullptr;
}

const RegistryValue* RegistryKey::FindValue(std::u16string_view name) const {
    const std::size_t i = LowerBoundValue(name);
    if (i < m_values.size() && CompareNames(m_values[i].m_strName, name) == 0)
        return &m_values[i];
    return nullptr;
}

// Example: A, two backslashes, B and a trailing backslash looks up A, skips both backslashes,
// looks up B, then finds only backslashes left and stops at B; an empty path gives this key
// itself.
RegistryKey* RegistryKey::FindPath(std::u16string_view path, bool* invalid) {
    if (invalid)
        *invalid = !path.empty() && path.front() == u'\\';
    if (!path.empty() && path.front() == u'\\')
        return nullptr;
    RegistryKey* key = this;
    std::size_t i = 0;
    while (key && i < path.size()) {
        const std::size_t end = std::min(path.find(u'\\', i), path.size());
        key = key->FindChild(path.substr(i, end - i));
        i = path.find_first_not_of(u'\\', end);
        if (i == std::u16string_view::npos)
            break;
    }
    return key;
}

bool RegistryKey::SetValue(std::u16string_view name, DWORD type, std::string data,
                           std::uint64_t modified) {
    // A value that matches by CompareNames keeps its old spelling; a new one goes in at the lower
    // bound, which keeps m_values sorted.
    const std::size_t i = LowerBoundValue(name);
    if (i < m_values.size() && CompareNames(m_values[i].m_strName, name) == 0) {
        RegistryValue& value = m_values[i];
        // Same type and data: m_bChanged and m_modified stay as they were.
        if (value.m_dwType == type && value.m_data == data)
            return false;
        value.m_dwType = type;
        value.m_data = std::move(data);
        // The value no longer matches the line it was read from, so m_source is cleared.
        value.m_source = {};
    } else {
        RegistryValue value;
        value.m_strName = name;
        value.m_dwType = type;
        value.m_data = std::move(data);
        m_values.insert(m_values.begin() + i, std::move(value));
    }
    m_bChanged = true;
    m_modified = modified;
    return true;
}

RegistryKey* RegistryKey::LoadChild(std::u16string_view name) {
    const auto append = [&] {
        m_children.push_back(std::make_unique<RegistryKey>(std::u16string(name), this));
        return m_children.back().get();
    };
    // Once indexed, a known name returns its child, and a new one is appended unsorted until
    // FinishLoading.
    if (m_loadIndex && m_loadIndex->childrenUnordered) {
        auto [it, added] = m_loadIndex->children.try_emplace(FoldName(name), nullptr);
        if (added)
            it->second = append();
        return it->second;
    }
    // A file already in order appends here with no search.
    if (m_children.empty() || CompareNames(m_children.back()->m_strName, name) < 0)
        return append();
    const std::size_t at = LowerBoundChild(name);
    if (at < m_children.size() && CompareNames(m_children[at]->m_strName, name) == 0)
        return m_children[at].get();
    // Example: with 31 children a stray name is inserted in place; with 32, all children go into
    // the map and every later one is appended.
    if (m_children.size() < kFewToInsertInPlace) {
        m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(at),
                          std::make_unique<RegistryKey>(std::u16string(name), this));
        return m_children[at].get();
    }
    if (!m_loadIndex)
        m_loadIndex = std::make_unique<LoadIndex>();
    m_loadIndex->childrenUnordered = true;
    for (const auto& child : m_children)
        m_loadIndex->children.emplace(FoldName(child->m_strName), child.get());
    RegistryKey* added = append();
    m_loadIndex->children.emplace(FoldName(name), added);
    return added;
}

void RegistryKey::LoadValue(RegistryValue value) {
    // A later line for the same name sets the data, as in Wine, and the name keeps its first
    // spelling; the earlier line stays in the file before it, where it changes nothing.
    const auto replace = [&](RegistryValue& old) {
        // The new value leads with the old value's leading lines, then the old line itself, then
        // its own, so both lines are written back in file order; it takes the old name's spelling
        // and its place.
        std::vector<std::string_view> leading = std::move(old.m_leading);
        if (!old.m_source.empty())
            leading.push_back(old.m_source);
        leading.insert(leading.end(), value.m_leading.begin(), value.m_leading.end());
        value.m_leading = std::move(leading);
        value.m_strName = std::move(old.m_strName);
        old = std::move(value);
    };
    if (m_loadIndex && m_loadIndex->valuesUnordered) {
        auto [it, added] =
            m_loadIndex->values.try_emplace(FoldName(value.m_strName), m_values.size());
        if (added)
            m_values.push_back(std::move(value));
        else
            replace(m_values[it->second]);
        return;
    }
    if (m_values.empty() || CompareNames(m_values.back().m_strName, value.m_strName) < 0) {
        m_values.push_back(std::move(value));
        return;
    }
    // The last value does not sort before this name, so i is below m_values.size() and needs no
    // bounds check.
    const std::size_t i = LowerBoundValue(value.m_strName);
    if (CompareNames(m_values[i].m_strName, value.m_strName) == 0) {
        replace(m_values[i]);
        return;
    }
    if (m_values.size() < kFewToInsertInPlace) {
        m_values.insert(m_values.begin() + static_cast<std::ptrdiff_t>(i), std::move(value));
        return;
    }
    if (!m_loadIndex)
        m_loadIndex = std::make_unique<LoadIndex>();
    m_loadIndex->valuesUnordered = true;
    for (std::size_t k = 0; k < m_values.size(); ++k)
        m_loadIndex->values.emplace(FoldName(m_values[k].m_strName), k);
    m_loadIndex->values.emplace(FoldName(value.m_strName), m_values.size());
    m_values.push_back(std::move(value));
}

// Only lists that went unordered are sorted; the index is dropped and each child is finished in
// turn, a recursion that the reader's depth limit bounds.
void RegistryKey::FinishLoading() {
    if (m_loadIndex) {
        if (m_loadIndex->childrenUnordered)
            std::sort(m_children.begin(), m_children.end(), [](const auto& a, const auto& b) {
                return CompareNames(a->m_strName, b->m_strName) < 0;
            });
        if (m_loadIndex->valuesUnordered)
            std::sort(m_values.begin(), m_values.end(), [](const auto& a, const auto& b) {
                return CompareNames(a.m_strName, b.m_strName) < 0;
            });
        m_loadIndex.reset();
    }
    for (const auto& child : m_children)
        child->FinishLoading();
}
