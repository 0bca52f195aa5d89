// A multiplier block.
#include "GAME/Scripts/MovePinMiniGame/MultipleObjectMiniGame.h"

#include <string>

#include "Engine/Rendering/TextMesh.h"

namespace GAME::MovePinMiniGame {

// Writes the multiplier on the block's label once at start, so 2 reads X2; without a label nothing
// happens.
void MultipleObjectMiniGame::Start() {
    if (Engine::TextMesh* text = multipleText.get()) text->text = "X" + std::to_string(multipleValue);
}

} // namespace GAME::MovePinMiniGame
