/*
 * Keeps numbered log lines in one process-wide object and echoes the severe enough ones to stderr.
 * Write stores and prints under a single mutex, so echoed lines appear in index order. Readers
 * take the same mutex, and Since hands back copies that stay valid while other threads log.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace kd {

namespace {
// Bounded so a fault logged every frame for hours cannot eat the memory; old lines go first.
constexpr size_t kMaxKeptLines = 20000;

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: return "off";
    }
    return "?";
}

Log& Log::Get() {
    static Log log;
    return log;
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // Dropping half at once makes the costly shift rare: with indices 0 to 19999 kept, the next
    // write removes 0 to 9999.
    if (lines_.size() >= kMaxKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
    lines_.push_back({next_++, level, std::string(text)});
    // A line written at level Off would pass the first test even with echo Off, hence the second.
    if (level >= echo_ && echo_ != LogLevel::Off) {
        // A string_view need not end in a null, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::Once(LogLevel level, const std::string& key, std::string_view text) {
    {
        // This lock must end before Write, which takes the same non-recursive mutex.
        std::lock_guard lock(mutex_);
        if (!onceKeys_.insert(key).second) return;
    }
    Write(level, text);
}

std::vector<LogLine> Log::Since(uint64_t since) const {
    std::lock_guard lock(mutex_);
    std::vector<LogLine> out;
    for (const LogLine& line : lines_)
        if (line.index >= since) out.push_back(line);
    return out;
}

uint64_t Log::NextIndex() const {
    std::lock_guard lock(mutex_);
    return next_;
}

bool Log::Contains(std::string_view needle) const {
    std::lock_guard lock(mutex_);
    for (const LogLine& line : lines_)
        if (line.text.find(needle) != std::string::npos) return true;
    return false;
}

void Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(mutex_);
    echo_ = level;
}

LogLevel Log::EchoLevel() const {
    std::lock_guard lock(mutex_);
    return echo_;
}

bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    // Matching is exact and case-sensitive; on failure `out` keeps its old value.
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (name == LevelName(level)) {
            out = level;
            return true;
        }
    }
    return false;
}

void Log::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    onceKeys_.clear();
}

}  // namespace kd
