// A sector's label and its reaction to a hit.
#include "GAME/Scripts/KnifeMiniGame/SectorSystem/SectorItem.h"

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "GAME/Scripts/KnifeMiniGame/MiniGameManager.h"

namespace GAME::KnifeMiniGame::SectorSystem {

// Writes the reward onto the label once at the start, so a reward of 5 reads "+5"; a later hit
// pays the same field but does not rewrite the label.
void SectorItem::Start() {
    if (Engine::TextMesh* label = rewardText.get()) label->text = "+" + std::to_string(reward);
}

void SectorItem::DetectTrigger() {
    if (Engine::GameObject* door = sectorBorderDoor.get()) door->SetActive(false);
    if (Engine::SpriteRenderer* face = sectorBackground.get()) face->color = kLitColor;
    // Reached whether or not the door and the face are set, so a sector without visuals still
    // pays.
    _miniGameManager->SpawnMoney(moneySpawn.get(), reward);
}

} // namespace GAME::KnifeMiniGame::SectorSystem
