// The autoplay bot on the walkable fixture of the gameplay scene: it wins the whole level through
// the stick and screen touches, says why when it cannot, and plays a run through the real menus.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AutoplayRoute.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "app/AutoplayWorld.h"
#include "game/frontend/InAppPurchase.h"
#include "game/frontend/PrefKeys.h"

namespace kd::test {
namespace {

using autoplay::AutoplayOptions;

// Scene-JSON object at '/'-separated `path`.
Json& At(Json& scene, const std::string& path) {
    // Returns a reference into the scene, so patches change the JSON that gets loaded; a missing
    // name throws instead of adding an object.
    Json* list = &scene["objects"];
    Json* found = nullptr;
    size_t from = 0;
    // Runs once more when from stands at the last segment; after it, from is size + 1 and the loop
    // ends.
    while (from <= path.size()) {
        const size_t to = std::min(path.find('/', from), path.size());
        if (found) list = &(*found)["children"];
        found = nullptr;
        // With duplicate names among siblings, the last one is taken.
        for (Json& o : *list)
            if (o["name"] == path.substr(from, to - from)) found = &o;
        if (!found) throw std::runtime_error("no object " + path);
        from = to + 1;
    }
    return *found;
}

TEST(Autoplay, WinsTheWholeLevelStandingStillWhileTheControlsAreOffOrATalkIsOpen) {
    AutoplayWorld w;
    // Driven by hand instead of through w.Run, because the loop below compares the player's
    // position before and after each single frame.
    autoplay::AutoplayRun run(w.engine, AutoplayWorld::Level(3), [&](const std::string& line) { w.trace.push_back(line); });
    std::string error;
    ASSERT_TRUE(run.Begin(error)) << error;
    EXPECT_EQ(w.engine.scenes().CurrentName(), "Loading") << "the level is entered the way the level selection enters it";
    // Stays empty until Tick reports an exit code. If the frame limit comes first it is still
    // empty, and the comparison with 0 fails.
    std::optional<int> rc;
    Vec3 still;
    float movedWhileHeld = 0;
    int heldFrames = 0;
    bool placed = false;  // the driver has put the player at the level's start (it shows the instruction later)
    bool heldBefore = false;  // as the bot saw it before this frame
    // At most 7200 frames, or 120 seconds at 60 frames a second. Tick comes before Step, as in
    // AutoplayWorld::Run, so the bot decides on the state the previous frame left.
    for (int frame = 0; frame < 60 * 120 && !(rc = run.Tick()); ++frame) {
        w.Step();
        GameObject* player = w.Find("Player");
        const GameObject* talk = w.Find("UI/DialogBox");
        const GameObject* stick = w.Find("UI/Joystick");
        // Latches: the instruction closes again soon, but the player counts as placed from then
        // on.
        placed = placed || (w.Find("UI/Popup/Instruction") && w.Find("UI/Popup/Instruction")->activeInHierarchy());
        // Held means that a talk is open or the joystick is hidden. While one of the objects is
        // not found, nothing is judged.
        const bool held = placed && player && talk && stick && (talk->activeInHierarchy() || !stick->activeInHierarchy());
        // A frame counts only if the player was held both when the bot looked and after the step;
        // in the frame a talk opens, the bot could not have known yet. The value kept is the
        // largest move within one frame, not the sum.
        if (held && heldBefore && ++heldFrames) movedWhileHeld = std::max(movedWhileHeld, Vec3::Distance(still, player->Position()));
        heldBefore = held;
        // Updated in free frames too, so the first counted frame is measured from the position
        // just before it.
        if (player) still = player->Position();
    }
    ASSERT_EQ(rc, 0) << run.Result() << "\n" << w.Trace();
    EXPECT_EQ(run.Result().rfind("won level 3 in ", 0), 0u) << run.Result();
    EXPECT_TRUE(w.TracedInOrder({"level 3 began", "pressed instruction OK (UI/Popup/Instruction/Ok)", "heading for Zones/Zone3/Kitchen",
                                 "pressed info OK", "pressed conversation Next", "reached Zones/Zone3/Kitchen",
                                 "pressed conversation close", "reached Zones/Zone3/Checkpoint", "reached Zones/Zone3/Finish",
                                 "won level 3"}));
    EXPECT_TRUE(w.Find("UI/Popup/Win")->activeInHierarchy());
    // Without enough held frames the movement check below would pass with nothing measured; 300
    // frames are 5 seconds at 60 a second.
    EXPECT_GT(heldFrames, 300) << "the talk and the wait for the instruction hold the player for seconds";
    EXPECT_LT(movedWhileHeld, 0.05f) << "the stick was held while the player was meant to stand";
    // The kitchen is behind a wall from the start: the player went round its east end.
    EXPECT_LT(Vec3::Distance(w.Find("Player")->Position(), Vec3{20, 0, 20}), 1.5f);
}

// Measures how many frames pass between the OK button showing and the instruction closing, and
// holds that against the hand's own constants.
TEST(Autoplay, PressesAKnownButtonAfterAHumanReactionTimeThroughTheEventSystem) {
    AutoplayWorld w;
    autoplay::AutoplayRun run(w.engine, AutoplayWorld::Level(1), {});
    std::string error;
    ASSERT_TRUE(run.Begin(error)) << error;
    int shown = -1, gone = -1;
    for (int frame = 0; frame < 60 * 20 && gone < 0; ++frame) {
        // The run must not end, by a win or by a failure, before the instruction is answered.
        ASSERT_FALSE(run.Tick());
        w.Step();
        const GameObject* ok = w.Find("UI/Popup/Instruction/Ok");
        if (shown < 0 && ok && ok->activeInHierarchy()) shown = frame;
        // Cannot be the frame in which shown was set, since an active button needs its parent
        // panel active as well.
        if (shown >= 0 && !w.Find("UI/Popup/Instruction")->activeInHierarchy()) gone = frame;
    }
    ASSERT_GE(gone, 0) << "the instruction was never answered";
    const float seconds = static_cast<float>(gone - shown) * kFrame;
    EXPECT_GE(seconds, autoplay::Hand::kReactionSeconds);
    // The upper limit is the reaction plus the touch itself, with a tenth of a second of slack for
    // whole frames and the panel's closing.
    EXPECT_LE(seconds, autoplay::Hand::kReactionSeconds + autoplay::Hand::kTouchSeconds + 0.1f);
}

TEST(Autoplay, SaysInOneLineWhyALevelWasNotWon) {
    struct Case {
        int level;
        float budget;
        std::string reason;
    };
    // The 6 second budget is there to run out on the walk. The other two get 300 seconds, so that
    // their own reasons come first.
    const Case cases[] = {
        {3, 6, "failed: level 3: time-out after 6.0 s (walking to Zones/Zone3/Kitchen)"},
        {2, 300, "failed: level 2: no reachable objective for 10.0 s: no way on the navigation mesh to Zones/Zone2/Finish"},
        {4, 300, "failed: level 4: the failure panel showed"},
    };
    for (const Case& c : cases) {
        AutoplayWorld w;
        // Exit code 1 means the bot gave up by itself: Run returns -1 when its 400 seconds pass
        // without an end, and -2 when the run cannot begin.
        EXPECT_EQ(w.Run(AutoplayWorld::Level(c.level, c.budget)), 1) << c.reason << "\n" << w.Trace();
        EXPECT_EQ(w.result, c.reason);
    }
}

TEST(Autoplay, AnObstacleTheMeshDoesNotKnowIsPassedBySteppingAside) {
    AutoplayWorld w;
    // Under the zone, so inactive when the mesh is baked at load: the planned path runs through it.
    w.PatchDay([](Json& s) {
        // The box covers x -3.3 to -2.7 and z -5.8 to -4.2, and stands from the floor at y 0 up to
        // 2.
        At(s, "Zones/Zone1")["children"].push_back(
            {{"name", "Crate"}, {"position", {-3, 1, -5}}, {"components", {{{"type", "BoxCollider"}, {"size", {0.6, 2, 1.6}}}}}});
    });
    ASSERT_EQ(w.Run(AutoplayWorld::Level(1)), 0) << w.result << "\n" << w.Trace();
    // The stuck line must come first; a win without it would mean that the crate was never in the
    // way.
    EXPECT_TRUE(w.TracedInOrder({"stuck on the way to Zones/Zone1/Finish", "reached Zones/Zone1/Finish", "won level 1"}));
}

// Doors react to the player too, but they are passages on the way, never objectives.
TEST(Autoplay, AnObjectiveIsAnActiveTriggerThatReactsToEntries) {
    AutoplayWorld w;
    // Each object that is left out breaks one condition: the player's own volume, a trigger with
    // nothing that reacts, a solid collider, an inactive object, a disabled collider, a disabled
    // component, and two doors.
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Checkpoint"}]},
        {"name": "Task", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "KitchenTask"}]},
        {"name": "Finish", "components": [{"type": "SphereCollider", "isTrigger": true}, {"type": "LevelFinisher"}]},
        {"name": "PlainTrigger", "components": [{"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Solid", "components": [{"type": "BoxCollider"}, {"type": "Checkpoint"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Checkpoint"}]},
        {"name": "ColliderOff", "components": [{"type": "BoxCollider", "isTrigger": true, "enabled": false}, {"type": "Checkpoint"}]},
        {"name": "Idle", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Checkpoint", "enabled": false}]},
        {"name": "Doorway", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "InsideDoor"}]},
        {"name": "FrontDoor", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "MainDoor"}]}
    ]})"));
    std::vector<std::string> names;
    for (Collider* c : autoplay::Objectives(w.engine, w.Find("Player"))) names.push_back(c->gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Task", "Finish"}));
}

