// The on-screen sorting game through the event system: a finger (pointer down, moves, up) drags an
// item over the canvas onto a target; a match hides the item and untints the target, a miss sends
// the item back; the tally of correct drops, its stored copy and the win after the last one.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"
#include "game/activities/ChoresWorld.h"
#include "game/activities/DrageItems.h"
#include "game/activities/DropItems.h"

namespace kinday::test {
namespace {

using Objects = std::vector<kd::Json>;

kd::Json Component(const char* type) { return kd::Json{{"type", type}}; }
// Puts a RectLayout in front of the given components, so it is index 0 and the caller's own start
// at 1. The list is taken by value, so the caller's copy is unchanged.
kd::Json Element(const std::string& name, kd::Vec2 at, Objects components, bool active = true) {
    kd::Json layout = Component("RectLayout");
    layout["anchoredPosition"] = {at.x, at.y};
    layout["sizeDelta"] = {80, 80};
    components.insert(components.begin(), layout);
    kd::Json o = kd::Json::object();
    o["name"] = name;
    o["active"] = active;
    o["components"] = components;
    return o;
}
// The component order matters: behind the RectLayout at 0 come Image 1, CanvasGroup 2 and
// DrageItems 3, and a test below patches the last one by that index.
kd::Json Item(const std::string& name, kd::Vec2 at) {
    kd::Json drag = Component("DrageItems");
    drag["canvs"] = "Table";
    return Element(name, at, {Component("Image"), Component("CanvasGroup"), drag});
}
kd::Json Target(const std::string& name, kd::Vec2 at, bool active = true) {
    kd::Json image = Component("Image");
    // A half grey, 0x80 / 255 = 0.502 per channel. The tests read a red value below 0.6 as still
    // tinted and 1.0 as showing its own colours.
    image["color"] = "#808080";
    return Element(name, at, {image, Component("DropItems")}, active);
}
kd::Json Group(const char* name, const Objects& children) {
    kd::Json o = kd::Json::object();
    o["name"] = name;
    o["children"] = children;
    return o;
}
// A canvas of its own: the targets drawn first, the items over them.
kd::Json Table(const Objects& targets, const Objects& items) {
    kd::Json canvas = Component("Canvas");
    canvas["sortOrder"] = 5;
    // Since the items lie over the targets, a dragged item is between the finger and its target at
    // the moment of the drop. The drag therefore has to stop the item blocking raycasts, which the
    // miss test checks halfway.
    kd::Json o = Group("Table", {Group("Targets", targets), Group("Items", items)});
    o["components"] = Objects{canvas};
    return o;
}

class DragWorld : public ChoresWorld {
public:
    // Returns the centre in the same coordinates the pointer calls take. If the placement fails,
    // the expectation is recorded but the test goes on with a default rectangle.
    kd::Vec2 Centre(const std::string& path) {
        kd::UiPlacement placed;
        EXPECT_TRUE(ui->Placement(Find(path), placed)) << path;
        return placed.rect.Center();
    }
    // What a finger does: down on `from`, a move each frame, up on `to`.
    void Drag(kd::Vec2 from, kd::Vec2 to, int moves = 8, const std::function<void(int)>& during = {}) {
        // The same pointer id is used for down, moves and up, so the event system sees a single
        // finger.
        ui->PointerDown(1, from);
        Step();
        for (int i = 1; i <= moves; ++i) {
            // The moves are evenly spaced and the last one lands exactly on the end point: with 8
            // moves, move 4 is halfway and move 8 is at `to`. The callback runs after the frame,
            // when the item has had its chance to follow.
            ui->PointerMove(1, kd::Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moves)));
            Step();
            if (during) during(i);
        }
        ui->PointerUp(1, to);
        Step();
    }
    // Both centres are worked out before the drag begins, so the item's own movement doesn't
    // affect the path.
    void DragOnto(const std::string& item, const std::string& target) { Drag(Centre(item), Centre(target)); }
    kd::Vec2 Anchored(const std::string& path) { return Find(path)->GetComponent<kd::RectLayout>()->anchoredPosition; }
    kd::Color Tint(const std::string& path) { return Find(path)->GetComponent<kd::Graphic>()->color; }
};

