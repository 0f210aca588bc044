// The persistent key-value preference store: integers and floats by string key.
//
// Reads and writes are served from memory on the game thread. Writes are visible to later reads at
// once; the engine calls Commit() at the end of every frame that wrote, and on quit or when the app goes
// to the background, and Commit() writes every change since the last commit in one SQLite transaction
// (WAL journal). A process killed at any moment therefore loses at most the uncommitted frame, and the
// file always opens. A damaged store gives up the rows that can still be read, is moved aside (renamed
// with a ".corrupt-" suffix, its -wal and -shm files with it), and a fresh store starts with the rows
// saved from it; a log line says where it went. A store that can be read but not written (a read-only
// folder or file, a full disk) is read, said once, and new progress is kept in memory while saving is
// retried. A commit that fails (the file locked by another process) is retried after a growing pause,
// and never blocks a frame for more than a few milliseconds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace kd {

class Prefs {
public:
    // An in-memory store that persists nothing (tests, tools).
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens or creates `<dir>/prefs.db`, creating `dir` if needed. Never fails: a faulty file is moved
    // aside and a fresh store started; a folder that cannot be written leaves an in-memory store and
    // logs why. Any store opened before is committed and closed first.
    void Open(const std::string& dir);
    // The open `<dir>/prefs.db`; empty for an in-memory store (never opened, or the folder was unusable).
    const std::string& Path() const { return path_; }

    // Absent keys read as 0 / 0.0. Reading an int key as float (or the reverse) converts the value.
    int GetInt(const std::string& key) const;
    float GetFloat(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteAll();

    // Writes pending changes in one transaction; a no-op when nothing changed, or while a failed
    // commit waits for its next retry.
    void Commit();
    bool Dirty() const { return dirty_; }
    // The last save on the way out: waits up to two seconds for a lock, ignores the retry pause.
    // False, with the reason in `why`, when the changes could not be saved.
    bool Flush(std::string& why);
    // True while the file could be read but not written (the changes live in memory only).
    bool ReadOnly() const { return readOnly_; }

    using Value = std::variant<int, float>;
    const std::map<std::string, Value>& All() const { return values_; }

    // The per-user data folder: $KINDAY_DATA_DIR when set, else $XDG_DATA_HOME/kinday, else
    // ~/.local/share/kinday.
    static std::string DefaultDataDir();

private:
    enum class OpenResult { Ok, Faulty, Unusable };  // Faulty: move aside; Unusable: stay in memory
    OpenResult OpenFile(std::string& why);
    OpenResult Connect(int busyMs, std::string& why);  // read-write, with the table and statements
    bool OpenReadOnly(std::map<std::string, Value>& rows, std::string& why);
    int ReadRows(const char* sql, std::map<std::string, Value>& rows);
    std::map<std::string, Value> Salvage();
    bool MoveAside(const std::string& why);
    void CloseDb();
    bool Exec(const char* sql);
    bool Write(int busyMs, std::string& why);

    std::map<std::string, Value> values_;
    std::set<std::string> changed_;  // keys set since the last commit (all present in values_)
    bool cleared_ = false;           // DeleteAll since the last commit
    bool dirty_ = false;
    std::string path_;               // empty while nothing is persisted
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool wanted_ = false;      // Open was called: the changes are meant to persist
    bool readOnly_ = false;    // read, but every write is refused: changes stay in memory
    double retryAt_ = 0;       // steady-clock seconds before which a failed commit is not retried
    double retryPause_ = 0;    // grows after each failure, up to a few seconds
};

}  // namespace kd
