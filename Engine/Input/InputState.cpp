// Input snapshots.
#include "Engine/Input/InputState.h"

namespace Engine {

// Turns fed events into one snapshot per frame. The Queue methods and Schedule just store events;
// BeginFrame collects those due and passes them to Apply, which updates the pointer and the down,
// held and up sets. Presses and clicks put their release in _deferred, which moves to _releasing
// at the next BeginFrame and is applied by the one after.
void InputState::QueueKeyDown(KeyCode key) { _queued.push_back({InputEvent::Type::KeyDown, key, _pointer}); }
void InputState::QueueKeyUp(KeyCode key) { _queued.push_back({InputEvent::Type::KeyUp, key, _pointer}); }

void InputState::QueueKeyPress(KeyCode key) {
    QueueKeyDown(key);
    _deferred.push_back({InputEvent::Type::KeyUp, key, _pointer});
}

void InputState::QueuePointerDown(int button, Vector2 position) {
    _queued.push_back({InputEvent::Type::PointerDown, MouseKey(button), position});
}
void InputState::QueuePointerUp(int button, Vector2 position) {
    _queued.push_back({InputEvent::Type::PointerUp, MouseKey(button), position});
}
void InputState::QueuePointerMove(Vector2 position) {
    _queued.push_back({InputEvent::Type::PointerMove, KeyCode::None, position});
}

void InputState::QueueClick(Vector2 position) {
    QueuePointerMove(position);
    QueuePointerDown(0, position);
    _deferred.push_back({InputEvent::Type::PointerUp, MouseKey(0), position});
}

void InputState::QueueTap(Vector2 position) {
    QueueClick(position);
    _deferred.push_back({InputEvent::Type::PointerLeave, KeyCode::None, position});
}

void InputState::Schedule(int frame, InputEvent event) { _scheduled.emplace(frame, event); }

void InputState::BeginFrame(int frame) {
    _down.clear();
    _up.clear();
    _frameEvents.clear();
    _joystick = _joystickNext;

    // Last frame's presses and clicks are released first, so each spans exactly one frame.
    std::vector<InputEvent> events;
    events.swap(_releasing);
    events.insert(events.end(), _queued.begin(), _queued.end());
    _queued.clear();
    // _releasing was emptied by the swap above, so _deferred is left empty for new presses. Done
    // before that swap, this would apply a release ahead of its own press and leave the key held.
    _releasing.swap(_deferred);
    auto [first, last] = _scheduled.equal_range(frame);
    for (auto it = first; it != last; ++it) events.push_back(it->second);
    // Erases from the beginning, so entries for frames already past are dropped without being
    // applied.
    _scheduled.erase(_scheduled.begin(), last);

    for (const InputEvent& e : events) Apply(e);
}

void InputState::Apply(const InputEvent& event) {
    _frameEvents.push_back(event);
    switch (event.type) {
    case InputEvent::Type::PointerDown:
        _pointer = event.position;
        [[fallthrough]];
    case InputEvent::Type::KeyDown:
        // A down for a key already held does not count as a new press.
        if (!_held.count(event.key)) _down.insert(event.key);
        _held.insert(event.key);
        break;
    case InputEvent::Type::PointerUp:
        _pointer = event.position;
        [[fallthrough]];
    case InputEvent::Type::KeyUp:
        // erase returns 0 for a key that was not held, so a stray release reports nothing.
        if (_held.erase(event.key)) _up.insert(event.key);
        break;
    case InputEvent::Type::PointerMove: _pointer = event.position; break;
    case InputEvent::Type::PointerLeave:
    case InputEvent::Type::Repaint: break;
    }
}

} // namespace Engine
