#include "app/AutoplaySeek.h"

#include "app/AutoplayGame.h"
#include "app/AutoplayScreen.h"
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace kd::autoplay {

void SeekSkill::Watch(const Engine& engine, const std::function<void(const std::string&)>& say) {
    // Every place names the same status line; once the last place is gone there is none to read.
    GameObject* line = Find(engine, game::kSeekStatus);
    if (!line || !line->activeInHierarchy()) return;
    // A place is used up when searched: one fewer left, or a new line, is a new report.
    int places = 0;
    engine.ForEachComponent(false, [&](Component* c) {
        places += std::string_view(c->TypeName()) == "FindFriends";
        return true;
    });
    const std::string text = LabelOf(*line);
    if (text.empty() || (text == last_ && places >= places_)) return;
    last_ = text;
    places_ = places;
    const bool done = Lower(text).find("2 friend out of 2") != std::string::npos;
    say("searched: the status says \"" + text + "\"" + (done ? ", both friends found" : ", searching on"));
}

}  // namespace kd::autoplay
