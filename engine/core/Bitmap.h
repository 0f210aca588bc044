// CPU-side RGBA images: decoded sprites and textures, and bitmaps the engine draws itself (the glyph
// atlas of the text renderer). The renderer uploads each one by `id` and re-uploads when `version`
// changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace kd {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    uint64_t id = NextId();     // unique per bitmap for the life of the process
    uint64_t version = 1;       // bump after changing the pixels

    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next.fetch_add(1);
    }
};

}  // namespace kd
