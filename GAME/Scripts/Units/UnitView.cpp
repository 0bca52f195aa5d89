// The unit badge.
#include "GAME/Scripts/Units/UnitView.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace GAME::Units {

// Fills and hides a unit's badge, skipping parts that are not set; a null icon keeps the current
// picture, and neither method makes a hidden badge visible again.
void UnitView::SetUnitInfo(std::shared_ptr<const Engine::Sprite> unitTypeIcon, int level) {
    if (unitLevelText) unitLevelText->SetText("Lv." + std::to_string(level));
    if (unitTypeIcon && unitInfoImage) unitInfoImage->sprite = std::move(unitTypeIcon);
}

void UnitView::HideInfo() {
    if (unitInfoWrapper) unitInfoWrapper->SetActive(false);
}

} // namespace GAME::Units
