// The bot's finger for the on-screen sorting game: while draggable items show with targets of the
// same name, it drags them one by one, as a finger would (down on the item, a move each frame
// across the screen, up on the target), through the event system. An item that comes back is
// tried again, up to kTriesPerItem times.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kd {
class Engine;
class GameObject;
}

namespace kd::autoplay {

class Dragger {
public:
    static constexpr float kReactionSeconds = 0.5f;  // items have shown this long before the first drag
    static constexpr int kMoveFrames = 12;           // frames from the item to the target
    static constexpr float kPauseSeconds = 0.2f;     // between two drags
    static constexpr int kTriesPerItem = 3;

    explicit Dragger(int64_t finger) : finger_(finger) {}
    // Drives this frame's drag. True while there is something to drag (the bot does nothing else);
    // `say` gets a trace line for each drag.
    bool Tick(Engine& engine, double now, const std::function<void(const std::string&)>& say);
    int Dropped() const { return dropped_; }

private:
    struct Pair {
        GameObject* item;
        GameObject* target;
    };
    std::vector<Pair> Pairs(const Engine& engine) const;
    bool Begin(Engine& engine, const Pair& pair, double now);
    void Finish(const std::function<void(const std::string&)>& say, double now);
    int TriesOf(Handle item) const;

    int64_t finger_;
    double seenSince_ = -1;
    double nextAt_ = 0;
    bool dragging_ = false;
    int frame_ = 0;
    Vec2 from_, to_;
    Handle item_, target_;
    std::string itemPath_, targetPath_;
    std::vector<std::pair<Handle, int>> tries_;
    int dropped_ = 0;
};

}  // namespace kd::autoplay
