// `kinday --autoplay` as a script runs it: the exit status, the closing line on stderr, the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>
#include <filesystem>
#include <string>

#include "app/AutoplayGame.h"
#include "engine/platform/Prefs.h"

namespace {

// One finished run of the program. The status is its exit code, or -1 when it did not exit by
// itself, for instance when a signal ended it; output holds stdout and stderr together.
struct Ended {
    int status;
    std::string output;
    std::string lastLine;
};

// Blocks until the child ends. The command goes through the shell, which splits args into words
// and, by 2>&1, sends stderr into the same pipe; popen alone would capture only stdout.
Ended RunKinday(const std::string& args) {
    FILE* pipe = popen((std::string(KINDAY_BINARY) + " " + args + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    // Drops the final character, taken to be the newline, then keeps what follows the last newline
    // left: "a\nb\n" gives "b". Empty output gives an empty line.
    std::string last = output.substr(0, output.empty() ? 0 : output.size() - 1);
    last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output, last};
}

// Starts with a space so that it can be appended straight to an argument string.
const std::string kFixture = std::string(" --content ") + KINDAY_TEST_FIXTURES + "/autoplay";

TEST(AutoplayCommand, FlagsThatCannotMakeARunAreRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {"--autoplay", "--autoplay needs --level N (or use --autoplay-all)"},
        {"--level 3", "--level is for --autoplay"},
        {"--autoplay-all --level 1", "--autoplay-all plays every level; leave out --level"},
        {"--autoplay --level three", "--level needs a whole number, not \"three\""},
        {"--autoplay --level 3 --autoplay-budget soon", "--autoplay-budget needs a number of seconds above 0, not \"soon\""},
        {"--autoplay --level 3 --automation", "--autoplay and --automation both want the input"},
    };
    // Status 2 stands for refused flags, apart from the 1 that the tests below expect of a run
    // that started and failed.
    for (const auto& [args, message] : cases) {
        const Ended r = RunKinday(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
    }
}

TEST(AutoplayCommand, WinsFromAnEmptiedStoreAndEndsOnOneLine) {
    const auto dir = std::filesystem::temp_directory_path() / "kinday-autoplay-command";
    std::filesystem::remove_all(dir);
    {
        // The block ends this store's life before the child opens the same folder.
        kd::Prefs earlier;
        earlier.Open(dir.string());
        earlier.SetInt("SavedLevel", 7);
        earlier.Commit();
    }
    const Ended won = RunKinday("--headless --autoplay --level 3 --log-level warning --data-dir " + dir.string() + kFixture);
    EXPECT_EQ(won.status, 0) << won.output;
    // rfind with position 0 is a prefix test; the time after "in " is left open.
    EXPECT_EQ(won.lastLine.rfind("autoplay: won level 3 in ", 0), 0u) << won.output;
    EXPECT_NE(won.output.find("autoplay: [5.0 s] pressed instruction OK"), std::string::npos) << "the trace goes to stderr";
    kd::Prefs after;
    after.Open(dir.string());
    EXPECT_EQ(after.GetInt("SavedLevel"), 4) << "the run began from an empty store (7 would have stayed) and saved the win";
    EXPECT_EQ(after.GetInt("Level"), 3);

    // Two seconds is less than the 5.0 s at which the run above pressed the instruction's OK, so
    // this one has to time out.
    const Ended late = RunKinday("--headless --autoplay --level 3 --autoplay-budget 2 --log-level warning" + kFixture);
    EXPECT_EQ(late.status, 1);
    EXPECT_EQ(late.lastLine, "autoplay: failed: level 3: time-out after 2.0 s") << late.output;
}

TEST(AutoplayCommand, AWholeRunNeedsAuthoredLevelsInTheGamesList) {
    const auto content = std::filesystem::temp_directory_path() / "kinday-autoplay-none";
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content / "config");
    // A readable file with an empty list, so the run fails for having no levels and not for a
    // missing file.
    std::ofstream(content / "config/autoplay.json") << "{\"levels\": []}\n";
    const Ended r = RunKinday("--headless --autoplay-all --log-level warning --content " + content.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lastLine, "kinday: autoplay: config/autoplay.json lists no authored levels") << r.output;
}

// The game itself: every level the content lists is won on its own, and a whole run through the
// menus wins them in order (the ones in between with the development key) and saves the progress.
TEST(AutoplayCommand, TheGameWinsEveryAuthoredLevel) {
    std::vector<int> levels;
    std::string error;
    ASSERT_TRUE(kd::autoplay::AuthoredLevels(KINDAY_CONTENT_DIR, levels, error)) << error;
    ASSERT_FALSE(levels.empty());
    for (int level : levels) {
        // Each level gets its own process, so nothing held in memory carries over from the level
        // before.
        const Ended r = RunKinday("--headless --autoplay --log-level warning --level " + std::to_string(level));
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.lastLine.rfind("autoplay: won level " + std::to_string(level) + " in ", 0), 0u) << r.lastLine;
    }
    // The list need not be sorted, hence the maximum. Winning level N saves N + 1, as level 3
    // saved 4 above.
    const int last = *std::max_element(levels.begin(), levels.end());
    const Ended all = RunKinday("--headless --autoplay-all --log-level warning");
    EXPECT_EQ(all.status, 0) << all.output;
    EXPECT_NE(all.lastLine.find("; SavedLevel " + std::to_string(last + 1)), std::string::npos) << all.lastLine;
}

}  // namespace
