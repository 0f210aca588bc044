/*
 * Lets the player browse characters, buy them with coins and start the game with one he owns. The
 * static ID is the shared cursor: the arrow buttons move it, ShowEntry spawns the preview for it,
 * and price, ownership and purchase are all looked up by it. Ownership lives in the store under
 * one key per character, while MoneyManagement holds the balance. Start has to find
 * MoneyManagement before the balance is shown or anything is bought.
 */
#include "game/frontend/InAppPurchase.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/frontend/MoneyManagement.h"
#include "game/frontend/PrefKeys.h"

namespace kinday {

// Static, so it belongs to the class and keeps its value when a scene's shop object is destroyed.
int InAppPurchase::ID = 0;

// Gives ID if it fits a table of count entries, otherwise 0 with one logged error per distinct
// message. With ID 5 and three entries it returns 0. It does not change ID itself, and an empty
// table throws, since there is no entry 0 to fall back on.
int InAppPurchase::IndexInto(size_t count, const char* table) {
    if (ID >= 0 && static_cast<size_t>(ID) < count) return ID;
    const std::string what = std::string("InAppPurchase.ID ") + std::to_string(ID) + " is outside " + table + " (" +
                             std::to_string(count) + " entries): entry 0 is used";
    kd::Log::Get().Once(kd::LogLevel::Error, what, "authoring fault: " + what);
    if (count == 0) throw kd::AuthoringFault{std::string(table) + " has no entries"};
    return 0;
}

void InAppPurchase::Start() {
    BackButton->SetActive(false);
    notEnoughCoinsPanel->SetActive(false);
    moneyManagement = kd::FindObjectOfType<MoneyManagement>().Get();
    kd::Prefs& store = kd::Stored();
    // On the first run the character at index 0 is granted, so the player starts with something he
    // can select.
    if (store.GetInt(prefs::kFirstRun) != prefs::kOwned) {
        store.SetInt(prefs::CarKey(0), prefs::kOwned);
        store.SetInt(prefs::kFirstRun, prefs::kOwned);
    }
    // Also draws the opening entry: with ID at 0 the index stays, the back button is hidden and
    // ShowEntry spawns the preview.
    PrevCar();
    moneyManagement->UpdateDisplay();
    UpdateVehiclePrice();
    UpdateGuiButtons();
}

void InAppPurchase::Update() {
    if (kd::Engine::Current().input().GetKey("Escape")) Home();
}

void InAppPurchase::Home() { kd::SceneManager::Load(kMenuScene); }

void InAppPurchase::PrevCar() {
    if (ID > 0) {
        --ID;
        // After a step back there is a later entry again, so the next button returns even if
        // NextCar had hidden it.
        nextButton->SetActive(true);
    }
    if (ID == 0) BackButton->SetActive(false);
    ShowEntry();
}

void InAppPurchase::NextCar() {
    // Converted to int before the subtraction; an unsigned size of 0 would wrap to a huge number
    // instead of giving -1. With three characters last is 2, and reaching it hides the next
    // button.
    const int last = static_cast<int>(vehicles.size()) - 1;
    if (ID < last) {
        ++ID;
        BackButton->SetActive(true);
    }
    if (ID == last) nextButton->SetActive(false);
    ShowEntry();
}

void InAppPurchase::ShowEntry() {
    kd::Prefs& store = kd::Stored();
    store.SetInt(prefs::kCarId, ID);
    // The old preview is looked up before the new one is created, so the tag search cannot pick
    // the new one. Each preview has to carry this tag, or it stays behind when the next is shown.
    if (kd::GameObject* preview = kd::FindWithTag(kPreviewTag)) kd::Destroy(preview);
    // Read back as stored; a shop with fewer characters than the stored index shows its first.
    ID = store.GetInt(prefs::kCarId);
    // The corrected index is written back to ID, so the preview, the ownership key and the price
    // agree on it.
    ID = IndexInto(vehicles.size(), "InAppPurchase.vehicles");
    kd::Instantiate(vehicles[ID].operator->(), point->Position(), point->Rotation());
    UpdateGuiButtons();
    UpdateVehiclePrice();
}

bool InAppPurchase::Owned() const { return kd::Stored().GetInt(prefs::CarKey(ID)) == prefs::kOwned; }

// Values is checked separately from vehicles: if it is shorter, the entries beyond its end cost
// what entry 0 costs, and ID stays as it is.
int InAppPurchase::Price() const { return Values.at(IndexInto(Values.size(), "InAppPurchase.Values")); }

void InAppPurchase::UpdateVehiclePrice() {
    // Entry 0 is shown as free whatever the store says about it.
    if (ID == 0 || Owned()) {
        vehiclePriceText->text = kFreeText;
        return;
    }
    vehiclePriceText->SetEnabled(true);
    // The label shows what BuyCar charges.
    vehiclePriceText->text = MoneyManagement::CoinText(Price());
}

// Lock and Buy go together, and the select buttons are their opposite. The price of an unowned
// character is left to UpdateVehiclePrice, so callers that change ID need both.
void InAppPurchase::UpdateGuiButtons() {
    if (Owned()) {
        Lock->SetActive(false);
        Buy->SetActive(false);
        selectButtons->SetActive(true);
        vehiclePriceText->text = kFreeText;
    } else {
        Lock->SetActive(true);
        Buy->SetActive(true);
        selectButtons->SetActive(false);
    }
}

void InAppPurchase::BuyCar() {
    const int price = Price();
    // A balance equal to the price is enough: 500 coins buy a character for 500. On a refusal
    // nothing is stored or charged.
    if (price > moneyManagement->GetMoney()) {
        notEnoughCoinsPanel->SetActive(true);
        return;
    }
    kd::Stored().SetInt(prefs::CarKey(ID), prefs::kOwned);
    // The price goes in negated because SetMoney is given a change to the balance here, not a new
    // balance.
    moneyManagement->SetMoney(-price);
    // Sets the same state as the owned branch of UpdateGuiButtons; a change to one belongs in the
    // other.
    Lock->SetActive(false);
    Buy->SetActive(false);
    selectButtons->SetActive(true);
    moneyManagement->UpdateDisplay();
    vehiclePriceText->text = kFreeText;
}

void InAppPurchase::SelectCar() {
    // Browsing can stop on a locked character, so ownership is tested again before the level
    // loads.
    if (!Owned()) return;
    kd::Stored().SetInt(prefs::kCarId, ID);
    kd::SceneManager::LoadAsync(levelName);
}

void InAppPurchase::NotEnoughCoinsPanelOff() { notEnoughCoinsPanel->SetActive(false); }

// Closes the panel and adds kFreeCoins at once. The refused purchase is not repeated; the player
// has to press buy again.
void InAppPurchase::WatchVideo() {
    notEnoughCoinsPanel->SetActive(false);
    moneyManagement->SetMoney(kFreeCoins);
    moneyManagement->UpdateDisplay();
}

KD_REGISTER(InAppPurchase) {
    t.Field("vehicles", &InAppPurchase::vehicles);
    t.Field("nextButton", &InAppPurchase::nextButton);
    t.Field("BackButton", &InAppPurchase::BackButton);
    t.Field("point", &InAppPurchase::point);
    t.Field("Values", &InAppPurchase::Values);
    t.Field("Lock", &InAppPurchase::Lock);
    t.Field("Shop", &InAppPurchase::Shop);
    t.Field("Buy", &InAppPurchase::Buy);
    // Registered with Static, unlike the fields around it, because ID is not part of an instance.
    t.Static("ID", &InAppPurchase::ID);
    t.Field("vehiclePriceText", &InAppPurchase::vehiclePriceText);
    t.Field("notEnoughCoinsPanel", &InAppPurchase::notEnoughCoinsPanel);
    t.Field("levelName", &InAppPurchase::levelName);
    t.Field("clickSound", &InAppPurchase::clickSound);
    t.Field("selectButtons", &InAppPurchase::selectButtons);
    t.Field("moneyManagement", &InAppPurchase::moneyManagement);
    t.Op("Home", &InAppPurchase::Home);
    t.Op("NextCar", &InAppPurchase::NextCar);
    t.Op("PrevCar", &InAppPurchase::PrevCar);
    t.Op("SelectCar", &InAppPurchase::SelectCar);
    t.Op("BuyCar", &InAppPurchase::BuyCar);
    t.Op("NotEnoughCoinsPanelOff", &InAppPurchase::NotEnoughCoinsPanelOff);
    t.Op("WatchVideo", &InAppPurchase::WatchVideo);
    t.Op("UpdateVehiclePrice", &InAppPurchase::UpdateVehiclePrice);
    t.Op("UpdateGuiButtons", &InAppPurchase::UpdateGuiButtons);
}

}  // namespace kinday
