/*
 * Loads a TrueType face, answers its metrics in pixels and rasterises glyphs into shared atlas
 * pages on first request. Both constructors fill data_ and end in Init, which sets info_ only on
 * success; the metric and glyph methods test it and give zeros or blanks otherwise. GetGlyph looks
 * in glyphs_ first, and on a miss asks Place for room and writes the coverage into the newest
 * page. DecodeUtf8 yields code points in the form GetGlyph takes.
 */
#include "engine/ui/Font.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kd {

namespace {
constexpr int kPageSize = 1024;
constexpr int kPadding = 1;  // keeps bilinear sampling from bleeding between neighbours
constexpr const char* kDebianFonts = "/usr/share/fonts/truetype/dejavu/";
}  // namespace

namespace {
// The face shipped with the content (fonts/NAME in the content service), else the Debian file of
// fonts-dejavu-core. Without an engine (tools that draw text alone) only the Debian file.
Font& Face(const char* name) {
    const std::string path = std::string("fonts/") + name;
    if (!Engine::HasCurrent()) {
        // Static, so returned references stay good across calls; a face that failed to load is
        // kept too and not tried again.
        static std::map<std::string, std::unique_ptr<Font>> fallback;
        auto& font = fallback[name];
        if (!font) font = std::make_unique<Font>(std::string(kDebianFonts) + name);
        return *font;
    }
    Content& content = Engine::Current().content();
    return *content.Cached<Font>(path, [&](std::string&) {
        std::vector<uint8_t> bytes;
        std::string error;
        // A failed read is not reported here: the error text is dropped and the Debian file tried,
        // whose own failure Init logs.
        if (content.Read(path, bytes, error)) return std::make_shared<Font>(content.FileName(path), std::move(bytes));
        return std::make_shared<Font>(std::string(kDebianFonts) + name);
    });
}
}  // namespace

Font& Font::Default() { return Face("DejaVuSans.ttf"); }

Font& Font::Bold() { return Face("DejaVuSans-Bold.ttf"); }

Font::Font(const std::string& file, std::vector<uint8_t> bytes) : file_(file) {
    data_.assign(bytes.begin(), bytes.end());
    Init();
}

Font::Font(const std::string& file) : file_(file) {
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    Init();
}

// stbtt_fontinfo points into data_ instead of copying it, so data_ must not be changed or
// reallocated while info_ lives.
void Font::Init() {
    auto info = std::make_unique<stbtt_fontinfo>();
    if (data_.empty() || !stbtt_InitFont(info.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        Log::Get().Error("font " + file_ + " could not be read; texts will not show (install fonts-dejavu-core)");
        return;
    }
    stbtt_GetFontVMetrics(info.get(), &ascent_, &descent_, &lineGap_);
    info_ = std::move(info);
}

// Defined here because unique_ptr needs the complete stbtt_fontinfo to delete it, and the header
// only declares that type.
Font::~Font() = default;

float Font::Ascent(int pixelSize) const {
    return info_ ? ascent_ * stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize)) : 0;
}
float Font::Descent(int pixelSize) const {
    return info_ ? -descent_ * stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize)) : 0;
}
float Font::LineHeight(int pixelSize) const {
    // descent_ is negative in font units, so subtracting it adds: 1900, -500 and a gap of 0 make
    // 2400 units before scaling.
    return info_ ? (ascent_ - descent_ + lineGap_) * stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize)) : 0;
}
float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
    if (!info_) return 0;
    return stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right)) *
           stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize));
}

// Finds room for a w by h bitmap, filling each row left to right and stacking rows downward; x and
// y are set only on success. With penX_ at 1000, a 30-wide glyph needs 31 columns, passes 1024 and
// starts a new row at 0, below the tallest glyph of the old one.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
    if (pages_.empty() || penX_ + w + kPadding > kPageSize) {
        penX_ = 0;
        penY_ += rowHeight_;
        rowHeight_ = 0;
    }
    if (pages_.empty() || penY_ + h + kPadding > kPageSize) {
        // A full page stays as it is (quads made earlier this frame still point into it).
        auto page = std::make_shared<Bitmap>();
        page->width = page->height = kPageSize;
        page->rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
        // White even where alpha is zero, so filtering at a glyph's edge does not pull in black.
        for (size_t i = 0; i < page->rgba.size(); i += 4) page->rgba[i] = page->rgba[i + 1] = page->rgba[i + 2] = 255;
        pages_.push_back(std::move(page));
        penX_ = penY_ = rowHeight_ = 0;
    }
    x = penX_;
    y = penY_;
    penX_ += w + kPadding;
    rowHeight_ = std::max(rowHeight_, h + kPadding);
    return true;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (info_) {
        const float scale = stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pixelSize));
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(codepoint), &advance, &bearing);
        g.advance = advance * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(info_.get(), static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        int px = 0, py = 0;
        // Blanks such as a space, and glyphs too big for a page, skip this and keep only their
        // advance, with no page.
        if (w > 0 && h > 0 && Place(w, h, px, py)) {
            Bitmap& page = *pages_.back();
            std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
            stbtt_MakeCodepointBitmap(info_.get(), coverage.data(), w, h, w, scale, scale, static_cast<int>(codepoint));
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    page.rgba[(static_cast<size_t>(py + row) * kPageSize + px + col) * 4 + 3] = coverage[static_cast<size_t>(row) * w + col];
            ++page.version;
            g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            g.uvMin = {static_cast<float>(px) / kPageSize, static_cast<float>(py) / kPageSize};
            g.uvMax = {static_cast<float>(px + w) / kPageSize, static_cast<float>(py + h) / kPageSize};
            g.page = pages_.back();
        }
    }
    // Stored even when blank, so the work is not repeated; map references survive later inserts.
    return glyphs_.emplace(key, g).first->second;
}

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a stray
        // continuation byte or an invalid lead.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // For 0xE2 0x82 0xAC the lead keeps its low 4 bits, 0x2, and the others add 6 bits each,
        // giving 0x20AC.
        uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a valid character right after a broken lead is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace kd
