// Shows a slider's value as the length of a bar's fill: the fill object is scaled along x from
// its left end by the slider's share of its range (a health bar drawn by shape renderers).
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class Slider;
class Transform;
} // namespace Engine

namespace GAME::Scenes {

class BarFill : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Slider> slider;
    Engine::Handle<Engine::Transform> fill; // its picture starts at its origin and runs along +x

protected:
    // Follows the slider's changes from its first activation on; an inactive bar costs nothing.
    void Awake() override;
    void OnEnable() override { Apply(); }

private:
    void Apply();
};

} // namespace GAME::Scenes
