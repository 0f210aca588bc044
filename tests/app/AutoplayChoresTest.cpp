// What the bot takes for an objective among the chores' volumes: a tray spot only when it is the
// player's, never a walking character's cleaning stop, the group's gate or the cat's range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AutoplayRoute.h"
#include "engine/physics/Collider.h"
#include "game/activities/ChoresWorld.h"

namespace kinday::test {
namespace {

TEST(BotObjectives, OnlyTheVolumesMeantForThePlayer) {
    ChoresWorld w;
    w.Open(3, {Volume("MyTray", {0, 0, 30}, {{"type", "PickTray"}, {"Character", "Player"}, {"Player", true}, {"Next", "UI/CarIn"}}),
               Volume("MumsTray", {3, 0, 30}, {{"type", "PickTray"}, {"Character", "Bystander"}}),
               Volume("MumsStop", {6, 0, 30}, {{"type", "SafaiProgram"}, {"Player", "Bystander"}}),
               Volume("Gate", {9, 0, 30}, {{"type", "GroupDestination"}}),
               Volume("Range", {12, 0, 30}, {{"type", "CatchInRange"}, {"Player", "Bystander"}}),
               Volume("Counter", {15, 0, 30}, {{"type", "RightArm"}, {"Next", "UI/CarIn"}})});
    std::vector<std::string> found;
    for (kd::Collider* c : kd::autoplay::Objectives(w.engine, w.Find("Player"))) found.push_back(c->gameObject()->Path());
    auto has = [&](const char* path) { return std::find(found.begin(), found.end(), path) != found.end(); };
    EXPECT_TRUE(has("MyTray"));
    EXPECT_TRUE(has("Counter"));
    for (const char* other : {"MumsTray", "MumsStop", "Gate", "Range"}) EXPECT_FALSE(has(other)) << other;
}

}  // namespace
}  // namespace kinday::test
