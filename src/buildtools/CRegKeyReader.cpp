#include "buildtools/CRegKeyReader.h"

#include <algorithm>

namespace {

constexpr DWORD kNameBufferSize = 255;
constexpr DWORD kValueNameBufferSize = 256;
constexpr DWORD kDataBufferSize = 255;
// A value that keeps growing between the size query and the read counts as unreadable.
constexpr int kReadAttempts = 3;

bool IsString(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// String data as the program sees it: up to the first NUL, or all of it when there is none.
std::string TextOf(const std::vector<BYTE>& data, DWORD size) {
    const auto end = data.begin() + std::min<std::size_t>(size, data.size());
    return std::string(data.begin(), std::find(data.begin(), end, BYTE{0}));
}

// Calls read with data, grown to the size the registry reports until the value fits, so that no
// value is cut short. ERROR_MORE_DATA with a size that already fits is about the name, and final.
template <typename Read> LONG ReadWhole(std::vector<BYTE>& data, DWORD& size, Read read) {
    LONG result = ERROR_MORE_DATA;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        size = static_cast<DWORD>(data.size());
        result = read(data.data(), &size);
        if (result != ERROR_MORE_DATA || size <= data.size())
            return result;
        data.resize(size);
    }
    return result;
}

} // namespace

CRegKeyReader::CRegKeyReader(HKEY parent, const std::string& path) {
    if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &m_key) != ERROR_SUCCESS)
        m_key = nullptr;
}

CRegKeyReader::~CRegKeyReader() {
    if (m_key)
        RegCloseKey(m_key);
}

std::vector<std::string> CRegKeyReader::SubkeyNames() const {
    std::vector<std::string> names;
    char name[kNameBufferSize];
    for (DWORD i = 0; RegEnumKeyA(m_key, i, name, kNameBufferSize) == ERROR_SUCCESS; ++i)
        names.emplace_back(name);
    return names;
}

std::optional<std::string> CRegKeyReader::QueryText(const char* name) const {
    std::vector<BYTE> data(kDataBufferSize);
    DWORD type = REG_NONE;
    DWORD size = 0;
    const LONG result = ReadWhole(data, size, [&](BYTE* buffer, DWORD* bufferSize) {
        return RegQueryValueExA(m_key, name, nullptr, &type, buffer, bufferSize);
    });
    if (result != ERROR_SUCCESS || !IsString(type))
        return std::nullopt;
    return TextOf(data, size);
}

std::vector<CRegKeyReader::TextValue> CRegKeyReader::TextValues() const {
    std::vector<TextValue> values;
    std::vector<BYTE> data(kDataBufferSize);
    char name[kValueNameBufferSize];
    for (DWORD index = 0;; ++index) {
        DWORD type = REG_NONE;
        DWORD size = 0;
        const LONG result = ReadWhole(data, size, [&](BYTE* buffer, DWORD* bufferSize) {
            DWORD nameSize = kValueNameBufferSize;
            return RegEnumValueA(m_key, index, name, &nameSize, nullptr, &type, buffer, bufferSize);
        });
        if (result != ERROR_SUCCESS)
            return values;
        if (IsString(type))
            values.push_back({name, TextOf(data, size)});
    }
}
