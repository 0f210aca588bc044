/*
 * Writes the next level under the caller's key and lifts the overall progress if that is higher.
 */
#include "game/frontend/CLProgress.h"

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "game/frontend/PrefKeys.h"

namespace kinday {

void CLProgress::UpdateLevel(std::string key, int currentLevel) {
    kd::Prefs& store = kd::Stored();
    store.SetInt(key, currentLevel + 1);
    const int next = store.GetInt(key);
    // Replaying an early level cannot lower the progress: finishing 3 with 7 saved leaves 7, while
    // with 3 saved it becomes 4.
    if (next > store.GetInt(prefs::kSavedLevel)) store.SetInt(prefs::kSavedLevel, next);
}

KD_REGISTER(CLProgress) {}

}  // namespace kinday
