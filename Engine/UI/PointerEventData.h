// PointerEventData: what a pointer event tells its handlers.
#pragma once

#include "Engine/Math/Vector2.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    int button = 0;                       // 0 primary (left mouse button or a touch), 1 right, 2 middle
    Vector2 position;                     // screen pixels from the bottom-left
    Vector2 delta;                        // movement since the previous pointer event
    Vector2 pressPosition;                // where the button went down
    GameObject* pointerCurrentRaycast = nullptr; // the topmost raycast target under the pointer
    GameObject* pointerEnter = nullptr;   // the object the pointer is over
    GameObject* pointerPress = nullptr;   // the object that received the press (its handler)
    GameObject* rawPointerPress = nullptr; // the raycast target the press hit
    GameObject* pointerDrag = nullptr;    // the object receiving the drag
    bool dragging = false;
    bool eligibleForClick = false;        // the press may still end in a click
    int clickCount = 0;                   // clicks in a row (within 0.3 s of real time)
};

} // namespace Engine
