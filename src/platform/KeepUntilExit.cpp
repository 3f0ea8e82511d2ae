#include "platform/KeepUntilExit.h"

#include <mutex>
#include <vector>

void KeepUntilExit(std::shared_ptr<void> object) {
    static std::mutex mutex;
    // Never destroyed, and so neither is anything it holds.
    static auto* const kept = new std::vector<std::shared_ptr<void>>;
    const std::lock_guard lock(mutex);
    kept->push_back(std::move(object));
}
