// The content service: one root for every asset kind, its path checks, and its caches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Images.h"
#include "engine/render/ImageIo.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Font.h"

namespace kd::test {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders first, since an ofstream does not make them and would fail
// without a word.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The game's content copied somewhere else, with one asset of every kind that only the copy has
// (so loading it proves where it came from) and one the copy lacks.
class MovedContent : public testing::Test {
protected:
    // Copies the content into a folder named after the process id, so test processes running
    // together do not share it, and clears anything an earlier run left there. The log is emptied
    // too, because the test later searches it from index 0.
    void SetUp() override {
        Log::Get().Clear();
        moved = fs::temp_directory_path() / ("kinday-moved-content-" + std::to_string(getpid()));
        fs::remove_all(moved);
        fs::copy(KINDAY_CONTENT_DIR, moved, fs::copy_options::recursive);
        Bitmap dot;
        dot.width = 3;
        dot.height = 2;
        // Four bytes for each of the 3 x 2 pixels, 24 in all: opaque white.
        dot.rgba.assign(3 * 2 * 4, 255);
        ASSERT_TRUE(WritePng((moved / "sprites/moved.png").string(), dot));
        ASSERT_TRUE(WritePng((moved / "textures/moved.png").string(), dot));
        fs::copy_file(moved / "audio/click.wav", moved / "audio/moved.wav");
        Write(moved / "anim/moved.clip.json", R"({"curves": [{"property": "position", "keys": [{"t": 0, "v": [0,0,0]}, {"t": 1, "v": [0,1,0]}]}]})");
        // The controller names its clip by a path relative to the content root, so loading it
        // makes a second lookup that must also end in the copy.
        Write(moved / "anim/moved.controller.json", R"({"states": {"Up": {"clip": "anim/moved.clip.json"}}})");
        Write(moved / "scenes/Moved.json", R"({"objects": [{"name": "OnlyInTheCopy"}]})");
        const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        fs::create_directories(moved / "fonts");
        // The font is optional, as the machine may not have it; the test skips its font checks in
        // that case. Overwriting is allowed because the copied content may already hold a file of
        // that name.
        if (fs::exists(font)) fs::copy_file(font, moved / "fonts/DejaVuSans.ttf", fs::copy_options::overwrite_existing);
        fs::remove(moved / "sprites/bar.png");
    }
    void TearDown() override { fs::remove_all(moved); }

    fs::path moved;
};

// Sets the root once, through the scene manager, and then loads through each service in turn. None
// of them is told the new folder separately, so a service that kept its own root would miss the
// files found only in the copy.
TEST_F(MovedContent, EveryAssetKindLoadsFromTheMovedFolder) {
    Engine engine;
    engine.scenes().SetContentRoot(moved.string());
    EXPECT_EQ(engine.content().Root(), moved.string());

    // scenes
    ASSERT_TRUE(engine.scenes().LoadNow("Moved"));
    EXPECT_NE(engine.FindPath("OnlyInTheCopy"), nullptr);
    // sprites, and mesh textures through the renderer's cache: one bitmap for both
    auto sprite = Images::Load("sprites/moved.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 3);
    TextureCache textures(engine.content());
    // Compares pointers, not pixels: the renderer's cache has to hand out the very bitmap that
    // Images loaded.
    EXPECT_EQ(textures.Get("sprites/moved.png"), sprite);
    ASSERT_NE(textures.Get("textures/moved.png"), nullptr);
    // what the copy lacks is missing, even though the build's folder has it
    std::string error;
    EXPECT_EQ(Images::Load("sprites/bar.png", &error), nullptr);
    // The message must name the moved folder, which shows where the search took place.
    EXPECT_NE(error.find(moved.string()), std::string::npos) << error;
    // clips and controllers
    AnimationSystem& animation = AnimationSystem::Of(engine);
    EXPECT_NE(animation.LoadClip("anim/moved.clip.json"), nullptr);
    auto controller = animation.LoadController("anim/moved.controller.json");
    ASSERT_NE(controller, nullptr);
    // "Up" is the only state, so index 0 is the one whose clip must have been resolved.
    EXPECT_NE(controller->states.at(0).clip, nullptr);
    // sounds
    Audio& audio = Audio::Of(engine);
    // A return of 0 means that nothing was started.
    EXPECT_NE(audio.Play(nullptr, "audio/moved.wav", 1, false, true), 0u);
    // fonts
    if (fs::exists(moved / "fonts/DejaVuSans.ttf")) {
        EXPECT_TRUE(Font::Default().Valid());
        EXPECT_EQ(Font::Default().File(), (moved / "fonts/DejaVuSans.ttf").string());
    }
    for (const LogLine& line : Log::Get().Since(0))
        EXPECT_EQ(line.text.find(KINDAY_CONTENT_DIR), std::string::npos) << "read from the build's folder: " << line.text;
}

// Covers an absolute path, a path that climbs at once, one that enters a folder and then climbs
// out past the root, and an empty one. The text reader and the image loader must both refuse them,
// so the check cannot sit in just one of the two.
TEST(ContentPaths, PathsThatLeaveTheRootAreRefusedUnread) {
    Engine engine;
    for (const char* bad : {"/etc/passwd", "../CMakeLists.txt", "sprites/../../CMakeLists.txt", ""}) {
        SCOPED_TRACE(bad);
        // CheckPath returns the reason for a refusal, so an empty string means the path is
        // acceptable.
        EXPECT_FALSE(Content::CheckPath(bad).empty());
        std::string text, error;
        EXPECT_FALSE(engine.content().ReadText(bad, text, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Images::Load(bad), nullptr);
    }
    // The counter-example: a check that turned down everything would pass the loop above.
    EXPECT_TRUE(Content::CheckPath("sprites/bar.png").empty());
}

// A cached bitmap belongs to the root it was read from. The same path is loaded before and after
// the change; if the old entry survived, the second load would succeed although the new folder
// does not exist.
TEST(ContentCaches, ChangingTheRootEmptiesTheCaches) {
    Engine engine;
    ASSERT_NE(Images::Load("sprites/bar.png"), nullptr);
    EXPECT_GT(engine.content().CachedCount(), 0u);
    engine.scenes().SetContentRoot("/nonexistent-content");
    EXPECT_EQ(engine.content().CachedCount(), 0u);
    EXPECT_EQ(Images::Load("sprites/bar.png"), nullptr);
}

}  // namespace
}  // namespace kd::test
