// The move-pin rules.
#include "GAME/Scripts/MovePinMiniGame/MovePinManager.h"

#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneManager.h"
#include "Engine/Input/Input.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Random/Random.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Text.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/MovePinMiniGame/CoinObject.h"
#include "GAME/Scripts/MovePinMiniGame/MiniGameSwitcher.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinUIView.h"
#include "GAME/Scripts/MovePinMiniGame/PinHandler.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"
#include "GAME/Scripts/Waves/WaveManager.h"

namespace GAME::MovePinMiniGame {

// Runs a round from the first tap to the payout. Update finds the pin under a tap and moves it,
// PinMoved counts the pull, and the last pull starts the routine that opens the final pop-up.
// Meanwhile coins call in from their contacts to score, multiply or show an effect. The view gets
// the number of pulls once, at the start, and is then told of each pull, so pinNum and the view
// have to count down together.
void MovePinManager::Start() {
    if (Engine::ParticleSystem* particle = changeCoinParticle.get()) _changeCoinParticleTransform = &particle->transform();
    _movePinUIView->Init(pinNum);
}

void MovePinManager::Update() {
    // Ignoring taps at 0 also keeps them from starting the final pop-up's wait a second time.
    if (!Engine::Input::GetMouseButtonDown(0) || pinNum <= 0) return;
    Engine::Camera* camera = cameraTarget.get();
    if (!camera) return;
    const Engine::Vector2 screen = Engine::Input::mousePosition();
    const Engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // The zero direction makes the ray a point test: it finds a collider that covers the tapped
    // spot.
    const Engine::RaycastHit2D hit = Engine::Physics2D::Raycast({world.x, world.y}, Engine::Vector2::zero());
    if (!hit) return;
    PinHandler* pin = hit.collider->GetComponent<PinHandler>();
    // A tap on a collider without a PinHandler costs no pull.
    if (!pin) return;
    pin->Move();
    PinMoved();
}

void MovePinManager::CheckCoin(Engine::Vector3 pos) {
    Engine::ParticleSystem* particle = changeCoinParticle.get();
    Engine::Transform* at = _changeCoinParticleTransform.get();
    if (!particle || !at) return;
    // One particle system serves every coin, so it is moved to the coin before it plays.
    at->SetLocalPosition(pos);
    particle->Play();
}

void MovePinManager::DestroyCoinParticle(Engine::Vector3 pos) {
    Engine::ParticleSystem* particle = destroyedCoinParticle.get();
    if (!particle) return;
    particle->transform().SetLocalPosition(pos);
    particle->Play();
}

void MovePinManager::SpawnCoin(Engine::Vector3 position, int coinNum) {
    if (!coinPrefab) return;
    for (int i = 0; i < coinNum; ++i) {
        // The random offset keeps the new coins from sharing one point. Around x = 1, y = 2 they
        // appear at x from 0.88 to 1.12 and y from 2.07 to 2.1.
        const Engine::Vector3 at{position.x + Engine::Random::Range(-0.12f, 0.12f),
                                 position.y + Engine::Random::Range(0.07f, 0.1f), position.z};
        auto& coin = Engine::Instantiate<CoinObject>(coinPrefab, at, Engine::Quaternion::identity());
        // Without the mark a new coin could set off the same block again, and so could the coins
        // made from it.
        coin.isMultiplied = true;
    }
}

void MovePinManager::AddCoin() {
    ++_coinCounter;
    UpdateCoinText();
}

void MovePinManager::UpdateCoinText() {
    if (Engine::Text* text = coinText.get()) text->SetText(std::to_string(_coinCounter));
}

void MovePinManager::PinMoved() {
    _audioManager->PlayLongSound(Audio::SoundClip::MovePin, Audio::AudioManager::AudioSpace::General);
    pinNum -= 1;
    _movePinUIView->UsePin();
    // With two pins, the first pull leaves 1 and nothing more happens; the second leaves 0 and
    // starts the wait.
    if (pinNum <= 0) StartRoutine(ShowFinalPopup());
}

Engine::Routine MovePinManager::ShowFinalPopup() {
    co_await Engine::WaitForSeconds{kFinalDelay};
    // Read after the wait, so coins that reached the cup during it are included.
    if (Engine::Text* text = finalPopupCoinText.get()) text->SetText(std::to_string(_coinCounter));
    _popupManager->ShowPopup(UI::Popups::PopupType::MiniGameFinalPopup);
}

void MovePinManager::CloseGame() {
    _miniGameSwitcher->SwitchMiniGame(false);
    // The final pop-up closes before the shop opens, and the shop opens only after the payment has
    // been made.
    _popupManager->ClosePopup();
    _wallet->AddLightCurrency(_coinCounter);
    _coinCounter = 0;
    _popupManager->ShowPopup(UI::Popups::PopupType::WarriorShopPopup);
}

void MovePinManager::RestartGame() { Engine::SceneManager::LoadScene(Waves::WaveManager::kBattleScene); }

} // namespace GAME::MovePinMiniGame
