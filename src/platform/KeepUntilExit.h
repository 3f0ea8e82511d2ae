#pragma once
// Memory that a command-line mode leaves for the end of the process to take back: freeing a big
// structure piece by piece just before the process exits costs time and gains nothing. What is
// kept stays reachable, so leak checkers do not report it; nothing kept is ever destroyed.

#include <memory>

void KeepUntilExit(std::shared_ptr<void> object);

template <typename T> void KeepUntilExit(std::unique_ptr<T> object) {
    KeepUntilExit(std::shared_ptr<void>(std::move(object)));
}
