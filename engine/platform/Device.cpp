/*
 * Checks addresses, turns them into launcher arguments and starts the launcher, and also serves
 * the screen-saver request and an adjustable clock. OpenURL gets its arguments from
 * LaunchArguments, which lets Resolve accept or refuse the address; an accepted one is recorded
 * before anything is started. Settings, records and clock live in one State behind one mutex. That
 * mutex is not recursive, so code holding it must not call another Device function that locks it.
 * Now() is the source of time for DayOfYear, so a changed clock changes the day too.
 */
#include "engine/platform/Device.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace kd {

namespace {

struct State {
    std::mutex mutex;
    bool recordOnly = true;
    std::vector<Device::OpenedUrl> opened;
    std::string storeWebBase = "https://play.google.com/store/apps/details?id=";
    std::string storeSearchBase = "https://play.google.com/store/search?q=";
    std::string launcher = "xdg-open";
    bool screenKeptOn = false;
    // While set, Now() returns exactly this and clockOffset has no effect.
    std::optional<std::chrono::system_clock::time_point> clock;
    std::chrono::system_clock::duration clockOffset{};  // added to the real clock (SetClockRunningFrom)
};

// Built on first use, which C++ makes thread-safe, so calls made during static initialisation work
// too.
State& S() {
    static State state;
    return state;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// For log lines: an address can be anything a button was given, keep it short and printable.
std::string Shown(std::string_view address) {
    // The cut is moved back to the start of a character, so a log line never ends inside one.
    size_t cut = std::min<size_t>(address.size(), 120);
    while (cut > 0 && cut < address.size() && (static_cast<unsigned char>(address[cut]) & 0xC0) == 0x80) --cut;
    std::string out;
    for (char c : address.substr(0, cut)) out += std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
    return cut < address.size() ? out + "..." : out;
}

// The narrow character set keeps "&", "#" and "%" out, so an id cannot add parameters to the store
// address it is appended to.
bool ValidStoreId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    return true;
}

// The web address an accepted address opens; empty with `why` when it is refused.
std::string Resolve(std::string_view address, const std::string& storeBase, const std::string& searchBase,
                    std::string& why) {
    for (char c : address) {
        if (std::iscntrl(static_cast<unsigned char>(c))) {
            why = "it contains control characters";
            return {};
        }
    }
    const size_t colon = address.find(':');
    // An address without a colon gets an empty scheme and falls through to the last refusal.
    const std::string scheme = colon == std::string_view::npos ? std::string() : Lower(address.substr(0, colon));
    const std::string_view rest = colon == std::string_view::npos ? std::string_view{} : address.substr(colon + 1);
    if (scheme == "https" || scheme == "http") {
        if (!rest.starts_with("//")) {
            why = "a web address needs //host";
            return {};
        }
        // For "//a.b/c" the slash is found at 5, and 5 - 2 = 3 characters give "a.b". With no
        // delimiter the count stays huge and substr stops at the end.
        const std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (host.empty()) {
            why = "a web address needs a host";
            return {};
        }
        return std::string(address);
    }
    if (scheme == "market") {
        std::string_view query = rest.starts_with("//") ? rest.substr(2) : rest;
        if (query.starts_with("search?q=")) {
            // Only a publisher listing ("pub:Some+Name"), in the characters such a name needs.
            const std::string_view term = query.substr(std::strlen("search?q="));
            bool ok = term.starts_with("pub:") && term.size() > 4;
            // strchr would also match a NUL, its own terminator, but the control-character check
            // above has already refused one.
            for (char c : term)
                ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("+:._-", c) != nullptr);
            if (!ok) {
                why = "a market search needs q=pub: and a publisher name";
                return {};
            }
            return searchBase + std::string(term);
        }
        if (!query.starts_with("details?")) {
            why = "only market:details?id= and market:search?q= addresses have a store page";
            return {};
        }
        query.remove_prefix(std::strlen("details?"));
        // id may come with other parameters (&hl=en); only the id picks the page.
        for (size_t at = 0; at <= query.size();) {
            // A missing "&" becomes the query's size, so the last parameter runs to the end and
            // the next position, size + 1, ends the loop. In "hl=en&id=a.b" the first pass reads
            // "hl=en" up to 5, the second starts at 6 and finds the id.
            const size_t amp = std::min(query.find('&', at), query.size());
            const std::string_view param = query.substr(at, amp - at);
            if (param.starts_with("id=")) {
                const std::string_view id = param.substr(3);
                // The first id decides: a bad one ends the search and the address is refused, even
                // if another id follows.
                if (!ValidStoreId(id)) break;
                return storeBase + std::string(id);
            }
            at = amp + 1;
        }
        why = "a market address needs id=letters, digits, dots or underscores";
        return {};
    }
    why = "only https, http and market addresses are opened";
    return {};
}

