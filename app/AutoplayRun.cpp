/*
 * Steps an autoplay run once per frame: Begin builds the list of levels and loads the first scene,
 * then each Tick notes scene changes and hands the frame to one handler. A single-level run goes
 * straight to TickLevel, while a whole run picks TickFrontEnd, TickLevel or AfterWin by scene name
 * and phase. next_ is the cursor they share: TickLevel advances it on a win and the others read it
 * to know what to open. Handlers return nothing while the run goes on; Finish supplies the exit
 * code and the result line that end it.
 */
#include "app/AutoplayRun.h"

#include <algorithm>

#include "app/AutoplayFrontEnd.h"
#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"

namespace kd::autoplay {

namespace {
constexpr int64_t kRunFinger = 2;
}

AutoplayRun::AutoplayRun(Engine& engine, AutoplayOptions options, Trace trace)
    : engine_(engine), options_(options), trace_(std::move(trace)), hand_(engine, kRunFinger),
      frontEnd_(std::make_shared<FrontEndSkill>(engine, [this](const std::string& line) {
          // begun_ is read when a line is spoken, not when the callback is made, so the stamps
          // count from the end of Begin.
          if (trace_) trace_("[" + SecondsText(engine_.clock().unscaledTime - begun_) + "] " + line);
      })) {}

AutoplayRun::~AutoplayRun() = default;

// The level list and the scene name are checked before the store is emptied, so those failures
// leave the preferences as they were. A failed LoadNow comes after the wipe.
bool AutoplayRun::Begin(std::string& error) {
    if (options_.all) {
        std::vector<int> authored;
        if (!AuthoredLevels(engine_.scenes().ContentRoot(), authored, error)) return false;
        if (authored.empty()) {
            error = "config/autoplay.json lists no authored levels";
            return false;
        }
        // The grid opens levels one by one, so the run goes through every level up to the last
        // authored one; those not built yet are won with the development key, as a tester does.
        const int last = *std::max_element(authored.begin(), authored.end());
        // With levels 0, 1 and 3 authored, last is 3: levels_ becomes 0, 1, 2, 3 and authored_
        // true, true, false, true. An index into levels_ is therefore also the level number in a
        // whole run.
        for (int level = 0; level <= last; ++level) {
            levels_.push_back(level);
            authored_.push_back(std::find(authored.begin(), authored.end(), level) != authored.end());
        }
        // A list without gaps doesn't need the shortcuts, so they are switched on here only when
        // some level has to be skipped.
        if (std::find(authored_.begin(), authored_.end(), false) != authored_.end()) engine_.devShortcuts = true;
    } else {
        levels_ = {options_.level};
        authored_ = {true};
    }
    const char* first = options_.all ? game::kFirstScene : game::kLoadingScene;
    if (!engine_.scenes().Has(first)) {
        error = std::string("the content has no scene \"") + first + "\"";
        return false;
    }
    engine_.prefs().DeleteAll();
    // Level and coins go in after the wipe, which would erase them, and before the load, so that
    // the scene finds them in the store.
    if (!options_.all) engine_.prefs().SetInt(game::kLevelKey, options_.level);
    if (options_.coins > 0) engine_.prefs().SetInt(game::kCoinsKey, options_.coins);
    if (!engine_.scenes().LoadNow(first)) {
        error = std::string("cannot load scene \"") + first + "\"";
        return false;
    }
    begun_ = engine_.clock().unscaledTime;
    return true;
}

std::optional<int> AutoplayRun::Tick() {
    const double now = engine_.clock().unscaledTime;
    hand_.Tick(now);
    const std::string& scene = engine_.scenes().CurrentName();
    // scene_ still holds the scene of the previous tick, so this block runs once per change and
    // restarts the clock that TickFrontEnd measures its limit with.
    if (scene != scene_) {
        if (options_.all && trace_) trace_("[" + SecondsText(now - begun_) + "] scene " + scene);
        // Leaving play ends that level's bot; a win has been counted already.
        if (scene_ == game::kGameplayScene) {
            bot_.reset();
            phase_ = Phase::FrontEnd;
        }
        scene_ = scene;
        sceneSince_ = now;
    }
    // A single-level run has no menus to pass, so the bot gets every tick, including those spent
    // in the loading scene.
    if (!options_.all) return TickLevel(now);
    if (scene != game::kGameplayScene) return TickFrontEnd(now);
    switch (phase_) {
        case Phase::FrontEnd: phase_ = Phase::Playing; [[fallthrough]];
        case Phase::Playing: return TickLevel(now);
        case Phase::Won: return AfterWin(now);
        case Phase::Leaving: return std::nullopt;  // the panel was answered: the scene changes next
    }
    return std::nullopt;
}

std::optional<int> AutoplayRun::TickLevel(double now) {
    if (!bot_) {
        // The stored level is compared before a bot is made, so a tap that opened the wrong level
        // ends the run at once instead of counting as a win for another one.
        const int stored = engine_.prefs().GetInt(game::kLevelKey);
        if (stored != Wanted())
            return Finish(false, "the game opened level " + std::to_string(stored) + ", not " + std::to_string(Wanted()));
        bot_ = std::make_unique<LevelBot>(engine_, Wanted(), options_.budget, trace_, !authored_[next_], options_.watchCutscenes);
    }
    switch (bot_->Tick()) {
        case LevelBot::Outcome::Playing: return std::nullopt;
        case LevelBot::Outcome::Lost: return Finish(false, "level " + std::to_string(Wanted()) + ": " + bot_->Reason());
        case LevelBot::Outcome::Won: break;
    }
    ++won_;
    // From here Wanted() names the following level, and after the last win it has no entry to
    // read. That is why the message below uses levels_[0] and AfterWin uses levels_[next_ - 1] for
    // the level just won.
    ++next_;
    if (!options_.all) return Finish(true, "won level " + std::to_string(levels_[0]) + " in " + SecondsText(bot_->Seconds()));
    phase_ = Phase::Won;
    wonAt_ = now;
    return std::nullopt;
}

// On the success panel: straight on to the next level, or home after the last one (which also
// keeps the progress) and back through the menu.
std::optional<int> AutoplayRun::AfterWin(double now) {
    const bool follows = next_ < levels_.size();
    // The last level's own panel has only its home button.
    const bool lastPanel = Showing(engine_, game::kHomeAfterLastLevel.button);
    // With three levels, next_ is 1 after the first win, so the next-level button is wanted; after
    // the third it is 3 and one of the two home buttons is.
    const Answer& answer = follows ? game::kNextLevel : lastPanel ? game::kHomeAfterLastLevel : game::kHomeAfterWin;
    // A press that doesn't go through is tried again on the next tick, until kFrontEndSeconds have
    // passed since the win.
    if (Press(answer, Find(engine_, answer.button), now)) phase_ = Phase::Leaving;
    else if (now - wonAt_ > kFrontEndSeconds)
        return Finish(false, "level " + std::to_string(levels_[next_ - 1]) + " was won but its panel offered no " + answer.what);
    return std::nullopt;
}

std::optional<int> AutoplayRun::TickFrontEnd(double now) {
    // This is reached only outside the gameplay scene, so the way home has been taken before the
    // saved progress is judged. With levels 0 to 3 all won, won_ is 4 and SavedLevel must be 4
    // too.
    if (next_ == levels_.size()) {
        const int saved = engine_.prefs().GetInt(game::kSavedLevelKey);
        const std::string line = "won " + std::to_string(won_) + " of " + std::to_string(levels_.size()) + " level(s) in " +
                                 SecondsText(now - begun_) + "; SavedLevel " + std::to_string(saved);
        return Finish(saved == won_, saved == won_ ? line : line + ", expected " + std::to_string(won_));
    }
    // One branch acts per tick, in this order: the front-end skill, the menu's play button, the
    // level grid. The hand forgets its press whenever the run has nothing of its own to push.
    if (frontEnd_->Tick(now, now - sceneSince_)) {
        hand_.Forget();
    } else if (GameObject* play = Find(engine_, game::kMenuPlay.button); hand_.CanPress(play)) {
        Press(game::kMenuPlay, play, now);
    } else if (GameObject* grid = Find(engine_, game::kLevelGrid); grid && grid->activeInHierarchy()) {
        const int saved = engine_.prefs().GetInt(game::kSavedLevelKey);
        // SavedLevel is taken as the highest open level: with 2 saved, level 2 may be tapped but
        // level 3 ends the run.
        if (Wanted() > saved)
            return Finish(false, "level " + std::to_string(Wanted()) + " is locked (SavedLevel " + std::to_string(saved) +
                                     "): the authored levels must follow on from level 0");
        const std::string what = "level " + std::to_string(Wanted());
        // The grid's children are taken to be in level order, so level 3 is Child(3). The named
        // string keeps the characters alive during the call, since c_str() only points into it.
        Press({{}, what.c_str()}, grid->Child(static_cast<size_t>(Wanted())), now);
    } else {
        hand_.Forget();
    }
    if (now - sceneSince_ > kFrontEndSeconds)
        return Finish(false, "stuck in scene \"" + scene_ + "\" for " + SecondsText(kFrontEndSeconds));
    return std::nullopt;
}

// False means the hand did not complete a press this tick and the caller should come back later.
// The button's path is read only after a press succeeded.
bool AutoplayRun::Press(const Answer& answer, GameObject* button, double now) {
    if (!hand_.Press(button, now)) return false;
    if (trace_) trace_("[" + SecondsText(now - begun_) + "] pressed " + answer.what + " (" + button->Path() + ")");
    return true;
}

std::optional<int> AutoplayRun::Finish(bool ok, const std::string& line) {
    result_ = ok ? line : "failed: " + line;
    return ok ? 0 : 1;
}

}  // namespace kd::autoplay
