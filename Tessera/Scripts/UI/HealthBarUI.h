// A segmented health bar whose damage trail follows the value after a delay.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Rendering/Sprite.h"

namespace Engine {
class Image;
}

namespace Tessera::UI {

// The inner bar shows a new value at once; the middle bar (the trail) waits relaxTime, then
// slides to it over animationTime (or, without animate, jumps there when both have passed).
// Each new value restarts the wait from the trail's present fill. A bar whose value reaches 0
// hides its own object once the trail arrives and shows it again with the next value above 0.
// Values are health points; the bar shows them as a share of the health that fills it.
class HealthBarUI : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Image> innerBar;  // filled image: the value
    Engine::Handle<Engine::Image> middleBar; // filled image: the trail
    Engine::Handle<Engine::Image> mask;      // the segment divisions
    float relaxTime = 0.4f;                  // seconds the trail waits, >= 0
    float animationTime = 0.3f;              // seconds the trail slides, > 0
    bool animate = true;                     // false: the trail jumps instead of sliding
    std::vector<Engine::SpriteRef> maskSprites; // entry i shows i + 1 segments

    // Segments of healthInBar each, as many as maxHealth needs (at least one); the mask shows
    // their picture (none when maskSprites is shorter) and the bar is set to maxHealth.
    // Throws std::invalid_argument unless healthInBar > 0.
    void SetMaxHealth(int maxHealth, int healthInBar);
    // Shows `value` health points of the bar's whole.
    void SetValue(float value);

    // The health that fills the whole bar.
    [[nodiscard]] float maxHealth() const { return _maxHealth; }
    // Seconds left of the current wait and slide; 0 when idle.
    [[nodiscard]] float remaining() const { return _t; }

protected:
    void Update() override;

private:
    void SetNormalizedValue(float value);
    float TrailFill() const;
    void SetTrailFill(float fill);

    float _t = 0.0f;
    float _middleValue = 0.0f;
    float _startValue = 0.0f;
    float _maxHealth = 0.0f;
};

} // namespace Tessera::UI
