#include "engine/platform/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace kd {

namespace fs = std::filesystem;

namespace {

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kOpenBusyMs = 500;    // at start, before the first frame
constexpr int kFrameBusyMs = 2;     // inside a frame: a locked file is retried later, not waited for
constexpr int kFlushBusyMs = 2000;  // the last save on the way out
constexpr double kFirstPause = 0.05, kMaxPause = 4.0;  // seconds between retries of a failed commit

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A file name as an SQLite URI path ("?", "#" and "%" escaped).
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Errors that mean the file itself is bad (move it aside), as opposed to a folder, lock or disk fault
// (leave the file alone and run from memory).
bool IsFileFault(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB: case SQLITE_CORRUPT: case SQLITE_ERROR: case SQLITE_SCHEMA: case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// Finalizes on scope exit.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

int ToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);  // truncates toward zero
}

}  // namespace

Prefs::Prefs() = default;

Prefs::~Prefs() {
    Commit();
    CloseDb();
}

void Prefs::Open(const std::string& dir) {
    Commit();
    CloseDb();
    values_.clear();
    changed_.clear();
    cleared_ = dirty_ = readOnly_ = false;
    retryAt_ = retryPause_ = 0;
    path_.clear();
    wanted_ = true;

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Get().Warning("prefs: cannot create folder '" + dir + "' (" + ec.message() +
                           "); settings will not be saved this session");
        return;
    }
    path_ = (fs::path(dir) / "prefs.db").string();
    std::string why;
    OpenResult result = OpenFile(why);
    std::map<std::string, Value> saved;
    if (result == OpenResult::Faulty) {
        // Whatever rows can still be read come along into the fresh store.
        saved = Salvage();
        if (MoveAside(why)) result = OpenFile(why);
        if (!saved.empty())
            Log::Get().Warning("prefs: kept " + std::to_string(saved.size()) + " key(s) readable in the damaged store");
    }
    if (result == OpenResult::Unusable) {
        // The file may still be readable when writing is refused (a read-only folder or file, a full
        // disk): show the saved progress, keep new progress in memory and retry saving it.
        CloseDb();
        std::map<std::string, Value> rows;
        std::string readWhy;
        if (std::filesystem::exists(path_, ec) && OpenReadOnly(rows, readWhy)) {
            values_ = std::move(rows);
            readOnly_ = true;
            Log::Get().Warning("prefs: cannot write '" + path_ + "' (" + why +
                               "); the saved progress is read, new progress is kept in memory and saving is retried");
            return;
        }
    }
    if (result != OpenResult::Ok) {
        Log::Get().Warning("prefs: cannot use '" + path_ + "' (" + why + "); settings will not be saved this session");
        CloseDb();
        values_ = std::move(saved);
        path_.clear();
        return;
    }
    for (auto& [key, value] : saved) {
        values_[key] = value;
        changed_.insert(key);
        dirty_ = true;
    }
    Commit();
}

Prefs::OpenResult Prefs::OpenFile(std::string& why) {
    values_.clear();
    OpenResult result = Connect(kOpenBusyMs, why);
    if (result != OpenResult::Ok) return result;
    const int rc = ReadRows("SELECT key, kind, ival, fval FROM prefs", values_);
    if (rc != SQLITE_DONE) {
        why = std::string("read table: ") + sqlite3_errmsg(db_);
        return IsFileFault(rc) ? OpenResult::Faulty : OpenResult::Unusable;
    }
    // The file checked out: SQLite may delete an unused -wal on close again.
    int persistWal = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    sqlite3_busy_timeout(db_, kFrameBusyMs);
    return OpenResult::Ok;
}

