// The rating prompt after a level on the rating schedule: its stars, the submit button that waits
// for a star, the store page for four or five stars, the "Rated" key and putting it off.
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "game/frontend/PrefKeys.h"
#include "game/frontend/RateUs.h"
#include "game/level/SceneObjects.h"

namespace kinday::test {
namespace {

// Builds a rating prompt in scene JSON, wins a scheduled level to bring it up, and then drives it
// through its buttons. This helper writes one button wired to a RateUs method and leaves its
// object unclosed, so the caller must append either a closing brace or a children list and then
// the brace. AddPrompt joins such pieces into the star panel and the thank-you panel, and the
// fixture's Open loads the level with them. The tests then read the result from the active
// objects, the preferences and the URLs the device recorded.
std::string Button(const std::string& name, float x, float y, const std::string& method, int arg = 0, bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [{"type": "RectLayout", "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [100, 100]}, {"type": "Image"},
           {"type": "Button", "onClick": [{"target": "UI/Popup/RateUs", "component": "RateUs", "method": ")" + method +
           R"(", "intArgument": )" + std::to_string(arg) + "}]}]";
}

// The fixture's prompt with five star buttons (each lights its "Lit" child), submit, later and the
// thank-you panel.
void AddPrompt(kd::Json& s) {
    kd::Json& prompt = ObjectJson(s, "UI/Popup/RateUs");
    // The fixture's own children are dropped first, so the paths used below lead to the objects
    // built here.
    prompt["children"] = kd::Json::array();
    std::string stars = R"({"name": "Stars", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [)";
    std::string lit;
    for (int i = 1; i <= 5; ++i) {
        const std::string n = std::to_string(i);
        // Stars sit 120 apart around the centre: star 1 at x -240, star 3 at 0, star 5 at 240.
        // With a width of 100 they leave gaps of 20, so a click on one cannot land on its
        // neighbour.
        stars += (i > 1 ? "," : "") + Button("Star" + n, -360.0f + 120 * i, 100, "PickStar", i) +
                 R"(, "children": [{"name": "Lit", "components": [{"type": "RectLayout"}]}]})";
        // Collected in star order, because this list becomes the component's Stars array and a
        // rating of n is expected to light the first n entries.
        lit += std::string(i > 1 ? ", " : "") + R"("UI/Popup/RateUs/StarPanel/Stars/Star)" + n + R"(/Lit")";
    }
    stars += "]}";
    AddObject(s, "UI/Popup/RateUs", R"({"name": "StarPanel", "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [)" + stars + ", " + Button("Submit", -150, -150, "SubmitRating") + "}, " + Button("Later", 150, -150, "Later") + "}]}");
    AddObject(s, "UI/Popup/RateUs", R"({"name": "Feedback", "active": false, "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [)" + Button("Close", 0, -150, "RatingDone") + "}]}");
    prompt["components"].push_back({{"type", "Animator"}, {"controller", "level/anim/rateus.controller.json"}});
    prompt["components"].push_back(kd::Json::parse(R"({"type": "RateUs", "Stars": [)" + lit + R"(], "Submit_Btn": "UI/Popup/RateUs/StarPanel/Submit",
        "star_Panel": "UI/Popup/RateUs/StarPanel", "feedback_Panel": "UI/Popup/RateUs/Feedback", "GM": "Driver"})"));
    AddObject(s, "", R"({"name": "StoreLinks", "components": [{"type": "AdvertManager"}]})");
}

// There is no SetUp: each test calls Open itself, which lets a test bring the prompt up several
// times in one world. Preferences last from one Open to the next within a test, while gtest builds
// a new fixture for each test.
class RatingPrompt : public ::testing::Test {
protected:
    // Wins level 15 (on the rating schedule) so that the prompt shows.
    void Open() {
        // The record of opened URLs is static and outlives a level. Without clearing it, the round
        // with five stars could pass on the page opened in the round with four.
        kd::Device::ClearOpenedUrls();
        w.LoadDay(15, [](kd::Json& s) {
            NoInstruction(s, 15);
            AddPrompt(s);
        });
        w.Step();
        w.GM().LevelComplete();
        w.Step();
        // A failed ASSERT returns from Open only, so the calling test would still run on.
        ASSERT_TRUE(w.Active("UI/Popup/RateUs"));
    }
    std::string Path(const std::string& tail) { return "UI/Popup/RateUs/" + tail; }
    int LitStars() {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += w.Active(Path("StarPanel/Stars/Star" + std::to_string(i) + "/Lit"));
        return n;
    }
    RateUs& Prompt() { return *w.Find("UI/Popup/RateUs")->GetComponent<RateUs>(); }
    bool StoreOpened() {
        for (const auto& url : kd::Device::OpenedUrls())
            if (url.address == "market://details?id=com.example.kinday.test") return true;
        return false;
    }
    LevelWorld w;
};

