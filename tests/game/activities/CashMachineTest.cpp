// The cash machine of level 24 on the gameplay scene: the scanner held too briefly and long enough,
// the keypad's amount within and past its limit, and Enter ending the level.
#include <gtest/gtest.h>

#include "engine/platform/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "game/activities/Scanner.h"
#include "harness/TestWorld.h"

namespace kinday {
namespace {

// Loads the gameplay scene at level 24, clears the opening panels and switches the cash machine on
// by hand, so each test begins at the scanner. Hold keeps one pointer on the scanner's pad through
// the UI system; the keypad is then worked by clicks and read back through its screen text and
// Enter button. The keypad stays closed until a long enough hold, so a test of the amount has to
// call Hold first.
class CashMachine : public ::testing::Test {
protected:
    void SetUp() override {
        kd::InstallServices(world.engine, {.headless = true});
        ui = world.engine.GetService<kd::UiSystem>();
        // The level is stored before the load, so it is already there when the scene's components
        // start.
        world.prefs().SetInt("Level", 24);
        ASSERT_TRUE(world.engine.scenes().LoadNow("Day_Scene"));
        world.RunSeconds(8);  // the opening and the typed instruction
        world.Click("Popup/Instruction/Ok");
        world.RunSeconds(1.5f);  // the objective panel follows
        if (kd::GameObject* info = world.Find("UI/Info/InfoOk"); info && info->activeInHierarchy()) world.Click("UI/Info/InfoOk");
        world.Find("UI/ATM")->SetActive(true);  // as the machine's task brings it up
        world.Step();
    }
    kd::Vec2 Centre(const std::string& path) {
        kd::Vec2 at;
        std::string why;
        EXPECT_TRUE(ui->Pressable(world.Find(path), at, why)) << path << ": " << why;
        return at;
    }
    void Hold(float seconds) {
        const kd::Vec2 pad = Centre("UI/ATM/Scanner/Pad");
        ui->PointerDown(7, pad);
        world.RunSeconds(seconds);
        // A completed scan switches the scanner off while the finger is still down, so the pointer
        // is lifted only if the pad is still there to receive it.
        if (world.Find("UI/ATM/Scanner")->activeSelf()) ui->PointerUp(7, pad);
        world.Step();
    }
    std::string Amount() { return world.Find("UI/ATM/Keypad/Screen")->GetComponent<kd::InputField>()->text; }
    bool EnterOpen() { return world.Find("UI/ATM/Keypad/Enter")->GetComponent<kd::Button>()->IsInteractable(); }

    kd::test::TestWorld world{KINDAY_CONTENT_DIR};
    kd::UiSystem* ui = nullptr;
};

TEST_F(CashMachine, ShortHoldsStartAgainAndALongOneOpensTheKeypad) {
    auto* scanner = world.Find("UI/ATM/Scanner")->GetComponent<Scanner>().Get();
    // 3.9 and 4.2 seconds lie either side of the time the scan needs. Two short holds make 7.8
    // seconds, so a count that carried over would open the keypad on the second.
    Hold(3.9f);
    EXPECT_TRUE(world.Find("UI/ATM/Scanner")->activeSelf());
    EXPECT_FALSE(world.Find("UI/ATM/Keypad")->activeSelf());
    EXPECT_EQ(scanner->countDown, 0) << "letting go starts the count again";
    EXPECT_FALSE(scanner->Scanning);
    Hold(3.9f);
    EXPECT_FALSE(world.Find("UI/ATM/Keypad")->activeSelf()) << "two short holds do not add up";
    Hold(4.2f);
    EXPECT_FALSE(world.Find("UI/ATM/Scanner")->activeSelf());
    EXPECT_TRUE(world.Find("UI/ATM/Keypad")->activeSelf());
}

TEST_F(CashMachine, TheAmountStopsAtItsLimitAndEnterEndsTheLevel) {
    Hold(4.2f);
    ASSERT_TRUE(world.Find("UI/ATM/Keypad")->activeSelf());
    EXPECT_EQ(Amount(), "100");
    world.Click("UI/ATM/Keypad/Key7");
    EXPECT_EQ(Amount(), "7") << "the first key replaces the entry while the hint shows";
    EXPECT_FALSE(world.Find("UI/ATM/Keypad/Warning")->activeSelf());
    // The 7 and eight zeros would make nine characters; five zeros fit and the last three presses
    // change nothing.
    for (int i = 0; i < 8; ++i) world.Click("UI/ATM/Keypad/Key0");
    EXPECT_EQ(Amount(), "700000") << "six characters at most";
    world.Click("UI/ATM/Keypad/Clear");
    EXPECT_EQ(Amount(), "");
    EXPECT_FALSE(EnterOpen()) << "nothing to take";
    world.Click("UI/ATM/Keypad/Key5");
    EXPECT_TRUE(EnterOpen());
    world.Click("UI/ATM/Keypad/Enter");
    EXPECT_FALSE(world.Find("UI/ATM")->activeSelf());
    world.RunSeconds(6);
    EXPECT_TRUE(world.Find("Popup/Win")->activeInHierarchy()) << "the success panel";
}

}  // namespace
}  // namespace kinday
