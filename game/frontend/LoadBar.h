// A load's progress on a fill bar, shown full from 0.9 on: a load that sits between 0.9 and 1 while
// the scene is switched in must not look stuck.
#pragma once

#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

namespace kinday {

inline void ShowLoadProgress(kd::Image& bar, float progress) {
    bar.SetFillAmount(progress);
    if (bar.fillAmount >= 0.9f) bar.SetFillAmount(1);
}

}  // namespace kinday
