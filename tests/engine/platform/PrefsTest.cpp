#include "engine/platform/Prefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// A unique folder under the system temp dir, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        static int counter = 0;
        path = fs::temp_directory_path() /
               ("kinday-prefs-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
                std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
    std::string db() const { return (path / "prefs.db").string(); }
};

// Database files moved aside (their -wal / -shm companions not counted).
int CountCorrupt(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        n += name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") && !name.ends_with("-shm");
    }
    return n;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(PrefsTest, FreshStoreReadsZero) {
    kd::Prefs prefs;
    for (const char* key : {"A", "Volume", "", "Car10"}) {
        EXPECT_EQ(prefs.GetInt(key), 0);
        EXPECT_EQ(prefs.GetFloat(key), 0.0f);
        EXPECT_FALSE(prefs.HasKey(key));
    }
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_FALSE(prefs.Dirty());
}

TEST(PrefsTest, WritesAreVisibleAndConvert) {
    kd::Prefs prefs;
    prefs.SetInt("Zero", 0);
    prefs.SetFloat("ZeroF", 0.0f);
    EXPECT_TRUE(prefs.HasKey("Zero"));
    EXPECT_TRUE(prefs.HasKey("ZeroF"));
    EXPECT_TRUE(prefs.Dirty());

    prefs.SetInt("Money", 7);
    prefs.SetFloat("Volume", -2.75f);
    EXPECT_EQ(prefs.GetInt("Money"), 7);
    EXPECT_EQ(prefs.GetFloat("Money"), 7.0f);
    EXPECT_EQ(prefs.GetFloat("Volume"), -2.75f);
    EXPECT_EQ(prefs.GetInt("Volume"), -2);  // toward zero
    prefs.SetFloat("Huge", 1e20f);
    EXPECT_EQ(prefs.GetInt("Huge"), INT_MAX);
    prefs.SetInt("Volume", 3);  // a key can change kind
    EXPECT_EQ(prefs.GetFloat("Volume"), 3.0f);
}

TEST(PrefsTest, KeysAreJustStrings) {
    kd::Prefs prefs;
    prefs.SetInt("Car1", 1);
    prefs.SetInt("Car10", 10);
    EXPECT_EQ(prefs.GetInt("Car1"), 1);
    EXPECT_EQ(prefs.GetInt("Car10"), 10);
    EXPECT_FALSE(prefs.HasKey("Car"));
    EXPECT_FALSE(prefs.HasKey("Car100"));
    EXPECT_FALSE(prefs.HasKey("car1"));
}

TEST(PrefsTest, DeleteAllReadsFresh) {
    kd::Prefs prefs;
    prefs.SetInt("A", 5);
    prefs.SetFloat("F", 1.5f);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("A"));
    EXPECT_FALSE(prefs.HasKey("F"));
    EXPECT_EQ(prefs.GetInt("A"), 0);
    EXPECT_EQ(prefs.GetFloat("F"), 0.0f);
    EXPECT_TRUE(prefs.All().empty());
}

TEST(PrefsTest, RoundTripAcrossOpen) {
    TempDir dir;
    const std::string odd = "x'); DROP TABLE prefs; --";  // bound, never spliced into SQL
    {
        kd::Prefs prefs;
        prefs.Open(dir.str());
        EXPECT_EQ(prefs.Path(), dir.db());
        prefs.SetInt("Zero", 0);
        prefs.SetInt("Max", INT_MAX);
        prefs.SetInt("Min", INT_MIN);
        prefs.SetFloat("Volume", 0.1f);
        prefs.SetFloat("Neg", -1e-30f);
        prefs.SetInt(odd, 42);
        prefs.Commit();
        EXPECT_FALSE(prefs.Dirty());
        prefs.SetInt("Late", 9);  // the destructor commits this
    }
    kd::Prefs prefs;
    prefs.Open(dir.str());
    EXPECT_EQ(prefs.All().size(), 7u);
    EXPECT_TRUE(prefs.HasKey("Zero"));
    EXPECT_EQ(prefs.GetInt("Max"), INT_MAX);
    EXPECT_EQ(prefs.GetInt("Min"), INT_MIN);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("Neg"), -1e-30f);
    EXPECT_TRUE(std::holds_alternative<float>(prefs.All().at("Volume")));
    EXPECT_TRUE(std::holds_alternative<int>(prefs.All().at("Max")));
    EXPECT_EQ(prefs.GetInt(odd), 42);
    EXPECT_EQ(prefs.GetInt("Late"), 9);
    EXPECT_FALSE(prefs.Dirty());
}

