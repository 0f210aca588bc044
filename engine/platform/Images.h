// PNG (and the other stb_image formats) decoded into RGBA bitmaps, cached by content path so every
// image that shows the same sprite shares one bitmap (and one texture upload).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Bitmap.h"

namespace kd {

class Images {
public:
    // The bitmap for `contentPath` (relative to the content root of the current engine, or the
    // build's content folder without one). A file that is missing or cannot be decoded gives null
    // and sets `error`; the failure is cached too, so a broken sprite costs one read.
    static std::shared_ptr<const Bitmap> Load(const std::string& contentPath, std::string* error = nullptr);
    // Decodes an image held in memory; null and `error` set when it is not a readable image.
    static std::shared_ptr<Bitmap> Decode(const uint8_t* data, size_t size, std::string* error = nullptr);
    // Forgets every cached bitmap (content reloaded, tests).
    static void ClearCache();
};

}  // namespace kd
