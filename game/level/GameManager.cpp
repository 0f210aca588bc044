/*
 * Drives one gameplay level from its opening to its outcome. Start picks the zone of the stored
 * level and sets the scene up from that level's rule, and StartOk then gives the player the
 * controls. The timed steps are coroutines. The instruction, the outcomes and the pause end by
 * setting the time scale to 0, so StartOk, Resume and the next Start have to set it back to 1. The
 * stored level, which says what to play, is kept apart from the saved level, which a win can only
 * raise.
 */
#include "game/level/GameManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/minimap/MinimapController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/characters/NavMeshTest.h"
#include "game/dialogue/ChatBox.h"
#include "game/frontend/AdvertManager.h"
#include "game/frontend/CLProgress.h"
#include "game/frontend/ClickSound.h"
#include "game/frontend/PrefKeys.h"
#include "game/level/LevelEnbalesDisables.h"
#include "game/level/LevelRules.h"
#include "game/dialogue/EyeCutScene.h"
#include "game/level/Quest.h"
#include "game/player/PlayerTexture.h"
#include "game/player/RPGCamera.h"

namespace kinday {

bool GameManager::Run = false;

namespace {

constexpr const char* kLevelSelectionScene = "LevelSelector";
constexpr const char* kLoadingScene = "Loading";
constexpr const char* kHomeScene = "SplashScreen";

// A weak reference: the fades look the group up again after every frame, so an image destroyed
// mid-fade ends its fade instead of leaving it writing into a deleted component.
kd::Ref<kd::CanvasGroup> GroupOf(kd::Image& image) { return image.gameObject()->GetComponent<kd::CanvasGroup>().Get(); }

// Bytes in the UTF-8 character that starts with `lead`, so typing never shows half a character.
size_t CharacterLength(unsigned char lead) {
    // Tested from the highest bound down, since a large lead byte passes the lower bounds too:
    // 0xE2 fails the first test and gives 3, while 0x41 falls through to 1. A stray continuation
    // byte such as 0x80 also counts as 1, so the typing loop still moves on.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Levels past the table follow the defaults: no level-specific set-up, the success and failure
// cameras, the Win panel.
const LevelRule& RuleOrDefault(int level) {
    // Static, because callers get a reference and LevelSuccessful keeps it across its waits.
    static const LevelRule kDefault{};
    const LevelRule* rule = RuleOf(level);
    return rule ? *rule : kDefault;
}

}  // namespace

// ---- start and set-up ----------------------------------------------------------------------

void GameManager::Start() {
    // Restart and NextLevel leave from panels that stopped the time and don't start it again, so
    // it is done here.
    kd::Time::SetTimeScale(1);
    Level = kd::Stored().GetInt(prefs::kLevel);
    // After the last level is won the stored level is one past the last zone; there is no zone to
    // open, so the player goes back to choose one.
    if (Level < 0 || static_cast<size_t>(Level) >= LevelZones.size()) {
        kd::Log::Get().Warning("stored Level " + std::to_string(Level) + " has no zone (there are " +
                               std::to_string(LevelZones.size()) + "); opening the level selection");
        kd::SceneManager::Load(kLevelSelectionScene);
        return;
    }
    LetsView();
    Run = false;
    GuiOff();
    kd::GameObject& zone = *LevelZones[static_cast<size_t>(Level)];
    // Instructions and LevelPositions read the zone through PlayerPosition, so it is set before
    // either can run.
    PlayerPosition = zone.GetComponent<LevelEnbalesDisables>().Get();
    zone.SetActive(true);
    if (PlayerPosition->InstructionAtStart) {
        StartCoroutine(Instructions());
        MainCamera->SetActive(true);
    }
    // Comes last so that the level's rule has the final word on the walking camera, even over the
    // switch made for the instruction.
    LevelRequirement();
}

void GameManager::Update() {
    const kd::Input& input = kd::Engine::Current().input();
    // The back key (Escape, the phone's back button) pauses and, from the pause panel, resumes: once
    // per press. Losing the player's attention pauses too, and only the player resumes. While an
    // outcome panel, the instruction or the rating prompt shows there is nothing to pause.
    bool playing = true;
    // Pause is in the list as well, so a game that is already paused doesn't count as playing and
    // losing the focus doesn't open the panel a second time.
    for (const kd::Ref<kd::GameObject>& panel : {Pause, Win, WinEnd, Loose, RateUs, Instruction})
        playing = playing && !panel->activeInHierarchy();
    if (input.GetKeyDown("Escape")) {
        // With the Win panel up, for example, Pause is inactive and playing is false, so the key
        // does nothing.
        if (Pause->activeInHierarchy()) Resume();
        else if (playing) PauseMenu();
    } else if (!input.Focused() && playing) {
        PauseMenu();
    }
    if (!kd::Engine::Current().devShortcuts) return;
    if (input.GetKey("L")) kd::SceneManager::Load(kLevelSelectionScene);
    if (input.GetKey("N")) LevelComplete();
}

void GameManager::LetsView() {
    // Made opaque before it is switched on, so the scene doesn't show through at the start of the
    // fade.
    GroupOf(*StartView)->alpha = 1;
    StartView->gameObject()->SetActive(true);
    StartCoroutine(ViewRoutine());
}

kd::Routine GameManager::ViewRoutine() {
    // Takes 100/60, about 1.67 seconds. The image may be destroyed in that time, hence the test on
    // the next line.
    co_await kd::FadeAlpha(GroupOf(*StartView), 1, 0, kViewFadeSeconds);
    if (StartView) StartView->gameObject()->SetActive(false);
}

void GameManager::GuiOn() {
    ActivateAll(PlayModeGUI);
    // The minimap is not deactivated with the overlay: only its animator's flag changes, here and
    // in GuiOff.
    Map->SetBool("On", true);
}

void GameManager::GuiOff() {
    DeactivateAll(PlayModeGUI);
    Map->SetBool("On", false);
}

// Also turns the driving canvas off. CharacterControlsOff doesn't turn it on again; that is left
// to CarControls.
void GameManager::CharacterControls() {
    ActivateAll(CharacterGUI);
    Joystick->SetActive(true);
    VehicleCanvas->SetEnabled(false);
}

void GameManager::CharacterControlsOff() {
    DeactivateAll(CharacterGUI);
    Joystick->SetActive(false);
}

void GameManager::TrackOnMap(kd::GameObject* object) { Map->gameObject()->GetComponent<kd::MinimapController>()->SetTarget(object); }

// Leaves the walking controls as they are, so a change from walking to driving needs
// CharacterControlsOff too.
void GameManager::CarControls() {
    ActivateAll(CarGUI);
    VehicleCanvas->SetEnabled(true);
    TrackOnMap(Car);
}

// Hands the view to the car. The player's object is switched off, so the minimap has to follow the
// car from here on. The driving controls are not touched; CarControls brings those.
void GameManager::PlayerCar() {
    CarCamera->SetActive(true);
    MainCamera->SetActive(false);
    Player->SetActive(false);
    TrackOnMap(Car);
}

void GameManager::LevelPositions() {
    kd::GameObject& marker = *PlayerPosition->LevelPosition;
    // The player is moved before being switched on, so it appears at the marker and not at its old
    // place.
    Player->SetPosition(marker.Position());
    Player->SetRotation(marker.Rotation());
    Player->SetActive(true);
    MainCamera->GetComponent<RPGCamera>()->target = Player.Get();
}

void GameManager::ImageFade() { StartCoroutine(fading()); }

// Darkens in 21/60 = 0.35 seconds, holds for 1 second and then starts unFading for another 0.35,
// about 1.7 seconds in all. The image is tested after the hold because it may have been destroyed
// by then.
kd::Routine GameManager::fading() {
    f_Image->gameObject()->SetActive(true);
    co_await kd::FadeAlpha(GroupOf(*f_Image), 0, 1, kFadeSeconds);
    co_await kd::WaitForSeconds{kFadeHoldSeconds};
    if (f_Image) StartCoroutine(unFading());
}

kd::Routine GameManager::unFading() {
    // Switched on here too, so that this half also works when it is started without fading before
    // it.
    f_Image->gameObject()->SetActive(true);
    co_await kd::FadeAlpha(GroupOf(*f_Image), 1, 0, kFadeSeconds);
    if (f_Image) f_Image->gameObject()->SetActive(false);
}

void GameManager::LevelInstructions() { StartCoroutine(Instructions()); }

// The first letter comes after 2 + 1 seconds, then one every 0.05. A statement of 40 characters
// takes about 2 seconds to type and OK follows 0.4 later, roughly 5.4 seconds after the start.
kd::Routine GameManager::Instructions() {
    PlayerPosition->PlayerAnimationAtInstructions(Player->GetComponent<kd::Animator>());
    co_await kd::WaitForSeconds{2.0f};
    Instruction->SetActive(true);
    StatementText->text.clear();
    // A copy, because the loop reads it across many waits and must not depend on the Quest table
    // staying unchanged.
    const std::string statement = At(gameObject()->GetComponent<Quest>()->LevelStatements, Level, "Quest.LevelStatements");
    co_await kd::WaitForSeconds{1.0f};
    for (size_t i = 0; i < statement.size();) {
        // The minimum keeps the index inside the text when its last character is cut short: a lead
        // byte of 0xE2 with two bytes left gives 2, not 3.
        const size_t length = std::min(CharacterLength(static_cast<unsigned char>(statement[i])), statement.size() - i);
        StatementText->text += statement.substr(i, length);
        i += length;
        ButtonClick();
        co_await kd::WaitForSeconds{kLetterTime};
    }
    co_await kd::WaitForSeconds{0.4f};
    OkButton->SetActive(true);
    // Holds the game while the player reads; StartOk is what sets it going again.
    kd::Time::SetTimeScale(0);
}

void GameManager::StartOk() {
    kd::Time::SetTimeScale(1);
    Instruction->SetActive(false);
    PopupCanvas->gameObject()->SetActive(false);
    GuiOn();
    // A level without a rule of its own gets the default controls here and wakes students only if
    // the default rule says so.
    const LevelRule& rule = RuleOrDefault(Level);
    switch (rule.controls) {
        case StartControls::Driving: CarControls(); break;
        case StartControls::Kick: KickControls->SetActive(true); break;
        case StartControls::Walking: CharacterControls(); break;
    }
    if (rule.walkGroundStudents) {
        for (const auto& student : WalkGroundStudents) {
            // Each student must carry both components. The agent goes first, so it is already on
            // when NavMeshTest is enabled.
            student->GetComponent<kd::NavMeshAgent>()->SetEnabled(true);
            student->GetComponent<NavMeshTest>()->SetEnabled(true);
        }
    }
    StartCoroutine(LevelInfo());
}

// The panel opens 1 second after OK and the objective line half a second later. The line's text is
// not set here; it shows whatever the zone or a checkpoint wrote last.
kd::Routine GameManager::LevelInfo() {
    co_await kd::WaitForSeconds{1.0f};
    Info->SetActive(true);
    co_await kd::WaitForSeconds{0.5f};
    InfoText->gameObject()->SetActive(true);
}

void GameManager::InfoOk() {
    PopupCanvas->gameObject()->SetActive(false);
    Info->SetActive(false);
    kd::Time::SetTimeScale(1);
}

void GameManager::Wear(Outfit outfit) {
    // Looked up before the outfit is examined, so the driver's object needs a PlayerTexture even
    // for None, which leaves the clothes as they are.
    PlayerTexture& texture = *gameObject()->GetComponent<PlayerTexture>();
    switch (outfit) {
        case Outfit::Texture1: texture.Texture1(); break;
        case Outfit::Texture2: texture.Texture2(); break;
        case Outfit::Texture3: texture.Texture3(); break;
        case Outfit::None: break;
    }
}

void GameManager::LevelRequirement() {
    const LevelRule* rule = RuleOf(Level);
    // Asks RuleOf directly instead of taking the default: a level without a rule keeps the
    // cameras, outfit and position it has.
    if (!rule) return;
    // Unchanged is a third choice beside On and Off. It leaves the camera alone, so one that Start
    // has just switched on for the instruction stays on.
    if (rule->walkingCamera != WalkingCamera::Unchanged) MainCamera->SetActive(rule->walkingCamera == WalkingCamera::On);
    if (rule->drivingCamera) CarCamera->SetActive(true);
    Wear(rule->outfit);
    if (rule->placed) LevelPositions();
}

// Puts on the rule's second outfit, separate from the one LevelRequirement applies at the start,
// so a level can change the player's clothes during play.
void GameManager::PlayerUniform() { Wear(RuleOrDefault(Level).uniformOutfit); }

void GameManager::ButtonClick() { PlayClickIfSoundOn(*this, Click, kClickVolume); }

void GameManager::EyeBlinkCutScene(std::string statement, float time) {
    // Set after the activation and before the scene's own start runs, which reads them. A blink
    // asked for while one plays starts over: the switch-on is what prepares a blink.
    if (EyeCutScene->activeSelf()) EyeCutScene->SetActive(false);
    EyeCutScene->SetActive(true);
    // The namespace is needed because the field of the same name hides the class inside this one.
    auto scene = EyeCutScene->GetComponent<kinday::EyeCutScene>();
    scene->Statement = std::move(statement);
    scene->TextTime = time;
}

void GameManager::Chatting() {
    auto box = gameObject()->GetComponent<ChatBox>();
    // Enabled first, so the box is already on when its talk is set going.
    box->SetEnabled(true);
    box->LevelStatements();
}

// ---- outcome and pause ---------------------------------------------------------------------

void GameManager::LevelComplete() {
    // The controls go at once, before the prompt or the success panel, so the player can't go on
    // playing behind them.
    GuiOff();
    DeactivateAll(CharacterGUI);
    // The prompt needs both a stored rating value other than 1 and a rule that asks for it. In
    // that case the win isn't saved yet: this happens only once Success starts LevelSuccessful.
    if (kd::Stored().GetInt(prefs::kRated) != 1 && RuleOrDefault(Level).ratingPrompt) {
        // The prompt calls Success once the player has answered or put it off.
        RateUs->SetActive(true);
        return;
    }
    StartCoroutine(LevelSuccessful());
}

void GameManager::Success() { StartCoroutine(LevelSuccessful()); }

// Shows the success panel and records the win. The saved level only goes up: with 7 saved, winning
// level 7 stores 8, while replaying level 3 would give 4 and changes nothing. Levels that keep
// their ending view skip the camera switch, and those with their own end panel use WinEnd in place
// of Win.
kd::Routine GameManager::LevelSuccessful() {
    const LevelRule& rule = RuleOrDefault(Level);
    if (!rule.keepsEndingView) {
        SuccessFailCam->SetActive(true);
        MainCamera->SetActive(false);
    }
    co_await kd::WaitForSeconds{1.0f};
    PopupCanvas->gameObject()->SetActive(true);
    // The win counts from the moment its panel shows: quitting or being killed here keeps it. The
    // panel's buttons still choose what "Level" plays next.
    if (Level + 1 > kd::Stored().GetInt(prefs::kSavedLevel)) kd::Stored().SetInt(prefs::kSavedLevel, Level + 1);
    HideBanner();
    if (rule.ownEndPanel) {
        WinEnd->SetActive(true);
        co_await kd::WaitForSeconds{1.0f};
        WinEndText->gameObject()->SetActive(true);
        co_await kd::WaitForSeconds{5.0f};
    } else {
        Win->SetActive(true);
        co_await kd::WaitForSeconds{6.5f};
    }
    // Comes after the waits, so the panel has 6 seconds (WinEnd, 1 + 5) or 6.5 seconds (Win) of
    // running time before everything stops.
    kd::Time::SetTimeScale(0);
}

void GameManager::failLevel() { StartCoroutine(LevelFailed()); }

// Unlike a win, a failure stores nothing, so a Restart afterwards finds the same level. The time
// stops as soon as the panel shows.
kd::Routine GameManager::LevelFailed() {
    if (!RuleOrDefault(Level).keepsViewOnLoss) {
        SuccessFailCam->SetActive(true);
        MainCamera->SetActive(false);
    }
    DeactivateAll(CharacterGUI);
    GuiOff();
    co_await kd::WaitForSeconds{2.0f};
    PopupCanvas->gameObject()->SetActive(true);
    Loose->SetActive(true);
    kd::Time::SetTimeScale(0);
}

// Uses the same pop-up canvas as the outcome panels, and Resume hides that whole canvas. Update
// therefore calls this only while none of those panels is up.
void GameManager::PauseMenu() {
    PopupCanvas->gameObject()->SetActive(true);
    Pause->SetActive(true);
    kd::Time::SetTimeScale(0);
}

void GameManager::Resume() {
    PopupCanvas->gameObject()->SetActive(false);
    Pause->SetActive(false);
    kd::Time::SetTimeScale(1);
}

// Leaves the stored level alone, so the next Start reads the same one.
void GameManager::Restart() { kd::SceneManager::Load(kLoadingScene); }

void GameManager::Home() { kd::SceneManager::Load(kHomeScene); }

void GameManager::NextLevel() {
    // Has to come before the load, since the next Start reads the level from this same key.
    gameObject()->GetComponent<CLProgress>()->UpdateLevel(prefs::kLevel, Level);
    kd::SceneManager::Load(kLoadingScene);
}

// Makes the same update as NextLevel before going home, whereas Home leaves the stored level
// untouched.
void GameManager::HomeSuccess() {
    gameObject()->GetComponent<CLProgress>()->UpdateLevel(prefs::kLevel, Level);
    kd::SceneManager::Load(kHomeScene);
}

// Differs only in case from the RateUs field, which is the prompt's panel; this one passes the
// request to AdvertManager.
void GameManager::rateUs() { kd::Ptr<AdvertManager>(AdvertManager::Instance())->RateUs(); }

// Goes against its name: it switches both links on, and LevelSuccessful calls it to show them with
// the success panel.
void GameManager::HideBanner() {
    BannerLink->gameObject()->SetActive(true);
    BannerLink1->gameObject()->SetActive(true);
}

// A friend of the driver, so that it can also bind the private PlayerPosition. The strings are the
// names the members are known by outside the code, so a renamed member should keep its string.
struct GameManagerRegistration {
    static void Fields(kd::TypeBuilder<GameManager>& t) {
        using G = GameManager;
        // Start still checks the stored level itself, because that can be one past the last zone
        // however many there are.
        t.Field("LevelZones", &G::LevelZones).AtLeast(static_cast<size_t>(LevelCount()), "one zone per level");
        t.Field("MainCamera", &G::MainCamera);
        t.Field("Car", &G::Car);
        t.Field("SuccessFailCam", &G::SuccessFailCam);
        t.Field("Player", &G::Player);
        t.Field("CarCamera", &G::CarCamera);
        t.Field("Level", &G::Level);
        t.Field("Click", &G::Click);
        t.Field("PlayModeGUI", &G::PlayModeGUI);
        t.Field("CarGUI", &G::CarGUI);
        t.Field("CharacterGUI", &G::CharacterGUI);
        t.Field("f_Image", &G::f_Image);
        t.Field("CarInButton", &G::CarInButton);
        t.Field("StartView", &G::StartView);
        t.Field("StatementText", &G::StatementText);
        t.Field("OkButton", &G::OkButton);
        t.Field("VehicleCanvas", &G::VehicleCanvas);
        t.Field("Map", &G::Map);
        t.Field("InfoText", &G::InfoText);
        t.Field("WinEndText", &G::WinEndText);
        t.Field("DanceBtns", &G::DanceBtns);
        t.Field("EyeCutScene", &G::EyeCutScene);
        t.Field("KickControls", &G::KickControls);
        t.Field("LevelNineRace", &G::LevelNineRace);
        t.Field("WalkGroundStudents", &G::WalkGroundStudents);
        t.Field("Joystick", &G::Joystick);
        t.Field("CutSceneSkipButton", &G::CutSceneSkipButton);
        t.Field("BannerLink", &G::BannerLink);
        t.Field("BannerLink1", &G::BannerLink1);
        t.Field("PopupCanvas", &G::PopupCanvas);
        t.Field("Instruction", &G::Instruction);
        t.Field("Win", &G::Win);
        t.Field("Loose", &G::Loose);
        t.Field("RateUs", &G::RateUs);
        t.Field("Pause", &G::Pause);
        t.Field("Info", &G::Info);
        t.Field("WinEnd", &G::WinEnd);
        // Registered as a static because it belongs to the class. It outlives a scene change,
        // which is why Start clears it.
        t.Static("Run", &G::Run);
        t.Field("PlayerPosition", &G::PlayerPosition);
    }
    // Lists methods without arguments only; EyeBlinkCutScene needs a text and a time and is left
    // out.
    static void Ops(kd::TypeBuilder<GameManager>& t) {
        using G = GameManager;
        t.Op("LetsView", &G::LetsView);
        t.Op("GuiOn", &G::GuiOn);
        t.Op("GuiOff", &G::GuiOff);
        t.Op("CharacterControls", &G::CharacterControls);
        t.Op("CharacterControlsOff", &G::CharacterControlsOff);
        t.Op("CarControls", &G::CarControls);
        t.Op("PlayerCar", &G::PlayerCar);
        t.Op("LevelPositions", &G::LevelPositions);
        t.Op("ImageFade", &G::ImageFade);
        t.Op("LevelInstructions", &G::LevelInstructions);
        t.Op("StartOk", &G::StartOk);
        t.Op("InfoOk", &G::InfoOk);
        t.Op("LevelRequirement", &G::LevelRequirement);
        t.Op("PlayerUniform", &G::PlayerUniform);
        t.Op("ButtonClick", &G::ButtonClick);
        t.Op("Chatting", &G::Chatting);
        t.Op("LevelComplete", &G::LevelComplete);
        t.Op("Success", &G::Success);
        t.Op("failLevel", &G::failLevel);
        t.Op("PauseMenu", &G::PauseMenu);
        t.Op("Resume", &G::Resume);
        t.Op("Restart", &G::Restart);
        t.Op("Home", &G::Home);
        t.Op("NextLevel", &G::NextLevel);
        t.Op("HomeSuccess", &G::HomeSuccess);
        t.Op("rateUs", &G::rateUs);
        t.Op("HideBanner", &G::HideBanner);
    }
};

KD_REGISTER(GameManager) {
    GameManagerRegistration::Fields(t);
    GameManagerRegistration::Ops(t);
}

}  // namespace kinday
