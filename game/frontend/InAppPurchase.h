// The character shop: one selectable character at a time as a 3D preview, locked ones bought with
// coins, an owned one chosen before play. The character on show is the static ID, which the
// gameplay scene reads to dress the player (and its close-ups) for the rest of the run.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace kinday {

class MoneyManagement;

class InAppPurchase : public kd::Component {
    KD_COMPONENT(InAppPurchase)
public:
    std::vector<kd::Ref<kd::GameObject>> vehicles;  // the characters' templates, by index; copies are tagged "Player"
    kd::Ref<kd::GameObject> nextButton;             // shows the next character
    kd::Ref<kd::GameObject> BackButton;             // shows the previous character
    kd::Ref<kd::GameObject> point;                  // where the preview stands
    std::vector<int> Values;                        // price in coins, by index
    kd::Ref<kd::GameObject> Lock;                   // badge on a locked character
    kd::Ref<kd::GameObject> Shop;                   // not used by the operations
    kd::Ref<kd::GameObject> Buy;                    // the buy button
    static int ID;                                  // the character on show; 0 when the game starts
    kd::Ref<kd::Text> vehiclePriceText;             // the price label
    kd::Ref<kd::GameObject> notEnoughCoinsPanel;    // shown when the balance is below the price
    std::string levelName = "Day_Scene";            // loaded when an owned character is chosen
    kd::Asset<kd::AudioClip> clickSound;            // not used by the operations
    kd::Ref<kd::GameObject> selectButtons;          // offered for an owned character
    kd::Ref<MoneyManagement> moneyManagement;       // found on start

    static constexpr const char* kPreviewTag = "Player";
    static constexpr const char* kFreeText = "Free";
    static constexpr int kFreeCoins = 100;          // the not-enough-coins panel's gift
    static constexpr const char* kMenuScene = "MainMenu";

    void Start() override;
    // The device's back key (Escape) held: back to the menu.
    void Update() override;
    // Back to the menu (the shop's home button, and the back key).
    void Home();

    void NextCar();
    void PrevCar();
    void SelectCar();
    void BuyCar();
    void NotEnoughCoinsPanelOff();
    void WatchVideo();
    void UpdateVehiclePrice();
    void UpdateGuiButtons();

    // ID as an index into a table of `count` entries named `table` ("PlayerTexture.Player"): ID
    // itself when it is inside, else entry 0, with a fault logged once per table and index.
    static int IndexInto(size_t count, const char* table);

private:
    void ShowEntry();
    bool Owned() const;
    int Price() const;
};

}  // namespace kinday
