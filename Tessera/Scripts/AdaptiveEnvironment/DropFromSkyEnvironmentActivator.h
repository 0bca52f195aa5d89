// Reveals its objects one after another, each dropping from `height` above its place.
//
// The effect (Show without silent): each object i is lifted to its start position at once and
// starts falling animationInterval · i seconds after the show; it shows up (activated) when it
// starts and falls linearly in world space for animationTime seconds. The callback comes in the
// frame in which the last object of the list lands. The objects are expected inactive before
// the show. The component keeps itself disabled until the effect starts and after it ends.
// An activator runs its effect once: a later Show reveals the objects in place at once.
#pragma once

#include <utility>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/AdaptiveEnvironment/EnvironmentActivator.h"

namespace Tessera::AdaptiveEnvironment {

class DropFromSkyEnvironmentActivator : public EnvironmentActivator {
public:
    // One object's fall.
    class AnimationParameters {
    public:
        Engine::Vector3 StartPosition; // world position the fall starts from
        Engine::Vector3 EndPosition;   // the object's own place
        float StartTime = 0.0f;        // seconds after the show
        bool Visible = false;          // activated
        bool Completed = false;        // landed
    };

    float height = 0.0f;            // world units above its place that an object starts from
    float animationTime = 0.0f;     // seconds each object falls; 0 or less lands it at once
    float animationInterval = 0.0f; // seconds between the starts of consecutive objects

    [[nodiscard]] bool animationStarted() const { return _animationStarted; }

protected:
    bool StartShowEffect(const std::vector<Engine::Handle<Engine::GameObject>>& objects, ShowCallback callback) override;

    void Awake() override;
    void Update() override;

private:
    // One entry per object, in the order of the objects.
    std::vector<std::pair<Engine::Handle<Engine::Transform>, AnimationParameters>> _animationParameters;
    bool _animationStarted = false;
    bool _effectRun = false; // the effect has been started once
    float _t = 0.0f;         // seconds since the effect started
    ShowCallback _callback;  // called when the last object has landed
};

} // namespace Tessera::AdaptiveEnvironment
