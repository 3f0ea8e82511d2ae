#pragma once
// Win32-style queries on a version block, for tests: the value as text, or nothing.

#include "platform/version/VersionInfo.h"

#include <optional>
#include <string>
#include <vector>

inline std::optional<std::string> QueryText(std::vector<BYTE>& buffer, const std::string& name) {
    void* value = nullptr;
    unsigned length = 0;
    if (!VerQueryValueA(buffer.data(), name.c_str(), &value, &length))
        return std::nullopt;
    return std::string(static_cast<const char*>(value), length);
}

inline std::optional<std::vector<BYTE>> QueryBinary(std::vector<BYTE>& buffer,
                                                    const std::string& name) {
    void* value = nullptr;
    unsigned length = 0;
    if (!VerQueryValueA(buffer.data(), name.c_str(), &value, &length))
        return std::nullopt;
    const BYTE* bytes = static_cast<const BYTE*>(value);
    return std::vector<BYTE>(bytes, bytes + length);
}

// The buffer GetFileVersionInfoA fills for path, through the two Win32 calls; empty on failure.
inline std::vector<BYTE> VersionBuffer(const std::string& path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0)
        return {};
    std::vector<BYTE> buffer(size);
    if (!GetFileVersionInfoA(path.c_str(), handle, size, buffer.data()))
        return {};
    return buffer;
}
