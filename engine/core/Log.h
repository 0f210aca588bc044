// The engine's log: every line is kept in memory with a running index (so tests and the automation
// driver can read what happened since a point) and echoed to stderr at or above the echo level.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kd {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
    uint64_t index;  // 0 for the first line of the process, then +1 per line
    LogLevel level;
    std::string text;
};

// Thread-safe: the background scene loader logs from its worker thread.
class Log {
public:
    static Log& Get();

    void Write(LogLevel level, std::string_view text);
    void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Writes `text` once per distinct `key` for the life of the process; later calls are dropped.
    // For faults that would otherwise repeat every frame.
    void Once(LogLevel level, const std::string& key, std::string_view text);

    // Lines with index >= `since`, oldest first.
    std::vector<LogLine> Since(uint64_t since) const;
    uint64_t NextIndex() const;
    // True when any kept line contains `needle` (tests).
    bool Contains(std::string_view needle) const;

    void SetEchoLevel(LogLevel level);
    LogLevel EchoLevel() const;
    static bool ParseLevel(std::string_view name, LogLevel& out);
    static const char* LevelName(LogLevel level);  // "debug", "info", "warning", "error", "off"

    // Forgets kept lines and once-keys; indices keep counting. Tests call this between cases.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    std::unordered_set<std::string> onceKeys_;
    uint64_t next_ = 0;
    LogLevel echo_ = LogLevel::Info;
};

}  // namespace kd
