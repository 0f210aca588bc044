// The bot's school skills on the walkable fixture: a level opened by a cutscene, skipped with one
// touch or sat through; his own seat among somebody else's; the lesson pages; a test whose answers
// it tries one after another.
#include <gtest/gtest.h>

#include "app/AutoplaySeat.h"
#include "app/AutoplayWorld.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace kd::test {
namespace {

// Finds a scene object by its '/'-separated path and returns a reference into the scene itself, so
// that edits land in the JSON the test loads. Adding to an array that encloses the object can move
// it and leave the reference dangling; adding to its own children is fine. Throws when a part of
// the path is missing.
Json& Object(Json& scene, const std::string& path) {
    Json* list = &scene["objects"];
    Json* found = nullptr;
    size_t from = 0;
    // The <= lets the last segment through: for "Zones/Zone1" the segments are 0 to 5 and 6 to 11,
    // and from becomes 12, past the size of 11, which ends the loop.
    while (from <= path.size()) {
        const size_t to = std::min(path.find('/', from), path.size());
        // An object without children gets a null entry here; looping over it finds nothing, so the
        // lookup ends in the throw below.
        if (found) list = &(*found)["children"];
        found = nullptr;
        // The search does not stop at a match, so among siblings of the same name the last one
        // wins.
        for (Json& o : *list)
            if (o["name"] == path.substr(from, to - from)) found = &o;
        if (!found) throw std::runtime_error("no object " + path);
        from = to + 1;
    }
    return *found;
}

Json& Zone1(Json& s) { return Object(s, "Zones/Zone1"); }

// Level 1 opens with a two-second flight that starts the level on foot.
void OpenWithACutscene(Json& s) {
    Json& zone = Zone1(s);
    // The zone no longer shows the instruction itself; the cutscene added below carries
    // StartSceneInstruction instead, and the test expects the OK press after the cutscene.
    zone["components"][0]["InstructionAtStart"] = false;
    zone["children"].push_back({{"name", "CutCam"}, {"position", {0, 6, -12}}, {"components", {{{"type", "Camera"}, {"depth", 3}}}}});
    zone["children"].push_back({{"name", "CutEnd"}, {"position", {-4, 3, -8}}});
    zone["children"].push_back({{"name", "Opening"},
                                {"components", {{{"type", "UpdatedCutScene"}, {"Camera", "Zones/Zone1/CutCam"}, {"FinalPoint", "Zones/Zone1/CutEnd"},
                                                 {"CameraLookAt", "Zones/Zone1/Finish"}, {"SceneTime", 2}, {"fadeTime", 0.5},
                                                 {"StartSceneInstruction", true}, {"PersonCam", true}}}}});
}

// Plays the same patched level twice, changing only watchCutscenes, and expects both runs to go on
// through the instruction to the win.
TEST(AutoplaySchool, ACutsceneIsSkippedWithOneTouchOrSatThrough) {
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch);
        AutoplayWorld w;
        w.PatchDay(OpenWithACutscene);
        autoplay::AutoplayOptions options = AutoplayWorld::Level(1);
        options.watchCutscenes = watch;
        ASSERT_EQ(w.Run(options), 0) << w.result << "\n" << w.Trace();
        const char* cutscene = watch ? "watching the cutscene" : "pressed cutscene skip (UI/Skip)";
        EXPECT_TRUE(w.TracedInOrder({"level 1 began", cutscene, "pressed instruction OK", "reached Zones/Zone1/Finish", "won level 1"}));
        // The other way must leave no line: a watching run never presses skip, and a skipping run
        // never reports watching.
        EXPECT_EQ(w.Trace().find(watch ? "pressed cutscene skip" : "watching"), std::string::npos) << w.Trace();
    }
}

// Level 1's finish becomes his seat; a classmate's seat stands on the way.
void Seats(Json& s) {
    // Both seats and the finish share z -5, with the classmate's at x -3, his at -7 and the finish
    // at -12.
    Json& zone = Zone1(s);
    // Builds a trigger volume with a SitHere on it. PlayerSit follows from the sitter's name, so
    // the two cannot disagree, and finish decides whether sitting there ends the level.
    auto seat = [](const std::string& name, const std::string& sitter, float x, bool finish) {
        return Json{{"name", name}, {"position", {x, 0, -5}},
                    {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 2, 1}}},
                                    {{"type", "SitHere"}, {"SitterName", sitter}, {"PlayerSit", sitter == "Player"}, {"anim", "bot/nod.clip.json"},
                                     {"SittingPosition", "Zones/Zone1/Pose"}, {"levelFinish", finish}}}}};
    };
    // The old finish stays in the level but moves beyond both seats, so a bot that ignored its
    // seat would show up by heading there.
    for (auto& o : zone["children"])
        if (o["name"] == "Finish") o["position"] = {-12, 0, -5};
    zone["children"].push_back(seat("TheirSeat", "Mother", -3, false));
    zone["children"].push_back(seat("MySeat", "Player", -7, true));
    // Both seats name this one pose by path, so it has to stay a child of Zone1 under this name.
    zone["children"].push_back({{"name", "Pose"}, {"position", {-7, 0, -6}}, {"rotation", {0, 180, 0}}});
}

