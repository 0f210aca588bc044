/*
 * Shows two pictures per success screen and opens their addresses. Start moves the static BannerNo
 * past the pair it has shown and the link methods count back from there, so Start has to run
 * first.
 */
#include "game/level/SuccessBanner.h"

#include "engine/platform/Device.h"
#include "game/level/ObjectLists.h"

namespace kinday {

int SuccessBanner::BannerNo = 0;

void SuccessBanner::Start() {
    // With four pictures, successive starts show 0 and 1, then 2 and 3, then BannerNo is 4 and
    // wraps to 0. The count has to be even: with five, the third start asks for entry 5, which At
    // refuses.
    if (BannerNo >= static_cast<int>(BannerSprites.size())) BannerNo = 0;
    BannerImage->sprite = At(BannerSprites, BannerNo, "SuccessBanner.BannerSprites");
    BannerImage1->sprite = At(BannerSprites, BannerNo + 1, "SuccessBanner.BannerSprites");
    BannerNo += 2;
}

// After the first Start BannerNo is 2, so this opens entry 1 and BannerLink1 opens entry 0.
void SuccessBanner::BannerLink() { kd::Device::OpenURL(At(Bannerurl, BannerNo - 1, "SuccessBanner.Bannerurl")); }

void SuccessBanner::BannerLink1() { kd::Device::OpenURL(At(Bannerurl, BannerNo - 2, "SuccessBanner.Bannerurl")); }

KD_REGISTER(SuccessBanner) {
    t.Field("BannerImage", &SuccessBanner::BannerImage);
    t.Field("BannerImage1", &SuccessBanner::BannerImage1);
    t.Field("BannerSprites", &SuccessBanner::BannerSprites);
    t.Field("Bannerurl", &SuccessBanner::Bannerurl);
    t.Static("BannerNo", &SuccessBanner::BannerNo);
    t.Op("BannerLink", &SuccessBanner::BannerLink);
    t.Op("BannerLink1", &SuccessBanner::BannerLink1);
}

}  // namespace kinday
