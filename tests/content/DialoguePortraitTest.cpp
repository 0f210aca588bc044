// The dialogue box shows the player in the outfit he wears: level 0 at home, level 3 in the school
// uniform (the bot playing each level's talk on the shipped content).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/AutoplayWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace kd {
namespace {

TEST(DialoguePortrait, ThePlayersPortraitWearsTheLevelsOutfit) {
    struct Case {
        int level;
        const char* portrait;
    };
    for (Case c : {Case{0, "sprites/portraits/son_home.png"}, Case{3, "sprites/portraits/son_school.png"}}) {
        test::AutoplayWorld w(KINDAY_CONTENT_DIR);
        std::set<std::string> shown;
        const int rc = w.Run(test::AutoplayWorld::Level(c.level), 120, [&] {
            GameObject* photo = w.engine.scenes().CurrentName() == "Day_Scene" ? w.Find("UI/DialogBox/Photo/Face") : nullptr;
            if (photo && photo->activeInHierarchy()) shown.insert(photo->GetComponent<Image>()->sprite.path);
        });
        ASSERT_EQ(rc, 0) << w.result;
        EXPECT_TRUE(shown.count(c.portrait)) << "level " << c.level;
        EXPECT_FALSE(shown.count("sprites/portraits/son.png")) << "level " << c.level << ": the undressed portrait";
        EXPECT_TRUE(shown.count("sprites/portraits/mother.png")) << "the other speakers keep theirs";
    }
}

}  // namespace
}  // namespace kd
