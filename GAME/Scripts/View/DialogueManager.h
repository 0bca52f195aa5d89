// The story dialogue of the first visit to the battle scene: speech bubbles of the enemy and the
// hero in turn, after which the move-pin puzzle comes on.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/View/DialogueItem.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Animator;
class GameObject;
class TypewriterText;
} // namespace Engine
namespace GAME::MovePinMiniGame {
class MiniGameSwitcher;
}

namespace GAME::View {

// Plays until it has been read to its end once: the end stores SaveKeyStrings::DIALOGUE_FINISH
// (only its presence counts), and every later visit skips the dialogue. Progress inside the
// dialogue is not stored: leaving early starts it over on the next visit.
//
// The lines run enemy 0, player 0, enemy 1, player 1 ...; one bubble shows at a time, through
// the bool "show" of each bubble's animator. The first line comes on its own 4 s of game time
// after the start; each press of the next button shows the next line, and the press after the
// player's last line ends the dialogue.
class DialogueManager : public Engine::Behaviour {
public:
    static constexpr float kStartDelay = 4.0f;    // game seconds before the first line
    static constexpr const char* kShow = "show";  // the bubbles' animator parameter
    // The developer key I types this into the player's bubble.
    static constexpr const char* kDeveloperLine = "Traitor! I reclaim my crown.";

    Engine::Handle<Engine::GameObject> dialogueWrapper; // the overlay: both bubbles and the next button
    Engine::Handle<Engine::Animator> playerPopupAnimator;
    Engine::Handle<Engine::Animator> enemyPopupAnimator;
    Engine::Handle<Engine::TypewriterText> playerTextTyper;
    Engine::Handle<Engine::TypewriterText> enemyTextTyper;
    std::vector<DialogueItem> dialogueItems; // in order

    // Button: shows the next line, or ends the dialogue after the last.
    void NextButton();

    int counter() const { return _counter; }
    bool isPlayerNext() const { return _isPlayer; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine StartDialogue();
    static void SetShown(const Engine::Handle<Engine::Animator>& bubble, bool shown);
    static void Type(const Engine::Handle<Engine::TypewriterText>& typer, const std::string& text);

    Tessera::ComponentInjection::ComponentInject<MovePinMiniGame::MiniGameSwitcher> _miniGameSwitcher;

    bool _isPlayer = false; // whose line comes next: false for the enemy
    int _counter = 0;       // the current pair
};

} // namespace GAME::View
