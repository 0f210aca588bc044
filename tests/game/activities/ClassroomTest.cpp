// The classroom on the fixture scene: a seat for the player and one for a classmate, the sliding
// chair, standing up, the way into a test, the lesson pages and the four-sheet fruit test.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Button.h"
#include "game/activities/ChairBack.h"
#include "game/activities/FruitTest.h"
#include "game/activities/PrepareTest.h"
#include "game/frontend/PrefKeys.h"
#include "game/level/LevelWorld.h"
#include "game/player/PlayerMove.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

// Describes classroom objects as JSON, adds them to a fixture level before it loads, then plays
// them frame by frame and checks what happens and when. ClassWorld puts objects in the level's
// zone, while the lesson and the fruit test go under the UI through its patch. Tests set things
// off by moving someone onto the seat, switching an object on or clicking a button. Most timings
// are running totals: each StepUntil adds its wait to the time before it, so the expected numbers
// count from the trigger and not from the previous stage.
const kd::Vec3 kSeat{0, 0, 30};
// Kept apart from kSeat, so that being placed on the pose can be told from merely having walked
// into the trigger.
const kd::Vec3 kSittingPosition{2, 0, 31};

// The component shares an object with a trigger box one metre wide and deep and two high, so
// walking into the box is what reaches it.
kd::Json Trigger(const std::string& name, kd::Vec3 at, const kd::Json& component, bool active = true) {
    return {{"name", name}, {"active", active}, {"position", {at.x, at.y, at.z}},
            {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 2, 1}}}, component}}};
}

// Buttons are 120 wide and the tests set them 300 apart or more, which leaves at least 180 between
// their edges, so a click on one centre cannot land on its neighbour.
kd::Json Button(const std::string& name, float x, const kd::Json& onClick) {
    return {{"name", name},
            {"components", {{{"type", "RectLayout"}, {"anchoredPosition", {x, 0}}, {"sizeDelta", {120, 120}}},
                            {{"type", "Image"}},
                            {{"type", "Button"}, {"onClick", onClick}}}}};
}

// The fixture level with a classroom in it. Open has to come first: it loads the scene and sets
// the zone that In builds its paths from.
class ClassWorld : public LevelWorld {
public:
    // Level `level` with `objects` added to its zone (paths "Zones/ZoneN/..."), walking controls on.
    void Open(int level, const kd::Json& objects, const std::function<void(kd::Json&)>& patch = {}) {
        // Set before the load because the patch below looks the zone up by this path.
        zone = "Zones/Zone" + std::to_string(level);
        // The caller's patch runs last, so it sees the added objects and can override anything set
        // here, the player's walking included.
        LoadDay(level, [&](kd::Json& s) {
            NoInstruction(s, level);
            kd::Json& children = ObjectJson(s, zone)["children"];
            for (const auto& o : objects) children.push_back(o);
            ComponentJson(s, "Player", "PlayerMove")["enabled"] = true;
            if (patch) patch(s);
        });
        Step();
        // The scene gets one step to start its components before the controls are handed over, and
        // another for the change to take effect before a test looks.
        GM().CharacterControls();
        Step();
    }
    std::string In(const std::string& name) const { return zone + "/" + name; }
    std::string State(const std::string& path) { return Find(path)->GetComponent<kd::Animator>()->CurrentStateName(); }
    // Either sign counts, as level 5 brings up the rating panel on its success. It tells nothing
    // during a lesson, which has the success camera on from its start; those tests look for the
    // win panel.
    bool Won() { return Active("SuccessFailCam") || Active("UI/Popup/RateUs"); }
    std::string zone;
};

