/*
 * Keeps one instance alive across scene loads and turns the store settings into addresses for the
 * device to open. Awake settles which instance survives; the address builders are static and
 * depend on their argument alone.
 */
#include "game/frontend/AdvertManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "game/frontend/StoreSettings.h"

namespace kinday {

kd::Ref<AdvertManager> AdvertManager::instance;

void AdvertManager::Awake() {
    if (instance && instance.Get() != this) {
        // A second copy, such as one from a reloaded scene, removes itself and returns before it
        // can replace the registered instance.
        kd::Destroy(gameObject());
        return;
    }
    instance = this;
    kd::DontDestroyOnLoad(gameObject());
}

std::string AdvertManager::DetailsAddress(const std::string& packageId) { return "market://details?id=" + packageId; }

std::string AdvertManager::PublisherAddress(const std::string& publisher) {
    std::string name = publisher;
    // Only spaces are replaced: "Two Words" becomes "Two+Words", and other characters pass through
    // unchanged.
    std::replace(name.begin(), name.end(), ' ', '+');
    return "market://search?q=pub:" + name;
}

void AdvertManager::RateUs() { kd::Device::OpenURL(DetailsAddress(StoreSettings::Get().packageId)); }

void AdvertManager::MoreGames() { kd::Device::OpenURL(PublisherAddress(StoreSettings::Get().publisherStoreName)); }

KD_REGISTER(AdvertManager) {
    t.Op("RateUs", &AdvertManager::RateUs);
    t.Op("MoreGames", &AdvertManager::MoreGames);
}

}  // namespace kinday
