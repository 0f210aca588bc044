// The destination components and the right-arm pick-up on the fixture gameplay scene: markers are
// reached by moving the character into them, so the choices (seeded) are what is under test.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/activities/ChoresWorld.h"
#include "game/characters/GroupDestination.h"
#include "game/characters/RandomDestinations.h"
#include "game/characters/StudentsEnterSchool.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// Checks the components that choose where characters walk, and the right-arm pick-up, by moving
// people into trigger volumes. Scenes are lists of JSON objects handed to Open; the tests then
// read the walker's Destination, the animator flags and the log. Being given a destination and
// starting to walk are separate steps, and several tests check the first while the second has not
// happened. Random choices depend on the seed, so the wandering tests assert rules that hold for
// whichever marker is drawn.
kd::Vec3 SpotAt(int i) { return {10.0f * static_cast<float>(i), 0, 40}; }

// A wanderer over `markers` trigger spots named A, B, C, ...; `randomNumber` as authored.
std::vector<kd::Json> Wander(int markers, int randomNumber = 0) {
    std::vector<kd::Json> objects;
    kd::Json names = kd::Json::array();
    for (int i = 0; i < markers; ++i) {
        // Index and letter correspond, so 0 is "A" and 2 is "C". The tests rely on this to turn an
        // authored randomNumber into a marker name.
        const std::string name(1, static_cast<char>('A' + i));
        // The boxes are 1 wide and their centres 10 apart, so a visitor put into one marker
        // touches no other.
        kd::Json spot = {{"name", name}, {"position", {SpotAt(i).x, SpotAt(i).y, SpotAt(i).z}},
                         {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 2, 1}}}}}};
        objects.push_back(spot);
        names.push_back(name);
    }
    // The visitor waits at z 60, well clear of the markers at z 40, and goes back there between
    // visits.
    kd::Json wanderer = Person("Visitor", {0, 0, 60});
    wanderer["components"].push_back({{"type", "RandomDestinations"}, {"Destination", names}, {"randomNumber", randomNumber}});
    objects.push_back(wanderer);
    return objects;
}

class WanderWorld : public ChoresWorld {
public:
    RandomDestinations& Wanderer() { return *Find("Visitor")->GetComponent<RandomDestinations>(); }
    std::string Target() {
        // A walker without a destination reads as an empty name, which lets a test assert on it
        // without touching null.
        kd::GameObject* d = WalkerOf("Visitor").Destination.Get();
        return d ? d->name : "";
    }
    // Moves the visitor into the marker called `name` and out again.
    void Visit(const std::string& name) {
        // Going out again matters as much as going in: a later visit to the same marker has to
        // count as a new entry.
        MoveTo("Visitor", Find(name)->Position());
        Step(2);
        MoveTo("Visitor", {0, 0, 60});
        Step(2);
    }
};

TEST(Wandering, EachArrivalPicksAnotherMarkerAndBrushingPastOneThatIsNotTheTargetChangesNothing) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        WanderWorld w;
        // Seeded before Open, because the component makes its first draw while the scene starts.
        kd::Random::InitState(seed);
        w.Open(3, Wander(4));
        const std::string first = w.Target();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(w.Wanderer().DestinationName, first);
        // Picks a marker that is certainly not the target, whatever the seed drew.
        const std::string other = first == "A" ? "B" : "A";
        w.Visit(other);
        EXPECT_EQ(w.Target(), first) << "seed " << seed << ": not its marker";
        EXPECT_EQ(w.LinesSaying("11"), 0);
        std::string reached = first;
        for (int hop = 0; hop < 6; ++hop) {
            w.Visit(reached);
            // If the start drew "C", the first hop goes to "A", the authored index 0, and later
            // hops must differ from the marker just reached. If the start drew "A", the authored
            // index is where the visitor already stands, so even the first hop has to change.
            const std::string next = w.Target();
            // The first hop goes to the authored randomNumber (0: "A") unless the start drew it.
            if (hop > 0 || first == "A") EXPECT_NE(next, reached) << "seed " << seed << " hop " << hop;
            else EXPECT_EQ(next, "A") << "seed " << seed;
            EXPECT_EQ(w.Wanderer().valueSaved, w.Wanderer().randomNumber);
            reached = next;
        }
        // One line for each of the six arrivals; brushing past the wrong marker added none.
        EXPECT_EQ(w.LinesSaying("11"), 6);
    }
}

TEST(Wandering, WithTwoMarkersTheCharacterGoesBackAndForth) {
    WanderWorld w;
    // The authored index 1 is "B". A start at "A" therefore goes to "B" first and alternates from
    // there; a start at "B" needs the extra visit below to bring the target to "A" before
    // counting.
    w.Open(3, Wander(2, 1));
    std::string at = w.Target();
    if (at == "B") {
        w.Visit("B");  // the start drew the authored index: the first hop draws the other
        at = w.Target();
    }
    for (int hop = 0; hop < 4; ++hop) {
        ASSERT_EQ(at, hop % 2 == 0 ? "A" : "B") << hop;
        w.Visit(at);
        at = w.Target();
    }
}

