#include <gtest/gtest.h>

#include "game/frontend/CLProgress.h"
#include "game/frontend/PrefKeys.h"
#include "harness/TestWorld.h"

namespace kinday {
namespace {

TEST(CLProgress, CompletingALevelStoresTheNextAndOnlyEverRaisesSavedLevel) {
    struct Case {
        int savedBefore, completed, levelAfter, savedAfter;
    };
    const Case cases[] = {
        {0, 0, 1, 1},     // first level of a fresh install
        {7, 3, 4, 7},     // replaying an earlier level leaves the progress alone
        {4, 4, 5, 5},     // the highest open level raises it by one
        {29, 29, 30, 30}, // the last level: one past the zone table, no upper bound
    };
    for (const Case& c : cases) {
        kd::test::TestWorld world;
        auto* progress = world.Create("GameManager")->AddComponent<CLProgress>();
        world.prefs().SetInt(prefs::kSavedLevel, c.savedBefore);
        progress->UpdateLevel(prefs::kLevel, c.completed);
        EXPECT_EQ(world.prefs().GetInt(prefs::kLevel), c.levelAfter) << c.completed;
        EXPECT_EQ(world.prefs().GetInt(prefs::kSavedLevel), c.savedAfter) << c.completed;
    }
}

}  // namespace
}  // namespace kinday
