/*
 * Checks how the device layer opens addresses, tells the day of the year, and handles quitting and
 * the keep-screen-on setting. Its settings are static and shared by the whole process, so the
 * fixture starts each test in record-only mode, where an opened address is noted but no program is
 * started, and restores the defaults afterwards. One test leaves that mode to run a small script
 * as the launcher and see what really arrives. The others read the recorded arguments, the log or
 * the returned values.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// Puts the process-wide device settings back after each test.
struct DeviceTest : ::testing::Test {
    // Taken after the log is cleared, so LogCount sees only lines written during the current test.
    uint64_t logStart = 0;
    DeviceTest() {
        kd::Device::SetRecordOnly(true);
        kd::Device::ClearOpenedUrls();
        kd::Log::Get().Clear();
        logStart = kd::Log::Get().NextIndex();
    }
    // Runs even when an assertion ends the test early, so a fake launcher, store base or clock
    // cannot leak into the next test.
    ~DeviceTest() override {
        kd::Device::SetRecordOnly(true);
        kd::Device::SetLauncher("xdg-open");
        kd::Device::SetStoreWebBase("https://play.google.com/store/apps/details?id=");
        kd::Device::SetClockOverride(std::nullopt);
        kd::Device::ClearOpenedUrls();
    }
    // Counts matching lines, not matches: a line holding the text twice adds one.
    int LogCount(const std::string& needle) const {
        int n = 0;
        for (const auto& line : kd::Log::Get().Since(logStart)) n += line.text.find(needle) != std::string::npos;
        return n;
    }
};

// Mixes spaces, separators, command substitution, redirection, quotes, a backslash and a wildcard,
// so any splitting or quoting on the way would change it.
const std::string kNasty = "https://example.com/a b?q=1;echo hi&x=$(id)`id`|cat>out '\"\\*";

TEST_F(DeviceTest, AddressWithShellMetacharactersIsOneRecordedArgument) {
    ASSERT_TRUE(kd::Device::RecordOnly());
    EXPECT_TRUE(kd::Device::OpenURL(kNasty));
    const auto opened = kd::Device::OpenedUrls();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].address, kNasty);
    EXPECT_EQ(opened[0].argv, (std::vector<std::string>{"xdg-open", kNasty}));
}

// Starts a real process and checks three things: the call returns before the launcher is done, the
// address arrives as one unchanged argument, and a launcher that cannot be started is reported.
TEST_F(DeviceTest, LauncherGetsTheAddressVerbatimWithoutBlocking) {
    // A stand-in launcher that takes its time, then writes how many arguments it got and the first.
    const fs::path dir = fs::temp_directory_path() / ("kinday-device-" + std::to_string(getpid()) + "-" +
                                                      std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const fs::path launcher = dir / "fake-open";
    // The script writes to a temporary name and then renames it, so the polling loop below cannot
    // find a half-written result. It sleeps for half a second so that a call which waited for it
    // would be noticed.
    std::ofstream(launcher) << "#!/bin/sh\nsleep 0.5\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    fs::permissions(launcher, fs::perms::owner_all);
    // Were the address ever read by a shell, each of these would drop a PWNED file.
    const std::string pwned = (dir / "PWNED").string();
    // Tries the file creation by separator, both forms of command substitution and a pipe.
    const std::string address = "https://example.com/a b?q=1;touch " + pwned + "&x=$(touch " + pwned + ")`touch " +
                                pwned + "`|tee " + pwned + " 'q\"*";

    kd::Device::SetLauncher(launcher.string());
    kd::Device::SetRecordOnly(false);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(kd::Device::OpenURL(address));
    // The limit of 300 ms lies below the script's 500 ms sleep, so a call that waited for the
    // script would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(300));

    const fs::path out = dir / "fake-open.out";
    // Waits up to 3 s (300 tries of 10 ms) but stops as soon as the file appears.
    for (int i = 0; i < 300 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out));
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    // The script prints the argument count first, so "1" shows that the spaces did not split the
    // address.
    EXPECT_EQ(text.str(), "1\n" + address);
    EXPECT_FALSE(fs::exists(pwned));
    // Addresses are recorded in this mode too, not only in record-only mode.
    EXPECT_EQ(kd::Device::OpenedUrls().back().argv[1], address);

    kd::Device::SetLauncher((dir / "no-such-launcher").string());
    // The failure to start must come back from the call itself, not only appear in the log.
    EXPECT_FALSE(kd::Device::OpenURL("https://example.com/"));
    EXPECT_EQ(LogCount("cannot start"), 1);
    fs::remove_all(dir);
}

// The table mixes foreign schemes, in either letter case, with web addresses that lack a host or a
// slash, have a leading space or contain a line break, and with store addresses whose id or query
// is empty or holds a forbidden character. Each refusal must return false, write exactly one log
// line and record nothing.
TEST_F(DeviceTest, RefusesEverythingButWebAndStoreAddresses) {
    for (const char* address : {"javascript:alert(1)", "JavaScript:alert(document.cookie)", "file:///etc/passwd",
                                "FILE:/etc/passwd", "ftp://example.com/", "intent://scan/#Intent;end", "mailto:a@b.c",
                                "", "example.com", " https://example.com/", "https:/example.com", "https://",
                                "https:///path", "https://example.com/\nrm -rf ~", "market://search?q=game", "market://search?q=pub:", "market://search?q=pub:A;B",
                                "market://details?id=", "market://details?id=com.x;rm", "data:text/html,<b>hi</b>"}) {
        SCOPED_TRACE(address);
        // Read afresh for each address, so the count below covers this one refusal alone.
        const uint64_t before = kd::Log::Get().NextIndex();
        EXPECT_FALSE(kd::Device::OpenURL(address));
        const auto lines = kd::Log::Get().Since(before);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find("refused to open"), std::string::npos);
        EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);  // a control character never reaches the log raw
    }
    EXPECT_TRUE(kd::Device::OpenedUrls().empty());
}

// Web addresses pass through unchanged, even with a capitalised scheme. Store addresses are
// rebuilt: the id is found wherever it stands in the query, other parameters such as hl are
// dropped, and the slashes after the scheme are optional.
TEST_F(DeviceTest, WebAddressesOpenAsGivenAndStoreAddressesAsTheirWebPage) {
    struct Case {
        const char* address;
        const char* opens;
    };
    const Case cases[] = {
        {"https://example.com/privacy", "https://example.com/privacy"},
        {"HTTP://example.com", "HTTP://example.com"},
        {"market://details?id=com.kinday.family", "https://play.google.com/store/apps/details?id=com.kinday.family"},
        {"market:details?id=com.kinday.family&hl=en", "https://play.google.com/store/apps/details?id=com.kinday.family"},
        {"market://details?hl=en&id=org.some_app", "https://play.google.com/store/apps/details?id=org.some_app"},
        {"market://search?q=pub:Lornwick", "https://play.google.com/store/search?q=pub:Lornwick"},
        {"market://search?q=pub:Two+Words", "https://play.google.com/store/search?q=pub:Two+Words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_TRUE(kd::Device::OpenURL(c.address));
        EXPECT_EQ(kd::Device::OpenedUrls().back().argv, (std::vector<std::string>{"xdg-open", c.opens}));
    }
    kd::Device::SetStoreWebBase("https://store.example/app/");
    // The id is appended directly to the base, so a base has to end with whatever separator it
    // needs. Element 0 is the launcher and element 1 the address.
    EXPECT_EQ(kd::Device::LaunchArguments("market://details?id=a.b")[1], "https://store.example/app/a.b");
}

// The hours 0 and 23 matter: a day taken from UTC would be off by one there in many time zones.
TEST_F(DeviceTest, DayOfYearFollowsTheLocalDateOfTheClock) {
    auto local = [](int year, int month, int day, int hour) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        // A negative value lets mktime work out whether daylight saving applies on that date.
        tm.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&tm));
    };
    struct Case {
        int year, month, day, hour, expected;
    };
    // In the leap year 2024, 29 February is 31 + 29 = day 60 and 1 March is day 61; in 2023, 1
    // March is 31 + 28 + 1 = day 60.
    for (const Case& c : {Case{2024, 1, 1, 0, 1}, Case{2024, 2, 29, 23, 60}, Case{2024, 3, 1, 0, 61},
                          Case{2023, 3, 1, 12, 60}, Case{2023, 12, 31, 23, 365}, Case{2024, 12, 31, 23, 366}}) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        kd::Device::SetClockOverride(local(c.year, c.month, c.day, c.hour));
        EXPECT_EQ(kd::Device::DayOfYear(), c.expected);
    }
    kd::Device::SetClockOverride(std::nullopt);
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // tm_yday counts from 0, while DayOfYear counts from 1.
    EXPECT_EQ(kd::Device::DayOfYear(), today.tm_yday + 1);
}

// Quit is a static call without an engine argument, yet the request must show up on the engine
// that exists at that moment.
TEST_F(DeviceTest, QuitAndKeepScreenOn) {
    kd::Engine engine;
    EXPECT_FALSE(engine.QuitRequested());
    kd::Device::Quit();
    EXPECT_TRUE(engine.QuitRequested());

    kd::Device::KeepScreenOn(true);  // no window here: remembered only
    EXPECT_TRUE(kd::Device::ScreenKeptOn());
    kd::Device::KeepScreenOn(false);
    EXPECT_FALSE(kd::Device::ScreenKeptOn());
}

}  // namespace