// Each block builds its own world. The first two expect the same message exactly once, so the
// count has to start afresh with every world.
TEST(Wandering, TooFewMarkersOrAnAuthoredIndexPastTheListIsLoggedOnceAndNeverHangs) {
    {
        WanderWorld w;
        w.Open(3, Wander(1));
        EXPECT_EQ(w.Target(), "A");
        w.Visit("A");
        // A second arrival at the single marker must not log the message again.
        w.Visit("A");
        EXPECT_EQ(w.Target(), "A") << "stands at its one marker";
        EXPECT_EQ(w.LinesContaining("needs two to wander between"), 1);
    }
    {
        WanderWorld w;
        w.Open(3, Wander(0));
        // With no marker there is nothing to visit; the component just has to get through half a
        // second of frames.
        w.RunSeconds(0.5f);
        EXPECT_EQ(w.LinesContaining("needs two to wander between"), 1);
    }
    {
        WanderWorld w;
        kd::Random::InitState(7);
        w.Open(3, Wander(3, 9));
        // Three markers have indices 0 to 2. The start draws a valid one, and it is the first hop
        // that looks up the authored 9.
        w.Visit(w.Target());
        EXPECT_EQ(w.LinesContaining("RandomDestinations.Destination has no entry 9"), 1);
    }
}

TEST(TeacherSendsAPerson, EachEntrySchedulesItsOwnWalkTwoSecondsLater) {
    ChoresWorld w;
    kd::Json assign = {{"type", "AssignDestinations"}, {"NextDestination", "Seat"}, {"Person", "Pupil"}};
    w.Open(3, {Person("Pupil", {20, 0, 20}), Person("Teacher", {20, 0, 50}, "Teachers", false), Marker("Seat", {25, 0, 20}),
               Volume("Door", {0, 0, 30}, assign)});
    w.MoveTo("Bystander", {0, 0, 30});
    // Longer than the 2 s delay, so a walk wrongly scheduled by the bystander would have begun by
    // now.
    w.RunSeconds(3);
    EXPECT_FALSE(w.Walking("Pupil")) << "only a teacher";
    w.MoveTo("Teacher", {0, 0, 30});
    // The destination is set on entry, while the walk waits for its timer.
    EXPECT_EQ(w.WalkerOf("Pupil").Destination.Get(), w.Find("Seat"));
    EXPECT_FALSE(w.Walking("Pupil"));
    w.MoveTo("Teacher", {20, 0, 50});
    w.RunSeconds(1);
    w.MoveTo("Teacher", {0, 0, 30});
    auto& assigner = *w.Find("Door")->GetComponent("AssignDestinations");
    // Time since the first entry: the one second run above, a frame for each of the three MoveTo
    // calls, and the rest of the wait.
    const float walked = 1 + 3 * kFrame + w.StepUntil([&] { return w.Walking("Pupil"); }, 2);
    EXPECT_NEAR(walked, 2.0f, kFrame * 2.5f);
    // The second entry came about 1 s after the first, so its walk is due near 3 s and must still
    // be pending when the first fires at 2 s.
    EXPECT_TRUE(assigner.IsInvoking("StartWalk")) << "the second entry's walk is still to come";
}

TEST(GroupPlaces, MembersGetTheMarkersInTheOrderTheyEnterWhateverTheirNames) {
    ChoresWorld w;
    kd::Json gate = {{"type", "GroupDestination"}, {"Destinations", {"P0", "P1", "P2"}}};
    w.Open(3, {Person("Zed", {20, 0, 20}, "group"), Person("Amy", {22, 0, 20}, "group"), Person("Kim", {24, 0, 20}, "group"),
               Person("Extra", {26, 0, 20}, "group"), Marker("P0", {0, 0, 40}), Marker("P1", {2, 0, 40}), Marker("P2", {4, 0, 40}),
               Volume("Gate", {0, 0, 30}, gate)});
    // This order is neither alphabetical nor the order in the scene, so only the order of entry
    // can explain the result. Each member leaves before the next one comes in.
    for (const char* member : {"Kim", "Zed", "Amy", "Extra"}) {
        w.MoveTo(member, {0, 0, 30});
        w.Step();
        w.MoveTo(member, {40, 0, 0});
    }
    EXPECT_EQ(w.WalkerOf("Kim").Destination.Get(), w.Find("P0"));
    EXPECT_EQ(w.WalkerOf("Zed").Destination.Get(), w.Find("P1"));
    EXPECT_EQ(w.WalkerOf("Amy").Destination.Get(), w.Find("P2"));
    EXPECT_EQ(w.WalkerOf("Extra").Destination.Get(), nullptr) << "more members than places: an authoring fault, no crash";
    // Entry 3 is the index the fourth member would take; the places end at 2.
    EXPECT_EQ(w.LinesContaining("GroupDestination.Destinations has no entry 3"), 1);
    EXPECT_FALSE(w.Walking("Kim")) << "the walk itself is started elsewhere";
}