TEST(AutoplaySchool, TheBotSitsOnItsOwnSeatAndLeavesSomebodyElsesAlone) {
    AutoplayWorld w;
    w.PatchDay(Seats);
    ASSERT_EQ(w.Run(AutoplayWorld::Level(1)), 0) << w.result << "\n" << w.Trace();
    // The trace reports the seat as gone, not as reached, once he has sat down.
    EXPECT_TRUE(w.TracedInOrder({"heading for Zones/Zone1/MySeat", "Zones/Zone1/MySeat went away", "won level 1"}));
    // The name may not occur in any line, which rules out even setting off for the wrong seat.
    EXPECT_EQ(w.Trace().find("TheirSeat"), std::string::npos) << w.Trace();
    EXPECT_EQ(w.Trace().find("Zones/Zone1/Finish"), std::string::npos) << "his seat wins the level first";
}

// Asks Objectives directly, without playing a level. Task has no sitter at all and must stay in
// the list, so the filter cannot pass by dropping everything that is not a seat.
TEST(AutoplaySchool, ASeatForSomebodyElseIsNoObjective) {
    AutoplayWorld w;
    ASSERT_TRUE(w.Load(R"({"objects": [
        {"name": "Player", "tag": "Player"},
        {"name": "Mine", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "SitHere", "SitterName": "Player"}]},
        {"name": "Mums", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "SitHere", "SitterName": "Mother"}]},
        {"name": "Task", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "KitchenTask"}]}
    ]})"));
    std::vector<std::string> names;
    for (Collider* c : autoplay::Objectives(w.engine, w.Find("Player"))) names.push_back(c->gameObject()->name);
    // Compares the whole list, so an extra entry or a changed order fails as well.
    EXPECT_EQ(names, (std::vector<std::string>{"Mine", "Task"}));
}

Json Button(const std::string& name, float x, const std::string& label, const Json& onClick) {
    return {{"name", name},
            {"components", {{{"type", "RectLayout"}, {"anchoredPosition", {x, -150}}, {"sizeDelta", {200, 100}}},
                            {{"type", "Image"}},
                            {{"type", "Button"}, {"onClick", onClick}}}},
            {"children", {{{"name", "Label"}, {"components", {{{"type", "RectLayout"}}, {{"type", "Text"}, {"text", label}}}}}}}};
}

// The object is called Question on lesson pages too; the tests tell pages apart by their text.
Json Label(const std::string& text) {
    return {{"name", "Question"}, {"components", {{{"type", "RectLayout"}, {"anchoredPosition", {0, 150}}, {"sizeDelta", {600, 60}}},
                                                  {{"type", "Text"}, {"text", text}}}}};
}

// Level 1's finish becomes the way into a test: `screen` (under the UI) comes up on arrival.
void IntoTheTest(Json& s, const Json& screen) {
    // Only the second component of the finish is replaced, so arriving there opens the screen
    // instead of winning; the first one stays as it was. The path is built from the screen's name,
    // which must therefore match the object added under the UI.
    for (auto& o : Zone1(s)["children"])
        if (o["name"] == "Finish")
            o["components"][1] = {{"type", "StartTest"}, {"ProjectorTest", "UI/" + screen["name"].get<std::string>()}};
    Object(s, "UI")["children"].push_back(screen);
}