TEST(Autoplay, PlaysEveryListedLevelThroughTheGamesMenusAndChecksTheSavedProgress) {
    struct Case {
        std::string levels;
        int rc;
        std::vector<std::string> trace;
        std::string result;
    };
    // The levels text goes into config/autoplay.json as it stands. For "[3, 0]" the result counts
    // 4 of 4, so the two levels passed with the key are included.
    const Case cases[] = {
        {"[0, 1]", 0, {"scene MainMenu", "pressed menu Play", "pressed level 0", "won level 0", "pressed next level", "won level 1", "pressed home"},
         "; SavedLevel 2"},
        // Levels 1 and 2 are not listed (2 cannot even be won on foot): the run wins them with the
        // development key on its way to level 3, so the grid opens each in turn.
        {"[3, 0]", 0, {"won level 0", "pressed next level", "pressed instruction OK", "skipped the level with the development key N",
                       "won level 1", "pressed instruction OK", "skipped the level", "won level 2", "won level 3", "pressed home"},
         "won 4 of 4 level(s)"},
    };
    for (const Case& c : cases) {
        const auto root = std::filesystem::temp_directory_path() / "kinday-autoplay-front-end";
        // Links left by an earlier run would make creating them again throw. Removing the folder
        // deletes the links themselves, not the content they point to.
        std::filesystem::remove_all(root);
        AutoplayWorld w(FrontEndWithFixtureDay(root.string(), c.levels));
        EXPECT_EQ(w.Run({.all = true}), c.rc) << w.result << "\n" << w.Trace();
        EXPECT_TRUE(w.TracedInOrder(c.trace)) << c.levels;
        EXPECT_NE(w.result.find(c.result), std::string::npos) << w.result;
    }
}

