// Build index 2: the battle scene.
#include "GAME/Scenes/BattleScene.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/BackKeyScreens.h"
#include "GAME/Scenes/BattleKit.h"
#include "GAME/Scenes/BattleMaps.h"
#include "GAME/Scenes/BattleScreens.h"
#include "GAME/Scenes/CameraFraming.h"
#include "GAME/Scenes/DialogueView.h"
#include "GAME/Scenes/HideAfter.h"
#include "GAME/Scenes/LevelCatalog.h"
#include "GAME/Scenes/MovePinBoards.h"
#include "GAME/Scenes/MovePinKit.h"
#include "GAME/Scenes/UnitCatalog.h"
#include "GAME/Scenes/UnitTemplates.h"
#include "GAME/Scripts/Audio/MusicSceneManager.h"
#include "GAME/Scripts/Basic/CurrencyView.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Battle/BattleController.h"
#include "GAME/Scripts/Enemies/EnemySpawnPoints.h"
#include "GAME/Scripts/Levels/LevelManager.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Player/PlayerSpawnPoints.h"
#include "GAME/Scripts/Shop/ShopItem.h"
#include "GAME/Scripts/Shop/ShopManager.h"
#include "GAME/Scripts/UI/ButtonUIManager.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"
#include "GAME/Scripts/UI/RewardDisplay.h"
#include "GAME/Scripts/View/DialogueManager.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Scripts/Waves/WaveManager.h"
#include "GAME/Scripts/Waves/WaveView.h"
#include "Tessera/Scripts/Basic/GameManager.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using Units::UnitType;

// The shop's offers, cheapest first; the hero is placed in the scene, not bought.
constexpr UnitType kOffers[] = {UnitType::Worker, UnitType::WarriorLight, UnitType::Archer, UnitType::WarriorHeavy,
                                UnitType::Mage};

constexpr float kPointSpacing = 2.0f; // between neighbouring spawn points, world units

// `count` points in rows of `perRow` centred on `centre`, facing `yaw` degrees (0 looks to +z).
std::vector<Handle<Transform>> PointRows(GameObject& parent, Vector3 centre, int count, int perRow, float spacing, float yaw) {
    std::vector<Handle<Transform>> points;
    parent.transform().SetPosition(centre);
    const int rows = (count + perRow - 1) / perRow;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        GameObject& point = GameObject::Create("Point" + std::to_string(i), &parent.transform());
        // Row 0 is the front row, the one nearest the middle of the field.
        const float front = yaw == 0.0f ? 1.0f : -1.0f;
        point.transform().SetLocalPosition({(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * spacing, 0,
                                            front * (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * spacing});
        point.transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
        points.emplace_back(&point.transform());
    }
    return points;
}

template <class T> void Bind(Button& button, T& target, void (T::*handler)()) {
    Handle<T> handle(&target);
    button.onClick.AddListener(target, [handle, handler] {
        if (T* t = handle.get()) (t->*handler)();
    });
}

} // namespace

