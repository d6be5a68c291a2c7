/*
 * Checks a type that carries either a value or an error message, using a small halving helper and
 * direct construction. Both outcomes are covered, along with the void form, a string payload and a
 * payload that can only be moved.
 */
#include "engine/base/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

engine::Result<int> Half(int n) {
    if (n % 2 != 0) return engine::Error("odd number " + std::to_string(n));
    return n / 2;
}

TEST(ResultTest, HoldsValueOrError) {
    auto good = Half(8);
    ASSERT_TRUE(good.ok());
    EXPECT_TRUE(static_cast<bool>(good));
    EXPECT_EQ(good.value(), 4);
    EXPECT_EQ(*good, 4);
    EXPECT_TRUE(good.error().empty());

    auto bad = Half(7);
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(static_cast<bool>(bad));
    EXPECT_EQ(bad.error(), "odd number 7");
    EXPECT_EQ(bad.value_or(-1), -1);
}

TEST(ResultTest, VoidResult) {
    engine::Result<void> fine;
    EXPECT_TRUE(fine.ok());
    engine::Result<void> broken = engine::Error("disk full");
    EXPECT_FALSE(broken);
    EXPECT_EQ(broken.error(), "disk full");
    EXPECT_EQ(engine::Result<void>::Failure("x").error(), "x");
}

TEST(ResultTest, StringValueIsNotMistakenForError) {
    // Payload and error message are both strings here, so a bare string has to land as the value
    // and not as a failure.
    engine::Result<std::string> text = std::string("hello");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), "hello");
    EXPECT_EQ(text->size(), 5u);
}

TEST(ResultTest, MoveOnlyValue) {
    engine::Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
    ASSERT_TRUE(owned.ok());
    std::unique_ptr<int> taken = std::move(owned).value();
    EXPECT_EQ(*taken, 3);
}

}  // namespace
