// What the user-interface service passes to the pointer and drag hooks of components.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace kd {

class GameObject;

// What a pointer did: the one phase type the window, the UI service and the automation driver share.
enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    int64_t pointerId = 0;        // the finger or mouse that produced it (the platform's id)
    Vec2 position;                // screen pixels, origin top-left
    Vec2 delta;                   // screen pixels moved since this pointer's previous event
    Vec2 pressPosition;           // where this pointer went down
    GameObject* pointerPress = nullptr;  // the object that took the press (null once a drag took it over)
    GameObject* pointerDrag = nullptr;   // the object being dragged, if any
    GameObject* hovered = nullptr;       // the topmost raycast target under the pointer (down, up, drop)
    bool dragging = false;               // a drag is in progress for this pointer
};

}  // namespace kd