TEST(SortingGame, AnItemDroppedOnItsTargetDisappearsAndTheTargetShowsItsOwnColours) {
    DropItems::count = 7;  // left over from an earlier game: the new scene starts from nothing
    DragWorld w;
    w.Open(3, {Table({Target("Cup", {300, 100}), Target("Fork", {300, -100}), Target("Spoon", {0, 100}, false)},
                     {Item("Cup", {-300, -200})})});
    // The tally is static and outlives a scene, so opening a new one has to clear the 7 set above.
    EXPECT_EQ(DropItems::count, 0);
    w.DragOnto("Table/Items/Cup", "Table/Targets/Cup");
    EXPECT_FALSE(w.Active("Table/Items/Cup"));
    EXPECT_EQ(w.Tint("Table/Targets/Cup").r, 1.0f);
    EXPECT_EQ(w.Tint("Table/Targets/Cup").a, 1.0f);
    // The neighbouring target must keep its grey, so a match untints just the target that was hit.
    EXPECT_LT(w.Tint("Table/Targets/Fork").r, 0.6f);
    EXPECT_EQ(DropItems::count, 1);
    EXPECT_EQ(w.prefs().GetInt("DragCount"), 1);

    w.Find("Table/Targets/Spoon")->SetActive(true);
    // Gives the newly active target a frame to start. If its start cleared the tally as the
    // opening of the scene did, the count would fall back to 0 here.
    w.Step();
    EXPECT_EQ(DropItems::count, 1) << "a target switched on later keeps the drops made so far";
}

TEST(SortingGame, AMissOrAShortDropSendsTheItemBackAndCountsNothing) {
    struct Case {
        const char* name;
        const char* onto;  // empty: dropped on the bare canvas
    };
    for (Case c : {Case{"another target", "Table/Targets/Fork"}, Case{"nowhere", ""}}) {
        DragWorld w;
        w.Open(3, {Table({Target("Cup", {300, 100}), Target("Fork", {300, -100})}, {Item("Cup", {-300, -200})})});
        const kd::Vec2 from = w.Centre("Table/Items/Cup");
        // An empty name selects a fixed point away from both targets, so the finger is lifted over
        // no target at all.
        const kd::Vec2 to = *c.onto ? w.Centre(c.onto) : kd::Vec2{640, 600};
        w.Drag(from, to, 8, [&](int i) {
            // Looked at in the middle of the drag; after the drop the same flag must be true
            // again, or the item couldn't be picked up a second time.
            if (i == 4) {
                EXPECT_FALSE(w.Find("Table/Items/Cup")->GetComponent<kd::CanvasGroup>()->blocksRaycasts) << c.name;
            }
        });
        EXPECT_TRUE(w.Active("Table/Items/Cup")) << c.name;
        EXPECT_EQ(w.Anchored("Table/Items/Cup"), (kd::Vec2{-300, -200})) << c.name;
        EXPECT_TRUE(w.Find("Table/Items/Cup")->GetComponent<kd::CanvasGroup>()->blocksRaycasts) << c.name;
        EXPECT_EQ(DropItems::count, 0) << c.name;
        EXPECT_LT(w.Tint("Table/Targets/Fork").r, 0.6f) << c.name;
        // The key must be absent, not merely 0, so a miss doesn't write the stored tally at all.
        EXPECT_FALSE(w.prefs().HasKey("DragCount")) << c.name;
    }
}

TEST(SortingGame, TheItemStaysUnderTheFingerWhateverTheCanvasScale) {
    for (kd::Vec2 screen : {kd::Vec2{1280, 720}, kd::Vec2{2560, 1440}, kd::Vec2{960, 540}}) {
        DragWorld w;
        // Set before the scene is opened, so the canvas is laid out for this screen from the
        // start.
        w.ui->SetScreenSize(screen);
        w.Open(3, {Table({Target("Cup", {300, 100})}, {Item("Cup", {-300, -200})})});
        const kd::Vec2 from = w.Centre("Table/Items/Cup");
        // The path grows with the screen, 256 by -72 on a width of 1280 and 512 by -144 on 2560,
        // so each size is tested over the same share of the canvas.
        const kd::Vec2 to = from + kd::Vec2{screen.x * 0.2f, -screen.y * 0.1f};
        w.Drag(from, to, 6, [&](int i) {
            const kd::Vec2 finger = kd::Vec2::Lerp(from, to, static_cast<float>(i) / 6.0f);
            const kd::Vec2 off = w.Centre("Table/Items/Cup") - finger;
            // The first move only passes the drag threshold; from then on the item follows.
            if (i > 1) {
                // The allowed distance is one move's horizontal share plus half a unit, for
                // example 256 / 6 + 0.5 = 43.2 at width 1280. A lag from the first move stays
                // constant and fits in, whereas movement with the wrong canvas scale would drift
                // further off with each move.
                EXPECT_LT(std::abs(off.y) + std::abs(off.x), screen.x * 0.2f / 6.0f + 0.5f) << screen.x << " move " << i;
            }
        });
    }
}

