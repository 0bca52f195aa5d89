// The wave demo: plays one visit of the battle scene through its buttons, as a player would:
// reads the story dialogue on, plays the coin puzzle by its board's scripted order and collects
// the coins, buys units in the shop (and takes one back), confirms, fights, and presses the
// button of the pop-up the battle ends in, reporting each step.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Button;
class Runtime;
} // namespace Engine
namespace GAME::Basic {
class PlayerData;
class Wallet;
} // namespace GAME::Basic
namespace GAME::Enemies {
class EnemyArmyManager;
}
namespace GAME::Levels {
class LevelManager;
}
namespace GAME::MovePinMiniGame {
class MovePinManager;
class MovePinMapManager;
} // namespace GAME::MovePinMiniGame
namespace GAME::Player {
class PlayerArmyManager;
}
namespace GAME::Shop {
class ShopManager;
}
namespace GAME::UI::Popups {
class PopupManager;
}
namespace GAME::Waves {
class WaveManager;
}

namespace GAME::Scenes {

struct DemoWaveDef {
    int level = 0;                 // player level to play (from 1); 0 keeps the stored one
    int wave = 0;                  // wave of that level (from 1); 0 keeps the stored one
    float timeLimit = 600.0f;      // game seconds before the demo gives up
    float pace = 0.35f;            // game seconds between two taps
    std::FILE* report = stdout;    // where the lines go; null: nowhere
};

class DemoWave : public Engine::Behaviour {
public:
    DemoWaveDef settings;

    bool finished() const { return _step == Step::Done; }
    // The pop-up the battle ended in ("WinPopup", "FinalWinPopup", "LosePopup"), or empty.
    const std::string& outcome() const { return _outcome; }

protected:
    void Start() override;
    void Update() override;

private:
    enum class Step { Puzzle, Shopping, WaitFight, Fighting, Result, Done };

    void Report(const std::string& line);
    void Shop();
    void Finish(const std::string& line);
    std::string Wallet() const;
    bool Tap(Engine::Button* button);

    Tessera::ComponentInjection::ComponentInject<UI::Popups::PopupManager> _popupManager;
    Tessera::ComponentInjection::ComponentInject<Basic::Wallet> _wallet;
    Tessera::ComponentInjection::ComponentInject<Basic::PlayerData> _playerData;
    Tessera::ComponentInjection::ComponentInject<Waves::WaveManager> _waveManager;
    Tessera::ComponentInjection::ComponentInject<Levels::LevelManager> _levelManager;
    Tessera::ComponentInjection::ComponentInject<Player::PlayerArmyManager> _playerArmyManager;
    Tessera::ComponentInjection::ComponentInject<Enemies::EnemyArmyManager> _enemyArmyManager;
    Tessera::ComponentInjection::ComponentInject<MovePinMiniGame::MovePinManager> _movePinManager;
    Tessera::ComponentInjection::ComponentInject<MovePinMiniGame::MovePinMapManager> _movePinMapManager;

    Step _step = Step::Puzzle;
    double _nextTap = 0.0;       // game time of the next tap
    int _dialoguePresses = 0;    // presses on the story dialogue's next button
    std::size_t _bought = 0;     // units on the field bought in this visit, as last seen
    bool _undone = false;        // the one undo of the demo was made
    int _lastPrice = 0;
    std::string _lastOffer;
    int _preference = 0;         // which offer the next purchase tries first
    double _fightStart = 0.0;
    std::string _outcome;
    std::string _resultButton; // of the pop-up the battle ended in
};

// Registers the game's scenes with the demo (and a player of the coin puzzle) added to the first
// battle scene, after storing the level and wave asked for.
void RegisterDemoWave(Engine::Runtime& runtime, DemoWaveDef settings);

} // namespace GAME::Scenes
