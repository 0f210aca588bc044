// What the bot reads off the football overlay: whom a line asks to pass to.
#include <gtest/gtest.h>

#include "app/AutoplayKick.h"

namespace {

struct PassCase {
    const char* line;
    const char* who;
};

class PassTargetTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassTargetTest, ReadsTheChildTheLineAsksFor) { EXPECT_EQ(kd::autoplay::PassTarget(GetParam().line), GetParam().who); }

INSTANTIATE_TEST_SUITE_P(Lines, PassTargetTest,
                         ::testing::Values(PassCase{"Pass the Ball to Your Daughter", "daughter"}, PassCase{"Pass the Ball to Your Son", "son"},
                                           PassCase{"pass the ball to your son!", "son"}, PassCase{"4 / 7 Goals Remaining", ""},
                                           PassCase{"", ""}));

}  // namespace