TEST(AutoplaySchool, TheBotReadsTheLessonPagesGoesOnWithNextAndSaysItIsReady) {
    AutoplayWorld w;
    w.PatchDay([](Json& s) {
        // A click list with one call to PrepareTest on UI/Lesson.
        auto call = [](const char* method) { return Json::array({{{"target", "UI/Lesson"}, {"component", "PrepareTest"}, {"method", method}}}); };
        // The component names its pages and its three click objects by full path, so renaming a
        // child below means changing it here too. The lesson starts inactive because StartTest is
        // to bring it up.
        Json lesson = {{"name", "Lesson"}, {"active", false},
                       {"components", {{{"type", "PrepareTest"}, {"Question", {"UI/Lesson/Page0", "UI/Lesson/Page1", "UI/Lesson/Page2"}},
                                        {"ClickToGo", {"UI/Lesson/Caption", "UI/Lesson/Arrow", "UI/Lesson/Next"}}}}}};
        lesson["children"] = {
            {{"name", "Page0"}, {"active", false}, {"children", {Label("Colours: red, yellow, blue")}}},
            {{"name", "Page1"}, {"active", false}, {"children", {Label("Shapes: circle, square, triangle")}}},
            {{"name", "Page2"}, {"active", false},
             {"children", {Label("Ready for the test?"), Button("Again", -200, "Once more", call("AllQuestionsAgain")),
                           Button("Ready", 200, "I'm ready!", call("ReadyForTest"))}}},
            {{"name", "Caption"}, {"active", false}},
            {{"name", "Arrow"}, {"active", false}},
        };
        // Button has no parameter for the active flag, so it is set afterwards; the button starts
        // hidden like the other click objects.
        Json next = Button("Next", 400, "Next", call("NextQuestion"));
        next["active"] = false;
        lesson["children"].push_back(next);
        IntoTheTest(s, lesson);
    });
    ASSERT_EQ(w.Run(AutoplayWorld::Level(1)), 0) << w.result << "\n" << w.Trace();
    // Three pages need only two presses of Next, since the last page is left with its own button.
    EXPECT_TRUE(w.TracedInOrder({"heading for Zones/Zone1/Finish", "read the page \"Colours: red, yellow, blue\"", "pressed the page's \"Next\"",
                                 "read the page \"Shapes: circle, square, triangle\"", "pressed the page's \"Next\"",
                                 "read the page \"Ready for the test?\"", "pressed \"I'm ready!\"", "won level 1"}));
    // The last page also offers to start over, which calls AllQuestionsAgain; a bot that took it
    // could go round the lesson again.
    EXPECT_EQ(w.Trace().find("Once more"), std::string::npos);
}

TEST(AutoplaySchool, TheBotReadsEachQuestionAndTriesAnotherAnswerAfterAWrongOne) {
    AutoplayWorld w;
    w.PatchDay([](Json& s) {
        // Whether an answer counts as right rests on boolArgument alone, not on its caption.
        auto answer = [](bool right) {
            return Json::array({{{"target", "UI/Test"}, {"component", "FruitTest"}, {"method", "TestAnswers"}, {"boolArgument", right}}});
        };
        const char* questions[] = {"Which fruit is long and yellow?", "Which fruit is red and round?", "Which fruit grows in bunches?",
                                   "Which fruit is orange?"};
        Json test = {{"name", "Test"}, {"active", false}, {"children", Json::array()}};
        Json numbers = Json::array(), sheets = Json::array();
        // Button A is right for i 0 and 1, C for i 2 and 3, and B never, so the first two
        // questions fall at the first try while the third takes all three answers.
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            // The right answer is first on the first sheet, last on the others.
            Json sheet = {{"name", "Sheet" + n}, {"active", false},
                          {"children", {Label(questions[i]), Button("A", -250, "Apple", answer(i == 1 || i == 0)),
                                        Button("B", 0, "Grapes", answer(false)), Button("C", 250, "Banana", answer(i > 1))}}};
            test["children"].push_back(sheet);
            test["children"].push_back({{"name", "Number" + n}, {"active", false}});
            // The two lists run in parallel: entry i of the numbers belongs to entry i of the
            // sheets.
            numbers.push_back("UI/Test/Number" + n);
            sheets.push_back("UI/Test/Sheet" + n);
        }
        test["children"].push_back({{"name", "Back"}, {"active", false}});
        test["children"].push_back({{"name", "Right"}, {"active", false}, {"components", {{{"type", "Text"}, {"text", "Well done!"}}}}});
        // Right and Wrong share one text object, so its caption cannot tell the two outcomes
        // apart.
        test["components"] = {{{"type", "FruitTest"}, {"TestNumber", numbers}, {"TestSheet", sheets}, {"Sheetobj", "UI/Test/Back"},
                               {"Right", "UI/Test/Right"}, {"Wrong", "UI/Test/Right"}}};
        IntoTheTest(s, test);
    });
    ASSERT_EQ(w.Run(AutoplayWorld::Level(1)), 0) << w.result << "\n" << w.Trace();
    // Answers are tried from left to right. Other lines may lie between the expected ones, so the
    // tries on the last question need not be spelled out.
    EXPECT_TRUE(w.TracedInOrder({"read the question \"Which fruit is long and yellow?\"", "answered \"Apple\"",
                                 "read the question \"Which fruit is red and round?\"", "answered \"Apple\"",
                                 "read the question \"Which fruit grows in bunches?\"", "answered \"Apple\"", "\"Apple\" was wrong; trying another",
                                 "answered \"Grapes\"", "\"Grapes\" was wrong; trying another", "answered \"Banana\"",
                                 "read the question \"Which fruit is orange?\"", "won level 1"}));
}

}  // namespace
}  // namespace kd::test