void BuildBattleScene(Scene& scene) {
    Runtime& runtime = scene.runtime();
    const BattleField& field = GameMaps().field;
    const float ownEnd = -field.depth * 0.5f; // the player's edge of the field

    // The services that read what another loaded wake first, in this order: the player data
    // loads the level, the level manager takes it, the wave manager checks its index against
    // the level's waves. The level manager also starts before the armies, so the map and its
    // navigation mesh are in place before any unit is placed or sent walking.
    Levels::LevelManager* level = nullptr;
    Waves::WaveManager* waves = nullptr;
    BattleServices services = BuildBattleServices(scene, BattleMapDef{.width = field.width, .depth = field.depth},
                                                  [&](GameObject& root) {
        auto service = [&root](const char* name) -> GameObject& { return GameObject::Create(name, &root.transform()); };
        service("PlayerData").AddComponent<Basic::PlayerData>();
        service("Wallet").AddComponent<Basic::Wallet>();
        level = &service("LevelManager").AddComponent<Levels::LevelManager>();
        waves = &service("WaveManager").AddComponent<Waves::WaveManager>();
    });
    GameObject& root = *services.root;
    auto service = [&root](const char* name) -> GameObject& { return GameObject::Create(name, &root.transform()); };
    auto& waveView = service("WaveView").AddComponent<Waves::WaveView>();
    auto& battle = service("BattleController").AddComponent<Battle::BattleController>();
    auto& popups = service("PopupManager").AddComponent<UI::Popups::PopupManager>();
    auto& shop = service("ShopManager").AddComponent<Shop::ShopManager>();
    auto& reward = service("RewardDisplay").AddComponent<UI::RewardDisplay>();
    auto& buttons = service("ButtonUIManager").AddComponent<UI::ButtonUIManager>();
    service("MusicSceneManager").AddComponent<Audio::MusicSceneManager>();
    service("GameManager").AddComponent<Tessera::Basic::GameManager>().mainCamera = services.camera;
    level->levelDefinitions = GameLevels();
    level->navMeshSurface = services.navMeshSurface;

    // The armies' places, within their ends of the field.
    Player::PlayerArmyManager& army = *services.playerArmy;
    GameObject& positions = scene.CreateObject("PlayerPositions");
    auto& battlePoints = positions.AddComponent<Scripts::Player::PlayerSpawnPoints>();
    battlePoints.spawnPoints = PointRows(positions, {0, 0, ownEnd + 7.0f}, kPlayerPositions, 4, kPointSpacing, 0);
    GameObject& heroPoint = GameObject::Create("HeroPoint", &positions.transform());
    heroPoint.transform().SetPosition({0, 0, ownEnd + 10.5f});
    battlePoints.heroPoint = &heroPoint.transform();
    GameObject& arrivals = scene.CreateObject("PlayerStartPoints");
    auto& startPoints = arrivals.AddComponent<Scripts::Player::PlayerSpawnPoints>();
    startPoints.spawnPoints = PointRows(arrivals, {0, 0, ownEnd + 2.6f}, kPlayerPositions, 4, 1.6f, 0);
    army.playerSpawnPoints = &battlePoints;
    army.playerStartSpawnPoints = &startPoints;
    GameObject& enemyPoints = scene.CreateObject("EnemySpawnPoints");
    auto& enemySpawns = enemyPoints.AddComponent<Scripts::Enemies::EnemySpawnPoints>();
    enemySpawns.spawnPoints = PointRows(enemyPoints, {0, 0, -ownEnd - 6.0f}, kEnemySpawnPoints, 5, kPointSpacing, 180);

    // The hero stands at its battle point from the start.
    const auto* heroDefinition = services.playerUnitData->GetUnitDefinition(UnitType::Hero);
    GameObject& hero = runtime.Instantiate(heroDefinition->unitPrefab, heroPoint.transform().position(), {});
    army.playerHeroUnitBase = hero.GetComponent<Units::UnitBase>();

    // Day and night.
    GameObject& day = BuildLightTint("DayLight", Color{1.0f, 0.93f, 0.72f, 0.06f});
    GameObject& night = BuildLightTint("NightLight", Color{0.03f, 0.05f, 0.22f, 0.5f});
    night.SetActive(false);
    level->dayLight = &day;
    level->nightLight = &night;

    // The top bar.
    Canvas& hudCanvas = UIFactory::CreateCanvas("HUD", 20);
    HudView hud = BuildHud(hudCanvas.transform());
    auto& currency = hudCanvas.gameObject().AddComponent<Basic::CurrencyView>();
    currency.softCurrencyDisplayText = hud.soft;
    currency.lightCurrencyDisplayText = hud.light;
    currency.hardCurrencyDisplayText = hud.hard;
    waveView.waveText = hud.wave;

    // The pop-ups and the shop.
    std::vector<OfferLook> looks;
    for (UnitType type : kOffers)
        for (const UnitKind& kind : GameUnitKinds())
            if (kind.definition.unitType == type)
                looks.push_back({type, kind.definition.unitName, UnitIcon(kind), kind.look.playerColor});
    Canvas& popupCanvas = UIFactory::CreateCanvas("Popups", 30);
    PopupViews views = BuildPopups(popupCanvas.transform(), looks);
    popups.startBattlePopup = views.startBattle;
    popups.winPopup = views.win;
    popups.losePopup = views.lose;
    popups.warriorShopPopup = views.shop;
    popups.miniGameFinalPopup = views.miniGameFinal;
    popups.finalWinPopup = views.finalWin;
    popups.loadingPopup = views.loading;
    popups.loadingPopupStartGame = views.startGame;
    auto& cover = popupCanvas.gameObject().AddComponent<HideAfter>();
    cover.target = views.startGame;
    cover.seconds = 1.0f;
    for (const OfferView& offer : views.offers) {
        auto& item = offer.button->gameObject().AddComponent<Shop::ShopItem>();
        item.unitType = offer.unitType;
        item.blockWrapper = offer.block;
        item.titleText = offer.title;
        item.priceText = offer.price;
        shop.shopItems.emplace_back(&item);
        Bind(*offer.button, item, &Shop::ShopItem::AddUnit);
    }
    // The shop's sheet and the fight button cover the bottom of the screen: while they are shown
    // the field is framed higher, so that the player's ranks stand in view above them.
    CameraFraming& framing = *services.framing;
    framing.raisedWhile = {views.shop, views.startBattle};
    reward.goldText = views.goldReward;
    reward.gemsText = views.gemReward;

    // The coin puzzle that earns the battle coins, and the story dialogue of the first visit,
    // which switches the puzzle on when it ends.
    MovePinGame puzzle = BuildMovePinGame(scene, root, *services.camera, views.miniGameCoins,
                                          MovePinGameDef{.boards = GamePinBoardTemplates(), .pulls = GamePinBoards().pulls});
    DialogueView dialogue = BuildDialogue(GameDialogueLines());

    Bind(*views.collectCoins, *puzzle.manager, &MovePinMiniGame::MovePinManager::CloseGame);
    Bind(*views.retryPuzzle, *puzzle.manager, &MovePinMiniGame::MovePinManager::RestartGame);
    Bind(*views.undo, shop, &Shop::ShopManager::UndoUnit);
    Bind(*views.confirm, shop, &Shop::ShopManager::BuyUnits);
    Bind(*views.fight, battle, &Battle::BattleController::StartBattle);
    Bind(*views.nextWave, *waves, &Waves::WaveManager::NextWave);
    Bind(*views.collect, reward, &UI::RewardDisplay::CollectButton);
    Bind(*views.backToMenu, buttons, &UI::ButtonUIManager::LoseBackToMenu);

    // The back key takes the way out of the pop-up opened last, as its button does; the steps
    // that have none (the covers, the fight) block it.
    CloseOnBack(dialogue.wrapper, *dialogue.manager, &View::DialogueManager::NextButton);
    BlockBack(puzzle.canvas);
    CloseOnBack(views.miniGameFinal, *puzzle.manager, &MovePinMiniGame::MovePinManager::CloseGame);
    CloseOnBack(views.shop, shop, &Shop::ShopManager::BuyUnits);
    CloseOnBack(views.win, *waves, &Waves::WaveManager::NextWave);
    CloseOnBack(views.finalWin, reward, &UI::RewardDisplay::CollectButton);
    CloseOnBack(views.lose, buttons, &UI::ButtonUIManager::LoseBackToMenu);
    BlockBack(views.startGame);
    BlockBack(views.startBattle);
    BlockBack(views.loading);
}

} // namespace GAME::Scenes
