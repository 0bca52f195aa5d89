// The motion of a floating battle text or icon: it pops in, rises and fades out over its life;
// retired early (a newer one took its place), it fades out at once. Only what is drawn changes:
// the object lives on until whoever made it destroys it.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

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
    [[nodiscard]] bool retired() const { return _retired; }
    // Shown now: not retired, and not faded out yet.
    [[nodiscard]] bool visible() const { return !_retired && _age < lifetime; }

protected:
    void Start() override { Apply(); }
    void Update() override;

private:
    void Apply();

    float _age = 0.0f;
    bool _retired = false;
    float _retiredAt = 0.0f; // the alpha when retired, fading from there
    float _retireAge = 0.0f;
};

} // namespace GAME::UI
