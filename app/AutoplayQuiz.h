// The bot at the classroom screens: it reads the page or the question that shows and answers with
// the buttons a player sees. A lesson page is left with its Next once the prompt shows; the last
// page's button that reads "ready" starts the test. On a test sheet it presses an answer, and when
// the answer greys out (wrong) it tries the next one, until the sheet goes.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace kd {
class Engine;
class GameObject;
}

namespace kd::autoplay {

class Hand;

class Quiz {
public:
    using Say = std::function<void(const std::string&)>;

    // Wants (and, after the hand's reaction time, presses) the button the screen in view asks
    // for. True while such a button shows: the bot waits on it. `presses` counts the presses.
    bool Answer(const Engine& engine, Hand& hand, double now, const Say& say, int& presses);

private:
    bool Lesson(const Engine& engine, Hand& hand, double now, const Say& say, int& presses);
    bool Sheet(const Engine& engine, Hand& hand, double now, const Say& say, int& presses);
    bool Press(Hand& hand, GameObject* button, double now, const Say& say, const std::string& what, int& presses);

    Handle read_;      // the page or sheet whose text was last traced
    Handle answered_;  // the answer pressed last, to notice it greying out
};

}  // namespace kd::autoplay
