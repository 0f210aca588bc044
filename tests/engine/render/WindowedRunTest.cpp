// The windowed loop end to end: the render demo (which runs the engine's RunWindowed) in a
// child process on the offscreen video driver, for a few frames, writing a screenshot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/ImageIo.h"

namespace kd {
namespace {

namespace fs = std::filesystem;

fs::path DemoBinary() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "engine/render/kinday-render-demo"; }

int RunDemo(const std::string& args, const char* driver = "offscreen") {
    std::string cmd = std::string("SDL_VIDEODRIVER=") + driver + " " + DemoBinary().string() + " " + args + " 2>/dev/null";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RenderWindowedRun, DemoRunsFramesAndWritesANonBlankScreenshot) {
    ASSERT_TRUE(fs::exists(DemoBinary())) << "build the kinday-render-demo target: " << DemoBinary();
    const fs::path shot = fs::temp_directory_path() / ("kinday-demo-" + std::to_string(getpid()) + ".png");
    ASSERT_EQ(RunDemo("--size 320x180 --frames 3 --samples 0 --screenshot " + shot.string()), 0);
    std::string error;
    auto image = LoadImageFile(shot.string(), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 320);
    EXPECT_EQ(image->height, 180);

    auto px = [&](int x, int y) { return image->rgba.data() + (static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4; };
    // The 3D view is a real picture: many distinct colours below the panel.
    std::set<uint32_t> colours;
    for (int y = 50; y < 180; y += 2)
        for (int x = 0; x < 320; x += 2) {
            const uint8_t* p = px(x, y);
            colours.insert(static_cast<uint32_t>(p[0] >> 3) << 10 | static_cast<uint32_t>(p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 40u);
    // The UI panel (24..404 x 24..164 at 720 p, a quarter of that here) is near-white, with dark
    // caption pixels inside it.
    const uint8_t* panel = px(80, 36);
    EXPECT_GT(panel[0] + panel[1] + panel[2], 3 * 225);
    int dark = 0;
    for (int y = 8; y < 22; ++y)
        for (int x = 8; x < 100; ++x) dark += px(x, y)[0] < 120;
    EXPECT_GT(dark, 10) << "caption text in the panel";
    fs::remove(shot);
}

TEST(RenderWindowedRun, DemoFailsCleanlyWithoutAWindowAndOnBadArguments) {
    ASSERT_TRUE(fs::exists(DemoBinary()));
    EXPECT_EQ(RunDemo("--frames 1", "no-such-driver"), 1);
    for (const char* bad : {"--bogus", "--size 10x10", "--size 640", "--frames 0", "--fps x", "--samples 99", "--screenshot"})
        EXPECT_EQ(RunDemo(bad), 64) << bad;
    EXPECT_EQ(RunDemo("--frames 1 --screenshot /nonexistent-dir/x.png"), 2);
}

}  // namespace
}  // namespace kd
