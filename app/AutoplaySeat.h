// The bot and seats: a seat that is somebody else's (a classmate's or Mum's chair) is not a place
// for the player to walk into, even though it reacts to whoever enters. His own seat is an
// objective like any other; once he sits the controls are off and the bot waits until the game
// stands him up and gives them back.
#pragma once

namespace kd {
class GameObject;
}

namespace kd::autoplay {

// The volume's seat (or other trigger that answers to one named character) is for someone other
// than `player`.
bool ForSomeoneElse(const GameObject& volume, const GameObject* player);

}  // namespace kd::autoplay
