// The move-pin puzzle built in code: the coin template, one template per board of the game data,
// and the puzzle's pieces in a scene (its services, its camera and world, its user interface).
#pragma once

#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Camera;
class GameObject;
class Scene;
class Text;
} // namespace Engine
namespace GAME::MovePinMiniGame {
class MiniGameSwitcher;
class MovePinManager;
class MovePinMapManager;
class MovePinUIView;
} // namespace GAME::MovePinMiniGame

namespace GAME::Scenes {

struct PinBoards;
struct PinBoardDef;

// Everything of the puzzle lies on this layer, which the battle camera leaves out.
inline constexpr int kPuzzleLayer = 31;

// A coin: a template container, the coin's logic, a 2D body, a circle and its picture.
[[nodiscard]] Engine::TemplateRef MakeCoinTemplate(const PinBoards& boards, bool active);
// A board with the shared frame: walls, pins ("Pin " + name), coins, the cup, multipliers and hazards.
[[nodiscard]] Engine::TemplateRef MakePinBoardTemplate(const PinBoards& boards, const PinBoardDef& board);
// One template per board of the game data, in the same order.
const std::vector<Engine::TemplateRef>& GamePinBoardTemplates();

struct MovePinGameDef {
    std::vector<Engine::TemplateRef> boards; // the boards a visit draws from, at least one
    int pulls = 4;                           // pulls of a visit
    int canvasOrder = 15;                    // the puzzle's user interface, over the battle's texts
};

struct MovePinGame {
    Engine::Handle<MovePinMiniGame::MovePinManager> manager;
    Engine::Handle<MovePinMiniGame::MiniGameSwitcher> switcher;
    Engine::Handle<MovePinMiniGame::MovePinMapManager> maps;
    Engine::Handle<MovePinMiniGame::MovePinUIView> pulls;
    Engine::Handle<Engine::Camera> camera;       // the puzzle's own
    Engine::Handle<Engine::GameObject> wrapper;  // its world objects, hidden at first
    Engine::Handle<Engine::GameObject> canvas;   // its user interface, hidden at first
};

// The puzzle's services under `services` (the scene container's object), its world around the
// origin on kPuzzleLayer with its own camera, and its user interface: the pulls left and the
// coins in the cup. `mainCamera` is the view the puzzle covers; `finalCoins` the figure on the
// final pop-up.
MovePinGame BuildMovePinGame(Engine::Scene& scene, Engine::GameObject& services, Engine::Camera& mainCamera,
                             Engine::Handle<Engine::Text> finalCoins, const MovePinGameDef& def);

// Where a pin's handle is on the screen, in pixels from the bottom-left, seen by the puzzle's camera.
[[nodiscard]] Engine::Vector3 PinHandleOnScreen(const Engine::Camera& camera, const Engine::GameObject& pin);

} // namespace GAME::Scenes
