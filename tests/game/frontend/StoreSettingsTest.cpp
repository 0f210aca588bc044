// The store-link settings file, written wrong: one fault when it is read, the defaults after.
#include "game/frontend/StoreSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace kinday {
namespace {

// Writes a faulty settings file for each case, reads it once, and checks that the reader logs
// exactly one fault and returns both fields empty. The case name becomes the test's name, and the
// fault need only appear somewhere in the logged line.
struct Written {
    const char* name;
    const char* text;
    const char* fault;
};

class StoreSettingsFile : public ::testing::TestWithParam<Written> {};

TEST_P(StoreSettingsFile, IsOneFaultAtLoadAndTheDefaults) {
    const std::string file = "/tmp/kinday-store-" + std::to_string(::getpid()) + ".json";
    std::ofstream(file) << GetParam().text;
    // Emptied so that the count below covers this read alone.
    kd::Log::Get().Clear();
    kd::Log::Get().SetEchoLevel(kd::LogLevel::Off);
    const StoreSettings settings = StoreSettings::Read(file);
    std::remove(file.c_str());
    EXPECT_EQ(settings.packageId, "");
    EXPECT_EQ(settings.privacyPolicyUrl, "");
    const auto lines = kd::Log::Get().Since(0);
    // Asserted, since lines[0] must not be read from an empty list.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find(GetParam().fault), std::string::npos) << lines[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreSettingsFile,
    ::testing::Values(Written{"WrongType", R"({"packageId": 42, "privacyPolicyUrl": "https://x.example/p"})",
                              "packageId: expected a string; the store settings use their defaults"},
                      Written{"NumberOutOfRange", R"({"packageId": "a.b", "n": 1e400})", "number overflow parsing '1e400'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kinday
