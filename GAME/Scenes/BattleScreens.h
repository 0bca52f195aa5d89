// How the battle scene's screens look: the currency and wave bar, the pop-ups and the unit
// shop, built as plain user-interface objects for the scene builder to wire to the logic.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Sprite.h"
#include "GAME/Scripts/Units/UnitType.h"

namespace Engine {
class Button;
class GameObject;
class Text;
class Transform;
} // namespace Engine

namespace GAME::Scenes {

class BattleHud;

// A row of the units standing on each side, in the sides' colours, centred `y` reference units
// under the top of the screen, with a BattleHud on the canvas object that keeps them counted.
struct ArmyBarView {
    Engine::Handle<Engine::Text> players, enemies;
    Engine::Handle<BattleHud> hud;
};
ArmyBarView BuildArmyBar(Engine::Transform& canvas, float y);

// The bar across the top: the three currencies; under it the army counts, the player's level
// and the wave counter.
struct HudView {
    Engine::Handle<Engine::Text> soft, light, hard, wave, level;
    ArmyBarView armies;
};
HudView BuildHud(Engine::Transform& canvas);

// A banner across the middle of the screen for the end of a battle without pop-ups (the demo):
// built hidden; its title and line are set when it is shown.
struct BannerView {
    Engine::Handle<Engine::GameObject> root;
    Engine::Handle<Engine::Text> title, line;
};
BannerView BuildResultBanner(Engine::Transform& canvas);

// One offer as the shop shows it.
struct OfferLook {
    Units::UnitType unitType = Units::UnitType::WarriorLight;
    std::string title;
    Engine::SpriteRef icon;
    Engine::Color color;
};
struct OfferView {
    Units::UnitType unitType = Units::UnitType::WarriorLight;
    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::GameObject> block; // the overlay shown while the offer cannot be paid
    Engine::Handle<Engine::Text> title, price;
};

// Every pop-up, built hidden, with the buttons and labels the logic needs. Button objects are
// named after what they do ("FightButton", "Offer WarriorLight", ...).
struct PopupViews {
    Engine::Handle<Engine::GameObject> startGame, startBattle, shop, miniGameFinal, win, finalWin, lose, loading;
    Engine::Handle<Engine::Button> fight, nextWave, collect, backToMenu, collectCoins, retryPuzzle, undo, confirm;
    Engine::Handle<Engine::Text> miniGameCoins, goldReward, gemReward;
    std::vector<OfferView> offers;
};
PopupViews BuildPopups(Engine::Transform& canvas, const std::vector<OfferLook>& offers);

// The coin puzzle's final pop-up alone, built hidden (BuildPopups makes one too).
struct MiniGameFinalView {
    Engine::Handle<Engine::GameObject> popup;
    Engine::Handle<Engine::Button> collect, retry; // "CollectCoinsButton", "RetryPuzzleButton"
    Engine::Handle<Engine::Text> coins;
};
MiniGameFinalView BuildMiniGameFinalPopup(Engine::Transform& canvas);

// A full-screen tint for the day or the night; it lets every tap through.
Engine::GameObject& BuildLightTint(const char* name, Engine::Color tint);

} // namespace GAME::Scenes
