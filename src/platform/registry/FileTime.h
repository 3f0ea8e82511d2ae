#pragma once
// FILETIME ticks, the registry's time stamps: units of 100 ns since 1 January 1601 (UTC).

#include <cstdint>

inline constexpr std::uint64_t kFileTimeTicksPerSecond = 10'000'000;
// 1601 to 1970: 369 years, 89 of them leap years.
inline constexpr std::uint64_t kFileTimeUnixEpoch =
    86400ULL * (369 * 365 + 89) * kFileTimeTicksPerSecond;

std::uint64_t FileTimeNow();

// Whole seconds since 1970, as Wine writes a key's time after its name.
constexpr std::uint64_t FileTimeToUnixSeconds(std::uint64_t ticks) {
    return (ticks - kFileTimeUnixEpoch) / kFileTimeTicksPerSecond;
}
