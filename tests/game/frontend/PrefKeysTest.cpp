// The stored keys as the game relies on them across launches.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Prefs.h"
#include "game/frontend/PrefKeys.h"

namespace kinday {
namespace {

namespace fs = std::filesystem;

// Checks the stored keys against a real preference store: the text a shop index turns into, and
// what reads give back before any write, after a reopen and after a delete. A number that was
// never stored reads as zero, so HasKey is what tells an absent key from a stored 0.
TEST(PrefKeys, ShopKeysAppendThePlainDecimalIndex) {
    EXPECT_EQ(prefs::CarKey(0), "Car0");
    EXPECT_EQ(prefs::CarKey(10), "Car10");
    kd::Prefs store;
    store.SetInt(prefs::CarKey(1), prefs::kOwned);
    EXPECT_EQ(store.GetInt("Car10"), 0) << "entry 10 is not entry 1 with a digit after it";
}

TEST(PrefKeys, AFreshInstallAndADeleteAllLookTheSame) {
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const fs::path dir = fs::temp_directory_path() / ("kinday-keys-" + std::to_string(::getpid()));
    {
        kd::Prefs store;
        store.Open(dir.string());
        for (const char* key : {prefs::kLevel, prefs::kSavedLevel, prefs::kSoundOn, prefs::kGameScore, prefs::kFirstRun})
            EXPECT_EQ(store.GetInt(key), 0) << key;
        EXPECT_EQ(store.GetFloat(prefs::kMusicVolume), 0.0f);
        EXPECT_FALSE(store.HasKey(prefs::kNextDay));
        store.SetInt(prefs::kNextDay, 0);
        EXPECT_TRUE(store.HasKey(prefs::kNextDay)) << "a NextDay of 0 is present";
        store.SetInt(prefs::kSavedLevel, 7);
        store.Commit();
    }
    // The writing store has gone out of scope, so the 7 can only come from what Commit put on
    // disk.
    kd::Prefs store;
    store.Open(dir.string());
    EXPECT_EQ(store.GetInt(prefs::kSavedLevel), 7);
    store.DeleteAll();
    store.Commit();
    kd::Prefs again;
    again.Open(dir.string());
    EXPECT_EQ(again.GetInt(prefs::kSavedLevel), 0);
    EXPECT_FALSE(again.HasKey(prefs::kNextDay));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kinday
