#include "game/characters/RaceStarter.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/characters/RacerJump.h"
#include "game/level/GameManager.h"

namespace kinday {

void RaceStarter::Start() { GM = TheOne<GameManager>(); }

void RaceStarter::LetsRun() {
    // Go is shown with the zone, under the opening cutscene and the instruction; pressed then, the
    // rivals would be halfway down the track before the player could move. The race starts once,
    // in play: the play overlay and the walking stick are on (the instruction's OK switches them)
    // and time runs.
    if (started_) return;
    const bool overlayOn = std::all_of(GM->PlayModeGUI.begin(), GM->PlayModeGUI.end(),
                                       [](const auto& o) { return o->activeInHierarchy(); });
    if (!overlayOn || !GM->Joystick->activeInHierarchy() || kd::Time::timeScale() == 0) {
        kd::Log::Get().Info("race: Go pressed before play began; ignored");
        return;
    }
    started_ = true;
    GM->LevelNineRace->SetActive(false);
    StartLine->SetActive(false);
    for (const auto& opponent : Opponents) opponent->GetComponent<RacerJump>()->RaceStarted();
}

struct RaceStarterRegistration {
    static void Fields(kd::TypeBuilder<RaceStarter>& t) {
        t.Field("Opponents", &RaceStarter::Opponents);
        t.Field("GM", &RaceStarter::GM);
        t.Field("StartLine", &RaceStarter::StartLine);
        t.Op("LetsRun", &RaceStarter::LetsRun);
    }
};

KD_REGISTER(RaceStarter) { RaceStarterRegistration::Fields(t); }

}  // namespace kinday
