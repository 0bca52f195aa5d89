// The story dialogue.
#include "GAME/Scripts/View/DialogueManager.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/TypewriterText.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/MovePinMiniGame/MiniGameSwitcher.h"

namespace GAME::View {

namespace {
// Plays a dialogue one line at a time and hands over to the mini game at its end. Start either
// hides the overlay, when the finish key exists, or starts a routine that waits, opens the overlay
// and calls NextButton itself for the first line. From then on NextButton is the whole state
// machine: _isPlayer picks the speaker and _counter the pair.
void SetActive(const Engine::Handle<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* go = object.get()) go->SetActive(active);
}
} // namespace

void DialogueManager::Start() {
    if (Engine::PlayerPrefs::HasKey(Basic::SaveKeyStrings::DIALOGUE_FINISH)) {
        SetActive(dialogueWrapper, false);
        return; // the puzzle's own timer takes over
    }
    StartRoutine(StartDialogue());
}

Engine::Routine DialogueManager::StartDialogue() {
    co_await Engine::WaitForSeconds{kStartDelay};
    SetActive(dialogueWrapper, true);
    NextButton();
}

void DialogueManager::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::I)) Type(playerTextTyper, kDeveloperLine);
}

void DialogueManager::NextButton() {
    // With two items the calls show enemy 0, player 0, enemy 1 and player 1, and the fifth lands
    // here. An empty list lands here on the first call, straight after the start delay.
    if (_counter >= static_cast<int>(dialogueItems.size())) {
        SetActive(dialogueWrapper, false);
        Engine::PlayerPrefs::SetInt(Basic::SaveKeyStrings::DIALOGUE_FINISH, 1);
        _miniGameSwitcher->SwitchMiniGame(true);
        return;
    }
    const DialogueItem& item = dialogueItems[static_cast<std::size_t>(_counter)];
    if (_isPlayer) {
        SetShown(enemyPopupAnimator, false);
        SetShown(playerPopupAnimator, true);
        Type(playerTextTyper, item.playerText);
        // The pair advances only after the player's answer, because the enemy's line and its
        // answer share one item.
        ++_counter;
    } else {
        SetShown(enemyPopupAnimator, true);
        SetShown(playerPopupAnimator, false);
        Type(enemyTextTyper, item.enemyText);
    }
    _isPlayer = !_isPlayer;
}

void DialogueManager::SetShown(const Engine::Handle<Engine::Animator>& bubble, bool shown) {
    if (Engine::Animator* animator = bubble.get()) animator->SetBool(kShow, shown);
}

void DialogueManager::Type(const Engine::Handle<Engine::TypewriterText>& typer, const std::string& text) {
    if (Engine::TypewriterText* t = typer.get()) t->ShowText(text);
}

} // namespace GAME::View
