// The health bar and its trail.
#include "Tessera/Scripts/UI/HealthBarUI.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/UI/Image.h"

namespace Tessera::UI {

void HealthBarUI::SetMaxHealth(int maxHealth, int healthInBar) {
    if (healthInBar <= 0) throw std::invalid_argument("health in a bar must be above 0, not " + std::to_string(healthInBar));
    // Rounded up, so 250 health at 100 per segment makes 3 segments, a whole of 300 and a fill of
    // about 0.83. The minimum of 1 keeps the whole above 0 even when maxHealth is 0.
    const int segments =
        std::max(static_cast<int>(std::ceil(static_cast<float>(maxHealth) / static_cast<float>(healthInBar))), 1);
    if (Engine::Image* image = mask.get())
        image->sprite = static_cast<std::size_t>(segments) <= maskSprites.size() ? maskSprites[static_cast<std::size_t>(segments - 1)]
                                                                                 : nullptr;
    _maxHealth = static_cast<float>(healthInBar * segments);
    SetNormalizedValue(static_cast<float>(maxHealth) / _maxHealth);
}

void HealthBarUI::SetValue(float value) {
    // A bar whose whole was never set shows nothing rather than a division by zero.
    SetNormalizedValue(_maxHealth > 0.0f ? value / _maxHealth : 0.0f);
}

void HealthBarUI::SetNormalizedValue(float value) {
    _middleValue = value;
    // The trail starts from the fill it shows now, not from the previous target, so a hit during a
    // slide causes no jump.
    _startValue = TrailFill();
    // One countdown covers both phases: with the defaults it starts at 0.7, waits down to 0.3 and
    // slides from there to 0.
    _t = relaxTime + animationTime;
    if (Engine::Image* image = innerBar.get()) image->SetFillAmount(value);
    if (value > 0.0f && !gameObject().activeSelf()) gameObject().SetActive(true);
}

float HealthBarUI::TrailFill() const {
    const Engine::Image* image = middleBar.get();
    return image ? image->fillAmount() : 0.0f;
}

void HealthBarUI::SetTrailFill(float fill) {
    if (Engine::Image* image = middleBar.get()) image->SetFillAmount(fill);
}

void HealthBarUI::Update() {
    if (_t <= 0.0f) return;
    _t -= Engine::Time::deltaTime();
    if (animate) {
        if (_t > animationTime) return; // the trail still waits
        if (_t <= 0.0f) {
            _t = 0.0f;
            // Hiding comes before the last trail write, but this call still runs on with progress
            // 1, so the trail ends exactly on its target.
            if (_middleValue == 0.0f) gameObject().SetActive(false);
        }
        // With 0.15 s left of a 0.3 s slide, progress is 0.5, and a trail going from 1.0 to 0.4
        // stands at 0.7. A zero animationTime skips the division and jumps to the end.
        const float progress = animationTime > 0.0f ? Engine::Mathf::Clamp01(1.0f - _t / animationTime) : 1.0f;
        SetTrailFill(_startValue + (_middleValue - _startValue) * progress);
        return;
    }
    // Without animate the trail keeps its old fill until wait and slide time have both run out.
    if (_t <= 0.0f) {
        _t = 0.0f;
        SetTrailFill(_middleValue);
        if (_middleValue == 0.0f) gameObject().SetActive(false);
    }
}

} // namespace Tessera::UI
