#include "engine/platform/Images.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

#include <stb_image.h>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace kd {

namespace {

struct Cached {
    std::shared_ptr<const Bitmap> bitmap;
    std::string error;
};

// Keyed by the resolved file path, so two engines with different content roots don't mix.
std::mutex gMutex;
std::map<std::string, Cached>& Cache() {
    static std::map<std::string, Cached> cache;
    return cache;
}

std::string ContentRoot() {
    if (Engine::HasCurrent()) return Engine::Current().scenes().ContentRoot();
    return KINDAY_CONTENT_DIR;
}

Cached Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, "cannot open " + file};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto bitmap = Images::Decode(bytes.data(), bytes.size(), &error);
    if (!bitmap) return {nullptr, file + ": " + error};
    return {std::move(bitmap), ""};
}

}  // namespace

std::shared_ptr<Bitmap> Images::Decode(const uint8_t* data, size_t size, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = std::string("not a readable image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = w;
    bitmap->height = h;
    bitmap->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return bitmap;
}

std::shared_ptr<const Bitmap> Images::Load(const std::string& contentPath, std::string* error) {
    const std::string file = (std::filesystem::path(ContentRoot()) / contentPath).lexically_normal().string();
    std::lock_guard lock(gMutex);
    auto it = Cache().find(file);
    if (it == Cache().end()) it = Cache().emplace(file, Read(file)).first;
    if (!it->second.bitmap && error) *error = it->second.error;
    return it->second.bitmap;
}

void Images::ClearCache() {
    std::lock_guard lock(gMutex);
    Cache().clear();
}

}  // namespace kd
