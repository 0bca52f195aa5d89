// The move-pin coin puzzle's rules: taps that pull pins, the score of the coins in the cup, the
// multiplier's new coins, the coin effects, the final pop-up and the payout into the wallet.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/Sprite.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Camera;
class ParticleSystem;
class Text;
class Transform;
} // namespace Engine
namespace GAME::Audio {
class AudioManager;
}
namespace GAME::Basic {
class Wallet;
}
namespace GAME::UI::Popups {
class PopupManager;
}

namespace GAME::MovePinMiniGame {

class MiniGameSwitcher;
class MovePinUIView;

// One per battle scene. Every frame a tap of the primary pointer that lands on a pin pulls it
// while pulls are left; 3 s of game time after the last pull the final pop-up shows the score.
// The score keeps counting coins that reach the cup after that; closing the game pays what it
// holds then and zeroes it, so a second close pays nothing.
class MovePinManager : public Engine::Behaviour {
public:
    static constexpr float kFinalDelay = 3.0f; // game seconds from the last pull to the final pop-up

    Engine::TemplateRef coinPrefab;              // the coins a multiplier creates
    std::vector<Engine::SpriteRef> coinsIconSprite; // 0: the inactive coin's picture, 1: the active coin's
    Engine::Handle<Engine::Camera> cameraTarget; // turns a touch into a world point
    int pinNum = 1;                              // pulls left; at least 1, counts down to 0
    Engine::Handle<Engine::ParticleSystem> changeCoinParticle;    // where a coin turns active
    Engine::Handle<Engine::ParticleSystem> destroyedCoinParticle; // where a hazard destroys a coin
    Engine::Handle<Engine::Text> coinText;           // the running score
    Engine::Handle<Engine::Text> finalPopupCoinText; // the score on the final pop-up

    // Both play their effect at a coin's local position: the effects and the coins share one
    // parent frame.
    void CheckCoin(Engine::Vector3 pos);
    void DestroyCoinParticle(Engine::Vector3 pos);
    // The multiplier: `coinNum` new coins just above `position` (world), each already multiplied.
    void SpawnCoin(Engine::Vector3 position, int coinNum);
    void AddCoin();
    void UpdateCoinText();
    // Counts one pull; the last one starts the wait for the final pop-up.
    void PinMoved();
    // Button of the final pop-up: hides the game, pays the score as light currency, opens the shop.
    void CloseGame();
    // Button of the final pop-up: loads the battle scene anew; the score is not paid.
    void RestartGame();

    int coinCounter() const { return _coinCounter; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine ShowFinalPopup();

    Tessera::ComponentInjection::ComponentInject<Audio::AudioManager> _audioManager;
    Tessera::ComponentInjection::ComponentInject<UI::Popups::PopupManager> _popupManager;
    Tessera::ComponentInjection::ComponentInject<MiniGameSwitcher> _miniGameSwitcher;
    Tessera::ComponentInjection::ComponentInject<Basic::Wallet> _wallet;
    Tessera::ComponentInjection::ComponentInject<MovePinUIView> _movePinUIView;

    int _coinCounter = 0;
    Engine::Handle<Engine::Transform> _changeCoinParticleTransform;
};

} // namespace GAME::MovePinMiniGame
