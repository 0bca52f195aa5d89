// One sector of the knife wheel: its reward label, its face, its door and where its money drops.
#pragma once

#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class GameObject;
class SpriteRenderer;
class TextMesh;
class Transform;
} // namespace Engine

namespace GAME::KnifeMiniGame {
class MiniGameManager;
}

namespace GAME::KnifeMiniGame::SectorSystem {

class SectorItem : public Engine::Behaviour {
public:
    // The face of a sector that was hit.
    static constexpr Engine::Color kLitColor{1.0f, 200.0f / 255.0f, 70.0f / 255.0f, 1.0f};

    int32_t reward = 0;                                   // money objects the sector drops per hit
    Engine::Handle<Engine::TextMesh> rewardText;          // shows "+" and the reward
    Engine::Handle<Engine::SpriteRenderer> sectorBackground; // the face, lit on a hit
    Engine::Handle<Engine::GameObject> sectorBorderDoor;  // hidden on a hit: the sector is open
    Engine::Handle<Engine::Transform> moneySpawn;         // where the sector's money is created

    // The sector was hit: it opens, lights up and has its money dropped. A sector stays open and
    // lit, and pays again on every later hit. Missing visuals are skipped.
    void DetectTrigger();

protected:
    void Start() override;

private:
    Tessera::ComponentInjection::ComponentInject<MiniGameManager> _miniGameManager;
};

} // namespace GAME::KnifeMiniGame::SectorSystem
