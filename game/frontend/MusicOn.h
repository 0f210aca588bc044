// The background music: one instance for the whole run, kept across scene loads, its volume set
// every frame from the stored "MusicOnPref". A music object in a scene loaded later destroys itself,
// so the first keeps playing without a restart.
#pragma once

#include "engine/core/Component.h"

namespace kinday {

class MusicOn : public kd::Component {
    KD_COMPONENT(MusicOn)
public:
    static constexpr float kLaunchVolume = 0.2f;

    // The surviving music component (empty before the first one wakes, and after it is gone).
    static MusicOn* Instance() { return instance.Get(); }

    void Awake() override;
    void Update() override;

private:
    static kd::Ref<MusicOn> instance;
};

}  // namespace kinday
