// Once a calendar day, a reward panel with one button per day of a repeating cycle: only the
// button of the day due can be pressed, and pressing it pays that day's reward.
//
// The calendar keeps the day of the year under "NextDay". A stored next day more than one day
// after today cannot come from a collection yesterday or today: the year turned over since
// (a collection on 31 December stores 366 or 367) or the clock was set back. Either way the reward
// opens, instead of staying locked for most of a year.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace kinday {

class DailyReward : public kd::Component {
    KD_COMPONENT(DailyReward)
public:
    float _WaitBeforeActivating = 2.0f;             // seconds after the scene starts before the check
    kd::Ref<kd::Image> RewardsPanel;                // shown when a reward is due
    std::vector<kd::Ref<kd::Button>> dayRewardButton;  // one per reward day, in order: the cycle
    kd::Ref<kd::Image> RewardCollectedPanel;        // shown after a collection, with its message
    int _Today = 0;                                 // today's day of the year, set by the check
    int _NextDay = 0;                               // the stored "NextDay", set by the check

    static constexpr std::array<int, 4> kDayCoins{1000, 2000, 3000, 4000};  // day indices 0 to 3
    static constexpr int kWeaponDay = 4;                                    // stores "Sniper3" instead
    static constexpr const char* kWeaponMessage = "You Unlocked New Weapon";

    void Start() override;

    // Pays day index `dayToGet` and moves the calendar on; wired to the due day's button.
    void CollectReward(int dayToGet);

    // The check's rule: a reward is due from the stored next day on, and whenever the stored next
    // day lies more than one day ahead (the year turned over, or the clock went back).
    static bool RewardDue(int today, int nextDay);
    // "You Got 1000 Coins".
    static std::string CoinsMessage(int coins);

private:
    kd::Routine CheckReward();

    bool due_ = false;  // the check opened a reward that has not been collected yet
};

}  // namespace kinday
