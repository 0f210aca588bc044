// The coin balance of the current scene: shown on a label, stored under "GameScore" at every change,
// with the purchase sounds. The shop finds it by type and pays through it.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace kinday {

class MoneyManagement : public kd::Component {
    KD_COMPONENT(MoneyManagement)
public:
    std::string totalMoneyKey;             // key of the second counter (ChangeMoney, the E key)
    kd::Ref<kd::Text> totalMoneyText;      // shows the balance
    kd::Ref<kd::AudioSource> audioSource;  // the one on this object, taken on start
    kd::Asset<kd::AudioClip> buyClip;      // a purchase went through
    kd::Asset<kd::AudioClip> errorClip;    // a purchase was refused

    static constexpr int kPlainUpTo = 50;              // 0 to 50 (and below) show without grouping
    static constexpr int kDevCoins = 1'000'000;        // what the E key adds to the second counter

    void Start() override;
    // Development keys (with --dev only): H deletes every preference, E adds coins to the second counter.
    void Update() override;

    int GetMoney();
    // Adds `value` (negative to pay) to the stored balance and stores the sum under "GameScore".
    void SetMoney(int value);
    // Adds `value` to the balance and stores it under `totalMoneyKey`.
    void ChangeMoney(int value);
    void UpdateDisplay();
    // 0: the purchase sound; anything else: the refusal.
    void PlayAudio(int id);

    // Coin sums stop at the ends of int instead of wrapping round.
    static int AddCoins(int balance, int value);
    // How a coin amount reads on screen: grouped in threes from 51 up ("1,500"), plain below.
    static std::string CoinText(int coins);

    int totalMoney = 0;  // the balance as last read from the store

private:
    // The store is the balance: another component (the daily reward) may have paid in since the
    // last change, and a sum over a stale copy would store those coins away.
    void Reload();
};

}  // namespace kinday
