// The device: opening web and store addresses, quitting, keeping the screen awake and the local date.
//
// Addresses open in the system browser through a launcher program (xdg-open) started without a
// shell: the address is one argument of an argument vector, never interpolated into a command
// line, and the launcher is not waited for, so the frame goes on at once. Only https:, http: and
// market: addresses open; a market: address opens the store's web page on desktop.
//
// Record-only mode (the default, for tests and headless runs) checks and records every address
// with the exact argument vector it would start, and starts nothing; an app with a window turns it
// off. All functions are thread-safe.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kd {

class Device {
public:
    struct OpenedUrl {
        std::string address;            // as given
        std::vector<std::string> argv;  // what the launcher was (or would be) started with
    };

    // Opens `address`. Refused (false, with a log line): anything but https:, http: and
    // market:details?id=ID (market://details?id=ID too) addresses, addresses without a host, and
    // addresses with control characters. True when it was started (or recorded).
    static bool OpenURL(std::string_view address);
    // The argument vector an accepted address starts; empty when it is refused, with the reason
    // in `why`.
    static std::vector<std::string> LaunchArguments(std::string_view address, std::string* why = nullptr);

    // true: record instead of opening (the default). false: really start the launcher.
    static void SetRecordOnly(bool recordOnly);
    static bool RecordOnly();
    // Every accepted address since the start (or the last ClearOpenedUrls), oldest first; recorded
    // in both modes.
    static std::vector<OpenedUrl> OpenedUrls();
    static void ClearOpenedUrls();

    // The web page prefix a store id is appended to
    // (default "https://play.google.com/store/apps/details?id=").
    static void SetStoreWebBase(std::string base);
    static std::string StoreWebBase();
    // The program that opens addresses, found on PATH (default "xdg-open").
    static void SetLauncher(std::string program);

    // Asks the current engine to quit at the end of the frame (nothing without an engine).
    static void Quit();

    // Keeps the display from dimming and locking while true (the screen saver is held off while a
    // window exists; without one the request is only remembered).
    static void KeepScreenOn(bool on);
    static bool ScreenKeptOn();

    // The local date's day of the year, 1 (1 January) .. 366 (31 December of a leap year).
    static int DayOfYear();
    // The wall clock the date is read from; tests fix it. std::nullopt goes back to the real clock.
    static void SetClockOverride(std::optional<std::chrono::system_clock::time_point> now);
    // The device clock set for a run (the --clock option, the automation's clock command): it reads
    // `at` now and runs on from there at the real clock's pace. std::nullopt: the real clock again.
    static void SetClockRunningFrom(std::optional<std::chrono::system_clock::time_point> at);
    static std::chrono::system_clock::time_point Now();
    // "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a space may stand for the T), read
    // as local time. std::nullopt, with the reason in `why`, for anything else or an impossible date.
    static std::optional<std::chrono::system_clock::time_point> ParseLocalTime(std::string_view text, std::string* why = nullptr);
    // `t` as local "YYYY-MM-DDTHH:MM:SS".
    static std::string FormatLocalTime(std::chrono::system_clock::time_point t);
};

}  // namespace kd
