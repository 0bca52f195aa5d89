// EventSystem: turns the frame's pointer input into pointer events for the user interface.
//
// It runs at the very start of the frame's Update pass (execution order -30000), so handlers
// (button clicks, drags) run before every other component's Update in the frame in which the
// pointer event was fed, and Update code sees their effects. For each of the frame's input
// events in order (InputState::frameEvents):
//  1. A pointer move updates what the pointer is over: exit handlers from the old target up to
//     the common ancestor, then enter handlers from the new target up to it (each once); move
//     handlers of everything under the pointer; the drag of a pressed button (begin drag once the
//     pointer has moved dragThreshold pixels from the press, then drag).
//  2. A press sends pointer down to the first object with a down handler from the raycast target
//     up (or, without one, remembers the first click handler as pressed).
//  3. A release sends pointer up to the pressed object, a click when the release is over that
//     same object and no drag took the press over, and end drag to a dragged object.
//  4. A leave (the pointer off the screen, as a lifted finger) sends exit handlers from the
//     hovered object up; until the pointer comes back nothing is hovered.
// A drag that begins on an object other than the pressed one (a button inside a scroll view)
// ends the press: the pressed object gets pointer up and no click follows.
//
// Only one event system works at a time (the first enabled one); a canvas makes one, kept
// across scene loads, when there is none.
#pragma once

#include <array>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/PointerEventData.h"

namespace Engine {

class EventSystem : public Component {
public:
    static constexpr int kExecutionOrder = -30000;

    float dragThreshold = 10.0f;      // screen pixels the pointer moves before a drag begins, >= 0

    int ExecutionOrder() const override { return kExecutionOrder; }

    // The working event system of the current runtime, or null.
    static EventSystem* current();
    // Makes an event system (kept across scene loads) when the runtime has none.
    static EventSystem& Ensure(Runtime& runtime);
    // Whether the pointer is over a raycast target of a user interface now.
    [[nodiscard]] bool IsPointerOverGameObject() const;
    // The same for the current runtime, with or without an event system: game code that reads
    // taps on the world ignores those that land on the user interface.
    [[nodiscard]] static bool IsPointerOverUI();

    // The object the pointer is over, or null.
    GameObject* hoveredObject() const { return _hovered.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Press {
        bool down = false;
        Handle<GameObject> press;     // received the press (down or click handler)
        Handle<GameObject> rawPress;  // the raycast target pressed
        Handle<GameObject> drag;      // would receive the drag
        Vector2 pressPosition;
        bool dragging = false;
        bool eligibleForClick = false;
        float lastClickTime = -1e9f;
        Handle<GameObject> lastClicked;
        int clickCount = 0;
    };

    void ProcessMove(Vector2 position);
    void ProcessLeave(Vector2 position);
    void ProcessDown(int button, Vector2 position);
    void ProcessUp(int button, Vector2 position);
    void UpdateHover(GameObject* target, PointerEventData& data);
    [[nodiscard]] PointerEventData MakeData(int button, Vector2 position, GameObject* hit) const;

    std::array<Press, 3> _presses;
    Handle<GameObject> _hovered;
    Vector2 _position;
    bool _hasPosition = false;
};

} // namespace Engine
