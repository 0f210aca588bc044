/*
 * Keeps the coin balance in the preference store and treats totalMoney as a copy that is refreshed
 * before it is returned, added to or shown. A payment goes through SetMoney, which reloads, adds
 * with a limit, stores and then redraws the label. Sounds are separate: the caller asks for them
 * through PlayAudio.
 */
#include "game/frontend/MoneyManagement.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/frontend/PrefKeys.h"

namespace kinday {

void MoneyManagement::Start() {
    audioSource = gameObject()->GetComponent<kd::AudioSource>().Get();
    Reload();
    UpdateDisplay();
}

void MoneyManagement::Update() {
    if (!kd::Engine::Current().devShortcuts) return;
    const kd::Input& input = kd::Engine::Current().input();
    if (input.GetKeyDown("H")) kd::Stored().DeleteAll();
    // Adds straight to the stored second counter; totalMoney and the label are not refreshed here.
    if (input.GetKeyDown("E")) kd::Stored().SetInt(totalMoneyKey, AddCoins(kd::Stored().GetInt(totalMoneyKey), kDevCoins));
}

void MoneyManagement::Reload() { totalMoney = kd::Stored().GetInt(prefs::kGameScore); }

int MoneyManagement::GetMoney() {
    Reload();
    return totalMoney;
}

void MoneyManagement::SetMoney(int value) {
    Reload();
    totalMoney = AddCoins(totalMoney, value);
    // Storing has to come before UpdateDisplay, which reloads from the store and would otherwise
    // bring back the old balance. With 500 stored, SetMoney(-300) stores and shows 200.
    kd::Stored().SetInt(prefs::kGameScore, totalMoney);
    UpdateDisplay();
}

void MoneyManagement::ChangeMoney(int value) {
    Reload();
    totalMoney = AddCoins(totalMoney, value);
    UpdateDisplay();
    kd::Stored().SetInt(totalMoneyKey, totalMoney);
}

void MoneyManagement::UpdateDisplay() {
    Reload();
    totalMoneyText->text = CoinText(totalMoney);
}

void MoneyManagement::PlayAudio(int id) { audioSource->PlayOneShot(id == 0 ? buyClip : errorClip, 1.0f); }

int MoneyManagement::AddCoins(int balance, int value) {
    // The sum is formed in a wider type because int overflow is undefined. 2,147,483,000 plus
    // 1,000 gives 2,147,484,000, which is above the int maximum, so 2,147,483,647 is returned.
    const long long sum = static_cast<long long>(balance) + value;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

std::string MoneyManagement::CoinText(int coins) {
    // Negative amounts take the plain branch too, so -1500 reads "-1500".
    return coins > kPlainUpTo ? kd::GroupedDigits(coins) : std::to_string(coins);
}

KD_REGISTER(MoneyManagement) {
    t.Field("totalMoney", &MoneyManagement::totalMoney);
    t.Field("totalMoneyKey", &MoneyManagement::totalMoneyKey);
    t.Field("totalMoneyText", &MoneyManagement::totalMoneyText);
    t.Field("audioSource", &MoneyManagement::audioSource);
    t.Field("buyClip", &MoneyManagement::buyClip);
    t.Field("errorClip", &MoneyManagement::errorClip);
    t.Op("SetMoney", &MoneyManagement::SetMoney);
    t.Op("ChangeMoney", &MoneyManagement::ChangeMoney);
    t.Op("UpdateDisplay", &MoneyManagement::UpdateDisplay);
    t.Op("PlayAudio", &MoneyManagement::PlayAudio);
}

}  // namespace kinday
