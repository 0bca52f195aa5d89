// The battle controller.
#include "GAME/Scripts/Battle/BattleController.h"

#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"
#include "GAME/Scripts/Waves/WaveManager.h"

namespace GAME::Battle {

using Audio::AudioManager;
using UI::Popups::PopupType;

// Connects the two army managers to the outcome of a wave. While enabled, it receives each side's
// remaining count through CheckPlayerArmy and CheckEnemyArmy, which act only when a count reaches
// zero. StartBattle is the other entry point and sets both armies going. The music, pop-ups,
// wallet and army saves all belong to injected services that this class merely calls.
void BattleController::OnEnable() {
    if (Player::PlayerArmyManager* players = _playerArmyManager.get())
        _playerListener = players->OnPlayerArmyCounter.AddListener(*this, [this](int count) { CheckPlayerArmy(count); });
    if (Enemies::EnemyArmyManager* enemies = _enemyArmyManager.get())
        _enemyListener = enemies->OnEnemyArmyCounter.AddListener(*this, [this](int count) { CheckEnemyArmy(count); });
}

void BattleController::OnDisable() {
    if (Player::PlayerArmyManager* players = _playerArmyManager.get()) players->OnPlayerArmyCounter.RemoveListener(_playerListener);
    if (Enemies::EnemyArmyManager* enemies = _enemyArmyManager.get()) enemies->OnEnemyArmyCounter.RemoveListener(_enemyListener);
    // Clears the ids so that none from the ended subscription is kept; OnEnable assigns new ones.
    _playerListener = _enemyListener = 0;
}

void BattleController::StartBattle() {
    _audioManager->PlayMusic(Audio::MusicClip::Battle);
    _audioManager->PlayLongSound(Audio::SoundClip::FightButton, AudioManager::AudioSpace::General);
    _playerArmyManager->StartBattle();
    _enemyArmyManager->StartBattle();
    _popupManager->CloseStartBattlePopup();
    isGameStarted = true;
}

void BattleController::CheckEnemyArmy(int count) {
    // Casualties that leave someone standing change nothing here.
    if (count > 0) return;
    if (!_waveManager->FinalWave()) {
        // More waves follow, so the army is saved and the light currency is kept.
        _playerArmyManager->SaveArmy();
        _popupManager->ShowPopup(PopupType::WinPopup);
    } else {
        _popupManager->ShowPopup(PopupType::FinalWinPopup);
        // After the final wave the run is over: the light currency and the saved army are cleared,
        // just as after a defeat.
        _wallet->ResetLightCurrency();
        _playerArmyManager->DeleteSaves();
    }
    // Shared by both kinds of victory; a defeat plays no sound from here.
    _audioManager->PlayLongSound(Audio::SoundClip::WinPopup, AudioManager::AudioSpace::General);
}

void BattleController::CheckPlayerArmy(int count) {
    // Zero or less means defeat, whichever wave is being played, so the wave manager is not asked.
    if (count > 0) return;
    _popupManager->ShowPopup(PopupType::LosePopup);
    _wallet->ResetLightCurrency();
    _playerArmyManager->DeleteSaves();
}

} // namespace GAME::Battle