Prefs::OpenResult Prefs::Connect(int busyMs, std::string& why) {
    auto fail = [&](int rc, const std::string& what) {
        why = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return IsFileFault(rc) ? OpenResult::Faulty : OpenResult::Unusable;
    };
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = std::string("cannot open: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        std::error_code ec;
        return fs::exists(path_, ec) && rc != SQLITE_CANTOPEN && rc != SQLITE_PERM ? OpenResult::Faulty
                                                                                  : OpenResult::Unusable;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return OpenResult::Unusable;
    }
    sqlite3_busy_timeout(db_, busyMs);
    // SQLite deletes a -wal it cannot use when the connection closes; keep it so a faulty file moves
    // aside whole. Switched back off once the file has checked out.
    int persistWal = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

    {
        Statement check;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "quick_check");
        rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) return fail(rc, "quick_check");
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (!text || std::string(text) != "ok") {
            why = std::string("quick_check: ") + (text ? text : "no result");
            return OpenResult::Faulty;
        }
    }
    {
        Statement wal;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &wal.s, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(wal.s);
        if (rc != SQLITE_ROW) return fail(rc, "journal_mode");
        auto mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.s, 0));
        if (!mode || std::string(mode) != "wal") {
            why = std::string("cannot switch to WAL (journal mode is ") + (mode ? mode : "?") + ")";
            return OpenResult::Unusable;
        }
    }
    if (!Exec("PRAGMA synchronous=NORMAL")) return fail(sqlite3_errcode(db_), "synchronous");
    if (!Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
              "ival INTEGER, fval REAL)"))
        return fail(sqlite3_errcode(db_), "create table");

    // Preparing the upsert also checks that `key` is unique, which the table from a foreign file may not be.
    rc = sqlite3_prepare_v2(db_,
                            "INSERT INTO prefs(key, kind, ival, fval) VALUES(?1, ?2, ?3, ?4) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
                            "fval = excluded.fval",
                            -1, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare upsert");
    return OpenResult::Ok;
}

// Reads rows of the prefs table into `rows` until the statement ends or fails; returns the last code
// (SQLITE_DONE when every row was read).
int Prefs::ReadRows(const char* sql, std::map<std::string, Value>& rows) {
    Statement select;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &select.s, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select.s)) == SQLITE_ROW) {
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(select.s, 0));
        if (!key) continue;
        std::string name(key, static_cast<size_t>(sqlite3_column_bytes(select.s, 0)));
        if (rows.count(name)) continue;  // a salvage's second pass: the first reading stands
        int kind = sqlite3_column_int(select.s, 1);
        if (kind == kKindInt) {
            const sqlite3_int64 v = sqlite3_column_int64(select.s, 2);
            rows[name] = static_cast<int>(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
        } else if (kind == kKindFloat) {
            const double v = sqlite3_column_double(select.s, 3);
            rows[name] = std::isfinite(v) ? static_cast<float>(std::clamp(v, -double(FLT_MAX), double(FLT_MAX))) : 0.0f;
        } else {
            Log::Get().Once(LogLevel::Warning, "prefs-kind", "prefs: skipping key '" + name + "' of unknown kind " +
                                                                 std::to_string(kind) + " in '" + path_ + "'");
        }
    }
    return rc;
}

// A connection that only reads: the normal one, then one that takes the file as it is (no -shm can
// be made in a read-only folder).
bool Prefs::OpenReadOnly(std::map<std::string, Value>& rows, std::string& why) {
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        const std::string uri = "file:" + UriPath(path_) + query;
        int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            rows.clear();
            rc = ReadRows("SELECT key, kind, ival, fval FROM prefs", rows);
            if (rc == SQLITE_DONE) {
                CloseDb();
                return true;
            }
        }
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        CloseDb();
    }
    rows.clear();
    return false;
}

// The rows of a damaged store that can still be read: a scan from the first row up to the damage,
// then one from the last row back down to it.
std::map<std::string, Prefs::Value> Prefs::Salvage() {
    CloseDb();
    std::map<std::string, Value> rows;
    const std::string uri = "file:" + UriPath(path_) + "?mode=ro";
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        ReadRows("SELECT key, kind, ival, fval FROM prefs", rows);
        ReadRows("SELECT key, kind, ival, fval FROM prefs ORDER BY rowid DESC", rows);
    }
    CloseDb();
    return rows;
}

bool Prefs::MoveAside(const std::string& why) {
    CloseDb();
    std::string target = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n)  // a second fault within the same second
        target = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                 std::to_string(n);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::string from = path_ + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            Log::Get().Warning("prefs: '" + path_ + "' is unusable (" + why + ") but cannot be moved to '" + target +
                               suffix + "' (" + ec.message() + ")");
            return false;
        }
    }
    Log::Get().Warning("prefs: '" + path_ + "' is unusable (" + why + "); moved it to '" + target +
                       "' and started a fresh store");
    return true;
}

void Prefs::CloseDb() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool Prefs::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int Prefs::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    if (auto f = std::get_if<float>(&it->second)) return ToInt(*f);
    return std::get<int>(it->second);
}

