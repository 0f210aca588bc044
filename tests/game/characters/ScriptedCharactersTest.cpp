// The park's scripted characters on the fixture scene: the dog going round its places, the racers
// started by Go, jumping at a hurdle and stopped by the finish, and the hurdle's jump hint.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "game/activities/ParkWorld.h"
#include "game/characters/DogWalk.h"
#include "game/characters/RaceStarter.h"
#include "game/characters/NavMeshTest.h"
#include "game/characters/RacerJump.h"
#include "game/frontend/PrefKeys.h"

namespace kinday::test {
namespace {

// Plays the park's scripted characters through their triggers and timers: a dog circling its
// places, racers between start, hurdle and finish, and the jump hint. The dog is carried from
// place to place by the test, while the racers move by themselves once Go is pressed. RaceWorld
// rewrites the authored level so that speeds and distances are known and positions can be
// calculated. Go has an effect only after StartOk has begun play, so the race tests call them in
// that order.
TEST(DogWalk, EachArrivalRestsTheDogAndSendsItToTheNextPlaceRoundTheLoop) {
    ParkWorld w;
    w.Open(16);
    kd::GameObject& dog = *w.Find("Zones/Zone16/Dog");
    kd::Animation& clips = *dog.GetComponent<kd::Animation>();
    const char* places[] = {"P0", "P1", "P2"};
    const int expected[] = {1, 2, 0, 1};  // the place it is sent to after each arrival
    // The first arrival is at P1 and sends the dog to P1 again; then P1 leads to P2, P2 to P0 and
    // P0 to P1. The target follows a count of arrivals, not the place touched.
    int at = 1;
    for (int arrival = 0; arrival < 4; ++arrival) {
        SCOPED_TRACE("arrival " + std::to_string(arrival + 1));
        w.MoveTo("Zones/Zone16/Dog", w.Find(std::string("Zones/Zone16/") + places[at])->Position());
        w.Step();
        EXPECT_EQ(clips.CurrentClipName(), "DogIdle");
        const std::string next = std::string("Zones/Zone16/") + places[expected[arrival]];
        EXPECT_EQ(dog.GetComponent<NavMeshTest>()->Destination.Get(), w.Find(next));
        w.RunSeconds(1.8f);
        EXPECT_EQ(clips.CurrentClipName(), "DogIdle");
        // 1.8 s and 0.4 s bracket the rest: still idle before 2 s, running by 2.2 s.
        w.RunSeconds(0.4f);
        EXPECT_EQ(clips.CurrentClipName(), "DogRun") << "it runs on 2 s after arriving";
        // Takes the dog out of the trigger, so that the next arrival is a new entry even when it
        // is at the same place.
        dog.SetPosition({50, 0, 50});
        w.Step(2);
        at = expected[arrival];
    }
}

// The level as authored, with the racers' components replaced by ones holding just a speed.
class RaceWorld : public ParkWorld {
public:
    // Racer1 runs east along the lane through the hurdle at x 0 into the finish at x 30.
    void Open() {
        prefs().SetInt(prefs::kRated, 1);
        ParkWorld::Open(20, [](kd::Json& s) {
            kd::Json& racer = ObjectJson(s, "Zones/Zone20/Racer1");
            // A quarter turn about y points the racer's forward axis along +x. Racer2 is not
            // turned and runs along z.
            racer["rotation"] = {0, 90, 0};
            for (auto& c : racer["components"])
                if (c["type"] == "RacerJump") c = {{"type", "RacerJump"}, {"speed", 10}};
            // At 2 against 10, Racer2 is still under way when Racer1 finishes, so the test can see
            // it being stopped.
            for (auto& c : ObjectJson(s, "Zones/Zone20/Racer2")["components"])
                if (c["type"] == "RacerJump") c = {{"type", "RacerJump"}, {"speed", 2}};
            ObjectJson(s, "Zones/Zone20/Hurdle")["position"] = {0, 1, 40};
        });
    }
    RacerJump& Racer(int n) { return *Find("Zones/Zone20/Racer" + std::to_string(n))->GetComponent<RacerJump>(); }
    void Go() { Find("Zones/Zone20/Starter")->GetComponent<RaceStarter>()->LetsRun(); }
};

TEST(RaceStarter, GoIsDeadUntilPlayBeginsThenStartsEveryRacer) {
    RaceWorld w;
    w.Open();
    EXPECT_EQ(w.AnimatorOf("Zones/Zone20/Racer1").speed, 0.8f);
    w.Go();  // under the opening, before the walking controls are on
    // A racer that had started would be 5 m along by now, so an unchanged x shows that Go did
    // nothing.
    w.RunSeconds(0.5f);
    EXPECT_FALSE(w.Racer(1).run);
    EXPECT_TRUE(w.Active("RaceProp"));
    EXPECT_EQ(w.Find("Zones/Zone20/Racer1")->Position().x, -10.0f);

    w.GM().StartOk();
    w.Go();
    EXPECT_FALSE(w.Active("RaceProp"));
    EXPECT_FALSE(w.Active("Zones/Zone20/StartLine"));
    for (int n : {1, 2}) {
        EXPECT_TRUE(w.Racer(n).run) << n;
        EXPECT_EQ(w.StateOf("Zones/Zone20/Racer" + std::to_string(n)), "run_fwd") << n;
    }
    w.RunSeconds(0.5f);
    // From -10, half a second at 10 m/s ends at -5; Racer2 gains 1 m in the same time.
    EXPECT_NEAR(w.Find("Zones/Zone20/Racer1")->Position().x, -5.0f, 0.2f) << "10 m/s along its own forward axis";
    EXPECT_NEAR(w.Find("Zones/Zone20/Racer2")->Position().z, 41.0f, 0.1f);
}

TEST(RacerJump, ARacerJumpsAtTheHurdleRunsOnAndTheFinishStopsTheRaceAndLosesIt) {
    RaceWorld w;
    w.Open();
    w.GM().StartOk();
    w.Go();
    w.StepUntil([&] { return w.StateOf("Zones/Zone20/Racer1") == "jump_start"; }, 2);
    EXPECT_TRUE(w.Logged("Racer1"));
    const float atHurdle = w.Find("Zones/Zone20/Racer1")->Position().x;
    w.RunSeconds(0.5f);
    // Half a second at full speed covers 5 m, so more than 4 m leaves room for frame error but not
    // for a pause.
    EXPECT_GT(w.Find("Zones/Zone20/Racer1")->Position().x, atHurdle + 4) << "the jump does not hold it up";

    w.StepUntil([&] { return !w.Racer(1).run; }, 4);
    EXPECT_FALSE(w.Racer(2).run);
    EXPECT_EQ(w.StateOf("Zones/Zone20/Racer1"), "Idle");
    EXPECT_EQ(w.StateOf("Zones/Zone20/Racer2"), "Idle");
    const kd::Vec3 stopped = w.Find("Zones/Zone20/Racer2")->Position();
    w.RunSeconds(2.5f);
    // At 2 m/s it would have gone 5 m further in this time. The same wait lets the losing popup
    // appear.
    EXPECT_EQ(w.Find("Zones/Zone20/Racer2")->Position().z, stopped.z) << "a stopped racer stays put";
    EXPECT_TRUE(w.Active("UI/Popup/Loose"));
}

TEST(Jumper, ThePlayerAtAHurdleSeesTheHintForTwoSecondsFromTheFirstEntry) {
    RaceWorld w;
    w.Open();
    w.MoveTo("Player", {0, 0, 40});
    EXPECT_TRUE(w.Active("UI/JumpHint"));
    w.RunSeconds(1);
    // Leaves and enters again about 1 s in. If the second entry restarted the timer, the hint
    // would last until about 3 s instead of going off between 1.9 and 2.1 s.
    w.MoveTo("Player", {0, 0, 20});
    w.MoveTo("Player", {0, 0, 40});
    w.RunSeconds(0.9f);
    EXPECT_TRUE(w.Active("UI/JumpHint"));
    w.RunSeconds(0.2f);
    EXPECT_FALSE(w.Active("UI/JumpHint")) << "off 2 s after the first entry";
}

}  // namespace
}  // namespace kinday::test
