// OnScreenJoystick: a virtual stick for touch screens — a drag that starts in the lower part of
// the screen (not on the user interface) sets a direction from its start point; it is drawn
// while in use.
#pragma once

#include "Engine/Math/Vector2.h"

namespace Engine {

class DrawList;

struct JoystickSettings {
    float radius = 70.0f;             // screen pixels from the centre to full deflection, > 0
    float zone = 0.45f;               // share of the screen's height, from the bottom, where a drag may start, 0..1
    float deadZone = 8.0f;            // screen pixels of movement before the stick shows and steers, >= 0
};

class OnScreenJoystick {
public:
    explicit OnScreenJoystick(JoystickSettings settings = {}) : _settings(settings) {}

    // Positions in screen pixels from the bottom-left.
    void PointerDown(Vector2 position, Vector2 screenSize, bool overUserInterface);
    void PointerMove(Vector2 position);
    void PointerUp();

    // Each axis -1..1, length at most 1; zero when not in use.
    Vector2 direction() const;
    bool active() const { return _held && _steering; }
    // The base ring and the knob, over the screen.
    void Draw(DrawList& overlay) const;

private:
    JoystickSettings _settings;
    bool _held = false;
    bool _steering = false;
    Vector2 _centre;
    Vector2 _position;
};

} // namespace Engine
