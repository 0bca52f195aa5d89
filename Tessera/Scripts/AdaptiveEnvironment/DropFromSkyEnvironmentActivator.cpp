// The drop-from-the-sky reveal: start times, falls and the end.
#include "Tessera/Scripts/AdaptiveEnvironment/DropFromSkyEnvironmentActivator.h"

#include "Engine/Core/Time.h"

namespace Tessera::AdaptiveEnvironment {

// Lifts the listed objects and lets them fall one after another on a single timer. StartShowEffect
// records each object's place and start time and enables the component; Update then moves the
// objects, and at the end disables the component and runs the callback.
void DropFromSkyEnvironmentActivator::Awake() {
    // A show may come before Awake; disabling the component then would stop the running effect.
    if (!_animationStarted) SetEnabled(false);
}

bool DropFromSkyEnvironmentActivator::StartShowEffect(const std::vector<Engine::Handle<Engine::GameObject>>& objects,
                                                      ShowCallback callback) {
    // Entering the same objects twice would make them fall twice over one timer.
    if (_effectRun) return false;
    _effectRun = true;
    _callback = std::move(callback);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        Engine::GameObject* object = objects[i].get();
        if (!object) continue;
        Engine::Transform& place = object->transform();
        AnimationParameters parameters;
        parameters.EndPosition = place.position();
        parameters.StartPosition = parameters.EndPosition + Engine::Vector3{0.0f, height, 0.0f};
        // Uses the index in the list, so a missing object leaves its gap in time: at an interval
        // of 0.5 the third object starts at 1.0 second, even if the second is gone.
        parameters.StartTime = animationInterval * static_cast<float>(i);
        _animationParameters.emplace_back(&place, parameters);
        place.SetPosition(parameters.StartPosition);
    }
    SetEnabled(true);
    _animationStarted = true;
    return true;
}

void DropFromSkyEnvironmentActivator::Update() {
    if (!_animationStarted) return;
    _t += Engine::Time::deltaTime();
    // With nothing to drop, the effect ends and calls back at the first Update.
    bool ended = _animationParameters.empty();
    for (std::size_t i = 0; i < _animationParameters.size(); ++i) {
        auto& [handle, parameters] = _animationParameters[i];
        if (parameters.StartTime > _t || parameters.Completed) continue;
        Engine::Transform* place = handle.get();
        if (!parameters.Visible) {
            if (place) place->gameObject().SetActive(true);
            parameters.Visible = true;
        }
        // Started at 1 second with a fall of 2 seconds, an object at 1.5 has k = 0.25; from a
        // height of 10 it is then 7.5 above its place.
        float k = animationTime > 0.0f ? (_t - parameters.StartTime) / animationTime : 1.0f;
        if (k >= 1.0f) {
            parameters.Completed = true;
            k = 1.0f;
        }
        if (place) place->SetPosition(parameters.StartPosition + (parameters.EndPosition - parameters.StartPosition) * k);
        // An object destroyed during the show still runs through its times here, so losing the
        // last one does not hold up the end.
        if (k >= 1.0f && i + 1 == _animationParameters.size()) ended = true;
    }
    if (!ended) return;
    _animationStarted = false;
    SetEnabled(false);
    // Empties the member before the call, so the callback runs once.
    if (ShowCallback callback = std::exchange(_callback, {})) callback();
}

} // namespace Tessera::AdaptiveEnvironment
