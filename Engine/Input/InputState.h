// The input of one frame: keys and pointer pressed, held and released, pointer position and the
// on-screen joystick. Fed by the window, by a script (tests, autoplay) or by a recording; what
// is fed becomes visible at the next frame's snapshot.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "Engine/Input/KeyCode.h"
#include "Engine/Math/Vector2.h"

namespace Engine {

struct InputEvent {
    // PointerLeave: the pointer is off the screen (a finger lifted after a tap); it keeps its
    // last position and hovers over nothing until it comes back.
    enum class Type { KeyDown, KeyUp, PointerDown, PointerUp, PointerMove, PointerLeave, Repaint };
    Type type = Type::Repaint;
    KeyCode key = KeyCode::None; // KeyDown/KeyUp; Mouse0.. for pointer buttons
    Vector2 position;            // pointer events, in screen pixels from the bottom left
};

class InputState {
public:
    // --- Feeding. Events take effect at the next BeginFrame.
    void QueueKeyDown(KeyCode key);
    void QueueKeyUp(KeyCode key);
    // A key that goes down and comes up again within one frame.
    void QueueKeyPress(KeyCode key);
    // Pointer button 0 is the primary button (or a touch).
    void QueuePointerDown(int button, Vector2 position);
    void QueuePointerUp(int button, Vector2 position);
    void QueuePointerMove(Vector2 position);
    // A click: down in one frame, up in the next.
    void QueueClick(Vector2 position);
    // A tap of a finger: a click whose pointer leaves the screen with the release, as a touch
    // does, so nothing stays hovered (and the user interface has no still pointer to follow).
    void QueueTap(Vector2 position);
    // Events for the snapshot of an absolute frame number (a script played by frame).
    void Schedule(int frame, InputEvent event);
    // The on-screen joystick's direction, each axis -1..1; held until changed.
    void SetJoystick(Vector2 direction) { _joystickNext = direction; }

    // --- The frame's snapshot (called by the runtime at the start of each frame).
    void BeginFrame(int frame);

    bool GetKeyDown(KeyCode key) const { return _down.count(key) > 0; }
    bool GetKey(KeyCode key) const { return _held.count(key) > 0; }
    bool GetKeyUp(KeyCode key) const { return _up.count(key) > 0; }
    bool anyKeyDown() const { return !_down.empty(); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
    bool GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
    Vector2 mousePosition() const { return _pointer; }
    Vector2 joystick() const { return _joystick; }
    // This frame's events in the order they were fed.
    const std::vector<InputEvent>& frameEvents() const { return _frameEvents; }

    static KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

private:
    void Apply(const InputEvent& event);

    std::vector<InputEvent> _queued;
    std::vector<InputEvent> _deferred;  // the second half of presses and clicks fed this frame
    std::vector<InputEvent> _releasing; // ... and of those fed the frame before, applied next
    std::multimap<int, InputEvent> _scheduled;
    std::vector<InputEvent> _frameEvents;
    std::set<KeyCode> _down, _held, _up;
    Vector2 _pointer;
    Vector2 _joystick, _joystickNext;
};

} // namespace Engine