// Both cases start with the reward. 2000 + 1000 - 1500 leaves 1500; with 0 + 1000 nothing is
// affordable, so the bot looks at both other characters, goes back twice and plays with the first.
TEST(Autoplay, BuysTheFirstCharacterItsCoinsCoverInTheShopAndPlaysWithIt) {
    // The day's reward adds 1,000 on the menu; the second character costs 1,500, the third 3,000.
    struct Case {
        int coins;
        std::vector<std::string> trace;
        int chosen;
        bool bought;
        int left;
    } cases[] = {
        {2000, {"the daily reward (Day1)", "the shop's next arrow", "Buy for 1500 coins", "Play in the shop", "won level 0"}, 1, true, 1500},
        {0, {"the daily reward (Day1)", "the shop's next arrow", "the shop's next arrow", "the shop's back arrow",
             "the shop's back arrow", "Play in the shop", "won level 0"}, 0, false, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The chosen character is static and outlives the world, so it is reset before each case
        // and once more after the loop for the tests that follow.
        kinday::InAppPurchase::ID = 0;
        const auto root = std::filesystem::temp_directory_path() / "kinday-autoplay-shop";
        std::filesystem::remove_all(root);
        AutoplayWorld w(FrontEndWithFixtureDay(root.string(), "[0]"));
        EXPECT_EQ(w.Run({.all = true, .coins = c.coins}), 0) << w.result << "\n" << w.Trace();
        EXPECT_TRUE(w.TracedInOrder(c.trace));
        // With 3000 coins the third character could be paid for too, but the bot must stop at the
        // first one it can afford.
        EXPECT_EQ(w.Trace().find("Buy for 3000"), std::string::npos) << w.Trace();
        EXPECT_EQ(kinday::InAppPurchase::ID, c.chosen) << "the character played with";
        EXPECT_EQ(w.prefs().GetInt(kinday::prefs::kCarId), c.chosen);
        EXPECT_EQ(w.prefs().GetInt(kinday::prefs::CarKey(1)) == kinday::prefs::kOwned, c.bought);
        EXPECT_EQ(w.prefs().GetInt(kinday::prefs::kGameScore), c.left);
    }
    kinday::InAppPurchase::ID = 0;
}

}  // namespace
}  // namespace kd::test
