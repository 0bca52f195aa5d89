// Stopping the wheel, dropping money and turning again.
#include "GAME/Scripts/KnifeMiniGame/MiniGameManager.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Random/Random.h"
#include "GAME/Scripts/KnifeMiniGame/PlayerEntityController.h"

namespace GAME::KnifeMiniGame {

void MiniGameManager::SpawnMoney(Engine::Transform* spawnPoint, int num) {
    if (Engine::Animator* wheel = circleAnimator.get()) wheel->SetSpeed(0.0f);
    if (!spawnPoint) spawnPoint = moneySpawn.get();
    int made = 0;
    if (num > 0 && (!spawnPoint || !moneyPrefab)) {
        Engine::Debug::LogError("MiniGameManager on '" + name() + "': no " + (moneyPrefab ? "money spawn point" : "money template") +
                                "; no money dropped");
    } else {
        for (; made < num; ++made) {
            // Both draws come first, x then y, so that a seed gives the same money in every build.
            const float x = Engine::Random::Range(-kSpreadX, kSpreadX);
            const float y = Engine::Random::Range(-kSpreadY, kSpreadY);
            runtime().Instantiate(moneyPrefab, spawnPoint->position() + Engine::Vector3{x, y, 0.0f}, spawnPoint->rotation());
        }
    }
    StartRoutine(TurnAgain());
    OnSpawnMoney.Invoke(spawnPoint, made);
}

Engine::Routine MiniGameManager::TurnAgain() {
    co_await Engine::WaitForSeconds{kStopSeconds};
    if (Engine::Animator* wheel = circleAnimator.get()) wheel->SetSpeed(1.0f);
    _playerEntityController->SpawnNewPlayerObject();
}

} // namespace GAME::KnifeMiniGame
