// Reads arbitrary bytes as a registry file. What reads must write back to text that reads to the
// same keys and values and writes back unchanged; a value set on a key must read back.

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Compares names, then the values in order (name, type and bytes), then the children in order,
// recursively. Order counts, so a tree whose entries come back in a different order fails.
bool SameTree(const RegistryKey& a, const RegistryKey& b) {
    if (a.Name() != b.Name() || a.Children().size() != b.Children().size() ||
        a.Values().size() != b.Values().size())
        return false;
    for (std::size_t i = 0; i < a.Values().size(); ++i) {
        const RegistryValue& x = a.Values()[i];
        const RegistryValue& y = b.Values()[i];
        if (x.m_strName != y.m_strName || x.m_dwType != y.m_dwType || x.m_data != y.m_data)
            return false;
    }
    for (std::size_t i = 0; i < a.Children().size(); ++i)
        if (!SameTree(*a.Children()[i], *b.Children()[i]))
            return false;
    return true;
}

std::u16string PathOf(const RegistryKey& key) {
    // The root gets an empty path, and a child of the root gets just its name with no leading
    // backslash. The result is a path relative to the root, as FindPath takes it below.
    if (!key.Parent() || !key.Parent()->Parent())
        return key.Parent() ? key.Name() : std::u16string();
    return PathOf(*key.Parent()) + u'\\' + key.Name();
}

void Check(bool condition) {
    // Trapping makes the fuzzer record the input as a crash.
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RegistryLoad first =
        RegistryFile::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.reg");
    // Input that does not parse is of no interest here; only a tree that parses must survive the
    // round trip.
    if (!first)
        return 0;
    const std::string once = first.Value()->Serialize();
    const RegistryLoad second = RegistryFile::Parse(once, "fuzz.reg");
    Check(second.IsOk());
    Check(SameTree(first.Value()->Root(), second.Value()->Root()));
    // Serializing the re-parsed tree must give the same text again.
    Check(second.Value()->Serialize() == once);

    RegistryKey* key = &second.Value()->Root();
    // Follows the last child at each level down to the deepest last key; this is the root itself
    // when it has no children.
    while (!key->Children().empty())
        key = key->Children().back().get();
    // The explicit length keeps the embedded zero bytes, which a plain literal would cut off at
    // the first one.
    const std::string text("f\0u\0z\0z\0\0\0", 10);
    // The empty name sets the key's default, unnamed value.
    key->SetValue(u"", REG_SZ, text, 133444736000000000ULL);
    const RegistryLoad third = RegistryFile::Parse(second.Value()->Serialize(), "fuzz.reg");
    Check(third.IsOk());
    // The key is looked up again by path, because pointers into the second tree do not carry over
    // to the third.
    RegistryKey* again = third.Value()->Root().FindPath(PathOf(*key));
    Check(again != nullptr);
    const RegistryValue* value = again->FindValue(u"");
    // The data must come back byte for byte, trailing zeros included.
    Check(value && value->m_dwType == REG_SZ && value->m_data == text);
    return 0;
}
