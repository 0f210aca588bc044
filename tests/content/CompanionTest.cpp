// Level 9's walk home on the shipped content, the bot playing it: the sister and the friend keep
// out of the player's way and out of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AutoplayWorld.h"
#include "engine/core/GameObject.h"

namespace kd {
namespace {

float Across(const GameObject* a, const GameObject* b) {
    const Vec3 d = a->Position() - b->Position();
    return std::hypot(d.x, d.z);
}

TEST(Companions, TheWalkHomeKeepsTheSisterAndTheFriendOutOfThePlayersWayAndOutOfEachOther) {
    test::AutoplayWorld w(KINDAY_CONTENT_DIR);
    float nearestToPlayer = 1e9f, nearestToEachOther = 1e9f, aheadSeconds = 0;
    int frames = 0;
    const int rc = w.Run(test::AutoplayWorld::Level(9), 300, [&] {
        if (w.engine.scenes().CurrentName() != "Day_Scene") return;
        GameObject* player = w.Find("Player");
        GameObject* sister = w.Find("Zones/Zone9/Sister");
        GameObject* friend_ = w.Find("Zones/Zone9/Friend");
        if (!player || !sister || !friend_ || !sister->activeInHierarchy()) return;
        ++frames;
        nearestToPlayer = std::min({nearestToPlayer, Across(sister, player), Across(friend_, player)});
        nearestToEachOther = std::min(nearestToEachOther, Across(sister, friend_));
        // Standing in his path: within 1.2 m in front of him while he walks.
        const Vec3 forward = player->Forward();
        for (const GameObject* c : {sister, friend_}) {
            const Vec3 d = c->Position() - player->Position();
            if (Across(c, player) < 1.2f && d.x * forward.x + d.z * forward.z > 0.5f * Across(c, player)) aheadSeconds += 1.0f / 60.0f;
        }
    });
    ASSERT_EQ(rc, 0) << w.result << "\n" << w.Trace();
    EXPECT_GT(frames, 600);
    EXPECT_GT(nearestToPlayer, 0.7f) << "a companion pressed against the player";
    EXPECT_GT(nearestToEachOther, 0.5f) << "the children walked through each other";
    EXPECT_LT(aheadSeconds, 1.0f) << "seconds a companion stood close in front of him";
}

}  // namespace
}  // namespace kd
