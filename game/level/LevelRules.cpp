#include "game/level/LevelRules.h"

#include <array>
#include <cstddef>

namespace kinday {

namespace {

constexpr Outfit T1 = Outfit::Texture1;
constexpr Outfit T2 = Outfit::Texture2;
constexpr Outfit T3 = Outfit::Texture3;
constexpr WalkingCamera Off = WalkingCamera::Off;
constexpr WalkingCamera On = WalkingCamera::On;
constexpr StartControls Drive = StartControls::Driving;
constexpr StartControls Kick = StartControls::Kick;

// One row per level index; a row names only what differs from LevelRule's defaults (not placed,
// cameras unchanged, walking controls, the success and failure cameras, the Win panel, no prompt).
constexpr std::array kRules{
    LevelRule{.outfit = T1, .uniformOutfit = T1, .keepsEndingView = true},  // 0 wake up
    LevelRule{.outfit = T1, .uniformOutfit = T1, .placed = true},  // 1 bath, bed
    LevelRule{.outfit = T1, .uniformOutfit = T1, .keepsViewOnLoss = true, .trayReset = true},  // 2 breakfast tray, bakery
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true},  // 3 school bag
    LevelRule{.outfit = T2, .uniformOutfit = T2, .walkingCamera = Off, .drivingCamera = true, .controls = Drive},  // 4 drive to school
    LevelRule{.outfit = T2, .uniformOutfit = T2, .ratingPrompt = true},  // 5 first lesson
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true},  // 6 lesson pages
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true, .keepsEndingView = true},  // 7 fruit test
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true, .walkingCamera = Off, .controls = Kick},  // 8 football
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true},  // 9 walk home
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true, .ratingPrompt = true},  // 10 school bus
    LevelRule{.outfit = T2, .uniformOutfit = T3, .placed = true, .keepsEndingView = true},  // 11 drive home
    LevelRule{.outfit = T2, .uniformOutfit = T3, .placed = true},  // 12 clean the house
    LevelRule{.outfit = T2, .uniformOutfit = T3, .placed = true},  // 13 feed the cat
    LevelRule{.outfit = T2, .uniformOutfit = T3, .placed = true, .walkingCamera = Off, .drivingCamera = true, .controls = Drive},  // 14 pick up a friend
    LevelRule{.outfit = T2, .uniformOutfit = T3, .placed = true, .ratingPrompt = true},  // 15 bath, home dress
    LevelRule{.outfit = T3, .uniformOutfit = T3, .placed = true},  // 16 walk the dog
    LevelRule{.outfit = T3, .uniformOutfit = T2, .placed = true},  // 17 laundry
    LevelRule{.outfit = T3, .uniformOutfit = T2, .placed = true, .walkingCamera = On, .keepsEndingView = true},  // 18 dinner table
    LevelRule{.outfit = T3, .uniformOutfit = T2, .placed = true},  // 19 cook dinner
    LevelRule{.outfit = T3, .uniformOutfit = T2, .keepsEndingView = true, .ratingPrompt = true, .stopsRacers = true},  // 20 the race
    LevelRule{.outfit = T3, .uniformOutfit = T2, .placed = true},  // 21 hide and seek
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true},  // 22 dance-off
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true},  // 23 race Dad
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true},  // 24 cash machine
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true, .ratingPrompt = true},  // 25 parents' meeting
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true},  // 26 school trip
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true, .walkGroundStudents = true},  // 27 assembly
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true, .keepsEndingView = true},  // 28 breakfast news
    LevelRule{.outfit = T2, .uniformOutfit = T2, .placed = true, .ownEndPanel = true},  // 29 bedtime
};

}  // namespace

const LevelRule* RuleOf(int level) {
    if (level < 0 || level >= LevelCount()) return nullptr;
    return &kRules[static_cast<std::size_t>(level)];
}

int LevelCount() { return static_cast<int>(kRules.size()); }

}  // namespace kinday
