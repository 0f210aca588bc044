// Coins, the daily reward and the character shop on the game's own menu and shop scenes, with the
// device clock set.
#include <gtest/gtest.h>

#include <climits>
#include <ctime>

#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/FrontEndWorld.h"
#include "game/frontend/InAppPurchase.h"
#include "game/frontend/MoneyManagement.h"
#include "game/frontend/PrefKeys.h"

namespace kinday {
namespace {

// Builds noon local time on the given date. std::tm counts years from 1900 and months from zero,
// so 10 March 2026 goes in as 126 and 2. The -1 lets mktime work out daylight saving for that
// date, and noon keeps an hour's shift from moving the result to another day.
std::chrono::system_clock::time_point Local(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// Grouping applies above fifty, but a comma first shows at a thousand: 999 stays as it is and 1500
// becomes 1,500. A negative amount falls under the plain branch, so -1500 has no comma.
TEST(CoinText, PlainUpToFiftyThenGroupedInThrees) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {50, "50"}, {51, "51"}, {999, "999"}, {1500, "1,500"}, {1234567, "1,234,567"},
        {-1500, "-1500"}, {INT_MAX, "2,147,483,647"}};
    for (const auto& [coins, shown] : cases) EXPECT_EQ(MoneyManagement::CoinText(coins), shown) << coins;
}

// The sum is held at the limits of int instead of wrapping round. Zero is no limit: 1000 less 1500
// gives -500.
TEST(CoinText, SumsStopAtTheEndsOfInt) {
    EXPECT_EQ(MoneyManagement::AddCoins(INT_MAX - 10, 1000), INT_MAX);
    EXPECT_EQ(MoneyManagement::AddCoins(INT_MIN + 10, -1000), INT_MIN);
    EXPECT_EQ(MoneyManagement::AddCoins(1000, -1500), -500);
}

class Coins : public ::testing::Test {
protected:
    // The clock override and InAppPurchase::ID are static and outlive the world of one test. Left
    // set, they would give the next test a false date or a different first character.
    void TearDown() override {
        kd::Device::SetClockOverride(std::nullopt);
        InAppPurchase::ID = 0;
    }
    // The clock must be set before the scene loads, because the menu decides on the reward from
    // the date it finds. A failed ASSERT here leaves only this helper, and the calling test runs
    // on.
    void OpenMenu(int year, int month, int day) {
        kd::Device::SetClockOverride(Local(year, month, day));
        ASSERT_TRUE(world.engine.scenes().LoadNow("MainMenu"));
        world.RunSeconds(2.1f);
    }
    bool RewardShown() { return world.Find("RewardCanvas/Rewards")->activeInHierarchy(); }
    // Day buttons are numbered from 1 to 5. A day counts as open when its button accepts presses,
    // which is separate from whether the panel is visible.
    bool DayOpen(int day) {
        return world.Find("RewardCanvas/Rewards/Day" + std::to_string(day))->GetComponent<kd::Button>()->IsInteractable();
    }
    std::string Shown(const std::string& path) { return world.Find(path)->GetComponent<kd::Text>()->text; }
    int Stored(const std::string& key) { return world.prefs().GetInt(key); }
    test::FrontEndWorld world;
};

// 10 March is day 69 of the year (31 + 28 + 10), so collecting stores 70 as the next day. The
// second day pays 2000 on top of the first 1000, hence the 3000 at the end.
TEST_F(Coins, TheFirstRewardPaysOnceAndTheNextDayPaysTheSecond) {
    OpenMenu(2026, 3, 10);  // day 69
    ASSERT_TRUE(RewardShown());
    EXPECT_TRUE(DayOpen(1));
    for (int day = 2; day <= 5; ++day) EXPECT_FALSE(DayOpen(day)) << day;
    world.Click("RewardCanvas/Rewards/Day1");
    EXPECT_EQ(Stored(prefs::kGameScore), 1000);
    EXPECT_EQ(Stored(prefs::kCollectedDay), 1);
    EXPECT_EQ(Stored(prefs::kNextDay), 70);
    EXPECT_EQ(Shown("RewardCanvas/Collected/Card/Message"), "You Got 1000 Coins");
    EXPECT_EQ(Shown("RewardCanvas/Coins/Amount"), "1,000") << "the balance on screen follows at once";
    EXPECT_FALSE(world.prefs().Dirty()) << "stored in the frame it was paid";

    // A second press the same day, under the collected panel, pays nothing.
    world.Find("RewardCanvas/Collected")->SetActive(false);
    std::string error;
    // The collected panel was hidden above, so the refusal comes from the day button itself and
    // not from something lying over it.
    EXPECT_FALSE(world.ui->Click(world.Find("RewardCanvas/Rewards/Day1"), error));
    EXPECT_EQ(Stored(prefs::kGameScore), 1000);

    // Loading the menu again keeps the same preferences, so this stands for the player coming back
    // later that day.
    OpenMenu(2026, 3, 10);
    EXPECT_FALSE(RewardShown()) << "again the same day";
    OpenMenu(2026, 3, 11);
    ASSERT_TRUE(RewardShown());
    EXPECT_FALSE(DayOpen(1));
    EXPECT_TRUE(DayOpen(2));
    world.Click("RewardCanvas/Rewards/Day2");
    EXPECT_EQ(Stored(prefs::kGameScore), 3000);
}

// What the stored calendar says, and whether the menu opens the reward on the day the clock shows.
TEST_F(Coins, TheCalendarOpensAcrossTheYearsEndAndAfterTheClockGoesBack) {
    // The two stored values are what the menu reads, and the date is what the clock shows. When
    // opens is false, dueButton is not looked at.
    struct Case {
        const char* what;
        int nextDay, collectedDay;
        int year, month, day;
        bool opens;
        int dueButton;
    };
    // A date lower than the stored next day can still open the reward: 1 January is day 1 against
    // a stored 366, and 1 March is day 60 against 101. It stays shut on day 69 with 70 stored, the
    // day of collection itself. The due button is the collected day plus one, and both 5 and -3
    // lead back to button 1.
    const Case cases[] = {
        {"collected on 31 December (next day 366), opened on 1 January", 366, 2, 2027, 1, 1, true, 3},
        {"collected on 31 December of a leap year (367), opened on 2 January", 367, 1, 2029, 1, 2, true, 2},
        {"collected on day 100, the clock set back to day 60", 101, 3, 2026, 3, 1, true, 4},
        {"collected today (day 69)", 70, 1, 2026, 3, 10, false, 0},
        {"a day past the last button starts the cycle again", 69, 5, 2026, 3, 10, true, 1},
        {"a negative day is repaired like one past the end", 69, -3, 2026, 3, 10, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the store keeps the coins and calendar of one case out of the next. Both
        // calendar keys have to be written before OpenMenu loads the scene.
        world.prefs().DeleteAll();
        world.prefs().SetInt(prefs::kNextDay, c.nextDay);
        world.prefs().SetInt(prefs::kCollectedDay, c.collectedDay);
        OpenMenu(c.year, c.month, c.day);
        EXPECT_EQ(RewardShown(), c.opens);
        if (c.opens) {
            EXPECT_TRUE(DayOpen(c.dueButton));
        }
    }
}

TEST_F(Coins, ABalanceOnScreenIsReadAgainAtEachChangeSoARewardIsNotLost) {
    world.prefs().SetInt(prefs::kGameScore, 500);
    OpenMenu(2026, 3, 10);
    world.Click("RewardCanvas/Rewards/Day1");
    auto* money = world.Find("RewardCanvas")->GetComponent<MoneyManagement>().Get();
    // SetMoney takes a change, not a new balance. The reward has raised 500 to 1500, so the result
    // is 1400; working from the 500 read when the menu opened would give 400 and lose the reward.
    money->SetMoney(-100);
    EXPECT_EQ(Stored(prefs::kGameScore), 1400);
}

TEST_F(Coins, DevKeysOnlyWithTheDevelopmentShortcutsAndAnEmptyKeyIsRefused) {
    world.prefs().SetInt(prefs::kGameScore, 700);
    OpenMenu(2026, 3, 10);
    world.input().SetKey("H", true);
    // A key set on the input stays down until it is cleared, so each press is set, stepped through
    // one frame and released.
    world.Step();
    world.input().SetKey("H", false);
    EXPECT_EQ(Stored(prefs::kGameScore), 700) << "H wipes nothing without --dev";
    world.engine.devShortcuts = true;
    world.input().SetKey("E", true);
    world.Step();
    world.input().SetKey("E", false);
    // This frame sees E released, which makes the press further down a new one.
    world.Step();
    EXPECT_EQ(Stored("TotalMoney"), 1'000'000);
    EXPECT_EQ(Shown("RewardCanvas/Coins/Amount"), "700") << "E changes only the second counter";

    world.Find("RewardCanvas")->GetComponent<MoneyManagement>()->totalMoneyKey = "";
    world.input().SetKey("E", true);
    world.Step();
    EXPECT_FALSE(world.prefs().HasKey(""));
    EXPECT_TRUE(world.Logged("a preference write under an empty key"));
}

// Builds on Coins for its readers and its TearDown, which matters here because Next and Back move
// the static InAppPurchase::ID.
class Shop : public Coins {
protected:
    // The balance has to be stored before the scene loads, since the coin label is checked right
    // after opening.
    void OpenShop(int coins) {
        world.prefs().SetInt(prefs::kGameScore, coins);
        ASSERT_TRUE(world.engine.scenes().LoadNow("Shop"));
        world.Step(2);
    }
    bool Shows(const std::string& path) { return world.Find(path)->activeInHierarchy(); }
    // The character on show is the object tagged Player. One must exist, as its name is read
    // without a null check.
    std::string Preview() { return kd::FindWithTag("Player")->name; }
};

TEST_F(Shop, TheFirstVisitOwnsTheFirstCharacterAndAPurchaseNeedsTheCoinsItShows) {
    OpenShop(1000);
    EXPECT_EQ(Stored(prefs::kFirstRun), prefs::kOwned);
    EXPECT_EQ(Stored(prefs::CarKey(0)), prefs::kOwned);
    EXPECT_EQ(Shown("Canvas/Price/Amount"), "Free");
    EXPECT_TRUE(Shows("Canvas/Select"));
    EXPECT_FALSE(Shows("Canvas/Back"));
    EXPECT_EQ(Shown("Canvas/Coins/Amount"), "1,000");

    world.Click("Canvas/Next");
    EXPECT_EQ(InAppPurchase::ID, 1);
    EXPECT_EQ(Shown("Canvas/Price/Amount"), "1,500") << "the label shows what Buy charges";
    EXPECT_TRUE(Shows("Canvas/Buy"));
    EXPECT_TRUE(Shows("Canvas/Lock"));
    // 1000 coins do not cover the price of 1500, so the press opens the NotEnough panel and leaves
    // the character unowned. Its FreeCoins button then adds 100.
    world.Click("Canvas/Buy");
    EXPECT_TRUE(Shows("Canvas/NotEnough"));
    EXPECT_EQ(Stored(prefs::CarKey(1)), 0);
    world.Click("Canvas/NotEnough/FreeCoins");
    EXPECT_EQ(Stored(prefs::kGameScore), 1100);
    EXPECT_EQ(Shown("Canvas/Coins/Amount"), "1,100");

    // Written straight to the store while the label still reads 1,100, so Buy must take the
    // balance from the store. A balance equal to the price is enough and leaves zero.
    world.prefs().SetInt(prefs::kGameScore, 1500);  // the price exactly
    world.Click("Canvas/Buy");
    EXPECT_EQ(Stored(prefs::CarKey(1)), prefs::kOwned);
    EXPECT_EQ(Stored(prefs::kGameScore), 0);
    EXPECT_EQ(Shown("Canvas/Price/Amount"), "Free");
    EXPECT_TRUE(Shows("Canvas/Select"));

    world.Click("Canvas/Next");
    EXPECT_EQ(Shown("Canvas/Price/Amount"), "3,000");
    EXPECT_FALSE(Shows("Canvas/Next")) << "the last character";
    EXPECT_EQ(Preview(), "SamFootball");
    // Steps back from the unowned third character to index 1, the one just bought, because Play is
    // part of the Select group shown for owned characters.
    world.Click("Canvas/Back");
    world.Click("Canvas/Select/Play");
    world.Step(3);
    EXPECT_EQ(InAppPurchase::ID, 1);
    EXPECT_EQ(Stored(prefs::kCarId), 1);
    EXPECT_EQ(world.Scene(), "LevelSelector");
}

// With no coins character 1 cannot be bought, yet leaving through Home still stores its index.
TEST_F(Shop, TheHomeButtonGoesBackToTheMenuByTouch) {
    OpenShop(0);
    world.Click("Canvas/Next");
    EXPECT_TRUE(Shows("Canvas/Home")) << "on every character";
    world.Click("Canvas/Home");
    world.Step(2);
    EXPECT_EQ(world.Scene(), "MainMenu");
    EXPECT_EQ(Stored(prefs::kCarId), 1) << "the character on show stays the shop's next first";
}

TEST_F(Shop, AStoredIndexPastTheLastCharacterShowsTheFirst) {
    world.prefs().SetInt(prefs::kFirstRun, prefs::kOwned);
    // ID is static and is not reset by a scene load, so the shop can meet a value outside its
    // three characters, whose indices run from 0 to 2. It then falls back to index 0.
    InAppPurchase::ID = 7;
    OpenShop(0);
    EXPECT_EQ(InAppPurchase::ID, 0);
    EXPECT_TRUE(world.Logged("InAppPurchase.ID 6 is outside InAppPurchase.vehicles"));
}

}  // namespace
}  // namespace kinday
