// The kinday executable's command line, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// The status is the exit code, or -1 when the shell that ran the command did not exit normally;
// out holds stdout and stderr interleaved.
struct ProcessResult {
    int status;
    std::string out;
};

// The command goes through the shell, so args may hold several flags, quotes or a redirection such
// as "< script". Merging stderr lets tests search out for error messages wherever they are
// printed.
ProcessResult Kinday(const std::string& args) {
    const std::string command = std::string(KINDAY_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // Closing waits for the process, so it comes after reading to end of file; closing earlier
    // could cut off a process still writing.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The leading space lets this be appended straight to the last flag.
const std::string kFixtures = std::string(" --content ") + KINDAY_TEST_FIXTURES + " --data-dir /tmp/kinday-flags-test";

TEST(KindayFlags, HeadlessRunsAFixedNumberOfFramesAndExits) {
    ProcessResult r = Kinday("--headless --scene Plain --frames 30 --seed 4 --log-level warning" + kFixtures);
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(KindayFlags, BadFlagsAreRefusedWithAReason) {
    // Each message need only occur somewhere in the output. The shell splits "--frames ten" into
    // flag and value, while a lone "--frames" leaves the value missing.
    const std::pair<std::string, std::string> cases[] = {
        {"--frobnicate", "unknown flag \"--frobnicate\""},
        {"--frames ten", "--frames needs a whole number, not \"ten\""},
        {"--frames", "--frames needs a value"},
        {"--log-level loud", "--log-level takes debug, info, warning, error or off"},
        {"--size big", "--size: expects WIDTHxHEIGHT"},
    };
    for (const auto& [args, message] : cases) {
        ProcessResult r = Kinday(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.out.find(message), std::string::npos) << args << ": " << r.out;
    }
}

TEST(KindayFlags, AMissingStartSceneSaysSo) {
    ProcessResult r = Kinday("--headless --scene Atlantis --frames 1" + kFixtures);
    // 1 is a failed start, distinct from 2 for a refused command line and 3 for a failed final
    // save.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot start scene \"Atlantis\""), std::string::npos) << r.out;
}

TEST(KindayFlags, ListComponentsPrintsJsonOfFieldsAndOperations) {
    ProcessResult r = Kinday("--list-components");
    // Stop here on failure, since parsing an error message as JSON would throw.
    ASSERT_EQ(r.status, 0);
    nlohmann::json types = nlohmann::json::parse(r.out);
    ASSERT_TRUE(types.is_object());
    ASSERT_TRUE(types.contains("Quest"));
    // An exact match: adding, renaming or reordering Quest's fields breaks it.
    EXPECT_EQ(types["Quest"]["fields"], nlohmann::json::parse(R"([{"name": "LevelStatements", "type": "array<string>"}])"));
    for (auto it = types.begin(); it != types.end(); ++it) {
        EXPECT_TRUE(it->contains("fields")) << it.key();
        EXPECT_TRUE(it->contains("operations")) << it.key();
    }
}

}  // namespace

namespace {

// The game, run in a window under Xvfb for wall-clock seconds: it must stop on its own.
TEST(KindayFlags, SecondsStopsAWindowedRun) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    // If the window never closes, timeout ends the run after 60 seconds with a non-zero status, so
    // the test fails instead of hanging.
    const std::string command = std::string("timeout 60 xvfb-run -a -s '-screen 0 640x480x24' ") + KINDAY_BINARY +
                                " --size 320x240 --scene Plain --seconds 1 --log-level off" + kFixtures + " 2>&1";
    const auto began = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // The limit is far above the one second asked for, leaving room for Xvfb and the game to
    // start.
    EXPECT_LT(took, 30) << "the window stayed open";
}

// Progress that cannot be saved at the end is not a quiet success.
TEST(KindayFlags, AFailedFinalSaveExitsNonZeroWithTheReason) {
    // A plain file stands where a parent folder is needed, so "/sub" beneath it cannot be created,
    // even by root. The process id keeps parallel runs apart.
    const std::string file = "/tmp/kinday-flags-not-a-folder-" + std::to_string(::getpid());
    std::fclose(std::fopen(file.c_str(), "w"));
    const std::string script = "/tmp/kinday-flags-save-" + std::to_string(::getpid()) + ".jsonl";
    std::FILE* f = std::fopen(script.c_str(), "w");
    std::fputs("{\"cmd\": \"setpref\", \"key\": \"SavedLevel\", \"int\": 4}\n{\"cmd\": \"quit\"}\n", f);
    std::fclose(f);
    // kFixtures is not used because it brings its own --data-dir.
    ProcessResult r = Kinday("--headless --automation --scene Plain --log-level off --content " +
                             std::string(KINDAY_TEST_FIXTURES) + " --data-dir " + file + "/sub < " + script);
    std::remove(file.c_str());
    std::remove(script.c_str());
    EXPECT_EQ(r.status, 3) << r.out;
    // The reason must appear even with --log-level off.
    EXPECT_NE(r.out.find("the progress could not be saved"), std::string::npos) << r.out;
}

}  // namespace
