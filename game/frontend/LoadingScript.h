// The loading scene: after a short pause, loads the gameplay scene in the background and mirrors
// the load's progress on a bar (shown full from 0.9 on). A load that fails is logged with its
// reason and the player goes back to the menu, a scene that exists.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace kinday {

class LoadingScript : public kd::Component {
    KD_COMPONENT(LoadingScript)
public:
    kd::Ref<kd::GameObject> loadingObj;     // the overlay, destroyed when the load reports done
    kd::Ref<kd::GameObject> loadingFiller;  // the object whose image is the bar
    std::string sceneToLoad;                // the scene data names it ("Day_Scene")

    static constexpr float kPauseSeconds = 1.5f;
    static constexpr const char* kFallbackScene = "MainMenu";

    void Start() override;

private:
    kd::Routine Load();
};

}  // namespace kinday
