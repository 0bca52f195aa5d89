// A grid of rectangles.
#include "GAME/Scenes/GridLayout.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace GAME::Scenes {

// Places child rectangles in centred rows, and does so again when a frame ends with a different
// child count; a changed order, column count or cell size alone does not trigger it.
void GridLayout::LateUpdate() {
    if (transform().children().size() != _laidOut) Layout();
}

void GridLayout::Layout() {
    const auto& children = transform().children();
    _laidOut = children.size();
    if (children.empty()) return;
    const std::size_t perRow = static_cast<std::size_t>(std::max(columns, 1));
    const std::size_t rows = (children.size() + perRow - 1) / perRow;
    const std::size_t used = std::min(perRow, children.size());
    // Five children in 3 columns of 300 by 200 make 2 rows, with left -300 and top 100; child 4
    // lands at (0, -100).
    const float left = -cell.x * static_cast<float>(used - 1) * 0.5f;
    const float top = cell.y * static_cast<float>(rows - 1) * 0.5f;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (auto* rect = children[i]->gameObject().GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition({left + cell.x * static_cast<float>(i % perRow), top - cell.y * static_cast<float>(i / perRow)});
}

} // namespace GAME::Scenes
