/*
 * Tests CStatus, which is a success or a failure with a reason, a code and an optional warning.
 * Also tests CResult, which carries either a value or a failing CStatus.
 */
#include "platform/Status.h"

#include "platform/Result.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

TEST(StatusTest, AWarningIsNeitherASuccessNorAFailureOfItsOwn) {
    const CStatus ok = CStatus::Ok();
    EXPECT_TRUE(ok);
    EXPECT_EQ(ok.Why(), "");
    EXPECT_EQ(ok.Code(), 0);
    EXPECT_FALSE(ok.HasWarning());

    // WithWarning returns a new status and leaves ok unchanged. The warning neither makes it fail
    // nor sets Why.
    const CStatus warned = ok.WithWarning("saved, but not synced");
    EXPECT_TRUE(warned);
    EXPECT_EQ(warned.Why(), "");
    EXPECT_EQ(warned.Warning(), "saved, but not synced");
    EXPECT_FALSE(ok.HasWarning());

    // A warning can also ride on a failure, kept apart from the reason and the code.
    const CStatus failed = CStatus::Error("cannot read x", 1009).WithWarning("and y");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Why(), "cannot read x");
    EXPECT_EQ(failed.Code(), 1009);
    EXPECT_EQ(failed.Warning(), "and y");
}

TEST(StatusTest, AFailureWithoutAReasonStillFails) {
    // An empty reason becomes "unknown error" so a failure always has text, and the code defaults
    // to 0.
    const CStatus failed = CStatus::Error("");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Why(), "unknown error");
    EXPECT_EQ(failed.Code(), 0);
}

TEST(ResultTest, HoldsAValueOrTheFailure) {
    CResult<std::unique_ptr<int>> value(std::make_unique<int>(7));
    ASSERT_TRUE(value);
    EXPECT_TRUE(value.Status());
    EXPECT_EQ(*value.Value(), 7);
    // Taking Value from an rvalue result moves the unique_ptr out, so move-only values can be
    // taken.
    const std::unique_ptr<int> taken = std::move(value).Value();
    EXPECT_EQ(*taken, 7);

    const CResult<std::string> failed = CStatus::Error("no such file", 2);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Status().Why(), "no such file");
    EXPECT_EQ(failed.Status().Code(), 2);
    // Value on a failed result throws the same exception as reading an empty std::optional.
    EXPECT_THROW(failed.Value(), std::bad_optional_access);

    // Success without a value leaves nothing to read: it counts as a failure.
    const CResult<std::string> empty = CStatus::Ok();
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.Status());
}

} // namespace
