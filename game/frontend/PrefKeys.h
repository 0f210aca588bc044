// Every key the game keeps in the preference store, in one place. Absent keys read as 0 (or 0.0),
// which is every first-launch state: level 0, no progress, click sounds off, no coins.
#pragma once

#include <string>

namespace kinday::prefs {

inline constexpr const char* kLevel = "Level";                // int: the level the gameplay scene plays next (0-based)
inline constexpr const char* kSavedLevel = "SavedLevel";      // int: highest level that may be chosen; never lowered
inline constexpr const char* kUnlocked = "Unlocked";          // int: 1 once a level of index 9 or more was chosen
inline constexpr const char* kUnlocked1 = "Unlocked1";        // int: set together with "Unlocked"
inline constexpr const char* kRated = "Rated";                // int: 1 once a star rating was submitted
inline constexpr const char* kSoundOn = "SoundOnPref";        // int: exactly 1 means click sounds on
inline constexpr const char* kMusicVolume = "MusicOnPref";    // float: background-music volume, 0 to 1
inline constexpr const char* kFirstAtMenu = "FirstAtMenu";    // int: 1 once the first launch set the music volume to 0.2
inline constexpr const char* kGameScore = "GameScore";        // int: the coin balance
inline constexpr const char* kCollectedDay = "CollectedDay";  // int: reward day the next collection pays
inline constexpr const char* kNextDay = "NextDay";            // int: day of the year from which to collect; presence matters
inline constexpr const char* kSniper3 = "Sniper3";            // int: set to 1 by the fifth day's reward
inline constexpr const char* kFirstRun = "FirstRun";          // int: 3 once the shop granted the first entry
inline constexpr const char* kCarId = "CarID";                // int: shop entry last shown or chosen
inline constexpr const char* kDragCount = "DragCount";        // int: items dropped on their targets in the tray task

// Ownership and the shop's first-run marker count only this value; 1 or 2 mean locked.
inline constexpr int kOwned = 3;

// The ownership key of shop entry `index`: "Car" and the index in plain decimal ("Car0", "Car10").
inline std::string CarKey(int index) { return "Car" + std::to_string(index); }

}  // namespace kinday::prefs
