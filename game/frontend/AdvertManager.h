// The store-link service: one persistent instance that opens the game's store page and the
// publisher's listing through the device's safe open-address operation.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace kinday {

class AdvertManager : public kd::Component {
    KD_COMPONENT(AdvertManager)
public:
    static AdvertManager* Instance() { return instance.Get(); }

    void Awake() override;
    void RateUs();     // "market://details?id=" + the package identifier
    void MoreGames();  // "market://search?q=pub:" + the publisher store name, spaces as '+'

    static std::string DetailsAddress(const std::string& packageId);
    static std::string PublisherAddress(const std::string& publisher);

private:
    static kd::Ref<AdvertManager> instance;
};

}  // namespace kinday
