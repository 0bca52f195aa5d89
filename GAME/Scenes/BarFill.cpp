// Bar fills.
#include "GAME/Scenes/BarFill.h"

#include <algorithm>

#include "Engine/Core/Transform.h"
#include "Engine/UI/Slider.h"

namespace GAME::Scenes {

void BarFill::Awake() {
    if (Engine::Slider* s = slider.get()) s->onValueChanged.AddListener(*this, [this](float) { Apply(); });
}

void BarFill::Apply() {
    Engine::Slider* s = slider.get();
    Engine::Transform* f = fill.get();
    if (!s || !f) return;
    const Engine::Vector3 scale = f->localScale();
    // A zero scale would leave no plane to draw in; a sliver of fill reads as empty anyway.
    f->SetLocalScale({std::clamp(s->normalizedValue(), 0.001f, 1.0f), scale.y, scale.z});
}

} // namespace GAME::Scenes
