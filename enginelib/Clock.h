#pragma once

#include <chrono>
#include <cstdint>

// Milliseconds since the epoch: the catalog's times (last access, journals applied).
inline std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
