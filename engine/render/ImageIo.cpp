/*
 * Moves images between files and RGBA Bitmaps through stb, and gives renderers textures by path.
 * The cache sends absolute paths to the file loader and all others to the content service's image
 * loading.
 */
#include "engine/render/ImageIo.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Images.h"

namespace kd {

std::shared_ptr<Bitmap> LoadImageFile(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb expand grey or RGB files to RGBA, so the copy below can
    // count on 4 bytes per pixel whatever `channels` reports.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = std::string(stbi_failure_reason() ? stbi_failure_reason() : "cannot read");
        return nullptr;
    }
    auto image = std::make_shared<Bitmap>();
    image->width = w;
    image->height = h;
    image->rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

bool WritePng(const std::string& path, const Bitmap& image) {
    // stb gets only a pointer and sizes, so a short buffer would be read past its end. A 2 x 2
    // image needs 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

std::shared_ptr<const Bitmap> TextureCache::Get(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string error;
    std::shared_ptr<const Bitmap> image;
    if (path.front() == '/') {
        if (auto it = files_.find(path); it != files_.end()) return it->second;
        image = LoadImageFile(path, &error);
        // A failed load is stored as null too, so a bad file is not opened again until Clear.
        files_.emplace(path, image);
    } else {
        image = Images::Load(content_, path, &error);
    }
    if (!image) Log::Get().Once(LogLevel::Warning, "texture:" + path, "render: texture " + path + " not loaded: " + error);
    return image;
}

}  // namespace kd
