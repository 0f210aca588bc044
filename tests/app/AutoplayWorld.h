// A headless engine with the game's services for the autoplay bot, on the autoplay fixture content
// (tests/fixtures/autoplay: the loading scene and a walkable gameplay scene), or on the game's own
// front end with that gameplay scene dropped in. A case may patch the gameplay scene's JSON first.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayRun.h"
#include "engine/platform/Services.h"
#include "engine/scene/SceneFile.h"
#include "harness/TestWorld.h"

namespace kd::test {

inline const std::string kAutoplayFixture = std::string(KINDAY_TEST_FIXTURES) + "/autoplay";

class AutoplayWorld : public TestWorld {
public:
    explicit AutoplayWorld(const std::string& contentRoot = kAutoplayFixture) : TestWorld(contentRoot) {
        InstallServices(engine, {.headless = true});
    }

    // Replaces the gameplay scene by the fixture's, patched by `patch`.
    void PatchDay(const std::function<void(Json&)>& patch) {
        std::ifstream in(kAutoplayFixture + "/scenes/Day_Scene.json");
        std::stringstream text;
        text << in.rdbuf();
        Json scene;
        std::string error;
        ASSERT_TRUE(ParseJson(text.str(), scene, error)) << error;
        patch(scene);
        const std::string file = Scratch() + "/Day_Scene.json";
        std::ofstream(file) << scene.dump(1);
        engine.scenes().Register("Day_Scene", file);
    }

    // Runs the bot's whole run at the fixed frame time until it ends (at most `seconds`), calling
    // `eachFrame` after every frame; its exit code, or -1 when it had not ended.
    int Run(autoplay::AutoplayOptions options, float seconds = 400, const std::function<void()>& eachFrame = {}) {
        autoplay::AutoplayRun run(engine, options, [this](const std::string& line) { trace.push_back(line); });
        std::string error;
        if (!run.Begin(error)) {
            result = error;
            return -2;
        }
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            if (auto rc = run.Tick()) {
                result = run.Result();
                return *rc;
            }
            Step();
            if (eachFrame) eachFrame();
        }
        return -1;
    }
    static autoplay::AutoplayOptions Level(int level, float budget = 300) { return {.level = level, .budget = budget}; }

    // The trace lines holding each needle, in this order; the first needle missing is reported.
    ::testing::AssertionResult TracedInOrder(const std::vector<std::string>& needles) const {
        size_t at = 0;
        for (const std::string& needle : needles) {
            while (at < trace.size() && trace[at].find(needle) == std::string::npos) ++at;
            if (at == trace.size()) return ::testing::AssertionFailure() << "no \"" << needle << "\" in order in:\n" << Trace();
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
    std::string Trace() const {
        std::string all;
        for (const std::string& line : trace) all += line + "\n";
        return all;
    }

    // A folder of this test's own, emptied when it is first asked for.
    std::string Scratch() {
        if (scratch_.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            scratch_ = (std::filesystem::temp_directory_path() / ("kinday-autoplay-test-" + std::string(info->name()))).string();
            std::filesystem::remove_all(scratch_);
            std::filesystem::create_directories(scratch_);
        }
        return scratch_;
    }

    std::vector<std::string> trace;
    std::string result;

private:
    std::string scratch_;
};

// The game's own content with the fixture's gameplay scene and an autoplay list of `levels`, built
// from links in a scratch folder, for runs through the real splash, menu and level selection.
inline std::string FrontEndWithFixtureDay(const std::string& root, const std::string& levels) {
    namespace fs = std::filesystem;
    const fs::path content = KINDAY_CONTENT_DIR;
    fs::create_directories(fs::path(root) / "scenes");
    fs::create_directories(fs::path(root) / "config");
    for (const auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "scenes" && entry.path().filename() != "config")
            fs::create_directory_symlink(entry.path(), fs::path(root) / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(content / "scenes"))
        if (entry.path().filename() != "Day_Scene.json")  // the fixture's own gameplay scene stands in
            fs::create_symlink(entry.path(), fs::path(root) / "scenes" / entry.path().filename());
    fs::create_symlink(fs::path(kAutoplayFixture) / "scenes/Day_Scene.json", fs::path(root) / "scenes/Day_Scene.json");
    fs::create_directory_symlink(fs::path(kAutoplayFixture) / "bot", fs::path(root) / "bot");
    fs::create_symlink(content / "config/store.json", fs::path(root) / "config/store.json");
    std::ofstream(fs::path(root) / "config/autoplay.json") << "{\"levels\": " << levels << "}\n";
    return root;
}

}  // namespace kd::test