TEST(SortingGame, AnItemDoneWithAfterItsDragStaysWhereItWasDropped) {
    DragWorld w;
    kd::Json item = Item("Cup", {-300, -200});
    // Index 3 is the DrageItems component as Item and Element lay them out.
    item["components"][3]["thisok"] = true;
    w.Open(3, {Table({Target("Fork", {300, -100})}, {item})});
    w.Drag(w.Centre("Table/Items/Cup"), {640, 360});
    EXPECT_NE(w.Anchored("Table/Items/Cup"), (kd::Vec2{-300, -200}));
    EXPECT_FALSE(w.Find("Table/Items/Cup")->GetComponent<DrageItems>()->Enabled());
    const kd::Vec2 stayed = w.Anchored("Table/Items/Cup");
    // A second drag over a clearly different path: an item that still listened would change its
    // anchored position.
    w.Drag(w.Centre("Table/Items/Cup"), {100, 100});
    EXPECT_EQ(w.Anchored("Table/Items/Cup"), stayed) << "no longer draggable";
}

TEST(SortingGame, TheSixteenthCorrectDropIsStoredAndWinsTheLevelSixSecondsLater) {
    DragWorld w;
    Objects targets, items;
    for (int i = 0; i < 16; ++i) {
        const std::string name = std::to_string(i);
        // The sixteen centres run from -560 to -560 + 70 * 15 = 490. The 80 wide elements overlap
        // their neighbours by 10, but each centre is 70 from the next and so lies outside the
        // neighbour's half width of 40; a drag between centres always meets the intended pair.
        targets.push_back(Target(name, {-560.0f + 70.0f * static_cast<float>(i), 200}));
        items.push_back(Item(name, {-560.0f + 70.0f * static_cast<float>(i), -250}));
    }
    w.Open(3, {Table(targets, items)});
    for (int i = 0; i < 15; ++i) w.DragOnto("Table/Items/" + std::to_string(i), "Table/Targets/" + std::to_string(i));
    EXPECT_EQ(DropItems::count, 15);
    // Longer than the six seconds before a win, so fifteen drops are shown not to start the
    // countdown.
    w.RunSeconds(7);
    EXPECT_FALSE(w.Won());
    w.DragOnto("Table/Items/15", "Table/Targets/15");
    EXPECT_EQ(DropItems::count, 16);
    EXPECT_EQ(w.prefs().GetInt("DragCount"), 16);
    w.RunSeconds(5.8f);
    EXPECT_FALSE(w.Won()) << "the finished table shows for six seconds first";
    // Brings the time since the last drop to 7.3 seconds, past the six seconds with room for the
    // win panel to appear.
    w.RunSeconds(1.5f);
    EXPECT_TRUE(w.Won());
}

TEST(SortingGame, TheTallyStopsAtSixteen) {
    DragWorld w;
    w.Open(3, {Table({Target("Cup", {300, 100})}, {Item("Cup", {-300, -200})})});
    // Has to come after Open, because opening the scene sets the tally back to 0.
    DropItems::count = 16;
    w.DragOnto("Table/Items/Cup", "Table/Targets/Cup");
    EXPECT_EQ(DropItems::count, 16);
    EXPECT_FALSE(w.Active("Table/Items/Cup")) << "the item is still taken";
    w.RunSeconds(7);
    EXPECT_FALSE(w.Won()) << "only the drop that made sixteen wins";
}

}  // namespace
}  // namespace kinday::test
