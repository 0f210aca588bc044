// What the autoplay bot knows of the game by name, in one table: the level driver's panels, the
// player and camera it names, and the buttons the bot answers. Everything else the bot finds through
// the engine (trigger colliders, the navigation mesh, the event system), so a new level needs no
// change here, and a renamed panel is one line.
#pragma once

#include <string>
#include <vector>

namespace kd {
class Engine;
class GameObject;
}

namespace kd::autoplay {

// A registered field (an object or component reference) of the first component of type `type` on
// an active object; with `child`, that object's child of that name.
struct GameThing {
    const char* type;
    const char* field;
    const char* child = nullptr;
};

// A registered field of the first active component of type `type`: a list of object references,
// or a string.
struct GameField {
    const char* type;
    const char* field;
};

// A button the bot presses whenever it shows, and how the trace names it.
struct Answer {
    GameThing button;
    const char* what;
};

namespace game {
inline constexpr const char* kGameplayScene = "Day_Scene";
inline constexpr const char* kLoadingScene = "Loading";  // the level selection's way into play
inline constexpr const char* kFirstScene = "SplashScreen";
inline constexpr const char* kSkipKey = "N";  // the level driver's development key that wins a level
inline constexpr const char* kLevelKey = "Level";
inline constexpr const char* kSavedLevelKey = "SavedLevel";
inline constexpr const char* kCoinsKey = "GameScore";  // the coin balance

inline constexpr GameThing kPlayer{"GameManager", "Player"};
inline constexpr GameThing kCamera{"GameManager", "MainCamera"};
inline constexpr GameThing kControls{"GameManager", "Joystick"};  // walking is possible while it shows
inline constexpr GameThing kConversation{"ChatBox", "DialogBox"};
inline constexpr GameThing kSuccess[] = {{"GameManager", "Win"}, {"GameManager", "WinEnd"}};
inline constexpr GameThing kFailure{"GameManager", "Loose"};
inline constexpr GameThing kKickControls{"GameManager", "KickControls"};  // the football level's overlay
inline constexpr GameThing kDanceButtons{"GameManager", "DanceBtns"};     // the dance-off's buttons
inline constexpr GameThing kSeekStatus{"FindFriends", "Status"};          // hide and seek's status line
inline constexpr GameThing kDog{"DogWalk", "Dog"};                        // the dog on the dog walk
inline constexpr GameThing kJumpHint{"Jumper", "JumpText"};               // the race's jump hint
inline constexpr const char* kRaceStarter = "RaceStarter";                // a race waits for its Go

inline constexpr Answer kAnswers[] = {
    {{"GameManager", "OkButton"}, "instruction OK"},
    {{"GameManager", "Info", "InfoOk"}, "info OK"},
    {{"ChatBox", "NextBtn"}, "conversation Next"},
    {{"ChatBox", "D_OffBtn"}, "conversation close"},
    {{"L1Statements", "NextBtn"}, "statements Next"},
    {{"L1Statements", "D_OffBtn"}, "statements close"},
    {{"Tutorial", "OkButton"}, "tutorial OK"},
    // The get-in button shows only while someone is at the car's door.
    {{"GameManager", "CarInButton"}, "get in the car"},
    // The rating prompt: three stars (no store page to open), submit, then the thank-you's OK.
    {{"RateUs", "feedback_Panel", "Close"}, "rating thanks OK"},
    {{"RateUs", "Submit_Btn"}, "rating submit"},
    {{"RateUs", "star_Panel", "Stars/Star3"}, "rating three stars"},
};

// Door volumes: passages the player walks through, never objectives.
inline constexpr const char* kPassages[] = {"MainDoor", "InsideDoor", "OutsideDoor"};
// A race: a character with this tag walking on the navigation mesh; the bot holds the run button.
inline constexpr const char* kRivalTag = "OtherPlayers";
inline constexpr const char* kSprintButton = "Sprint";
inline constexpr const char* kLookAxis = "Mouse X";  // the look pad's swipe
// Trigger volumes that answer to someone else (a walking character's cleaning stop, the group's
// gate, the teacher's door, the cat's range): never objectives, whatever they react to.
inline constexpr const char* kOthersVolumes[] = {"SafaiProgram", "GroupDestination", "AssignDestinations", "CatchInRange"};
// Volumes that answer to the one character a field names: objectives only when that is the player.
inline constexpr GameThing kOneCharacterVolumes[] = {{"PickTray", "Character"}};
// The tray spots, and the field that makes one a put-down spot (for the trace).
inline constexpr GameThing kTraySpot{"PickTray", "DropTray"};
// The sorting game: items dragged onto the target of the same name.
inline constexpr const char* kDragItem = "DrageItems";
inline constexpr const char* kDropTarget = "DropItems";

// The cutscene's skip control, pressed unless the bot sits through cutscenes.
inline constexpr Answer kCutsceneSkip{{"GameManager", "CutSceneSkipButton"}, "cutscene skip"};

// The classroom screens (AutoplayQuiz.h): a lesson's pages and its prompt to go on, whose button
// is the prompt's third part; the word on the last page's button that starts the test; a test's
// sheets of answers.
inline constexpr GameField kLessonPages{"PrepareTest", "Question"};
inline constexpr GameField kLessonPrompt{"PrepareTest", "ClickToGo"};
inline constexpr size_t kLessonPromptButton = 2;
inline constexpr const char* kReadyWord = "ready";
inline constexpr GameField kTestSheets{"FruitTest", "TestSheet"};

// Seats (and other triggers) that answer to one character, named by a field: the bot leaves
// those meant for someone else alone.
inline constexpr GameField kSeatSitter{"SitHere", "SitterName"};

// The scene chain of a whole run.
inline constexpr Answer kNextLevel{{"GameManager", "Win", "NextLevel"}, "next level"};
inline constexpr Answer kHomeAfterWin{{"GameManager", "Win", "HomeSuccess"}, "home"};
inline constexpr Answer kHomeAfterLastLevel{{"GameManager", "WinEnd", "Home"}, "home of the last level"};
inline constexpr Answer kMenuPlay{{"MainMenu", "Play"}, "menu Play"};
inline constexpr GameThing kLevelGrid{"CLManager", "levelCanvas"};  // child i starts level i
}  // namespace game

// The object `thing` names in the running scene, or null (no such component, field or child, or the
// reference is empty).
GameObject* Find(const Engine& engine, const GameThing& thing);
// Found and active in the hierarchy.
bool Showing(const Engine& engine, const GameThing& thing);

// The authored levels listed in `<content>/config/autoplay.json` ({"levels": [0, 1, 2]}), sorted.
// False with `error` when the file is missing or malformed.
bool AuthoredLevels(const std::string& contentRoot, std::vector<int>& levels, std::string& error);

}  // namespace kd::autoplay
