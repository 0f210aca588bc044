// PNG files to and from Bitmaps (stb_image / stb_image_write).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Bitmap.h"

namespace kd {

// Decodes a PNG (or any format stb_image reads) to RGBA; null with the reason in `error`.
std::shared_ptr<Bitmap> LoadImageFile(const std::string& path, std::string* error = nullptr);
// Writes `image` as an RGBA PNG; false when the file cannot be written or the image is empty.
bool WritePng(const std::string& path, const Bitmap& image);

class Content;

// Texture files by path for a renderer: content paths come from the content service (and share its
// image cache with the sprites); absolute paths (generated test images) are read as given and
// kept here.
class TextureCache {
public:
    explicit TextureCache(Content& content) : content_(content) {}
    // The decoded image, or null for an empty path or a file that cannot be read (logged once).
    std::shared_ptr<const Bitmap> Get(const std::string& path);
    void Clear() { files_.clear(); }

private:
    Content& content_;
    std::unordered_map<std::string, std::shared_ptr<const Bitmap>> files_;  // absolute paths; failures as null
};

}  // namespace kd
