// Doors the bot walks through: their volumes react to the player, but they are passages on the way,
// not places the level sends him to, so they are never objectives.
#pragma once

namespace kd {
class Component;
}

namespace kd::autoplay {

// `component` is one of the house's door components (AutoplayGame.h names them).
bool IsPassage(const Component& component);

}  // namespace kd::autoplay