TEST(PrefsTest, DeleteAllPersists) {
    TempDir dir;
    {
        kd::Prefs prefs;
        prefs.Open(dir.str());
        prefs.SetInt("A", 1);
        prefs.SetFloat("B", 2.0f);
        prefs.Commit();
        prefs.DeleteAll();
        prefs.Commit();
    }
    {
        kd::Prefs prefs;
        prefs.Open(dir.str());
        EXPECT_TRUE(prefs.All().empty());
        prefs.SetInt("A", 1);
        prefs.SetInt("B", 2);
        prefs.Commit();
        prefs.DeleteAll();
        prefs.SetInt("C", 3);  // same frame as the DeleteAll
        prefs.Commit();
    }
    kd::Prefs prefs;
    prefs.Open(dir.str());
    ASSERT_EQ(prefs.All().size(), 1u);
    EXPECT_EQ(prefs.GetInt("C"), 3);
}

namespace {

// Opens a store over a faulty prefs.db and checks it was moved aside, logged, and replaced by a fresh store.
void ExpectMovedAsideAndFresh(const TempDir& dir) {
    kd::Log::Get().Clear();
    {
        kd::Prefs prefs;
        prefs.Open(dir.str());
        EXPECT_EQ(prefs.Path(), dir.db());
        EXPECT_TRUE(prefs.All().empty());
        EXPECT_EQ(CountCorrupt(dir.path), 1) << "the old file should have been moved aside";
        EXPECT_TRUE(kd::Log::Get().Contains("moved it to '" + dir.db() + ".corrupt-"));
        prefs.SetInt("A", 11);
        prefs.Commit();
    }
    kd::Prefs prefs;
    prefs.Open(dir.str());
    EXPECT_EQ(prefs.GetInt("A"), 11);
    EXPECT_EQ(CountCorrupt(dir.path), 1) << "the new store must reopen without being moved aside";
}

}  // namespace

TEST(PrefsTest, GarbageFileIsMovedAside) {
    TempDir dir;
    std::string garbage;
    for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
    WriteFile(dir.db(), garbage);
    WriteFile(dir.db() + "-wal", garbage);
    ExpectMovedAsideAndFresh(dir);
    EXPECT_TRUE(std::any_of(fs::directory_iterator(dir.path), fs::directory_iterator(), [](const auto& e) {
        std::string name = e.path().filename().string();
        return name.find(".corrupt-") != std::string::npos && name.ends_with("-wal");
    })) << "the -wal file should move with the database";
}

TEST(PrefsTest, WrongTableShapeIsMovedAside) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.db().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a TEXT, b TEXT); INSERT INTO prefs VALUES('x', 'y');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ExpectMovedAsideAndFresh(dir);
}

TEST(PrefsTest, UnwritableFolderKeepsMemoryStore) {
    TempDir dir;
    WriteFile((dir.path / "file").string(), "x");
    kd::Log::Get().Clear();
    kd::Prefs prefs;
    prefs.Open((dir.path / "file" / "sub").string());  // a folder cannot be made inside a file
    EXPECT_TRUE(prefs.Path().empty());
    EXPECT_TRUE(kd::Log::Get().Contains("prefs: cannot create folder"));
    prefs.SetInt("A", 3);
    prefs.Commit();
    EXPECT_EQ(prefs.GetInt("A"), 3);
}

TEST(PrefsTest, SurvivesSigkillAtAnyMoment) {
    TempDir dir;
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> delayMs(1, 30);
    int last = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            alarm(10);  // never outlive a parent that failed before killing us
            kd::Prefs prefs;
            prefs.Open(dir.str());
            for (int n = prefs.GetInt("A") + 1;; ++n) {
                prefs.SetInt("A", n);
                prefs.SetInt("B", n);
                prefs.SetFloat("F", static_cast<float>(n));
                prefs.Commit();
            }
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";

        kd::Prefs prefs;
        prefs.Open(dir.str());
        ASSERT_EQ(prefs.Path(), dir.db());
        ASSERT_EQ(CountCorrupt(dir.path), 0) << "round " << round;
        int a = prefs.GetInt("A");
        ASSERT_EQ(prefs.GetInt("B"), a) << "round " << round;
        ASSERT_EQ(prefs.GetFloat("F"), static_cast<float>(a)) << "round " << round;
        ASSERT_GE(a, last) << "committed value went backwards in round " << round;
        last = a;
    }
    EXPECT_GT(last, 0) << "the child never committed";
}

