/*
 * Decodes image bytes into RGBA bitmaps and loads them by path through the content cache. Both
 * Load overloads meet in the one taking a Content, whose callback reads the file and hands the
 * bytes to Decode.
 */
#include "engine/platform/Images.h"

#include <vector>

#include <stb_image.h>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"

namespace kd {

std::shared_ptr<Bitmap> Images::Decode(const uint8_t* data, size_t size, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver four channels whatever the file holds; channels receives
    // the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = std::string("not a readable image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = w;
    bitmap->height = h;
    // Widening before multiplying avoids int overflow on large images; 2 x 3 pixels copy 24 bytes.
    bitmap->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return bitmap;
}

std::shared_ptr<const Bitmap> Images::Load(Content& content, const std::string& contentPath, std::string* error) {
    return content.Cached<const Bitmap>(
        contentPath,
        [&](std::string& why) -> std::shared_ptr<const Bitmap> {
            std::vector<uint8_t> bytes;
            if (!content.Read(contentPath, bytes, why)) return nullptr;
            auto bitmap = Decode(bytes.data(), bytes.size(), &why);
            // Decode knows no path, so it is added here.
            if (!bitmap) why = contentPath + ": " + why;
            return bitmap;
        },
        error);
}

std::shared_ptr<const Bitmap> Images::Load(const std::string& contentPath, std::string* error) {
    return Load(Engine::Current().content(), contentPath, error);
}

void Images::ClearCache() { Engine::Current().content().ClearCaches(); }

}  // namespace kd
