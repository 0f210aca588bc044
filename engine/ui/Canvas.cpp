#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/UiSystem.h"

namespace kd {

KD_REGISTER(Canvas) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortOrder", &Canvas::sortOrder);
}

float Canvas::ScaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending in log space keeps the factor symmetric: a screen twice as wide and half as tall
    // scales by 1 at a match of 0.5.
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::Lerp(lw, lh, matchWidthOrHeight));
}

float Canvas::scaleFactor() const {
    const UiSystem* ui = UiSystem::Get();
    return ui ? ScaleFactor(ui->ScreenSize()) : 1.0f;
}

}  // namespace kd
