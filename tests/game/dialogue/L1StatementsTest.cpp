// The statements box of the two levels that meet someone on the school run: which talk each level
// shows, its pages, the stop of the walking input, and what closing it gives back.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/dialogue/L1Statements.h"
#include "game/level/LevelWorld.h"
#include "game/player/PlayerControl.h"

namespace kinday::test {
namespace {

using kd::test::kFrame;

kd::Json Lines(const std::vector<std::string>& texts) {
    kd::Json talk = kd::Json::array();
    for (const auto& t : texts) talk.push_back({{"photo", "level/sprites/b2.png"}, {"Dialogue", t}});
    return talk;
}

// The box on the driver, with the dialogue box's panel; level `level` with no instruction.
class StatementsWorld : public LevelWorld {
public:
    void Open(int level, const kd::Json& box = kd::Json::object()) {
        // The flag is static, so a value left by an earlier world would still be set when this one
        // loads.
        PlayerControl::stopControls = false;
        LoadDay(level, [&](kd::Json& s) {
            NoInstruction(s, level);
            kd::Json statements = {{"type", "L1Statements"},
                                   {"DialogBox", "UI/DialogBox"},
                                   {"NextBtn", "UI/DialogBox/Next"},
                                   {"D_OffBtn", "UI/DialogBox/Close"},
                                   {"Dialogtext", "UI/DialogBox/Line"},
                                   {"DialogPhoto", "UI/DialogBox/Photo"},
                                   {"L11_Talk1", Lines({"Bus one", "Bus two", "Bus three"})},
                                   {"L15_Talk1", Lines({"Hop in!"})}};
            // Merged over the defaults, so a test can add flags such as InCar or replace a talk.
            statements.update(box);
            ObjectJson(s, "Driver")["components"].push_back(statements);
            // The panel's buttons answer to the statements box here, not to the dialogue box.
            for (const char* button : {"UI/DialogBox/Next", "UI/DialogBox/Close"})
                ComponentJson(s, button, "Button")["onClick"][0]["component"] = "L1Statements";
        });
        Step();
        GM().GuiOn();
        GM().CharacterControls();
        Step();
    }
    // The one-line test ends with its talk still open and the input stopped. Without this reset
    // the static flag would carry over into whatever runs next in the process.
    ~StatementsWorld() { PlayerControl::stopControls = false; }
    L1Statements& Statements() { return *Find("Driver")->GetComponent<L1Statements>(); }
    std::string Shown() { return Find("UI/DialogBox/Line")->GetComponent<kd::Text>()->text; }
    bool VehicleCanvasOn() { return Find("VehicleCanvas")->GetComponent<kd::Canvas>()->Enabled(); }
};

TEST(LevelStatements, TheBusLevelStepsThroughItsTalkWithTheWalkingInputStopped) {
    StatementsWorld w;
    // Levels count from zero and the talk fields from one: level 10 plays L11_Talk1, and level 14
    // further down plays L15_Talk1.
    w.Open(10);
    w.Statements().LevelStatements();
    w.Step();
    EXPECT_EQ(w.Shown(), "Bus one");
    EXPECT_TRUE(w.Active("UI/DialogBox/Next")) << "the buttons show at once";
    EXPECT_FALSE(w.Active("UI/DialogBox/Close"));
    EXPECT_FALSE(w.Active("UI/PlayGUI"));
    EXPECT_TRUE(PlayerControl::stopControls);
    w.Click("UI/DialogBox/Next");
    EXPECT_EQ(w.Shown(), "Bus two");
    w.Click("UI/DialogBox/Next");
    // On the third of three lines the two buttons change places in the same click, with no delay
    // as in the dialogue box.
    EXPECT_EQ(w.Shown(), "Bus three");
    EXPECT_FALSE(w.Active("UI/DialogBox/Next"));
    EXPECT_TRUE(w.Active("UI/DialogBox/Close"));
    w.Click("UI/DialogBox/Close");
    EXPECT_FALSE(w.Active("UI/DialogBox"));
    EXPECT_FALSE(PlayerControl::stopControls);
    EXPECT_TRUE(w.Active("UI/PlayGUI"));
    EXPECT_TRUE(w.Active("UI/Joystick"));

    // The talk plays once per load: calling again after the close must not bring the panel back.
    w.Statements().LevelStatements();  // a second pick-up after the talk
    w.Step();
    EXPECT_FALSE(w.Active("UI/DialogBox"));
}

TEST(LevelStatements, AOneLineTalkClosesAtOnceAndStillStopsTheWalkingInput) {
    StatementsWorld w;
    w.Open(14);
    w.Statements().LevelStatements();
    w.Step();
    // The first line is also the last here, so the close button has to be up from the start and
    // Next must not appear.
    EXPECT_EQ(w.Shown(), "Hop in!");
    EXPECT_TRUE(w.Active("UI/DialogBox/Close"));
    EXPECT_FALSE(w.Active("UI/DialogBox/Next"));
    EXPECT_TRUE(PlayerControl::stopControls) << "a one-line talk freezes the walk like a longer one";
}

TEST(LevelStatements, OtherLevelsShowNothing) {
    // Level 11 guards against mixing the two ways of counting, since a direct match with the 11 in
    // L11_Talk1 would open the bus talk here. Level 3 has no talk under either count.
    for (int level : {3, 11}) {
        StatementsWorld w;
        w.Open(level);
        w.Statements().LevelStatements();
        w.Step();
        EXPECT_FALSE(w.Active("UI/DialogBox")) << level;
        EXPECT_FALSE(PlayerControl::stopControls) << level;
    }
}

TEST(LevelStatements, ClosedInTheCarTheDrivingCanvasComesBackWithoutTheWalkingStick) {
    StatementsWorld w;
    w.Open(14, {{"InCar", true}});
    // Swaps the walking controls for the driving ones, so that the talk opens over a screen as it
    // is in the car.
    w.GM().CharacterControlsOff();
    w.GM().CarControls();
    w.Statements().LevelStatements();
    w.Step();
    EXPECT_FALSE(w.VehicleCanvasOn()) << "the driving controls are put away while the talk is open";
    w.Click("UI/DialogBox/Close");
    EXPECT_TRUE(w.VehicleCanvasOn());
    // InCar decides what comes back: the driving canvas alone, where a close on foot gives back
    // the joystick.
    EXPECT_FALSE(w.Active("UI/Joystick"));
    // Cleared by the close, so the flag does not carry over to later use of the box.
    EXPECT_FALSE(w.Statements().InCar);
}

TEST(LevelStatements, AWinningCloseShowsTheSuccessPanelAndNoDrivingCanvasOverIt) {
    StatementsWorld w;
    // InCar on its own would bring the driving canvas back, as the test above shows. With AllowWin
    // set as well the win has to take precedence, or the canvas would lie over the success panel.
    w.Open(14, {{"InCar", true}, {"AllowWin", true}});
    w.Statements().LevelStatements();
    w.Click("UI/DialogBox/Close");
    // The panel is waited for rather than timed; the two checks below count only once it is up.
    w.StepUntil([&] { return w.Active("UI/Popup/Win"); }, 6);
    EXPECT_FALSE(w.VehicleCanvasOn());
    EXPECT_FALSE(w.Active("UI/PlayGUI"));
}

}  // namespace
}  // namespace kinday::test
