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

// Texture files by path, decoded once and shared by every renderer that names them.
class TextureCache {
public:
    // Relative paths resolve against `root` (the content folder); absolute ones are used as given.
    explicit TextureCache(std::string root = KINDAY_CONTENT_DIR) : root_(std::move(root)) {}
    // The decoded image, or null for an empty path or a file that cannot be read (logged once).
    std::shared_ptr<const Bitmap> Get(const std::string& path);
    void Clear() { images_.clear(); }
    size_t Size() const { return images_.size(); }

private:
    std::string root_;
    std::unordered_map<std::string, std::shared_ptr<const Bitmap>> images_;  // failures cached as null
};

}  // namespace kd
