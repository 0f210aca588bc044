// The kinday executable's command line, run as a player or a script would run it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace {

struct ProcessResult {
    int status;
    std::string out;
};

ProcessResult Kinday(const std::string& args) {
    const std::string command = std::string(KINDAY_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

const std::string kFixtures = std::string(" --content ") + KINDAY_TEST_FIXTURES + " --data-dir /tmp/kinday-flags-test";

TEST(KindayFlags, HeadlessRunsAFixedNumberOfFramesAndExits) {
    ProcessResult r = Kinday("--headless --scene Plain --frames 30 --seed 4 --log-level warning" + kFixtures);
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(KindayFlags, BadFlagsAreRefusedWithAReason) {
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
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot start scene \"Atlantis\""), std::string::npos) << r.out;
}

TEST(KindayFlags, ListComponentsPrintsJsonOfFieldsAndOperations) {
    ProcessResult r = Kinday("--list-components");
    ASSERT_EQ(r.status, 0);
    nlohmann::json types = nlohmann::json::parse(r.out);
    ASSERT_TRUE(types.is_object());
    ASSERT_TRUE(types.contains("Quest"));
    EXPECT_EQ(types["Quest"]["fields"], nlohmann::json::parse(R"([{"name": "LevelStatements", "type": "array<string>"}])"));
    for (auto it = types.begin(); it != types.end(); ++it) {
        EXPECT_TRUE(it->contains("fields")) << it.key();
        EXPECT_TRUE(it->contains("operations")) << it.key();
    }
}

}  // namespace
