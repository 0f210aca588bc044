// Hide and seek on the fixture's level 21: empty places, the two catches with the tally, the win
// one second after the second, and what must not count twice.
#include <gtest/gtest.h>

#include "game/activities/FindFriends.h"
#include "game/activities/ParkWorld.h"

namespace kinday::test {
namespace {

// The first four are hiding places 5 units apart; the last is a neutral point to return to between
// visits.
const kd::Vec3 kSofa{30, 0, 0}, kWardrobe{30, 0, 5}, kTub{30, 0, 10}, kYard{30, 0, 15}, kAway{20, 0, 30};

class SeekWorld : public ParkWorld {
public:
    void Open(const std::function<void(kd::Json&)>& patch = {}) {
        ParkWorld::Open(21, patch);
        GM().CharacterControls();
        Step();
    }
    // Goes to the neutral point first, so each call is a fresh entry even when the same place is
    // visited twice in a row. The extra step lets the effects of the visit settle before the
    // checks.
    void Visit(kd::Vec3 place) {
        MoveTo("Player", kAway);
        MoveTo("Player", place);
        Step();
    }
    std::string Status() { return TextOf("UI/HideStatus/Line"); }
};

TEST(FindFriends, EmptyPlacesSayNobodyAndGoTheTwoCatchesWinOneSecondLater) {
    SeekWorld w;
    w.Open();
    w.Visit(kWardrobe);
    EXPECT_TRUE(w.Active("UI/HideStatus"));
    EXPECT_EQ(w.Status(), "No one here! Find somewhere else");
    EXPECT_EQ(w.StateOf("UI/HideStatus"), "Idle") << "the panel's animation is for catches";
    EXPECT_EQ(w.Find("Zones/Zone21/Wardrobe"), nullptr) << "a place is used up";

    w.Visit(kSofa);
    EXPECT_EQ(w.Status(), "You have Caught 1 friend out of 2");
    EXPECT_TRUE(w.AnimatorOf("Zones/Zone21/SofaFriend").GetBool("Stand"));
    EXPECT_EQ(w.StateOf("UI/HideStatus"), "StatusText");
    EXPECT_TRUE(w.Active("UI/Joystick"));

    w.Visit(kTub);
    EXPECT_EQ(w.Status(), "You have Caught 2 friend out of 2");
    EXPECT_TRUE(w.AnimatorOf("Zones/Zone21/TubFriend").GetBool("Stand"));
    // The stick stays on after the first catch and goes only with the second, which ends the
    // search.
    EXPECT_FALSE(w.Active("UI/Joystick"));
    ASSERT_NE(w.Find("Zones/Zone21/Tub"), nullptr) << "the last catch waits for the finish";
    w.RunSeconds(0.9f);
    EXPECT_FALSE(w.GM().Win->activeSelf());
    // Makes 2.2 seconds since the catch; the win is due after one second and the rest leaves time
    // for the panel to show.
    w.RunSeconds(1.3f);
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
    EXPECT_EQ(w.Find("Zones/Zone21/Tub"), nullptr);
}

TEST(FindFriends, AfterTheSecondCatchNoPlaceCountsAndTheLevelIsWonOnce) {
    SeekWorld w;
    w.Open();
    w.Visit(kSofa);
    w.Visit(kTub);
    w.Visit(kTub);   // back into the last catch within its second
    w.Visit(kYard);  // and on to a place left over
    // Neither the repeat visit nor the yard may touch the tally, and the unchanged line below
    // shows that the yard didn't announce its own result either.
    EXPECT_EQ(FindFriends::friendsCount, 2);
    EXPECT_EQ(w.Status(), "You have Caught 2 friend out of 2");
    w.RunSeconds(2.5f);
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
}

TEST(FindFriends, APlaceSwitchedOnLateKeepsTheTally) {
    SeekWorld w;
    w.Open([](kd::Json& s) { ObjectJson(s, "Zones/Zone21/Tub")["active"] = false; });
    w.Visit(kSofa);
    w.Find("Zones/Zone21/Tub")->SetActive(true);
    // Lets the late place start. Were the tally cleared at that point, the next catch would read 1
    // out of 2 and the level wouldn't be won.
    w.Step();
    w.Visit(kTub);
    EXPECT_EQ(w.Status(), "You have Caught 2 friend out of 2");
    w.RunSeconds(2.5f);
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
}

TEST(HideMe, AFriendRunningInHidesAndThePlayerDoesNot) {
    SeekWorld w;
    w.Open([](kd::Json& s) {
        // Adds a second body to the zone with the tag "OtherPlayers". It is kinematic and without
        // gravity, so it stays exactly where the test puts it.
        ObjectJson(s, "Zones/Zone21")["children"].push_back(
            kd::Json::parse(R"({"name": "Runner", "tag": "OtherPlayers", "position": [0, 0, 30],
                "components": [{"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]})"));
    });
    w.MoveTo("Zones/Zone21/Runner", {30, 0, -10});
    w.Step();
    EXPECT_FALSE(w.Find("Zones/Zone21/Runner")->activeSelf());
    // The player enters the very same spot as the runner, so the different outcome depends on who
    // enters, not on where.
    w.MoveTo("Player", {30, 0, -10});
    w.Step();
    EXPECT_TRUE(w.Find("Player")->activeSelf());
}

}  // namespace
}  // namespace kinday::test
