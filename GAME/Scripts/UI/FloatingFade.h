// The motion of a floating battle text or icon: it pops in, rises and fades out over its life;
// retired early (a newer one took its place), it fades out at once. Only what is drawn changes:
// the object lives on until whoever made it destroys it.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class CanvasGroup;
class Transform;
} // namespace Engine

namespace GAME::UI {

class FloatingFade : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Transform> content; // moved up and scaled; the object itself stays put
    Engine::Handle<Engine::CanvasGroup> group;  // its alpha fades the whole item
    float lifetime = 1.1f;  // seconds until the item is gone, > 0
    float rise = 70.0f;     // canvas units risen over the lifetime, eased out
    float pop = 0.35f;      // extra scale at the start, shrinking to none in the first tenth
    float fadeShare = 0.4f; // the last share of the lifetime over which it fades, 0..1
    float retireSeconds = 0.15f; // how fast a retired item fades

    // Fades out within retireSeconds; further calls change nothing.
    void Retire();
    // As it was made: not retired, aged 0, its content and group as the template left them, so
    // that the item can be shown again from the start (the battle texts reuse their items).
    void Restart();
    [[nodiscard]] bool retired() const { return _retired; }
    // Shown now: not retired, and not faded out yet.
    [[nodiscard]] bool visible() const { return !_retired && _age < lifetime; }

protected:
    void Start() override { Apply(); }
    void Update() override;

private:
    void Apply();

    // What the content's place and scale and the group's alpha were before the first Apply.
    bool _restRecorded = false;
    Engine::Vector3 _restPosition;
    Engine::Vector3 _restScale;
    float _restAlpha = 1.0f;
    int _restartedInFrame = -1; // like a new item, a restarted one first moves in the next frame
    float _age = 0.0f;
    bool _retired = false;
    float _retiredAt = 0.0f; // the alpha when retired, fading from there
    float _retireAge = 0.0f;
};

} // namespace GAME::UI
