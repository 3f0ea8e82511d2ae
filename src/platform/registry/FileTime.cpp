/*
 * Reads the wall clock as FILETIME ticks and drops any nanoseconds below one 100 ns tick.
 */
#include "platform/registry/FileTime.h"

#include <ctime>

std::uint64_t FileTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return kFileTimeUnixEpoch + static_cast<std::uint64_t>(now.tv_sec) * kFileTimeTicksPerSecond +
           static_cast<std::uint64_t>(now.tv_nsec) / 100;
}
