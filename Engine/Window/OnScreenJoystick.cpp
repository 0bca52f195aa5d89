// The on-screen joystick.
#include "Engine/Window/OnScreenJoystick.h"

#include <algorithm>

#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/Shapes.h"

namespace Engine {

// Turns one drag into a direction: a press in the bottom band, off the interface, fixes the
// centre, movement beyond the dead zone starts the steering, and release ends it.
void OnScreenJoystick::PointerDown(Vector2 position, Vector2 screenSize, bool overUserInterface) {
    _held = !overUserInterface && position.y <= screenSize.y * std::clamp(_settings.zone, 0.0f, 1.0f);
    _steering = false;
    _centre = _position = position;
}

void OnScreenJoystick::PointerMove(Vector2 position) {
    if (!_held) return;
    _position = position;
    // Steering stays on until release or a new press, even when the pointer returns inside the
    // dead zone.
    if (Vector2::Distance(_position, _centre) >= _settings.deadZone) _steering = true;
}

void OnScreenJoystick::PointerUp() {
    _held = false;
    _steering = false;
}

Vector2 OnScreenJoystick::direction() const {
    if (!active()) return {};
    // With a radius of 70, a drag of 35 to the right gives (0.5, 0); 140 gives 2, cut to 1 below.
    Vector2 offset = (_position - _centre) / std::max(_settings.radius, 1.0f);
    float length = offset.magnitude();
    return length > 1.0f ? offset / length : offset;
}

void OnScreenJoystick::Draw(DrawList& overlay) const {
    if (!active()) return;
    PlaneFrame screen;
    Shapes::Ellipse(overlay, screen, _centre, {_settings.radius, _settings.radius}, 48, Color(1, 1, 1, 0.18f));
    Vector2 knob = _centre + direction() * _settings.radius;
    float r = _settings.radius * 0.45f;
    Shapes::Ellipse(overlay, screen, knob, {r, r}, 32, Color(1, 1, 1, 0.55f));
}

} // namespace Engine
