// The store-link settings, read once from content/config/store.json: the game's package identifier,
// the publisher's store name and the privacy-policy page.
#pragma once

#include <string>

namespace kinday {

struct StoreSettings {
    std::string packageId;
    std::string publisherStoreName;
    std::string privacyPolicyUrl;

    // The settings of the current engine's content folder (read on first use; a missing or broken
    // file logs why and leaves the fields empty, so the store links open nothing).
    static const StoreSettings& Get();
    static StoreSettings Read(const std::string& file);
};

}  // namespace kinday
