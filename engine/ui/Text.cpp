/*
 * Breaks UTF-8 text into lines, places a textured quad for each visible glyph and emits the quads
 * as draw commands. Draw compares the layout inputs with those of the last run and calls Layout
 * when one differs; Layout gets its lines from BreakLines and fills quads_ in screen pixels.
 * Colour, alpha and outline are applied while emitting, so a fade or tint reuses the stored quads.
 * Measure shares the same breaking and height formula, so its result agrees with what is drawn.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace kd {

KD_REGISTER_ENUM(FontStyle, {"Normal", 0}, {"Bold", 1});
KD_REGISTER_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                 {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});

KD_REGISTER_DERIVED(Text, Graphic) {
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("wrapping", &Text::wrapping);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("outlineColor", &Text::outlineColor);
    t.Field("outlineWidth", &Text::outlineWidth);
}

namespace {

struct Line {
    std::vector<uint32_t> chars;
    float width = 0;
};

float Advance(Font& font, const std::vector<uint32_t>& chars, size_t i, int px) {
    float a = font.GetGlyph(chars[i], px).advance;
    // Kerning with the next character belongs to this advance, so summed widths match the pen's
    // path in Layout. The last character has none.
    if (i + 1 < chars.size()) a += font.Kerning(chars[i], chars[i + 1], px);
    return a;
}

float WidthOf(Font& font, const std::vector<uint32_t>& chars, int px) {
    float w = 0;
    for (size_t i = 0; i < chars.size(); ++i) w += Advance(font, chars, i, px);
    return w;
}

// Greedy breaking: whole words while they fit; a word wider than the line is split by characters.
std::vector<Line> BreakLines(Font& font, const std::string& text, float width, int px) {
    std::vector<Line> lines;
    const std::vector<uint32_t> all = DecodeUtf8(text);
    std::vector<uint32_t> paragraph;
    auto flushParagraph = [&] {
        // Without a width limit the paragraph stays one line, its spaces kept as typed. The
        // wrapping path below drops leading and trailing spaces and joins words with a single one.
        if (width <= 0) {
            lines.push_back({paragraph, WidthOf(font, paragraph, px)});
            return;
        }
        Line line;
        size_t i = 0;
        while (i < paragraph.size()) {
            size_t end = i;
            while (end < paragraph.size() && paragraph[end] != ' ') ++end;
            std::vector<uint32_t> word(paragraph.begin() + static_cast<long>(i), paragraph.begin() + static_cast<long>(end));
            std::vector<uint32_t> candidate = line.chars;
            if (!candidate.empty()) candidate.push_back(' ');
            candidate.insert(candidate.end(), word.begin(), word.end());
            // The whole candidate is measured again, since the space and the kerning around it
            // also count.
            const float w = WidthOf(font, candidate, px);
            // An empty line takes the word whatever its width, so no blank line is pushed ahead of
            // it.
            if (w <= width || line.chars.empty()) {
                if (w > width) {
                    // The word alone is too wide: cut it where it overflows.
                    std::vector<uint32_t> part;
                    for (uint32_t c : word) {
                        part.push_back(c);
                        // Each piece keeps at least one character, however narrow the line. With
                        // width 25 and unkerned glyphs 10 wide, "abcde" gives "ab" and "cd", and
                        // "e" remains.
                        if (part.size() > 1 && WidthOf(font, part, px) > width) {
                            part.pop_back();
                            lines.push_back({part, WidthOf(font, part, px)});
                            part = {c};
                        }
                    }
                    // The remainder stays open, so following words may still join it.
                    line = {part, WidthOf(font, part, px)};
                } else {
                    line = {candidate, w};
                }
            } else {
                lines.push_back(line);
                line = {word, WidthOf(font, word, px)};
            }
            i = end;
            while (i < paragraph.size() && paragraph[i] == ' ') ++i;
        }
        // Pushed even when empty, so a blank paragraph takes up a line: "a\n\nb" gives three.
        // There is thus at least one line, which keeps lines.size() - 1 from wrapping around in
        // the callers.
        lines.push_back(line);
    };
    for (uint32_t c : all) {
        if (c == '\n') {
            flushParagraph();
            paragraph.clear();
        } else if (c != '\r') {
            paragraph.push_back(c);
        }
    }
    flushParagraph();
    return lines;
}

}  // namespace

Font& Text::Face() const { return fontStyle == FontStyle::Bold ? Font::Bold() : Font::Default(); }

Vec2 Text::Measure(float width, int pixelSize) const {
    Font& font = Face();
    if (!font.Valid() || pixelSize <= 0) return {0, 0};
    const std::vector<Line> lines = BreakLines(font, text, wrapping ? width : 0, pixelSize);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    const float lineH = font.LineHeight(pixelSize) * lineSpacing;
    // Line height counts between baselines; the outer edges add one ascent and one descent. Three
    // lines with height 20, spacing 1.5, ascent 15 and descent 5 take 2 * 30 + 20 = 80.
    return {w, lineH * (lines.size() - 1) + font.Ascent(pixelSize) + font.Descent(pixelSize)};
}

void Text::Layout(const UiRect& rect, int px) {
    // Cleared before the early return, so emptied text leaves no old glyphs to draw.
    quads_.clear();
    Font& font = Face();
    if (!font.Valid() || px <= 0 || text.empty()) return;
    const Vec2 size = rect.Size();
    const std::vector<Line> lines = BreakLines(font, text, wrapping ? size.x : 0, px);
    const float lineH = font.LineHeight(px) * lineSpacing;
    const float blockH = lineH * (lines.size() - 1) + font.Ascent(px) + font.Descent(px);
    // Relies on TextAnchor running row by row, three to a row: LowerCenter is 7, so column 1 and
    // row 2.
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;
    float top = rect.min.y;
    // A block taller than the rectangle gives a negative offset here and overflows equally above
    // and below.
    if (row == 1) top = rect.min.y + (size.y - blockH) * 0.5f;
    if (row == 2) top = rect.max.y - blockH;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = rect.min.x;
        if (column == 1) x = rect.min.x + (size.x - line.width) * 0.5f;
        if (column == 2) x = rect.max.x - line.width;
        // Whole-pixel baselines and pens keep the glyphs sharp.
        const float baseline = std::round(top + font.Ascent(px) + lineH * li);
        x = std::round(x);
        for (size_t i = 0; i < line.chars.size(); ++i) {
            const Font::Glyph& g = font.GetGlyph(line.chars[i], px);
            // A glyph without a page adds no quad but still moves the pen.
            if (g.page) {
                const float gx = std::round(x + g.offset.x), gy = baseline + g.offset.y;
                quads_.push_back({{gx, gy}, {gx + g.size.x, gy + g.size.y}, g.uvMin, g.uvMax, g.page});
            }
            x += Advance(font, line.chars, i, px);
        }
    }
}

void Text::Draw(UiDrawList& out, const UiPlacement& placed, float alpha) {
    // Glyph size follows the vertical unit alone: fontSize 24 at unit.y 1.5 gives 36 pixels.
    const int px = static_cast<int>(std::lround(fontSize * placed.unit.y));
    const UiRect& r = placed.rect;
    // Each input of Layout needs a test here and a stored copy below, or a change to it would
    // leave old quads on screen. The position counts too, as quads hold absolute pixels.
    if (text != laidText_ || px != laidPixels_ || r.min != laidRect_.min || r.max != laidRect_.max ||
        alignment != laidAlignment_ || wrapping != laidWrapping_ || lineSpacing != laidSpacing_ || fontStyle != laidStyle_) {
        Layout(r, px);
        laidText_ = text;
        laidPixels_ = px;
        laidRect_ = r;
        laidAlignment_ = alignment;
        laidWrapping_ = wrapping;
        laidSpacing_ = lineSpacing;
        laidStyle_ = fontStyle;
    }
    Color c = color * tint();
    c.a *= alpha;
    // Returning here drops the outline as well, so text with zero alpha leaves no rim behind.
    if (c.a <= 0) return;
    // The outline: the glyphs again in the outline colour, pushed out in eight directions, drawn
    // first so the text sits on it.
    const float w = outlineWidth * placed.unit.y;
    // The rim costs eight extra commands per quad: ten glyphs take 90 commands instead of 10.
    if (outlineColor.a > 0 && w > 0) {
        Color o = outlineColor;
        // The rim fades with the widget and the tint's alpha, but keeps its own hue when the tint
        // changes colour.
        o.a *= alpha * tint().a;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                // Diagonals are shortened by about 1/√2 so every copy moves the same distance: for
                // w = 2, 1.414 on both axes is again 2.
                const float k = dx != 0 && dy != 0 ? 0.7071f : 1.0f;
                const Vec2 shift{static_cast<float>(dx) * w * k, static_cast<float>(dy) * w * k};
                for (const Quad& q : quads_) {
                    UiDrawCmd cmd;
                    cmd.min = q.min + shift;
                    cmd.max = q.max + shift;
                    cmd.uvMin = q.uvMin;
                    cmd.uvMax = q.uvMax;
                    cmd.color = o;
                    cmd.image = q.page;
                    out.cmds.push_back(std::move(cmd));
                }
            }
    }
    for (const Quad& q : quads_) {
        UiDrawCmd cmd;
        cmd.min = q.min;
        cmd.max = q.max;
        cmd.uvMin = q.uvMin;
        cmd.uvMax = q.uvMax;
        cmd.color = c;
        cmd.image = q.page;
        out.cmds.push_back(std::move(cmd));
    }
}

}  // namespace kd