// The seat of the player or of a classmate ("Mother" walks in), with a chair sliding forward.
kd::Json Seat(int level, const std::string& sitter, bool player, bool finish) {
    // The seat names its pose, chair, book and pen by full scene path, so `level` must be the one
    // given to Open, or the paths lead into another zone.
    const std::string z = "Zones/Zone" + std::to_string(level) + "/";
    // Everything starts in the state opposite to the one expected: the book off and the pen on,
    // the chair's slide disabled, the classmate's agent and walker enabled. She stands at (-20, 0,
    // -20), well outside the trigger, so nothing happens until a test moves her.
    return kd::Json::array({
        Trigger("Seat", kSeat,
                {{"type", "SitHere"}, {"Info", "Sit down"}, {"anim", "level/anim/sit.clip.json"}, {"SitterName", sitter},
                 {"PlayerSit", player}, {"SittingPosition", z + "Pose"}, {"levelFinish", finish}, {"Enables", {z + "Book"}},
                 {"Disables", {z + "Pen"}}, {"Chair", z + "Chair"}}),
        {{"name", "Pose"}, {"position", {kSittingPosition.x, kSittingPosition.y, kSittingPosition.z}}, {"rotation", {0, 180, 0}}},
        {{"name", "Chair"}, {"position", {2, 0, 32}}, {"components", {{{"type", "ChairBack"}, {"enabled", false}, {"forward", true}, {"speed", 0.5}}}}},
        {{"name", "Book"}, {"active", false}},
        {{"name", "Pen"}},
        {{"name", "Mother"}, {"position", {-20, 0, -20}},
         {"components", {{{"type", "Animator"}, {"controller", "level/anim/person.controller.json"}},
                         {{"type", "SphereCollider"}, {"radius", 0.3}},
                         {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                         {{"type", "NavMeshAgent"}},
                         {{"type", "NavMeshTest"}}}}},
    });
}

// Counted from stepping in, the chair starts at 0.5 s, the player is put on the pose at 1.5 s and
// is in the Sit state at 1.7 s, when the level is won. The controls go at once, so the player
// cannot walk off in between.
TEST(SitHere, ThePlayerSitsDownAfterTheChairSlidesBackAndTheSeatGoes) {
    ClassWorld w;
    w.Open(6, Seat(6, "Player", true, true));
    EXPECT_EQ(w.Find("UI/InfoText")->GetComponent<kd::Text>()->text, "Sit down");
    w.MoveTo("Player", kSeat);
    EXPECT_FALSE(w.Find("Player")->GetComponent<PlayerMove>()->Enabled());
    EXPECT_FALSE(w.Active("UI/Joystick"));
    EXPECT_FALSE(w.Find("Player")->GetComponent<kd::Animator>()->GetBool("walk"));

    // StepUntil counts just the frames it steps itself; the extra kFrame stands for the one that
    // goes by as the player is moved in.
    const float slides = kFrame + w.StepUntil([&] { return w.Find(w.In("Chair"))->GetComponent<ChairBack>()->Enabled(); }, 1);
    EXPECT_NEAR(slides, 0.5f, kFrame * 1.5f);
    const float placed = slides + w.StepUntil([&] { return w.Find("Player")->Position() == kSittingPosition; }, 2);
    EXPECT_NEAR(placed, 1.5f, kFrame * 1.5f);
    EXPECT_NEAR(w.Find("Player")->EulerAngles().y, 180.0f, 1e-3f);
    // The chair starts at z = 32 with no rotation, so forward is +z, and its `speed` of 0.5 is the
    // length of the slide in seconds: 32 + 0.5 = 32.5. The slide began at 0.5 s and so is over by
    // now, at 1.5 s.
    EXPECT_NEAR(w.Find(w.In("Chair"))->Position().z, 32.5f, 0.02f) << "half a second at a metre a second";
    EXPECT_TRUE(w.Active(w.In("Book")));
    EXPECT_FALSE(w.Active(w.In("Pen")));
    EXPECT_FALSE(w.Won());
    const float seated = placed + w.StepUntil([&] { return w.State("Player") == "Sit"; }, 1);
    EXPECT_NEAR(seated, 1.7f, kFrame * 1.5f);
    EXPECT_TRUE(w.Won());
    // The seat may take until the next frame to go, so it is looked up after one more step.
    w.Step();
    EXPECT_EQ(w.Find(w.In("Seat")), nullptr);
}

TEST(SitHere, OnlyTheExactSitterNameSits) {
    // Each name defeats a looser comparison: one that ignores case, one that finds the player's
    // name inside the sitter's, and one that finds the sitter's inside the player's. PlayerSit is
    // true throughout, so the name alone keeps the player standing.
    for (const char* name : {"player", "Player (1)", "Playe"}) {
        ClassWorld w;
        w.Open(6, Seat(6, name, true, true));
        w.MoveTo("Player", kSeat);
        // Longer than the 1.7 s a matching player needs to be seated.
        w.RunSeconds(2.5f);
        EXPECT_TRUE(w.Find("Player")->GetComponent<PlayerMove>()->Enabled()) << name;
        EXPECT_FALSE(w.Find(w.In("Chair"))->GetComponent<ChairBack>()->Enabled()) << name;
        EXPECT_FALSE(w.Won()) << name;
    }
}

TEST(SitHere, AClassmateStopsWalkingSitsAndSitsAgainOnReEntryButTheLevelIsWonOnce) {
    ClassWorld w;
    w.Open(5, Seat(5, "Mother", false, true));
    w.MoveTo(w.In("Mother"), kSeat);
    EXPECT_TRUE(w.Active("UI/Joystick")) << "another sitter leaves the player's controls alone";
    // The player would have been placed by now, at 1.5 s. A classmate has her agent and walker
    // stopped first and is placed a second later, at 2.5 s.
    w.RunSeconds(1.6f);
    EXPECT_FALSE(w.Find(w.In("Mother"))->GetComponent<kd::NavMeshAgent>()->Enabled());
    EXPECT_FALSE(w.Find(w.In("Mother"))->GetComponent<NavMeshTest>()->Enabled());
    EXPECT_NE(w.Find(w.In("Mother"))->Position(), kSittingPosition) << "she comes to rest a second first";
    const float placed = 1.6f + w.StepUntil([&] { return w.Find(w.In("Mother"))->Position() == kSittingPosition; }, 2);
    // The tolerance is a frame wider than elsewhere, because this total leaves out the frame of
    // the move and takes the 1.6 s run at its nominal length.
    EXPECT_NEAR(placed, 2.5f, kFrame * 2.5f);
    w.RunSeconds(0.3f);
    EXPECT_EQ(w.State(w.In("Mother")), "Sit");
    EXPECT_TRUE(w.Active("UI/Popup/RateUs")) << "level 5 asks for a rating on its success";
    // Closed by hand, so that a second win would show as the panel coming back.
    w.Find("UI/Popup/RateUs")->SetActive(false);

    // She has to leave the trigger for a new entry to count, and going back to Idle means that a
    // later Sit can come only from being seated again.
    w.MoveTo(w.In("Mother"), {-20, 0, -20});
    w.Find(w.In("Mother"))->GetComponent<kd::Animator>()->Play("Idle");
    w.MoveTo(w.In("Mother"), kSeat);
    // Covers the whole second seating, which ends about 2.7 s after she enters.
    w.RunSeconds(3);
    EXPECT_NE(w.Find(w.In("Seat")), nullptr) << "a classmate's seat stays";
    EXPECT_EQ(w.State(w.In("Mother")), "Sit") << "and seats her again";
    EXPECT_FALSE(w.Active("UI/Popup/RateUs")) << "the level is won once";
}

// When several flags are set, forward wins over left and back wins over right. Each case gets a
// world of its own, so no chair starts where another stopped.
TEST(ChairBack, TheFirstFlagSetMovesTheChairAlongItsOwnAxesForItsTime) {
    struct Case {
        const char* name;
        kd::Json flags;
        kd::Vec3 moved;  // the chair faces east (heading 90): its forward is +x, its right -z
    };
    // Directions are in world space after the quarter turn. A chair that moved along the world's
    // axes instead of its own would go to z where x is expected.
    const Case cases[] = {
        {"forward", {{"forward", true}}, {1, 0, 0}},
        {"back: backwards, not up", {{"back", true}}, {-1, 0, 0}},
        {"right", {{"right", true}}, {0, 0, -1}},
        {"left", {{"left", true}}, {0, 0, 1}},
        {"forward before left", {{"forward", true}, {"left", true}}, {1, 0, 0}},
        {"back before right", {{"right", true}, {"back", true}}, {-1, 0, 0}},
        {"no flag", kd::Json::object(), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kd::test::TestWorld w;
        kd::Json chair = {{"type", "ChairBack"}, {"enabled", false}, {"speed", 0.5}};
        chair.update(c.flags);
        ASSERT_TRUE(w.Load(kd::Json{{"name", "Chairs"}, {"objects", {{{"name", "Chair"}, {"rotation", {0, 90, 0}}, {"components", {chair}}}}}}.dump()));
        w.Step();
        kd::GameObject* o = w.Find("Chair");
        // Twice the length of the slide, so a chair that moved while disabled would be seen.
        w.RunSeconds(1);
        EXPECT_EQ(o->Position(), kd::Vec3{}) << "still until enabled";
        o->GetComponent<ChairBack>()->SetEnabled(true);
        // Three times the 0.5 s slide: the chair must also stop, as one that kept going would be
        // 1.5 m away instead of 0.5 m.
        w.RunSeconds(1.5f);
        const kd::Vec3 expected = c.moved * 0.5f;
        EXPECT_NEAR(kd::Vec3::Distance(o->Position(), expected), 0.0f, 0.02f) << o->Position().x << " " << o->Position().z;
    }
}

TEST(Stand, ThePlayerStandsUpAfterTheDelayAndWalksASecondLater) {
    ClassWorld w;
    w.Open(6, kd::Json::array({{{"name", "GetUp"}, {"active", false},
                                 {"components", {{{"type", "Stand"}, {"Player", "Player"}, {"delay", 1.5}}}}}}));
    // Open switched walking on. Without this the wait for it to come back would end at once.
    w.Find("Player")->GetComponent<PlayerMove>()->SetEnabled(false);
    w.Find(w.In("GetUp"))->SetActive(true);
    // The delay of 1.5 s runs from the object being switched on, with no move before it, so no
    // extra frame is added. Walking returns one second after standing up, at 2.5 s.
    const float up = w.StepUntil([&] { return w.State("Player") == "Stand"; }, 3);
    EXPECT_NEAR(up, 1.5f, kFrame * 1.5f);
    EXPECT_FALSE(w.Find("Player")->GetComponent<PlayerMove>()->Enabled());
    const float walks = up + w.StepUntil([&] { return w.Find("Player")->GetComponent<PlayerMove>()->Enabled(); }, 2);
    EXPECT_NEAR(walks, 2.5f, kFrame * 1.5f);
    w.Step();
    EXPECT_EQ(w.Find(w.In("GetUp")), nullptr);
}

TEST(StartTest, TheScreenComesUpAfterTheFadeAndTheSceneCamerasShot) {
    // Times are in seconds from the player stepping in. With a scene camera the screen comes at 6
    // and the desk goes at 14; without one both happen at 2. The fade comes at 1 either way.
    struct Case {
        bool camera;
        float screen, late;
    };
    for (Case c : {Case{true, 6, 14}, Case{false, 2, 2}}) {
        SCOPED_TRACE(c.camera);
        ClassWorld w;
        kd::Json start = {{"type", "StartTest"}, {"ProjectorTest", "Zones/Zone7/Screen"}, {"Disables", {"UI/InfoText"}},
                          {"LateDisable", {"Zones/Zone7/Desk"}}};
        if (c.camera) start["SceneCamera"] = "Zones/Zone7/BoardCam";
        w.Open(7, kd::Json::array({Trigger("Desk", kSeat, start), {{"name", "Screen"}, {"active", false}}, {{"name", "BoardCam"}, {"active", false}}}));
        // Switched on so that its being off later is the work of the Disables list.
        w.Find("UI/InfoText")->SetActive(true);
        // Someone else goes in first and stays three seconds. The joystick goes as soon as the
        // player enters, so its still being there shows that nothing was started.
        w.MoveTo("Bystander", kSeat);
        w.RunSeconds(3);
        EXPECT_TRUE(w.Active("UI/Joystick")) << "only the player starts the test";
        w.MoveTo("Player", kSeat);
        EXPECT_FALSE(w.Active("UI/Joystick"));
        const float faded = kFrame + w.StepUntil([&] { return w.Active("UI/Fade"); }, 2);
        EXPECT_NEAR(faded, 1.0f, kFrame * 1.5f);
        // The limits leave room for the longer case: 5 s from fade to screen within 7, and 8 s
        // from screen to desk within 9.
        const float screen = faded + w.StepUntil([&] { return w.Active("Zones/Zone7/Screen"); }, 7);
        EXPECT_NEAR(screen, c.screen, kFrame * 1.5f);
        EXPECT_EQ(w.Active("Zones/Zone7/BoardCam"), c.camera);
        EXPECT_EQ(w.Active("MainCamera"), !c.camera);
        EXPECT_FALSE(w.Active("UI/InfoText"));
        const float late = screen + w.StepUntil([&] { return !w.Active("Zones/Zone7/Desk"); }, 9);
        EXPECT_NEAR(late, c.late, kFrame * 1.5f);
    }
}

// The lesson under the UI: `pages` pages (the last with "once more" and "ready") and the prompt
// (caption, arrow, Next).
kd::Json Lesson(int pages) {
    const std::string root = "UI/Lesson/";
    kd::Json objects = kd::Json::array();
    kd::Json list = kd::Json::array();
    for (int i = 0; i < pages; ++i) {
        objects.push_back({{"name", "Page" + std::to_string(i)}, {"active", false}});
        list.push_back(root + "Page" + std::to_string(i));
    }
    // Makes the click list of a button: one call, without an argument, to a method of the lesson's
    // own PrepareTest.
    auto on = [](const char* method) {
        return kd::Json::array({{{"target", "UI/Lesson"}, {"component", "PrepareTest"}, {"method", method}}});
    };
    // Has to come before the prompt's parts are added, while the last object is still the last
    // page. It also means that `pages` must be at least 1.
    objects.back()["children"] = {Button("Again", -300, on("AllQuestionsAgain")), Button("Ready", 300, on("ReadyForTest"))};
    for (const char* part : {"Caption", "Arrow"}) objects.push_back({{"name", part}, {"active", false}});
    kd::Json next = Button("Next", 0, on("NextQuestion"));
    next["active"] = false;
    objects.push_back(next);
    return {{"name", "Lesson"}, {"active", false},
            {"components", {{{"type", "PrepareTest"}, {"Question", list},
                             {"ClickToGo", {root + "Caption", root + "Arrow", root + "Next"}}}}},
            {"children", objects}};
}

// A level 6 world with the lesson already open. The lesson is added switched off and activated
// after the load, so its first page is timed from the end of the constructor and not from the
// scene's start.
class LessonWorld : public ClassWorld {
public:
    explicit LessonWorld(int pages) : pages_(pages) {
        Open(6, kd::Json::array(), [&](kd::Json& s) { ObjectJson(s, "UI")["children"].push_back(Lesson(pages)); });
        Find("UI/Lesson")->SetActive(true);
        Step();  // its start
    }
    // The pages shown now, by number ("1"; "" for none).
    std::string Shown() {
        // Two pages showing together would give \"01\", which matches no expected value, so
        // comparing with one number also proves that the others are hidden. Numbers stay readable
        // up to ten pages.
        std::string shown;
        for (int i = 0; i < pages_; ++i)
            if (Active("UI/Lesson/Page" + std::to_string(i))) shown += std::to_string(i);
        return shown;
    }
    // One letter for each part, in a fixed order: \"C\", then \"CA\", then \"CAN\" as the prompt
    // builds up. A part that came out of turn would give another string, such as \"A\" or \"CN\".
    std::string Prompt() { return std::string(Active("UI/Lesson/Caption") ? "C" : "") + (Active("UI/Lesson/Arrow") ? "A" : "") + (Active("UI/Lesson/Next") ? "N" : ""); }
    PrepareTest& Test() { return *Find("UI/Lesson")->GetComponent<PrepareTest>(); }

private:
    int pages_;
};

// Each page runs on the same clock, restarted by Next: the page at 1 s, the caption at 2 s, the
// arrow at 2.5 s and then Next itself.
TEST(PrepareTest, ThePagesComeInOrderWithThePromptOnAllButTheLastAndReadyWins) {
    LessonWorld w(3);
    EXPECT_TRUE(w.Active("SuccessFailCam")) << "the pages are read over the success camera's turn";
    EXPECT_FALSE(w.Active("MainCamera"));
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        // Holds on every pass: before the first page has come, and right after Next, which hides
        // the old page at once and leaves a second with none.
        EXPECT_EQ(w.Shown(), "");
        const float shown = w.StepUntil([&] { return w.Shown() == std::to_string(page); }, 2);
        EXPECT_NEAR(shown, 1.0f, kFrame * 1.5f);
        if (page == 2) break;
        EXPECT_EQ(w.Prompt(), "");
        const float text = shown + w.StepUntil([&] { return w.Prompt() == "C"; }, 2);
        EXPECT_NEAR(text, 2.0f, kFrame * 1.5f);
        const float arrow = text + w.StepUntil([&] { return w.Prompt() == "CA"; }, 1);
        EXPECT_NEAR(arrow, 2.5f, kFrame * 1.5f);
        w.StepUntil([&] { return w.Prompt() == "CAN"; }, 1);
        w.RunSeconds(0.5f);
        w.Click("UI/Lesson/Next");
        EXPECT_EQ(w.Prompt(), "");
    }
    // Well past the moments when the caption and the arrow came on the earlier pages.
    w.RunSeconds(3);
    EXPECT_EQ(w.Prompt(), "") << "the last page gets no prompt";

    // A stray Next on the last page (a prompt left from before) keeps the page and reads no further.
    w.Test().NextQuestion();
    w.RunSeconds(2);
    EXPECT_EQ(w.Shown(), "2");
    // QuestionNo counts from zero, so 2 is the last of three pages. Going on to 3 would read past
    // the list, which the log check below looks for.
    EXPECT_EQ(w.Test().QuestionNo, 2);
    EXPECT_FALSE(w.Logged("has no entry"));

    w.Click("UI/Lesson/Page2/Ready");
    EXPECT_FALSE(w.Active("UI/Lesson"));
    EXPECT_EQ(w.Shown(), "");
    w.RunSeconds(1.2f);
    // The panel is checked and not Won(), which the success camera has made true since the lesson
    // opened.
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
}

TEST(PrepareTest, OnceMoreStartsThePagesOver) {
    LessonWorld w(2);
    // Long enough for the whole first prompt, so Next is there to click. The later waits of 1.2
    // and 1.1 s just pass the second a page takes to appear.
    w.RunSeconds(3.2f);
    w.Click("UI/Lesson/Next");
    w.RunSeconds(1.2f);
    EXPECT_EQ(w.Shown(), "1");
    w.Click("UI/Lesson/Page1/Again");
    EXPECT_EQ(w.Shown(), "");
    EXPECT_EQ(w.Test().QuestionNo, 0);
    w.RunSeconds(1.1f);
    EXPECT_EQ(w.Shown(), "0");
    // Brings the time since Again to 3.1 s, so the restarted page must build its full prompt too.
    w.RunSeconds(2);
    EXPECT_EQ(w.Prompt(), "CAN");
}

// The fruit test under the UI: four sheets of three answers (the middle one right), their
// number headings, the background sheet and the labels.
kd::Json Fruit() {
    const std::string root = "UI/Fruit/";
    // Every answer calls the same method, TestAnswers; the bool it passes is all that tells a
    // right button from a wrong one.
    auto answer = [&](bool right) {
        kd::Json calls = kd::Json::array();
        calls.push_back({{"target", "UI/Fruit"}, {"component", "FruitTest"}, {"method", "TestAnswers"}, {"boolArgument", right}});
        return calls;
    };
    kd::Json objects = kd::Json::array();
    kd::Json numbers = kd::Json::array(), sheets = kd::Json::array();
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        objects.push_back({{"name", "Number" + n}, {"active", false}});
        objects.push_back({{"name", "Sheet" + n}, {"active", false},
                           {"children", {Button("A", -300, answer(false)), Button("B", 0, answer(true)), Button("C", 300, answer(false))}}});
        numbers.push_back(root + "Number" + n);
        sheets.push_back(root + "Sheet" + n);
    }
    objects.push_back({{"name", "Back"}, {"active", false}});
    objects.push_back({{"name", "Right"}, {"active", false}, {"components", {{{"type", "Text"}, {"text", "Well done!"}}}}});
    objects.push_back({{"name", "Wrong"}, {"active", true}, {"components", {{{"type", "Text"}, {"text", "Try again"}}}}});
    return {{"name", "Fruit"}, {"active", false},
            {"components", {{{"type", "FruitTest"}, {"TestNumber", numbers}, {"TestSheet", sheets}, {"Sheetobj", root + "Back"},
                             {"Right", root + "Right"}, {"Wrong", root + "Wrong"}}}},
            {"children", objects}};
}

