// Rail arrows: points started in turn along a rail, fades, restarts.
#include "Tessera/Scripts/RailSystem/RailArrow.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Tessera/Scripts/RailSystem/Rail.h"
#include "Tessera/Scripts/RailSystem/RailPointController.h"

namespace Tessera::RailSystem {

namespace {

// A fade's progress as an 8-bit alpha, rounded half to even.
uint8_t AlphaOf(float value) { return static_cast<uint8_t>(std::clamp(std::nearbyint(value), 0.0f, 255.0f)); }

} // namespace

void RailArrow::Awake() {
    // SetAlpha paints through this handle, always mixing its alpha into the colour read here, so
    // the renderer's tint has to be right before Awake runs; a later change of tint is lost at the
    // next fade step.
    _arrowMaterial = meshRenderer;
    if (Engine::Renderer* renderer = _arrowMaterial.get()) _initialColor = Engine::Color32::From(renderer->color);
}

void RailArrow::Start() {
    Rail* track = rail.get();
    if (RailPointController* head = frontPoint.get()) {
        head->SetSpeed(speed);
        if (track) head->AssignRail(*track);
    }
    for (const Engine::Handle<Engine::Transform>& point : points) {
        Engine::Transform* bone = point.get();
        if (!bone) {
            // The empty handle keeps controller k paired with points[k] and pointTimeOffset[k].
            // Update still waits out that point's delay and then starts nothing for it.
            _railPointControllers.emplace_back();
            continue;
        }
        auto& controller = bone->gameObject().AddComponent<RailPointController>();
        controller.SetSpeed(speed);
        if (track) controller.AssignRail(*track);
        _railPointControllers.emplace_back(&controller);
    }
}

void RailArrow::SetAlpha(uint8_t alpha) {
    if (Engine::Renderer* renderer = _arrowMaterial.get())
        renderer->color = Engine::Color32(_initialColor.r, _initialColor.g, _initialColor.b, alpha).ToColor();
}

void RailArrow::StartArrow() {
    // The mesh stays hidden until Update has started the last point, because bones that have not
    // set off yet would stretch it. Alpha 0 then lets ShowArrow reveal it without a flash.
    HideArrow();
    _nextPointToActivate = 0;
    _arrowTimer = 0.0f;
    _active = true;
    if (RailPointController* head = frontPoint.get()) head->GoToStart(false);
    _fadeInPhase = 0.0f;
    SetAlpha(0);
}

void RailArrow::AssignRail(Rail* newRail) { rail = newRail; }

void RailArrow::ShowArrow() {
    if (Engine::Renderer* renderer = meshRenderer.get()) renderer->SetEnabled(true);
    _arrowShown = true;
}

void RailArrow::HideArrow() {
    if (Engine::Renderer* renderer = meshRenderer.get()) renderer->SetEnabled(false);
    _arrowShown = false;
}

void RailArrow::FadeOut(bool destroy) {
    _deleteAfterFadeOut = destroy;
    // Zero means "not fading" to Update, so a fade is seeded with a small positive value. Clearing
    // _arrowShown keeps Update from calling FadeOut(false) again on the next frame, which would
    // set the phase back to 0.01 and cancel a requested destroy. The mesh itself stays enabled
    // while it fades.
    _fadeOutPhase = 0.01f;
    _arrowShown = false;
}

void RailArrow::Update() {
    if (!_active || !rail) return;
    const float dt = Engine::Time::deltaTime();
    const auto startable = static_cast<int32_t>(std::min(pointTimeOffset.size(), _railPointControllers.size()));
    if (_nextPointToActivate < startable) {
        _arrowTimer += dt;
        if (_arrowTimer >= pointTimeOffset[static_cast<std::size_t>(_nextPointToActivate)]) {
            // The timer restarts from zero, so time beyond the delay is dropped and at most one
            // point starts per frame, even with delays of 0.
            _arrowTimer = 0.0f;
            if (RailPointController* c = _railPointControllers[static_cast<std::size_t>(_nextPointToActivate)].get())
                c->GoToStart(false);
            ++_nextPointToActivate;
            if (_nextPointToActivate == static_cast<int32_t>(pointTimeOffset.size())) {
                ShowArrow();
                _fadeInPhase = 0.01f;
            }
        }
    }
    if (const RailPointController* head = frontPoint.get(); _arrowShown && head && head->RailCompleted()) FadeOut(false);
    if (_fadeInPhase > 0.0f) {
        // Four phases per second make the quarter-second fade. With dt 0.02 the first step goes
        // from 0.01 to 0.09, which gives alpha 22.95, rounded to 23.
        _fadeInPhase = std::min(_fadeInPhase + 4.0f * dt, 1.0f);
        SetAlpha(AlphaOf(_fadeInPhase * 255.0f));
        if (_fadeInPhase >= 1.0f) _fadeInPhase = 0.0f;
    }
    if (_fadeOutPhase > 0.0f) {
        _fadeOutPhase = std::min(_fadeOutPhase + 4.0f * dt, 1.0f);
        // The fade-out writes after the fade-in, so its alpha wins in a frame where both run. A
        // phase of 0.09 gives 255 - 22.95, rounded to 232.
        SetAlpha(AlphaOf(255.0f - _fadeOutPhase * 255.0f));
        if (_fadeOutPhase >= 1.0f) {
            _fadeOutPhase = 0.0f;
            if (_deleteAfterFadeOut) runtime().Destroy(gameObject());
            else StartArrow();
        }
    }
}

} // namespace Tessera::RailSystem
