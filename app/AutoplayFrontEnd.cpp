#include "app/AutoplayFrontEnd.h"

#include <cstdlib>
#include <string>

#include "app/AutoplayGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace kd::autoplay {

namespace {

constexpr int64_t kFrontFinger = 5;

inline constexpr GameThing kRewardPanel{"DailyReward", "RewardsPanel"};
inline constexpr GameThing kCollectedOk{"DailyReward", "RewardCollectedPanel", "Ok"};
inline constexpr GameThing kShopPlay{"InAppPurchase", "selectButtons", "Play"};
inline constexpr GameThing kShopBuy{"InAppPurchase", "Buy"};
inline constexpr GameThing kShopBack{"InAppPurchase", "BackButton"};
inline constexpr GameThing kShopNext{"InAppPurchase", "nextButton"};
inline constexpr GameThing kShopPrice{"InAppPurchase", "vehiclePriceText"};
inline constexpr GameThing kCoins{"MoneyManagement", "totalMoneyText"};

// A number as the screen shows it ("1,500"); -1 for a word ("Free").
long ShownNumber(GameObject* label) {
    auto text = label ? label->GetComponent<Text>() : Ptr<Text>{};
    if (!text) return -1;
    std::string digits;
    for (char c : text->text)
        if (c >= '0' && c <= '9') digits += c;
        else if (c != ',') return -1;
    return digits.empty() ? -1 : std::atol(digits.c_str());
}

}  // namespace

FrontEndSkill::FrontEndSkill(Engine& engine, Trace trace) : engine_(engine), trace_(std::move(trace)), hand_(engine, kFrontFinger) {}

bool FrontEndSkill::Tick(double now, double sceneSeconds) {
    hand_.Tick(now);
    if (hand_.FingerDown()) return true;
    return Reward(now, sceneSeconds) || Shop(now, sceneSeconds);
}

bool FrontEndSkill::Press(GameObject* button, double now, const std::string& what) {
    if (!hand_.Press(button, now)) return false;
    if (trace_) trace_("pressed " + what + " (" + button->Path() + ")");
    return true;
}

// The reward panel: the one day button that can be pressed, then the collected panel's OK.
bool FrontEndSkill::Reward(double now, double sceneSeconds) {
    GameObject* panel = Find(engine_, kRewardPanel);
    if (!panel) return false;  // not a screen with a daily reward
    if (GameObject* ok = Find(engine_, kCollectedOk); hand_.CanPress(ok)) {
        if (Press(ok, now, "the reward's OK")) ++collected_;
        return true;
    }
    if (panel->activeInHierarchy()) {
        for (size_t i = 0; i < panel->ChildCount(); ++i) {
            GameObject* day = panel->Child(i);
            if (day->name.rfind("Day", 0) == 0 && hand_.CanPress(day)) {
                Press(day, now, "the daily reward (" + day->name + ")");
                return true;
            }
        }
    }
    return !panel->activeInHierarchy() && sceneSeconds < kRewardLookSeconds;
}

// The shop: forward through the characters, buying the first locked one the coins cover and
// playing with it; at the last without a purchase, back to an owned one and play with that.
bool FrontEndSkill::Shop(double now, double sceneSeconds) {
    GameObject* play = Find(engine_, kShopPlay);
    if (!play) return false;
    if (sceneSeconds < shopSeconds_) browsed_ = boughtHere_ = false;  // a new visit
    shopSeconds_ = sceneSeconds;
    GameObject* next = Find(engine_, kShopNext);
    if (!next || !next->activeInHierarchy()) browsed_ = true;
    if (hand_.CanPress(play) && (browsed_ || boughtHere_)) return Press(play, now, "Play in the shop"), true;
    GameObject* buy = Find(engine_, kShopBuy);
    const long price = ShownNumber(Find(engine_, kShopPrice)), coins = ShownNumber(Find(engine_, kCoins));
    if (!boughtHere_ && hand_.CanPress(buy) && price >= 0 && coins >= price) {
        if (Press(buy, now, "Buy for " + std::to_string(price) + " coins")) {
            ++bought_;
            boughtHere_ = true;
        }
        return true;
    }
    if (!browsed_ && !boughtHere_) {
        if (hand_.CanPress(next)) Press(next, now, "the shop's next arrow");
        return true;
    }
    if (GameObject* back = Find(engine_, kShopBack); hand_.CanPress(back)) Press(back, now, "the shop's back arrow");
    return true;
}

}  // namespace kd::autoplay
