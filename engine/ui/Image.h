// A sprite (or a plain colour rectangle) stretched over the widget's rectangle, optionally filled
// partly (a bar that grows from one edge, or a clock-face wipe around the centre), or sliced into
// nine parts so a rounded panel stretches without distorting its corners.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"

namespace kd {

// The asset kind of sprite paths in scene data.
struct Sprite {
    static constexpr const char* kAssetKind = "sprite";
    static std::vector<std::string> Extensions() { return {".png"}; }
};

// Simple: one quad. Filled: the fill fields apply. Sliced: corners keep their size, edges stretch
// along one axis, the middle along both (`border` says where the cuts are).
enum class ImageType { Simple, Filled, Sliced };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values per method (the field is an int so one field serves all three).
enum FillOrigin : int {
    kOriginLeft = 0, kOriginRight = 1,                                        // Horizontal
    kOriginBottom = 0, kOriginTop = 1,                                        // Vertical
    kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3,     // Radial360
};

class Image : public Graphic {
    KD_COMPONENT(Image)
public:
    Asset<Sprite> sprite;                     // PNG under content/; empty: a plain colour rectangle
    ImageType type = ImageType::Simple;      // scene field "imageType" ("type" names the component)
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;                       // edge (or, radial, the direction) the fill starts from
    bool fillClockwise = true;                // radial only, as seen on screen
    float fillAmount = 1;                     // 0..1 of the fill shown (Filled only); kept clamped
    bool preserveAspect = false;              // fit the sprite's proportions inside the rect, centred (not Sliced)
    // Sliced only: the fixed margins (left, bottom, right, top) in sprite pixels, drawn at one canvas
    // unit per sprite pixel; negative values count as 0. When the rect is narrower (or lower) than
    // two margins together, both shrink in proportion so the corners meet.
    Vec4 border;

    // Sets the fill, clamped to 0..1.
    void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
    void Awake() override;
    // Mirrored across the rectangle on an axis whose scale is negative somewhere above (or here).
    void Draw(UiDrawList& out, const UiPlacement& placed, float alpha) override;

private:
    void DrawUnmirrored(UiDrawList& out, const UiPlacement& placed, float alpha);
};

}  // namespace kd
