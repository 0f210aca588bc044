/*
 * Checks once per scene start whether a reward is due, then waits for the player to collect it.
 * CheckReward repairs the stored calendar, opens the panel and wires the due button to
 * CollectReward, which pays, advances the stored day and position, and refreshes the balances on
 * screen. The flag due_ links the two: the check sets it and the first collection clears it.
 */
#include "game/frontend/DailyReward.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/frontend/MoneyManagement.h"
#include "game/frontend/PrefKeys.h"

namespace kinday {

void DailyReward::Start() { StartCoroutine(CheckReward()); }

// On day 100, a stored 100 is due, and 101, left by today's collection, is not. On day 1, a stored
// 366 exceeds 2 and is due.
bool DailyReward::RewardDue(int today, int nextDay) { return today >= nextDay || nextDay > today + 1; }

std::string DailyReward::CoinsMessage(int coins) { return "You Got " + std::to_string(coins) + " Coins"; }

kd::Routine DailyReward::CheckReward() {
    co_await kd::WaitForSeconds{_WaitBeforeActivating};
    kd::Prefs& store = kd::Stored();
    const int cycle = static_cast<int>(dayRewardButton.size());
    if (cycle == 0) throw kd::AuthoringFault{"DailyReward.dayRewardButton has no buttons"};
    // Past the last button the cycle starts again; a negative day is a broken store, repaired alike.
    const int stored = store.GetInt(prefs::kCollectedDay);
    // With five buttons the valid positions are 0 to 4; a stored 5, left by collecting the last
    // one, returns to 0.
    if (stored >= cycle || stored < 0) store.SetInt(prefs::kCollectedDay, 0);
    // Without a stored day the next day is today, so the first check finds a reward due.
    if (!store.HasKey(prefs::kNextDay)) store.SetInt(prefs::kNextDay, kd::Device::DayOfYear());
    _NextDay = store.GetInt(prefs::kNextDay);
    _Today = kd::Device::DayOfYear();
    if (!RewardDue(_Today, _NextDay)) co_return;

    RewardsPanel->gameObject()->SetActive(true);
    for (const kd::Ref<kd::Button>& button : dayRewardButton) button->interactable = false;
    // Read again after the repair above, so it is a valid index into dayRewardButton.
    const int day = store.GetInt(prefs::kCollectedDay);
    kd::Button* due = dayRewardButton[day].operator->();
    // The day is captured by value, because the listener runs long after this routine has ended.
    due->onClick.AddListener(this, [this, day] { CollectReward(day); });
    due->interactable = true;
    due_ = true;
}

void DailyReward::CollectReward(int dayToGet) {
    // One collection a day: a second press (or a call while nothing is due) pays nothing.
    if (!due_) return;
    // Cleared before anything is paid, so no later call can pay the same reward again.
    due_ = false;
    kd::Prefs& store = kd::Stored();
    kd::Text* message = RewardCollectedPanel->gameObject()->GetComponentInChildren<kd::Text>(true).Get();
    // Indices 0 to 3 pay coins and 4 unlocks the weapon. Any other index pays nothing and leaves
    // the message as it was, yet the calendar below still moves on.
    if (dayToGet >= 0 && dayToGet < static_cast<int>(kDayCoins.size())) {
        const int coins = kDayCoins[dayToGet];
        store.SetInt(prefs::kGameScore, MoneyManagement::AddCoins(store.GetInt(prefs::kGameScore), coins));
        // The text is optional: the reward is paid even if the panel has none.
        if (message) message->text = CoinsMessage(coins);
    } else if (dayToGet == kWeaponDay) {
        store.SetInt(prefs::kSniper3, 1);
        if (message) message->text = kWeaponMessage;
    }
    RewardCollectedPanel->gameObject()->SetActive(true);
    // Uses the day the check read, not the clock at the moment of the press.
    store.SetInt(prefs::kNextDay, _Today + 1);
    // May reach the number of buttons; the next check wraps it to 0.
    store.SetInt(prefs::kCollectedDay, store.GetInt(prefs::kCollectedDay) + 1);
    if (dayToGet >= 0 && dayToGet < static_cast<int>(dayRewardButton.size()))
        if (kd::Button* button = dayRewardButton[dayToGet].Get()) button->interactable = false;
    // A balance on screen shows the coins at once.
    for (MoneyManagement* money : kd::FindObjectsOfType<MoneyManagement>()) money->UpdateDisplay();
}

KD_REGISTER(DailyReward) {
    t.Field("_WaitBeforeActivating", &DailyReward::_WaitBeforeActivating);
    t.Field("RewardsPanel", &DailyReward::RewardsPanel);
    t.Field("dayRewardButton", &DailyReward::dayRewardButton);
    t.Field("RewardCollectedPanel", &DailyReward::RewardCollectedPanel);
    t.Field("_Today", &DailyReward::_Today);
    t.Field("_NextDay", &DailyReward::_NextDay);
    t.Op("CollectReward", &DailyReward::CollectReward);
}

}  // namespace kinday
