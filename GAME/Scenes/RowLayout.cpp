// A row of rectangles.
#include "GAME/Scenes/RowLayout.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace GAME::Scenes {

void RowLayout::LateUpdate() {
    const auto& children = transform().children();
    if (children.size() == _laidOut) return;
    _laidOut = children.size();
    // Three children at a spacing of 80 start at -80 and sit at -80, 0 and 80. A child without a
    // rectangle still uses up its place, leaving a gap.
    const float first = -spacing * static_cast<float>(_laidOut - 1) * 0.5f;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (auto* rect = children[i]->gameObject().GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition({first + spacing * static_cast<float>(i), 0.0f});
}

} // namespace GAME::Scenes
