/*
 * Checks that KeepUntilExit takes ownership of an object and does not destroy it while the program
 * keeps running.
 */
#include "platform/KeepUntilExit.h"

#include <gtest/gtest.h>

namespace {

// The destructor sets the referenced flag, so any destruction of the kept object becomes visible
// to the test.
struct CDestructionFlag {
    explicit CDestructionFlag(bool& destroyed) : m_destroyed(destroyed) {}
    ~CDestructionFlag() { m_destroyed = true; }
    bool& m_destroyed;
};

} // namespace

TEST(KeepUntilExitTest, WhatIsKeptIsNeverDestroyed) {
    // The flag is static so the reference held by the kept object stays valid after the test
    // returns.
    static bool destroyed = false;
    auto object = std::make_unique<CDestructionFlag>(destroyed);
    KeepUntilExit(std::move(object));
    EXPECT_FALSE(destroyed);
}
