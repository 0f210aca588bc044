// PNG (and the other stb_image formats) decoded into RGBA bitmaps, cached by content path in the
// engine's content service so every image that shows the same sprite, and every mesh that uses the
// same texture, shares one bitmap (and one texture upload).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Bitmap.h"

namespace kd {

class Content;

class Images {
public:
    // The bitmap for `contentPath` from `content`. A file that is missing or cannot be decoded
    // gives null and sets `error`; the failure is cached too, so a broken sprite costs one read.
    static std::shared_ptr<const Bitmap> Load(Content& content, const std::string& contentPath, std::string* error = nullptr);
    // The same from the current engine's content.
    static std::shared_ptr<const Bitmap> Load(const std::string& contentPath, std::string* error = nullptr);
    // Decodes an image held in memory; null and `error` set when it is not a readable image.
    static std::shared_ptr<Bitmap> Decode(const uint8_t* data, size_t size, std::string* error = nullptr);
    // Forgets the current engine's cached assets (content reloaded, tests).
    static void ClearCache();
};

}  // namespace kd
