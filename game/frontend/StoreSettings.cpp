#include "game/frontend/StoreSettings.h"

#include <filesystem>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace kinday {

StoreSettings StoreSettings::Read(const std::string& file) {
    StoreSettings out;
    kd::Json json;
    std::string error;
    if (!kd::ParseJsonFile(file, json, error) || !json.is_object()) {
        kd::Log::Get().Error(file + ": cannot read the store settings" + (error.empty() ? "" : " (" + error + ")"));
        return out;
    }
    // A field of the wrong type is one fault here, at load; the links then use the defaults.
    std::string faults;
    auto read = [&](const char* key, std::string& field) {
        auto it = json.find(key);
        if (it == json.end()) return;
        if (it->is_string()) field = it->get<std::string>();
        else faults += std::string(faults.empty() ? "" : ", ") + key;
    };
    read("packageId", out.packageId);
    read("publisherStoreName", out.publisherStoreName);
    read("privacyPolicyUrl", out.privacyPolicyUrl);
    if (!faults.empty()) {
        kd::Log::Get().Error(file + ": (file): " + faults + ": expected a string; the store settings use their defaults");
        return StoreSettings{};
    }
    return out;
}

const StoreSettings& StoreSettings::Get() {
    // Keyed by content folder, so tests with their own content read their own settings.
    static std::map<std::string, StoreSettings> cache;
    const std::string root = kd::Engine::Current().scenes().ContentRoot();
    auto it = cache.find(root);
    if (it == cache.end()) it = cache.emplace(root, Read((std::filesystem::path(root) / "config/store.json").string())).first;
    return it->second;
}

}  // namespace kinday