TEST(FilingIn, StudentsAppearOneASecondInOrderAndTheChainStopsAfterTheLast) {
    ChoresWorld w;
    w.Open(3, {Marker("S0", {0, 0, 40}, false), Marker("S1", {1, 0, 40}, false), Marker("S2", {2, 0, 40}, false),
               {{"name", "FileIn"}, {"components", {{{"type", "StudentsEnterSchool"}, {"Students", {"S0", "S1", "S2"}}}}}}});
    std::vector<float> shown;
    const std::vector<std::string> students = {"S0", "S1", "S2"};
    // The frame limit ends the loop if a student never appears, and the size check after it then
    // fails. Frames count from 1, so a time is frame times kFrame.
    for (int frame = 1; frame < 300 && shown.size() < students.size(); ++frame) {
        w.Step();
        // Looks just at the student whose turn is next, and the list of times doubles as the index
        // of that student.
        if (w.Active(students[shown.size()])) shown.push_back(static_cast<float>(frame) * kFrame);
        if (shown.size() < students.size()) {
            EXPECT_FALSE(w.Active(students.back())) << "not before its turn";
        }
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NEAR(shown[1] - shown[0], 1.0f, kFrame * 1.5f);
    EXPECT_NEAR(shown[2] - shown[1], 1.0f, kFrame * 1.5f);
    EXPECT_NEAR(shown[0], 1.0f, kFrame * 2.5f) << "one second after the scene started";
    // Two more seconds would let a further link of the chain run; the count must stay at the
    // number of students.
    w.RunSeconds(2);
    EXPECT_EQ(w.Find("FileIn")->GetComponent<StudentsEnterSchool>()->count, 3);
    ChoresWorld::ExpectNoFaultsLogged();
}

// ---- the right-arm pick-up

kd::Json Arm(kd::Json fields) {
    kd::Json c = {{"type", "RightArm"}, {"pick", true}, {"EatWalk", true}, {"Next", "Rest"},
                  {"EnableObjects", {"UI/Dance", "UI/CarIn", "UI/Kick"}}, {"DisableObject", {"RaceProp"}}};
    // Keys given by a test replace the defaults above and the others stay, so passing EatWalk
    // false leaves the lists and Next as they are.
    c.update(fields);
    return Volume("Counter", {0, 0, 30}, c);
}

TEST(RightArmPick, ThePlayerTakesItAllInOneFrame) {
    ChoresWorld w;
    w.Open(3, {Marker("Rest", {20, 0, 30}, false), Arm(kd::Json::object())});
    // No further frame runs before the checks, so flags, lists and the removal of the counter must
    // all be done within this one move.
    w.MoveTo("Player", {0, 0, 30});
    EXPECT_TRUE(w.AnimatorOf("Player").GetBool("RightArmPick"));
    EXPECT_TRUE(w.AnimatorOf("Player").GetBool("EatWalk"));
    for (const char* shown : {"UI/Dance", "UI/CarIn", "UI/Kick", "Rest"}) EXPECT_TRUE(w.Active(shown)) << shown;
    EXPECT_FALSE(w.Active("RaceProp"));
    EXPECT_EQ(w.Find("Counter"), nullptr);
    EXPECT_EQ(ChoresWorld::LinesSaying("abc"), 3);
}

TEST(RightArmPick, AFamilyMemberReachesForItThenWalksOnToNext) {
    ChoresWorld w;
    w.Open(3, {Marker("Rest", {20, 0, 30}), Person("Sister", {20, 0, 20}, "OtherPlayers"), Arm({{"EatWalk", false}})});
    w.MoveTo("Sister", {0, 0, 30});
    EXPECT_FALSE(w.AnimatorOf("Sister").GetBool("RightArmPick"));
    // MoveTo has already used one frame, so the clock starts at kFrame. The stages are summed from
    // here: the arm at 0.5 s, the lists at 0.7 s and the walk at 1.2 s.
    const float reached = kFrame + w.StepUntil([&] { return w.AnimatorOf("Sister").GetBool("RightArmPick"); }, 1);
    EXPECT_NEAR(reached, 0.5f, kFrame * 1.5f);
    const float lists = reached + w.StepUntil([&] { return w.Active("UI/Dance"); }, 1);
    EXPECT_NEAR(lists, 0.7f, kFrame * 1.5f);
    EXPECT_FALSE(w.Active("RaceProp"));
    EXPECT_FALSE(w.Walking("Sister"));
    const float walks = lists + w.StepUntil([&] { return w.Walking("Sister"); }, 1);
    EXPECT_NEAR(walks, 1.2f, kFrame * 1.5f);
    EXPECT_EQ(w.WalkerOf("Sister").Destination.Get(), w.Find("Rest"));
    // The sister's pick-up must not set the flag on the player's animator.
    EXPECT_FALSE(w.AnimatorOf("Player").GetBool("RightArmPick"));
    w.Step();
    EXPECT_EQ(w.Find("Counter"), nullptr);
}

}  // namespace
}  // namespace kinday::test
