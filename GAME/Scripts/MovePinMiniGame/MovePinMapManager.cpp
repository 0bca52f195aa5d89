// Choosing and building the board.
#include "GAME/Scripts/MovePinMiniGame/MovePinMapManager.h"

#include <stdexcept>

#include "Engine/Core/Runtime.h"
#include "Engine/Random/Random.h"

namespace GAME::MovePinMiniGame {

// Start picks a random index and calls ChangeMap, which builds that board and steps the index, so
// each later call builds the next one in list order. With 3 boards and a draw of 2, the first call
// builds board 2 and leaves 0.
thread_local int MovePinMapManager::_currentMap = 0;

void MovePinMapManager::Start() {
    if (movePinMaps.empty()) throw std::logic_error("MovePinMapManager has no board to build");
    _currentMap = Engine::Random::Range(0, static_cast<int>(movePinMaps.size()));
    ChangeMap();
}

void MovePinMapManager::ChangeMap() {
    if (movePinMaps.empty()) return;
    const int count = static_cast<int>(movePinMaps.size());
    if (_currentMap < 0 || _currentMap >= count) _currentMap = 0; // left by a scene with more boards
    Engine::GameObject& board =
        runtime().Instantiate(movePinMaps[static_cast<std::size_t>(_currentMap)], Engine::Vector3::zero(), Engine::Quaternion::identity());
    board.transform().SetParent(minigameParent.get());
    // Set after the parenting, since a local position is relative to the new parent.
    board.transform().SetLocalPosition(Engine::Vector3::zero());
    _board = &board;
    _currentMap = (_currentMap + 1) % count;
}

} // namespace GAME::MovePinMiniGame
