// A text label: UTF-8 text in the UI font, laid out in the widget's rectangle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace kd {

class Font;

enum class FontStyle { Normal, Bold };
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
    KD_COMPONENT(Text)
public:
    static constexpr int kBodySize = 24;  // the smallest size for body text, canvas units

    Text() { raycastTarget = false; }  // labels let presses through to the widget beneath

    std::string text;                                 // UTF-8; "\n" starts a new line
    int fontSize = kBodySize;                         // em height in canvas units
    FontStyle fontStyle = FontStyle::Normal;          // Bold: DejaVu Sans Bold, for titles
    TextAnchor alignment = TextAnchor::UpperLeft;     // where the block of lines sits in the rect
    bool wrapping = true;                             // break lines at spaces to fit the width; off: lines overflow
    float lineSpacing = 1;                            // multiplies the font's line height
    // A rim around every glyph, so a label stays readable on any background (alpha 0: none).
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;                           // canvas units

    void Draw(UiDrawList& out, const UiPlacement& placed, float alpha) override;

    // The size the text takes laid out in `width` pixels (no limit when <= 0) at `pixelSize`.
    Vec2 Measure(float width, int pixelSize) const;

private:
    struct Quad {
        Vec2 min, max, uvMin, uvMax;
        std::shared_ptr<const Bitmap> page;
    };
    void Layout(const UiRect& rect, int pixelSize);
    Font& Face() const;

    // The last layout, rebuilt only when something it depends on changes.
    std::vector<Quad> quads_;
    std::string laidText_;
    UiRect laidRect_{{-1, -1}, {-1, -1}};
    int laidPixels_ = -1;
    TextAnchor laidAlignment_ = TextAnchor::UpperLeft;
    bool laidWrapping_ = true;
    FontStyle laidStyle_ = FontStyle::Normal;
    float laidSpacing_ = 1;
};

}  // namespace kd
