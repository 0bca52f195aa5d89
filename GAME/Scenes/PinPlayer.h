// Plays the move-pin puzzle through the pointer input as a player would: once the board shows,
// taps the handles of one of its scripted orders, each after its wait.
#pragma once

#include <cstdio>
#include <string>

#include "Engine/Core/Component.h"
#include "GAME/Scenes/MovePinBoards.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace GAME::MovePinMiniGame {
class MovePinManager;
class MovePinMapManager;
} // namespace GAME::MovePinMiniGame

namespace GAME::Scenes {

// The order is the drawn board's (found by its name in the game data): its solution, or one of
// its blunders. A board the data does not know is reported and left alone.
class PinPlayer : public Engine::Behaviour {
public:
    int blunder = -1;            // -1: the solution; 0 and up: that blunder of the board
    std::FILE* report = nullptr; // a line per tap; null: nowhere

    // The board being played, once it showed; null before.
    const PinBoardDef* board() const { return _board; }
    // Every tap of the order was made.
    bool done() const { return _order && _next >= _order->size(); }
    int taps() const { return static_cast<int>(_next); }

protected:
    void Update() override;

private:
    void Report(const std::string& line) const;

    Tessera::ComponentInjection::ComponentInject<MovePinMiniGame::MovePinManager> _movePinManager;
    Tessera::ComponentInjection::ComponentInject<MovePinMiniGame::MovePinMapManager> _movePinMapManager;

    const PinBoardDef* _board = nullptr;
    const PinOrder* _order = nullptr;
    std::size_t _next = 0;  // the next tap of the order
    double _due = 0.0;      // game time of the next tap
    double _shownAt = 0.0;  // game time the board showed
    bool _unknown = false;  // the board is not in the data
};

} // namespace GAME::Scenes
