// Readability of the shipped screens: a light label on a coloured plate (a button, a touch
// button, a panel heading) reaches a contrast of 4.5:1 against the plate's tint, the lightest part of
// its shaded sprite.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kd {
namespace {

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string PathOf(const GameObject* o) {
    std::string path = o->name;
    for (const GameObject* p = o->Parent(); p; p = p->Parent()) path = p->name + "/" + path;
    return path;
}

// Light text whose nearest plate (its own object's parent or that one's, with an opaque Image) is
// not dark enough. An outlined label carries its own backing and is left out.
void Check(const GameObject* o, const std::string& file, std::vector<std::string>& faults) {
    if (const Text* text = o->GetComponent<Text>().Get(); text && Luminance(text->color) > 0.6f &&
                                                 !(text->outlineColor.a > 0.5f && text->outlineWidth >= 1)) {
        int up = 0;
        for (const GameObject* p = o->Parent(); p && up < 2; p = p->Parent(), ++up) {
            const Image* plate = p->GetComponent<Image>().Get();
            if (!plate || plate->color.a < 0.9f) continue;
            const float ratio = Contrast(text->color, plate->color);
            if (ratio < 4.5f)
                faults.push_back(file + ": " + PathOf(o) + " \"" + text->text + "\" " + std::to_string(ratio).substr(0, 4) + ":1");
            break;
        }
    }
    for (size_t i = 0; i < o->ChildCount(); ++i) Check(o->Child(i), file, faults);
}

TEST(UiContrast, LightLabelsOnColouredPlatesReachFourAndAHalfToOne) {
    SceneBuilder builder(KINDAY_CONTENT_DIR);
    std::vector<std::string> faults;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KINDAY_CONTENT_DIR) + "/scenes"))
        if (entry.path().extension() == ".json" && entry.path().filename() != "index.json")
            files.push_back("scenes/" + entry.path().filename().string());
    ASSERT_GE(files.size(), 5u);
    for (const std::string& file : files) {
        const BuiltScene scene = builder.BuildFile(file);
        ASSERT_TRUE(scene.parsed) << file;
        for (const auto& root : scene.roots) Check(root.get(), file, faults);
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
}  // namespace kd