// Sheets 0 and 2 are answered wrongly twice before the right answer, sheets 1 and 3 rightly at
// once, so both ways through a sheet are played.
TEST(FruitTest, WrongAnswersGreyTheirOwnButtonAndTheFourthRightAnswerWinsTwoSecondsLater) {
    ClassWorld w;
    w.Open(7, kd::Json::array(), [](kd::Json& s) { ObjectJson(s, "UI")["children"].push_back(Fruit()); });
    w.Find("UI/Fruit")->SetActive(true);
    w.Step();
    EXPECT_TRUE(w.Active("UI/Fruit/Back"));
    auto interactable = [&](const std::string& path) { return w.Find(path)->GetComponent<kd::Button>()->interactable; };
    for (int sheet = 0; sheet < 4; ++sheet) {
        SCOPED_TRACE(sheet);
        const std::string at = "UI/Fruit/Sheet" + std::to_string(sheet);
        EXPECT_TRUE(w.Active(at));
        EXPECT_TRUE(w.Active("UI/Fruit/Number" + std::to_string(sheet)));
        if (sheet % 2 == 0) {
            w.Click(at + "/A");
            EXPECT_FALSE(interactable(at + "/A")) << "the pressed wrong answer greys";
            EXPECT_TRUE(interactable(at + "/C")) << "and no other";
            EXPECT_TRUE(interactable(at + "/B"));
            EXPECT_TRUE(w.Active(at)) << "the player tries another";
            w.Click(at + "/C");
            EXPECT_FALSE(interactable(at + "/C"));
        }
        w.Click(at + "/B");
        EXPECT_FALSE(w.Active(at));
        EXPECT_TRUE(w.Active("UI/Fruit/Right"));
        // The last sheet has no successor to wait for; its two seconds are measured after the
        // loop.
        if (sheet == 3) break;
        const float next = w.StepUntil([&] { return w.Active("UI/Fruit/Sheet" + std::to_string(sheet + 1)); }, 3);
        EXPECT_NEAR(next, 2.0f, kFrame * 1.5f);
        EXPECT_FALSE(w.Active("UI/Fruit/Right"));
    }
    // `count` is the index of the current sheet, so it stays at 3 after the fourth right answer.
    EXPECT_EQ(w.Find("UI/Fruit")->GetComponent<FruitTest>()->count, 3);
    // The label going out marks the moment of the win, two seconds after the answer; the panel
    // follows about a second later.
    const float won = w.StepUntil([&] { return !w.Active("UI/Fruit/Right"); }, 3);
    EXPECT_NEAR(won, 2.0f, kFrame * 1.5f);
    EXPECT_FALSE(w.Active("UI/Walk")) << "LevelComplete took the controls";
    w.RunSeconds(1.1f);
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
    EXPECT_TRUE(w.Active("MainCamera")) << "level 7 keeps its view";

    // Called directly, since the sheets are gone by now: a wrong answer arriving after the win
    // must not bring its label up.
    w.Find("UI/Fruit")->GetComponent<FruitTest>()->WrongAnswer();
    EXPECT_FALSE(w.Active("UI/Fruit/Wrong"));
}

}  // namespace
}  // namespace kinday::test
