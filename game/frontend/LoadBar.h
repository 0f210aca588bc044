// A load's progress on a fill bar, shown full from 0.9 on: a load that sits between 0.9 and 1 while
// the scene is switched in must not look stuck. And the one line a failed load leaves in the log.
#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

namespace kinday {

inline void ShowLoadProgress(kd::Image& bar, float progress) {
    bar.SetFillAmount(progress);
    if (bar.fillAmount >= 0.9f) bar.SetFillAmount(1);
}

// "could not load the scene "Day_Scene": scenes/Day_Scene.json: ...; going back to the menu"
inline void ReportFailedLoad(const kd::SceneLoad& load, const std::string& then) {
    kd::Log::Get().Error("could not load the scene \"" + load.sceneName() + "\": " + load.failureReason() + "; " + then);
}

}  // namespace kinday
