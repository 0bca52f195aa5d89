// How the menu scene's screens look: the currency bar, the chapter map, the warriors list, the
// upgrade screen, the loading screen and the tab bar, built as plain user-interface objects for
// the scene builder to wire to the logic.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Rendering/Sprite.h"
#include "GAME/Scripts/Chapters/ChapterItem.h"
#include "GAME/Scripts/Units/UnitObjectType.h"
#include "GAME/Scripts/Units/UnitType.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Transform;
} // namespace Engine

namespace GAME::Scenes {

// One chapter of the chapter map: the levels firstLevel .. firstLevel + levels - 1 (from 1).
struct ChapterPlan {
    std::string name;
    int number = 1; // from 1, counting every chapter before it
    int firstLevel = 1;
    int levels = 0;
    Engine::Color ground;
    bool folded = false; // long behind the player: counted on the map but not drawn
};

inline constexpr int kLevelsPerChapter = 6;
inline constexpr int kEndlessPagesShown = 2; // pages of the replays drawn: the current one and the one before
inline constexpr int kMapLevelCap = 100000;  // the map follows the player this far (1.6 MB of folded points)

// The chapters of the map at a player level: the campaign's levels in pages of kLevelsPerChapter,
// then pages of the strengthened replays past its end up to the one that holds the level after
// the current one, so the player always sees where the road goes. Of the replays' pages only the
// last kEndlessPagesShown are drawn; those before fold into one chapter that is counted and not
// drawn, so the map costs the same at level 20 as at level 20000. Past kMapLevelCap no page is
// added for the player's level.
[[nodiscard]] std::vector<ChapterPlan> PlanChapters(int campaignLevels, int playerLevel);

// How a unit kind shows on a card and on the upgrade screen.
struct UnitLookOnCard {
    Units::UnitType unitType = Units::UnitType::WarriorLight;
    std::string title = {};
    Engine::SpriteRef icon = {};
    Engine::Color color = {};
    int levelToUnlock = 1;
    // The body as the battlefield draws it, in world units: a capsule, or a box.
    bool boxBody = false;
    float bodyHeight = 1.7f;
    float bodyRadius = 0.35f;
};

struct CardView {
    Units::UnitType unitType = Units::UnitType::WarriorLight;
    Engine::Handle<Engine::GameObject> card;   // the card's root
    Engine::Handle<Engine::Button> button;     // "Card <kind>", under the lock
    Engine::Handle<Engine::Text> name;
    Engine::Handle<Engine::GameObject> lock;   // over the button; it takes the tap while shown
};

// Every screen, built shown (the scene hides all but the map once the container has injected
// the cards), with the labels and buttons the logic needs. Buttons are named after what they do.
struct MenuViews {
    Engine::Handle<Engine::Text> soft, hard;

    Engine::Handle<Engine::GameObject> mainScreen;
    Engine::Handle<Engine::Text> chapterTitle, levelText;
    Engine::Handle<Engine::ScrollRect> map;
    Engine::Handle<Engine::RectTransform> heroMarker;
    Engine::SpriteRef completedLevelSprite;
    std::vector<Chapters::ChapterItem> chapters; // a folded chapter has points without images
    Engine::Handle<Engine::Button> start;

    Engine::Handle<Engine::GameObject> warriorsList;
    std::vector<CardView> cards;

    Engine::Handle<Engine::GameObject> warriorScreen;
    Engine::Handle<Engine::Text> unitName, level, damage, health, price;
    Engine::Handle<Engine::Slider> experience;
    std::vector<Units::UnitObjectType> models;
    Engine::Handle<Engine::Button> upgrade;

    Engine::Handle<Engine::GameObject> heroScreen, loading;
    Engine::Handle<Engine::Button> mapTab, warriorsTab, heroTab;
};

// `cards` are the kinds of the warriors list, in order; `models` every kind the upgrade screen
// shows, the hero's included (whose look also marks the hero on the map). `levelLine` is the
// level text until the chapter map sets it; `waveLine` stands under the map, over the start
// button; `marchLine` on the loading screen.
MenuViews BuildMenuScreens(Engine::Transform& canvas, const std::vector<ChapterPlan>& chapters,
                           const std::vector<UnitLookOnCard>& cards, const std::vector<UnitLookOnCard>& models,
                           const std::string& levelLine, const std::string& waveLine, const std::string& marchLine);

} // namespace GAME::Scenes
