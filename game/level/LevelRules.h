// The rules the game ties to level indices, one row per level, in one table (LevelRules.cpp).
// docs/levels.md shows the same table in words; a new level is one new row there and here.
// The level driver reads the start and outcome columns; the staged task and the level finisher
// read the special rules. A level past the table has no row: the driver then does nothing
// level-specific and the components skip their special rules.
#pragma once

namespace kinday {

// The player's outfit sets of PlayerTexture: Texture1 home clothes (also the pyjamas), Texture2
// the school uniform, Texture3 the home dress.
enum class Outfit { None, Texture1, Texture2, Texture3 };

// The controls OK on the instruction switches on.
enum class StartControls { Walking, Driving, Kick };

// What the level's start does to the walking camera (MainCamera).
enum class WalkingCamera { Unchanged, Off, On };

struct LevelRule {
    Outfit outfit = Outfit::None;           // dressed at start (LevelRequirement)
    Outfit uniformOutfit = Outfit::None;    // what PlayerUniform puts on: its own, older table
    bool placed = false;                    // moved to the zone's start marker at start
    WalkingCamera walkingCamera = WalkingCamera::Unchanged;
    bool drivingCamera = false;             // the driving camera switched on at start (a car level)
    StartControls controls = StartControls::Walking;
    bool keepsEndingView = false;           // success keeps the view the level ends with
    bool keepsViewOnLoss = false;           // a loss keeps the view (no failure camera)
    bool ownEndPanel = false;               // the last level's panel WinEnd instead of Win
    bool ratingPrompt = false;              // the rating prompt before the success panel
    bool walkGroundStudents = false;        // OK sets GameManager.WalkGroundStudents walking
    bool trayReset = false;                 // a staged task without TaskAnim clears the "tray" boolean
    bool stopsRacers = false;               // the finisher stops the race opponents
};

// The row of `level`, or null past the table.
const LevelRule* RuleOf(int level);
// Rows in the table (levels 0 to LevelCount() - 1).
int LevelCount();

}  // namespace kinday
