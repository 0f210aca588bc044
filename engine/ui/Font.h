// The UI font: DejaVu Sans rasterised with stb_truetype on demand, one pixel size at a time, into
// glyph-atlas bitmaps (white, coverage in alpha) that text quads sample.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bitmap.h"
#include "engine/core/Math.h"

struct stbtt_fontinfo;

namespace kd {

class Font {
public:
    struct Glyph {
        float advance = 0;   // pixels the pen moves after the glyph
        Vec2 offset;         // top-left of the glyph's bitmap from the pen on the baseline, y down
        Vec2 size;           // pixels; zero for blanks
        Vec2 uvMin, uvMax;   // in `page`
        std::shared_ptr<const Bitmap> page;
    };

    // The shared UI font: fonts/DejaVuSans.ttf of the current engine's content when it ships one
    // (cached there, so it lives as long as that engine's content), else the Debian path of
    // fonts-dejavu-core. Missing font: Valid() is false and texts draw nothing.
    static Font& Default();
    // Its bold face (DejaVuSans-Bold.ttf, found the same way), for titles.
    static Font& Bold();
    // Loads a TrueType file; Valid() tells whether it worked.
    explicit Font(const std::string& file);
    // A TrueType file already read; `file` names it.
    Font(const std::string& file, std::vector<uint8_t> bytes);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Valid() const { return info_ != nullptr; }
    const std::string& File() const { return file_; }

    // The glyph of `codepoint` at `pixelSize` (the em height in pixels), rasterised on first use.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    float Ascent(int pixelSize) const;   // pixels above the baseline
    float Descent(int pixelSize) const;  // pixels below the baseline (positive)
    float LineHeight(int pixelSize) const;
    float Kerning(uint32_t left, uint32_t right, int pixelSize) const;
    // The atlas pages made so far (tests, the renderer's warm-up).
    size_t PageCount() const { return pages_.size(); }

private:
    void Init();
    bool Place(int w, int h, int& x, int& y);

    std::string file_;
    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;  // font units
    std::map<uint64_t, Glyph> glyphs_;            // (pixelSize << 32) | codepoint
    std::vector<std::shared_ptr<Bitmap>> pages_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;     // shelf packing in the newest page
};

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace kd
