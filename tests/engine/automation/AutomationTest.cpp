// The automation protocol, in process (every command on a fixture scene) and through the kinday
// binary over stdin/stdout (a scripted session).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "harness/TestWorld.h"

namespace kd {
namespace {

using Json = nlohmann::json;

// A component whose fields and operations the commands can reach by name. frames is not
// registered, so the test reads it through the C++ pointer to see how many updates really ran.
class Counter : public Component {
    KD_COMPONENT(Counter)
public:
    int count = 0;
    Vec3 offset;
    Ref<GameObject> target;
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Update() override { ++frames; }
    int frames = 0;
};
// These strings are the names that requests must use for "component", "field" and "method";
// renaming one here breaks the requests below.
KD_REGISTER(Counter) {
    t.Field("count", &Counter::count);
    t.Field("offset", &Counter::offset);
    t.Field("target", &Counter::target);
    t.Op("Bump", &Counter::Bump);
    t.Op("Add", &Counter::Add);
}

class AutomationTest : public ::testing::Test {
protected:
    // Sends one request line and parses the reply text. Json::parse throws on anything that is not
    // JSON, so a garbled reply fails the test by itself.
    Json Ask(const std::string& line) { return Json::parse(driver.HandleLine(line)); }
    test::TestWorld world;
    // Must stay below world: members are built in declaration order, and the driver is constructed
    // from world.engine.
    Automation driver{world.engine};
};

TEST_F(AutomationTest, SessionOnAFixtureScene) {
    // The whole reply is compared, so an extra or missing key fails too.
    EXPECT_EQ(Ask(R"({"id": 1, "cmd": "load", "scene": "Plain"})"), (Json{{"id", 1}, {"ok", true}, {"scene", "Plain"}, {"faults", Json::array()}}));
    Counter* c = world.Find("Canvas")->AddComponent<Counter>();

    Json r = Ask(R"({"id": "a", "cmd": "step", "frames": 3})");
    // An id may be a string as well as a number; it comes back unchanged.
    EXPECT_EQ(r["id"], "a");
    EXPECT_EQ(c->frames, 3);
    // The 3 frames already stepped plus half a second at 60 frames per second: 3 + 30 = 33.
    EXPECT_EQ(Ask(R"({"cmd": "run", "seconds": 0.5})")["frame"], 33);

    EXPECT_EQ(Ask(R"({"cmd": "set", "path": "Canvas", "component": "Counter", "field": "count", "value": 41})")["ok"], true);
    EXPECT_EQ(Ask(R"({"cmd": "call", "path": "Canvas", "component": "Counter", "method": "Bump"})")["ok"], true);
    EXPECT_EQ(Ask(R"({"cmd": "call", "path": "Canvas", "component": "Counter", "method": "Add", "args": [10]})")["ok"], true);
    // 41 from set, plus 1 from Bump, plus 10 from Add gives 52, so all three requests acted on the
    // same component.
    EXPECT_EQ(Ask(R"({"cmd": "get", "path": "Canvas", "component": "Counter", "field": "count"})")["value"], 52);
    // An object reference travels as a path: written as text here, resolved to the object, and
    // turned back into the same path when read.
    EXPECT_EQ(Ask(R"({"cmd": "set", "path": "Canvas", "component": "Counter", "field": "target", "value": "Canvas/Panel/Ok"})")["ok"], true);
    EXPECT_EQ(c->target.Get(), world.Find("Canvas/Panel/Ok"));
    EXPECT_EQ(Ask(R"({"cmd": "get", "path": "Canvas", "component": "Counter"})")["fields"]["target"], "Canvas/Panel/Ok");

    Json found = Ask(R"({"cmd": "find", "path": "Canvas/Panel"})");
    EXPECT_EQ(found["exists"], true);
    // Panel is inactive in the fixture scene, and the failing wait further down depends on it
    // staying so.
    EXPECT_EQ(found["activeSelf"], false);
    EXPECT_EQ(Ask(R"({"cmd": "query", "component": "Counter"})")["paths"], Json::array({"Canvas"}));

    EXPECT_EQ(Ask(R"({"cmd": "setpref", "key": "Level", "int": 3})")["ok"], true);
    EXPECT_EQ(Ask(R"({"cmd": "setpref", "key": "MusicOnPref", "float": 0.25})")["ok"], true);
    // Whole-object comparison again: just these two keys may exist, one stored as an integer and
    // one as a float.
    EXPECT_EQ(Ask(R"({"cmd": "prefs"})")["prefs"], (Json{{"Level", 3}, {"MusicOnPref", 0.25}}));
    EXPECT_EQ(Ask(R"({"cmd": "deleteprefs"})")["ok"], true);
    EXPECT_TRUE(world.prefs().All().empty());

    Log::Get().Info("a line for the log");
    Json log = Ask(R"({"cmd": "log", "since": 0})");
    ASSERT_FALSE(log["lines"].empty());
    // The line must be the last one logged, so nothing that logs may be put between it and the
    // request.
    EXPECT_EQ(log["lines"].back()["text"], "a line for the log");
    // Scaled time stands still from here on, so the wait below can only give up if its timeout
    // does not count scaled time.
    EXPECT_EQ(Ask(R"({"cmd": "timescale", "value": 0})")["value"], 0.0);
    EXPECT_EQ(Ask(R"({"cmd": "wait", "path": "Canvas/Panel", "active": true, "timeout": 0.1})")["ok"], false);
    world.Find("Canvas/Panel")->SetActive(true);
    // Ok became active together with its parent, so the condition already holds and no frame is
    // run.
    EXPECT_EQ(Ask(R"({"cmd": "wait", "path": "Canvas/Panel/Ok", "timeout": 1})")["frames"], 0);
}

TEST_F(AutomationTest, ErrorsSayWhatIsWrong) {
    Ask(R"({"cmd": "load", "scene": "Plain"})");
    // Pairs of a request and a fragment its error must contain. Canvas has no Counter during this
    // table; the component is added only after the loop.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(not json)", "malformed request"},
        {R"({"cmd": "fly"})", "unknown command \"fly\""},
        {R"({"cmd": "find", "path": "Twin"})", "\"Twin\": 2 objects match that path"},
        {R"({"cmd": "get", "path": "Nowhere", "component": "Counter", "field": "count"})", "\"Nowhere\": no object at that path"},
        {R"({"cmd": "get", "path": "Canvas", "component": "Counter", "field": "count"})", "Canvas has no Counter"},
        {R"({"cmd": "get", "path": "Canvas", "component": "Nope"})", "no component type \"Nope\""},
        {R"({"cmd": "load", "scene": "Atlantis"})", "there is no scene named \"Atlantis\""},
        {R"({"cmd": "click", "path": "Canvas"})", "no user-interface service"},
    };
    for (const auto& [request, error] : cases) {
        Json r = Ask(request);
        EXPECT_EQ(r["ok"], false) << request;
        // The empty default makes a reply without an error text fail this check instead of
        // throwing.
        EXPECT_NE(r.value("error", "").find(error), std::string::npos) << request << " -> " << r.dump();
    }
    world.Find("Canvas")->AddComponent<Counter>();
    Json r = Ask(R"({"cmd": "set", "path": "Canvas", "component": "Counter", "field": "offset", "value": "up"})");
    // Conversion errors name the field, the type wanted and the JSON type received.
    EXPECT_EQ(r["error"], "offset: expected Vec3, got a string");
    r = Ask(R"({"cmd": "call", "path": "Canvas", "component": "Counter", "method": "Add", "args": ["x"]})");
    EXPECT_EQ(r["error"], "the operation takes int");
}

// The real binary, driven the way an outside tool drives it.
TEST(AutomationBinary, AnswersAScriptedSessionOverStdio) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time from sharing a directory.
    const fs::path dir = fs::temp_directory_path() / ("kinday-automation-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "session.jsonl";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the shell opens it.
    std::ofstream(script) << R"({"id": 1, "cmd": "hello"})" "\n"
                          << R"({"id": 2, "cmd": "load", "scene": "Plain"})" "\n"
                          << R"({"id": 3, "cmd": "step", "frames": 5})" "\n"
                          << R"({"id": 4, "cmd": "find", "path": "Canvas/Panel/Ok"})" "\n"
                          << R"({"id": 5, "cmd": "setpref", "key": "SavedLevel", "int": 7})" "\n"
                          << R"({"id": 6, "cmd": "prefs"})" "\n"
                          << R"({"id": 7, "cmd": "where", "path": "Canvas/Panel/Ok"})" "\n"
                          << R"({"id": 8, "cmd": "quit"})" "\n";
    // The data directory is the temporary one, so the saved preferences land where the end of the
    // test looks for them.
    const std::string command = std::string(KINDAY_BINARY) + " --headless --automation --log-level off --scene Plain --content " +
                                KINDAY_TEST_FIXTURES + " --data-dir " + dir.string() + " < " + script.string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<Json> replies;
    // A reply must fit in 4095 characters including its newline, as fgets hands over a longer line
    // in pieces.
    char line[4096];
    while (fgets(line, sizeof line, pipe)) replies.push_back(Json::parse(line));
    // pclose waits for the process to end; 0 means it exited normally with code 0.
    EXPECT_EQ(pclose(pipe), 0);
    // Fatal on a mismatch, because the lines below index into the replies. quit is answered too,
    // hence 8.
    ASSERT_EQ(replies.size(), 8u);
    EXPECT_EQ(replies[0]["scene"], "Plain");
    EXPECT_EQ(replies[2]["frame"], 5);
    EXPECT_EQ(replies[3]["activeInHierarchy"], false);
    EXPECT_EQ(replies[5]["prefs"]["SavedLevel"], 7);
    // Where a press would land: the game's event system answers, here that the button is hidden.
    EXPECT_EQ(replies[6]["ok"], false);
    EXPECT_NE(replies[6].value("error", "").find("hidden"), std::string::npos) << replies[6].dump();
    // Takes out the one reply that is meant to fail, so the loop can demand success from the other
    // seven.
    replies.erase(replies.begin() + 6);
    for (const Json& r : replies) EXPECT_EQ(r["ok"], true) << r.dump();

    // The store was committed on quit: a second run reads it back.
    kd::Prefs prefs;
    // Has to come after pclose, when the other process has finished with the directory.
    prefs.Open(dir.string());
    EXPECT_EQ(prefs.GetInt("SavedLevel"), 7);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kd