// True means only that the process started; how the launcher later exits is not reported.
bool Spawn(const std::vector<std::string>& argv, std::string& error) {
    std::vector<char*> args;
    // These pointers borrow the strings in argv, which must stay unchanged until the spawn call
    // returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The launcher must not read the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // The error comes back as the return value, not in errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = std::strerror(rc);
        return false;
    }
    // Reaped off the game thread: a browser launcher may take seconds to hand over and exit.
    std::thread([pid] {
        int status = 0;
        // Waits again only after a signal interruption; any other error ends the thread. Without
        // this wait an exited launcher would remain as a zombie process.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

std::vector<std::string> Device::LaunchArguments(std::string_view address, std::string* why) {
    State& s = S();
    std::string base, searchBase, launcher;
    {
        // Copied under the lock so that the address is resolved without holding it.
        std::lock_guard lock(s.mutex);
        base = s.storeWebBase;
        searchBase = s.storeSearchBase;
        launcher = s.launcher;
    }
    std::string reason;
    const std::string target = Resolve(address, base, searchBase, reason);
    if (target.empty()) {
        if (why) *why = reason;
        return {};
    }
    return {launcher, target};
}

bool Device::OpenURL(std::string_view address) {
    std::string why;
    std::vector<std::string> argv = LaunchArguments(address, &why);
    if (argv.empty()) {
        Log::Get().Warning("device: refused to open \"" + Shown(address) + "\": " + why);
        return false;
    }
    State& s = S();
    bool recordOnly;
    {
        // The mode is read and the record added under one lock. Recording comes before the start,
        // so an address whose launcher fails to start is still listed.
        std::lock_guard lock(s.mutex);
        recordOnly = s.recordOnly;
        s.opened.push_back({std::string(address), argv});
    }
    if (recordOnly) return true;
    std::string error;
    if (!Spawn(argv, error)) {
        Log::Get().Warning("device: cannot start " + argv[0] + " for \"" + Shown(address) + "\": " + error);
        return false;
    }
    return true;
}

void Device::SetRecordOnly(bool recordOnly) {
    std::lock_guard lock(S().mutex);
    S().recordOnly = recordOnly;
}

bool Device::RecordOnly() {
    std::lock_guard lock(S().mutex);
    return S().recordOnly;
}

// Returns a copy, which later openings or a clear do not touch.
std::vector<Device::OpenedUrl> Device::OpenedUrls() {
    std::lock_guard lock(S().mutex);
    return S().opened;
}

void Device::ClearOpenedUrls() {
    std::lock_guard lock(S().mutex);
    S().opened.clear();
}

void Device::SetStoreWebBase(std::string base) {
    std::lock_guard lock(S().mutex);
    S().storeWebBase = std::move(base);
}

std::string Device::StoreWebBase() {
    std::lock_guard lock(S().mutex);
    return S().storeWebBase;
}

void Device::SetLauncher(std::string program) {
    std::lock_guard lock(S().mutex);
    S().launcher = std::move(program);
}

void Device::Quit() {
    if (Engine::HasCurrent()) Engine::Current().Quit();
}

void Device::KeepScreenOn(bool on) {
    {
        std::lock_guard lock(S().mutex);
        S().screenKeptOn = on;
    }
    // Without SDL video the request is only stored; nothing here applies it later, so call again
    // once video is up.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

bool Device::ScreenKeptOn() {
    std::lock_guard lock(S().mutex);
    return S().screenKeptOn;
}

void Device::SetClockOverride(std::optional<std::chrono::system_clock::time_point> now) {
    std::lock_guard lock(S().mutex);
    S().clock = now;
}

void Device::SetClockRunningFrom(std::optional<std::chrono::system_clock::time_point> at) {
    std::lock_guard lock(S().mutex);
    // A fixed time would win in Now() and hide the running clock, so it is dropped first.
    S().clock.reset();
    // Asking for 12:00 when the real clock says 10:00 stores +2 hours; five real minutes later
    // Now() gives 12:05.
    S().clockOffset = at ? *at - std::chrono::system_clock::now() : std::chrono::system_clock::duration{};
}

std::optional<std::chrono::system_clock::time_point> Device::ParseLocalTime(std::string_view text, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<std::chrono::system_clock::time_point> {
        if (why) *why = std::string("\"") + std::string(text) + "\": " + reason;
        return std::nullopt;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const std::string s(text);
    char sep = 0;
    int used = 0;
    // Each %n stores the characters read so far without counting as a field. "2024-03-05" gives 3
    // fields and 10 used, adding "T10:30" gives 6 and 16, and ":20" after that 7 and 19. Trailing
    // text leaves used short of the size and is refused.
    const int fields = std::sscanf(s.c_str(), "%4d-%2d-%2d%n%c%2d:%2d%n:%2d%n", &year, &month, &day, &used, &sep, &hour,
                                   &minute, &used, &second, &used);
    const bool shapeOk = (fields == 3 && used == static_cast<int>(s.size())) ||
                         ((fields == 6 || fields == 7) && (sep == 'T' || sep == ' ') && used == static_cast<int>(s.size()));
    if (!shapeOk) return fail("expected YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS");
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    // mktime rewrites its argument, so the requested date is kept for the comparison below.
    std::tm asked = local;
    const std::time_t t = std::mktime(&local);
    // mktime normalises 31 February into March: a date that moved was not a date.
    if (t == static_cast<std::time_t>(-1) || local.tm_year != asked.tm_year || local.tm_mon != asked.tm_mon ||
        local.tm_mday != asked.tm_mday || hour > 23 || minute > 59 || second > 59)
        return fail("not a date and time of the calendar");
    return std::chrono::system_clock::from_time_t(t);
}

std::string Device::FormatLocalTime(std::chrono::system_clock::time_point t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%S", &local);
    return out;
}

std::chrono::system_clock::time_point Device::Now() {
    {
        std::lock_guard lock(S().mutex);
        if (S().clock) return *S().clock;
        return std::chrono::system_clock::now() + S().clockOffset;
    }
}

int Device::DayOfYear() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_yday counts from 0: 1 February is 31 there and 32 here.
    return local.tm_yday + 1;
}

}  // namespace kd
