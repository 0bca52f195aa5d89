// The coin puzzle demo: one board of the move-pin puzzle on its own, played with the mouse in a
// window or, headless, by the board's scripted order; it reports the taps, the coins in the cup
// and the payout.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Runtime;
class Text;
} // namespace Engine
namespace GAME::Basic {
class Wallet;
}
namespace GAME::MovePinMiniGame {
class MiniGameSwitcher;
class MovePinManager;
class MovePinMapManager;
} // namespace GAME::MovePinMiniGame
namespace GAME::UI::Popups {
class PopupManager;
}

namespace GAME::Scenes {

struct DemoPinsDef {
    int board = 0;               // board of the game data from 1; 0 draws one as a visit does
    std::vector<Engine::TemplateRef> boards; // boards of its own to draw from instead of the game's
    int blunder = -1;            // -1 plays the board's solution, 0 and up that blunder of it
    bool scripted = true;        // false: the player taps (in the window)
    float collectPause = 1.0f;   // game seconds the final pop-up shows before its Collect is pressed
    float timeLimit = 120.0f;    // game seconds before the demo gives up
    std::FILE* report = stdout;  // where the lines go; null: nowhere
};

// Switches the puzzle on at its first frame; when the payout has opened the shop, reports it
// and, scripted, asks the application to quit.
class DemoPins : public Engine::Behaviour {
public:
    DemoPinsDef settings;
    Engine::Handle<Engine::Text> summary; // the payout, on the panel that stands where the shop opens

    bool finished() const { return _finished; }
    // What the final pop-up showed, the coins the score held when collected, and the light
    // currency the payout added.
    int popupCoins() const { return _popupCoins; }
    int coinsInCup() const { return _coinsInCup; }
    int payout() const { return _payout; }

protected:
    void Start() override;
    void Update() override;

private:
    void Report(const std::string& line) const;
    void Finish(const std::string& line);

    Tessera::ComponentInjection::ComponentInject<MovePinMiniGame::MovePinManager> _movePinManager;
    Tessera::ComponentInjection::ComponentInject<MovePinMiniGame::MovePinMapManager> _movePinMapManager;
    Tessera::ComponentInjection::ComponentInject<MovePinMiniGame::MiniGameSwitcher> _miniGameSwitcher;
    Tessera::ComponentInjection::ComponentInject<UI::Popups::PopupManager> _popupManager;
    Tessera::ComponentInjection::ComponentInject<Basic::Wallet> _wallet;

    bool _described = false;
    bool _popupSeen = false;
    bool _collectPressed = false;
    bool _finished = false;
    double _collectAt = 0.0;
    int _lightAtStart = 0;
    int _popupCoins = -1;
    int _coinsInCup = 0;
    int _payout = 0;
};

// Registers the demo's scene as build index 2, where the final pop-up's "New board" reloads it.
void RegisterDemoPins(Engine::Runtime& runtime, DemoPinsDef settings);

} // namespace GAME::Scenes