float Prefs::GetFloat(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    if (auto i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return std::get<float>(it->second);
}

namespace {
// A row under "" is a hole in the scene data (a key field left empty), not a setting: refuse it
// where the engine reports authoring faults, with the value that would have been stored.
template <class V>
void RefuseEmptyKey(const std::string& key, V value) {
    if (key.empty())
        throw AuthoringFault{"a preference write under an empty key (value " + std::to_string(value) + ") was refused"};
}
}  // namespace

void Prefs::SetInt(const std::string& key, int value) {
    RefuseEmptyKey(key, value);
    auto [it, added] = values_.try_emplace(key, value);
    if (!added && it->second == Value(value)) return;
    it->second = value;
    changed_.insert(key);
    dirty_ = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
    RefuseEmptyKey(key, value);
    auto [it, added] = values_.try_emplace(key, value);
    if (!added && it->second == Value(value)) return;
    it->second = value;
    changed_.insert(key);
    dirty_ = true;
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::DeleteAll() {
    values_.clear();
    changed_.clear();
    cleared_ = true;
    dirty_ = true;
}

void Prefs::Commit() {
    if (!dirty_) return;
    if (path_.empty()) {  // an in-memory store: nothing to write
        if (!wanted_) changed_.clear(), cleared_ = dirty_ = false;
        return;
    }
    const double now = SteadySeconds();
    if (now < retryAt_) return;
    std::string why;
    if (Write(kFrameBusyMs, why)) {
        retryAt_ = retryPause_ = 0;
        return;
    }
    // Keep the changes pending and retry after a pause that grows, so a store locked by another
    // process costs a frame a couple of milliseconds now and then, not every frame. Said once.
    retryPause_ = retryPause_ == 0 ? kFirstPause : std::min(retryPause_ * 2, kMaxPause);
    retryAt_ = now + retryPause_;
    Log::Get().Once(LogLevel::Error, "prefs-commit", "prefs: cannot save to '" + path_ + "': " + why + " (will retry)");
}

bool Prefs::Flush(std::string& why) {
    if (!dirty_) return true;
    if (path_.empty()) {
        if (!wanted_) return true;
        why = "the data folder could not be used, so this session's progress was never saved";
        return false;
    }
    return Write(kFlushBusyMs, why);
}

bool Prefs::Write(int busyMs, std::string& why) {
    if (!db_) {
        // Read-only so far (or the connection was lost): try to get a writable one again.
        std::string connectWhy;
        if (Connect(busyMs, connectWhy) != OpenResult::Ok) {
            CloseDb();
            why = connectWhy;
            return false;
        }
        int persistWal = 0;
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
        if (readOnly_) Log::Get().Info("prefs: '" + path_ + "' can be written again; saving the progress kept in memory");
        readOnly_ = false;
    }
    sqlite3_busy_timeout(db_, busyMs);
    bool ok = Exec("BEGIN IMMEDIATE");
    if (ok && cleared_) ok = Exec("DELETE FROM prefs");
    for (auto key = changed_.begin(); ok && key != changed_.end(); ++key) {
        const Value& value = values_.at(*key);
        sqlite3_bind_text(upsert_, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
        if (auto i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert_, 2, kKindInt);
            sqlite3_bind_int(upsert_, 3, *i);
            sqlite3_bind_null(upsert_, 4);
        } else {
            sqlite3_bind_int(upsert_, 2, kKindFloat);
            sqlite3_bind_null(upsert_, 3);
            sqlite3_bind_double(upsert_, 4, std::get<float>(value));
        }
        ok = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    if (ok) ok = Exec("COMMIT");
    sqlite3_busy_timeout(db_, kFrameBusyMs);
    if (!ok) {
        why = sqlite3_errmsg(db_);
        Exec("ROLLBACK");
        return false;
    }
    changed_.clear();
    cleared_ = false;
    dirty_ = false;
    return true;
}

std::string Prefs::DefaultDataDir() {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    if (std::string dir = env("KINDAY_DATA_DIR"); !dir.empty()) return dir;
    if (std::string dir = env("XDG_DATA_HOME"); !dir.empty()) return dir + "/kinday";
    if (std::string dir = env("HOME"); !dir.empty()) return dir + "/.local/share/kinday";
    return "kinday-data";  // no home at all: a folder beside the working directory
}

}  // namespace kd
