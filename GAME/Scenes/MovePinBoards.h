// The boards of the move-pin puzzle in the game data (boards.json): the frame they share, their
// walls, pins, coins, cup, multiplier blocks and hazards, the scripted tapping orders that play
// them, and the board templates built from them.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Template.h"
#include "Engine/Math/Vector2.h"

namespace GAME::Scenes {

class DataFile;

// Board units are world units of the puzzle, x to the right and y up, around the puzzle's origin.
// The frame is the glass every board sits in: two side walls and a floor; the pins' handles
// stick out through the side walls.
// A handle takes taps this far from its centre; handles stand at least twice as far apart.
inline constexpr float kHandleTapRadius = 0.4f;

struct PinBoardFrame {
    float left = -3.8f, right = 3.8f; // centre lines of the side walls
    float bottom = -7.0f;             // centre line of the floor
    float top = 4.4f;                 // upper end of the side walls
};

// A pin: a rod from its handle (outside a side wall) to its tip; a tap slides it out towards the
// handle by `slide` units, so that the tip leaves the glass.
struct PinDef {
    std::string name;        // "A", "B" ... unique on its board; the object is "Pin " + name
    Engine::Vector2 handle;  // the knob the player taps
    Engine::Vector2 tip;
    float slide = 0.0f;      // units along the rod, > 0
    [[nodiscard]] float length() const { return (tip - handle).magnitude(); }
};

// A block of coins in rows, the first row resting on what lies under it.
struct CoinBlockDef {
    Engine::Vector2 at;      // centre of the bottom row
    int columns = 1;
    int rows = 1;
    bool active = true;      // gold coins score; grey ones wait for a gold one to touch them
};

struct WallDef {
    std::vector<Engine::Vector2> points; // a chain of straight pieces, at least 2 points
};

struct CupDef {
    Engine::Vector2 at;      // centre of the cup's inner floor
    float width = 3.0f;      // inside, units
    float depth = 1.6f;      // inside, units
};

struct BoxDef {
    Engine::Vector2 at;      // centre
    Engine::Vector2 size;
    int value = 0;           // multipliers: new coins per coin that passes
};

// One tap of a scripted order: `wait` game seconds after the previous tap (the first after the
// puzzle shows), the pin of that name.
struct PinTap {
    std::string pin;
    float wait = 0.0f;
};
using PinOrder = std::vector<PinTap>;

struct PinBoardDef {
    std::string name;        // the template's name, unique
    std::vector<WallDef> walls;
    std::vector<PinDef> pins;
    std::vector<CoinBlockDef> coins;
    CupDef cup;
    std::vector<BoxDef> multipliers;
    std::vector<BoxDef> hazards;
    PinOrder solution;             // scores coins
    std::vector<PinOrder> blunders; // each scores nothing

    [[nodiscard]] const PinDef* FindPin(const std::string& pin) const;
    [[nodiscard]] int coinCount() const;
};

struct PinBoards {
    int pulls = 4;           // the pulls of a visit; every scripted order has exactly this many taps
    float coinRadius = 0.2f; // units
    PinBoardFrame frame;
    std::vector<PinBoardDef> boards; // by rising difficulty
    // The board of that name, or null.
    [[nodiscard]] const PinBoardDef* Find(const std::string& name) const;
};

// Reads and checks the boards: unique names, everything inside the frame, handles outside the
// side walls and apart from each other, slides that take each tip out of the glass, orders of
// `pulls` taps on pins of the board. Throws DataError naming the file, the entry and the field.
[[nodiscard]] PinBoards LoadPinBoards(const DataFile& file);

// The boards of the data compiled into the game.
const PinBoards& GamePinBoards();

} // namespace GAME::Scenes
