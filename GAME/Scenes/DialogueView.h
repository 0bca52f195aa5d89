// The story dialogue of the battle scene built in code: its lines from the game data
// (dialogue.json) and its overlay of two speech bubbles and a next button.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Handle.h"
#include "GAME/Scripts/View/DialogueItem.h"

namespace Engine {
class Button;
class GameObject;
} // namespace Engine
namespace GAME::View {
class DialogueManager;
}

namespace GAME::Scenes {

class DataFile;

struct DialogueLines {
    std::string enemyName;  // over the enemy's bubble
    std::string playerName; // over the player's bubble
    std::vector<View::DialogueItem> items; // in order, at least one pair
};

// Reads and checks the lines: names and lines not empty. Throws DataError naming the file, the
// entry and the field.
[[nodiscard]] DialogueLines LoadDialogueLines(const DataFile& file);

// The lines of the data compiled into the game.
const DialogueLines& GameDialogueLines();

struct DialogueView {
    Engine::Handle<View::DialogueManager> manager;
    Engine::Handle<Engine::GameObject> wrapper;
    Engine::Handle<Engine::Button> next; // "DialogueNextButton"
};

// A canvas over the battle's pop-ups with the dialogue manager and its overlay (hidden at first):
// the enemy's bubble under the top bar, the player's above the next button, each animated in and
// out by its own animator.
DialogueView BuildDialogue(const DialogueLines& lines, int canvasOrder = 40);

} // namespace GAME::Scenes
