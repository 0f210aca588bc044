// The splash screen's bar: fills at a fixed rate (about 9.1 s at time scale 1), then opens the main
// menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace kinday {

class LoadingCanvas : public kd::Component {
    KD_COMPONENT(LoadingCanvas)
public:
    kd::Ref<kd::Image> FillImage;  // the splash bar; its fill amount is the progress

    static constexpr float kFillPerSecond = 0.11f;

    void Start() override;
    void Update() override;
};

}  // namespace kinday
