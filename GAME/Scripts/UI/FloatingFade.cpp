// Floating fades.
#include "GAME/Scripts/UI/FloatingFade.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/CanvasGroup.h"

namespace GAME::UI {

// Computes the item's look afresh from its age: Update adds the frame's time, and Apply derives
// position, scale and alpha from the total. Retire only records the alpha to fade from, which
// later Apply calls use. Restart puts back the values saved by the first Apply.
void FloatingFade::Retire() {
    if (_retired) return;
    _retired = true;
    _retiredAt = group ? group->alpha : 1.0f;
    _retireAge = 0.0f;
}

void FloatingFade::Restart() {
    _age = 0.0f;
    _retired = false;
    _retiredAt = 0.0f;
    _retireAge = 0.0f;
    _restartedInFrame = Engine::Time::frameCount();
    if (!_restRecorded) return; // never applied: still as made
    if (Engine::Transform* c = content.get()) {
        c->SetLocalPosition(_restPosition);
        c->SetLocalScale(_restScale);
    }
    if (Engine::CanvasGroup* g = group.get()) g->alpha = _restAlpha;
}

void FloatingFade::Update() {
    if (Engine::Time::frameCount() == _restartedInFrame) return;
    const float dt = Engine::Time::deltaTime();
    _age += dt;
    if (_retired) _retireAge += dt;
    Apply();
}

void FloatingFade::Apply() {
    // Saved before the writes below; later, Restart would be given animated values instead of the
    // template's.
    if (!_restRecorded) {
        _restRecorded = true;
        if (const Engine::Transform* c = content.get()) {
            _restPosition = c->localPosition();
            _restScale = c->localScale();
        }
        if (const Engine::CanvasGroup* g = group.get()) _restAlpha = g->alpha;
    }
    const float t = std::clamp(_age / std::max(lifetime, 1e-3f), 0.0f, 1.0f);
    if (Engine::Transform* c = content.get()) {
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        // With pop 0.35 the scale is 1.35 at t = 0, 1.175 at t = 0.05 and 1 from t = 0.1 on.
        const float grow = 1.0f + pop * std::max(0.0f, 1.0f - t * 10.0f);
        c->SetLocalPosition({0, rise * eased, 0});
        c->SetLocalScale({grow, grow, 1.0f});
    }
    if (Engine::CanvasGroup* g = group.get()) {
        const float fadeFrom = 1.0f - std::clamp(fadeShare, 0.0f, 1.0f);
        float alpha = t <= fadeFrom ? 1.0f : std::max(0.0f, 1.0f - (t - fadeFrom) / std::max(1.0f - fadeFrom, 1e-3f));
        // The lower of the two fades wins, so retiring never brightens an item: retired at alpha
        // 0.5, it is at most 0.25 halfway through retireSeconds.
        if (_retired) alpha = std::min(alpha, _retiredAt * std::max(0.0f, 1.0f - _retireAge / std::max(retireSeconds, 1e-3f)));
        g->alpha = alpha;
    }
}

} // namespace GAME::UI