// Another process holds the store's write lock for two seconds: frames go on at their pace (a
// commit tries for 2 ms, then waits a growing pause before it tries again), and the writes land
// once the lock is gone.
TEST(PrefsTest, ALockedStoreNeverStallsAFrame) {
    using Clock = std::chrono::steady_clock;
    TempDir dir;
    kd::Prefs prefs;
    prefs.Open(dir.str());
    prefs.SetInt("A", 0);
    prefs.Commit();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.db().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    double worst = 0;
    int n = 0;
    for (const auto start = Clock::now(); Clock::now() - start < std::chrono::seconds(2);) {
        prefs.SetInt("A", ++n);
        const auto before = Clock::now();
        prefs.Commit();  // what the engine does at the end of each frame that wrote
        worst = std::max(worst, std::chrono::duration<double>(Clock::now() - before).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_LT(worst, 0.025) << "a commit blocked a frame for " << worst * 1000 << " ms";
    EXPECT_TRUE(prefs.Dirty()) << "nothing could be written while the lock was held";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const auto released = Clock::now();
    while (prefs.Dirty() && Clock::now() - released < std::chrono::seconds(5)) {
        prefs.Commit();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_FALSE(prefs.Dirty()) << "the retry never landed";
    kd::Prefs reread;
    reread.Open(dir.str());
    EXPECT_EQ(reread.GetInt("A"), n);
}

// A store in a folder this process may not write (as root, the child drops to "nobody", for whom
// the folder is read-only): the saved progress is read, new progress is kept in memory and the
// store says so once.
TEST(PrefsTest, AReadOnlyStoreIsStillRead) {
    TempDir dir;
    {
        kd::Prefs prefs;
        prefs.Open(dir.str());
        prefs.SetInt("Level", 12);
        prefs.SetFloat("Music", 0.5f);
    }
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        alarm(20);
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        kd::Log::Get().Clear();
        kd::Log::Get().SetEchoLevel(kd::LogLevel::Off);
        kd::Prefs prefs;
        prefs.Open(dir.str());
        if (prefs.GetInt("Level") != 12 || prefs.GetFloat("Music") != 0.5f) _exit(11);
        if (!prefs.ReadOnly() || prefs.Path() != dir.db()) _exit(12);
        if (!kd::Log::Get().Contains("the saved progress is read, new progress is kept in memory")) _exit(13);
        prefs.SetInt("Level", 13);
        prefs.Commit();
        if (prefs.GetInt("Level") != 13 || !prefs.Dirty()) _exit(14);
        std::string why;
        if (prefs.Flush(why) || why.empty()) _exit(15);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    fs::permissions(dir.path, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: cannot drop root, 11: not read, 12: not read-only, 13: not said, "
                                         "14: not kept in memory, 15: the final save claimed success";
    kd::Prefs prefs;
    prefs.Open(dir.str());
    EXPECT_EQ(prefs.GetInt("Level"), 12) << "the file itself is untouched";
}

// A full disk, as far as this process can tell (its file-size limit is reached): the saved
// progress still reads, new progress is kept in memory and retried, and the final save says why.
TEST(PrefsTest, AFullDiskKeepsProgressInMemory) {
    TempDir dir;
    {
        kd::Prefs prefs;
        prefs.Open(dir.str());
        prefs.SetInt("Level", 5);
    }
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        alarm(20);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead of killing us
        const rlimit none{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(10);
        kd::Log::Get().SetEchoLevel(kd::LogLevel::Off);
        kd::Prefs prefs;
        prefs.Open(dir.str());
        if (prefs.GetInt("Level") != 5) _exit(11);
        prefs.SetInt("Level", 6);
        prefs.Commit();
        if (!prefs.Dirty() || prefs.GetInt("Level") != 6) _exit(12);
        std::string why;
        if (prefs.Flush(why) || why.empty()) _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no limit, 11: not read, 12: not kept in memory, 13: the final save claimed success";
    kd::Prefs prefs;
    prefs.Open(dir.str());
    EXPECT_EQ(prefs.GetInt("Level"), 5);
    EXPECT_EQ(CountCorrupt(dir.path), 0) << "a full disk is no reason to move the store aside";
}

// One page of the store is overwritten: the rows on the other pages come along into the fresh store.
TEST(PrefsTest, ADamagedStoreKeepsItsReadableRows) {
    TempDir dir;
    constexpr int kKeys = 3000;
    {
        kd::Prefs prefs;
        prefs.Open(dir.str());
        for (int i = 0; i < kKeys; ++i) prefs.SetInt("key" + std::to_string(i), i);
    }
    ASSERT_FALSE(fs::exists(dir.db() + "-wal")) << "closed and checkpointed";
    const auto size = fs::file_size(dir.db());
    ASSERT_GT(size, 4096u * 12);
    {
        std::fstream f(dir.db(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(4096 * 6));  // pages 7 to 10: index and table pages both
        const std::string garbage(4096 * 4, '\x5a');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    kd::Log::Get().Clear();
    size_t kept = 0;
    {
        kd::Prefs prefs;
        prefs.Open(dir.str());
        EXPECT_EQ(CountCorrupt(dir.path), 1);
        kept = prefs.All().size();
        EXPECT_GT(kept, kKeys / 2u) << "a few pages lost, not the whole store";
        EXPECT_LT(kept, static_cast<size_t>(kKeys)) << "the rows on the damaged table pages are gone";
        for (const auto& [key, value] : prefs.All()) ASSERT_EQ(std::get<int>(value), std::stoi(key.substr(3))) << key;
        EXPECT_TRUE(kd::Log::Get().Contains("readable in the damaged store"));
    }
    kd::Prefs prefs;
    prefs.Open(dir.str());
    EXPECT_EQ(prefs.All().size(), kept) << "the kept rows were saved into the fresh store";
    EXPECT_EQ(CountCorrupt(dir.path), 1);
}

TEST(PrefsTest, AFinalSaveThatCannotHappenSaysWhy) {
    TempDir dir;
    WriteFile((dir.path / "file").string(), "x");
    kd::Prefs prefs;
    prefs.Open((dir.path / "file" / "sub").string());
    std::string why;
    EXPECT_TRUE(prefs.Flush(why)) << "nothing to save yet";
    prefs.SetInt("A", 3);
    EXPECT_FALSE(prefs.Flush(why));
    EXPECT_NE(why.find("never saved"), std::string::npos) << why;
}

// The game's own writes under SIGKILL: the bot plays every built level through the menus (each win
// moves "Level" and "SavedLevel" in one frame, the daily reward and the shop move the coins) and is
// killed at a random moment. The store always
// opens as it is, and never shows a level beyond the highest saved one (a torn commit would).
TEST(PrefsTest, TheGamesOwnWritesSurviveSigkill) {
    TempDir dir;
    auto start = [&dir] {
        const pid_t pid = fork();
        if (pid == 0) {
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 1);
            dup2(devNull, 2);
            alarm(240);
            execl(KINDAY_BINARY, KINDAY_BINARY, "--headless", "--autoplay-all", "--log-level", "off", "--data-dir",
                  dir.str().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    };
    // One whole run first: it must win, and its length is the span the kills are spread over.
    const auto began = std::chrono::steady_clock::now();
    pid_t pid = start();
    ASSERT_NE(pid, -1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the bot's run failed on its own";
    const int span = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count());

    // The kills fall in the run's first ten seconds at most: that takes in the reward's coins, the shop
    // and the first wins through the menus, and keeps the test's time bounded however many levels
    // the whole run has.
    std::mt19937 rng(std::random_device{}());
    const int window = std::min(span, 10000);
    std::uniform_int_distribution<int> delayMs(std::min(50, window), std::max(50, window));
    int highest = 0;
    for (int round = 0; round < 16; ++round) {
        pid = start();
        ASSERT_NE(pid, -1);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "the game did not start";

        kd::Prefs prefs;
        prefs.Open(dir.str());
        ASSERT_EQ(prefs.Path(), dir.db());
        ASSERT_EQ(CountCorrupt(dir.path), 0) << "round " << round;
        const int saved = prefs.GetInt("SavedLevel");
        EXPECT_LE(prefs.GetInt("Level"), saved) << "round " << round << ": a level past the highest saved one";
        highest = std::max(highest, saved);
    }
    EXPECT_GT(highest, 0) << "no round got as far as a won level";
}
