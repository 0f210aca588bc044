// The two cross-promotion pictures of the success panel: each success screen of a run of the game
// shows the next pair, wrapping to the first after the last, and each picture's button opens its
// store address.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace kinday {

class SuccessBanner : public kd::Component {
    KD_COMPONENT(SuccessBanner)
public:
    kd::Ref<kd::Image> BannerImage;                // the first picture
    kd::Ref<kd::Image> BannerImage1;               // the second picture
    std::vector<kd::Asset<kd::Sprite>> BannerSprites;  // the pictures, taken in pairs
    std::vector<std::string> Bannerurl;            // one store address per picture, same order
    static int BannerNo;                           // the next pair; kept for the whole run of the game

    void Start() override;
    void BannerLink();   // opens the address of BannerImage1's picture
    void BannerLink1();  // opens the address of BannerImage's picture
};

}  // namespace kinday