TEST_F(RatingPrompt, SubmitWaitsForAStarAndNoStarIsLitAtFirst) {
    Open();
    EXPECT_EQ(LitStars(), 0);
    kd::Vec2 centre;
    std::string why;
    // Pressable reports through its last two arguments; the reason it gives is printed when the
    // later check, which expects a pressable button, fails.
    EXPECT_FALSE(w.ui->Pressable(w.Find(Path("StarPanel/Submit")), centre, why)) << "submit refuses presses before a star";
    w.Click(Path("StarPanel/Stars/Star1"));
    EXPECT_TRUE(w.ui->Pressable(w.Find(Path("StarPanel/Submit")), centre, why)) << why;
}

TEST_F(RatingPrompt, PickingFiveThenTwoLeavesTwoStarsLit) {
    Open();
    w.Click(Path("StarPanel/Stars/Star5"));
    EXPECT_EQ(LitStars(), 5);
    EXPECT_EQ(w.Find("UI/Popup/RateUs")->GetComponent<kd::Animator>()->CurrentStateName(), "StopRateUs");
    // Going down from five to two shows that a pick also switches off the stars above it, not just
    // switches on those below.
    w.Click(Path("StarPanel/Stars/Star2"));
    EXPECT_EQ(LitStars(), 2);
    EXPECT_TRUE(w.Active(Path("StarPanel/Stars/Star1/Lit")));
    EXPECT_EQ(Prompt().Rating(), 2);
}

TEST_F(RatingPrompt, SubmittingStoresRatedAndOpensTheStorePageOnlyForFourOrFiveStars) {
    for (int stars : {1, 3, 4, 5}) {
        // Each round stores Rated as 1, which would keep the prompt away in the next round and
        // fail the assertion in Open.
        w.prefs().DeleteAll();
        Open();
        w.Click(Path("StarPanel/Stars/Star" + std::to_string(stars)));
        w.Click(Path("StarPanel/Submit"));
        // Three and four stars stand on either side of the limit, so a shift by one in either
        // direction is caught.
        EXPECT_EQ(StoreOpened(), stars >= 4) << stars << " stars";
        EXPECT_EQ(w.prefs().GetInt(prefs::kRated), 1) << stars;
        EXPECT_FALSE(w.Active(Path("StarPanel")));
        EXPECT_TRUE(w.Active(Path("Feedback")));
        w.Click(Path("Feedback/Close"));
        EXPECT_FALSE(w.Active("UI/Popup/RateUs"));
        // The success panel follows one second after the prompt closes; the extra tenth is slack.
        w.RunSeconds(1.1f);
        EXPECT_TRUE(w.Active("UI/Popup/Win")) << "on to the success panel";
    }
}

TEST_F(RatingPrompt, LaterGoesOnToTheSuccessPanelStoringNothingSoThePromptComesBack) {
    Open();
    w.Click(Path("StarPanel/Stars/Star4"));
    w.Click(Path("StarPanel/Later"));
    EXPECT_FALSE(w.Active("UI/Popup/RateUs"));
    w.RunSeconds(1.1f);
    EXPECT_TRUE(w.Active("UI/Popup/Win"));
    EXPECT_FALSE(StoreOpened());
    EXPECT_EQ(w.prefs().GetInt(prefs::kRated), 0);
    Open();  // the next level on the schedule asks again
}

TEST_F(RatingPrompt, AStarValueBeyondTheStarsChangesNothing) {
    Open();
    w.Click(Path("StarPanel/Stars/Star3"));
    // Called directly, because the buttons carry only 1 to 5. The refused value leaves both the
    // lit stars and the rating of 3 as they were.
    Prompt().PickStar(9);
    EXPECT_EQ(LitStars(), 3);
    EXPECT_EQ(Prompt().Rating(), 3);
    EXPECT_TRUE(w.Logged("there are only 5 stars"));
    // Unlike 9, zero is accepted and clears the row.
    Prompt().PickStar(0);
    EXPECT_EQ(LitStars(), 0) << "none lit for no star";
}

}  // namespace
}  // namespace kinday::test
