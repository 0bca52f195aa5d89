// The battle demo.
#include "GAME/Scenes/DemoBattle.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/CameraFraming.h"
#include "GAME/Scripts/Basic/GameBalance.h"
#include "GAME/Scripts/Battle/BattleController.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Player/PlayerSpawnPoints.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Units/UnitData.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using Units::UnitBase;
using Units::UnitType;

// The kinds that fight in the ranks, in the order the ranks mix them.
constexpr UnitType kRanks[] = {UnitType::WarriorLight, UnitType::Archer,       UnitType::WarriorHeavy,
                               UnitType::WarriorLight, UnitType::Mage,         UnitType::Worker};

// Spawn lays the ranks out with this value and RegisterDemoBattle sizes the field from it, so
// changing it here keeps the two in step.
constexpr float kSpacing = 1.6f; // between neighbours in the ranks, world units

// Ranks about twice as wide as deep.
int RanksPerRow(int perSide) { return std::max(4, static_cast<int>(std::ceil(std::sqrt(perSide * 2.0)))); }

// Two decimals and a unit, as in "12.35 s"; snprintf cuts the text at the buffer's end rather than
// run past it.
std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", t);
    return text;
}

} // namespace

// Flushes after each line, so that a reader on a pipe or a log file sees a death when it happens
// and not when the buffer fills. A null report makes this a no-op.
void DemoBattle::Report(const std::string& line) {
    if (settings.report) {
        std::fprintf(settings.report, "%s\n", line.c_str());
        std::fflush(settings.report);
    }
}

// The order matters: the map must stand before the mesh is built from it, both armies must be
// placed before they are started, and the rosters are copied before the listeners are added, so
// that the first counter event already has something to be compared with.
void DemoBattle::Start() {
    Runtime& rt = runtime();
    rt.Instantiate(MakeBattleMap(map));
    NavMeshBuildResult built = services.navMeshSurface->BuildNavMesh();
    if (!built.ok()) {
        Debug::LogError("the battle map has no navigation mesh: " + built.error);
        // Finish sets _finished and asks to quit, so Update stays idle afterwards; the early
        // return leaves both armies unspawned and no listener added.
        Finish("nobody (no map)");
        return;
    }
    Spawn();
    services.playerArmy->ReadyToBattle();
    services.playerArmy->StartBattle();
    services.enemyArmy->StartBattle();
    // The controller is disabled when the scene is registered, so the flag is set by hand here.
    if (battleController) battleController->isGameStarted = true;
    // These are copies, not references: Check needs the roster as it was before the change to tell
    // who is missing.
    _lastPlayers = services.playerArmy->playerArmies();
    _lastEnemies = services.enemyArmy->enemies();
    // The number the event carries is ignored. Check reads the roster itself, because it needs to
    // know which units are gone and not just how many remain.
    services.playerArmy->OnPlayerArmyCounter.AddListener(*this, [this](int) { Check(true); });
    services.enemyArmy->OnEnemyArmyCounter.AddListener(*this, [this](int) { Check(false); });
    Report("battle: " + std::to_string(_lastPlayers.size()) + " player units against " + std::to_string(_lastEnemies.size()) +
           " enemies");
}

void DemoBattle::Spawn() {
    Runtime& rt = runtime();
    // Zero or a negative count becomes one unit a side. RegisterDemoBattle clamps the same way, so
    // the field is sized for the units that are really placed.
    const int perSide = std::max(1, settings.perSide);
    const int perRow = RanksPerRow(perSide);
    // Integer division plus one row: 10 units in rows of 5 count as 3 rows, 4.8 units deep. A last
    // row that is exactly full leaves one row of slack.
    const float rowsDepth = static_cast<float>(perSide / perRow + 1) * kSpacing;
    const float spacing = kSpacing;
    Scene& scene = rt.activeScene();
    // Half the ranks' depth plus one unit in from the field's near edge: with 10 a side the field
    // is 33.6 deep, so z is -16.8 + 2.4 + 1 = -13.4. The enemy's points mirror this at +13.4.
    auto& playerPoints = MakeSpawnPoints(scene, "PlayerPoints", {0, 0, -map.depth * 0.5f + rowsDepth * 0.5f + 1.0f}, perSide,
                                         perRow, spacing);
    auto& enemyPoints = MakeSpawnPoints(scene, "EnemyPoints", {0, 0, map.depth * 0.5f - rowsDepth * 0.5f - 1.0f}, perSide,
                                        perRow, spacing);
    services.playerArmy->playerSpawnPoints = &playerPoints;
    services.playerArmy->playerStartSpawnPoints = &playerPoints;

    // The player's side: the hero at the first point, then the ranks, bought as the shop does.
    services.playerArmy->SpawnUnit(UnitType::Hero);
    // Starts at 1 because the hero is the first unit, so the first bought unit is kRanks[1], an
    // archer, and the seventh of the side wraps round to kRanks[0].
    for (int i = 1; i < perSide; ++i) services.playerArmy->SpawnUnit(kRanks[i % std::size(kRanks)]);

    // The enemy's side, as a wave spawns it: upgrade count 0, badge level 1.
    std::vector<Handle<UnitBase>> enemies;
    // Shifted by three against the player's mix: it begins with the second light warrior, then a
    // mage and a worker, and wraps to kRanks[0] at i = 3. This side has no hero.
    for (int i = 0; i < perSide; ++i) {
        const UnitType type = kRanks[(i + 3) % std::size(kRanks)];
        const auto* definition = services.enemyUnitData->GetUnitDefinition(type);
        Transform* point = enemyPoints.spawnPoints[static_cast<std::size_t>(i)].get();
        // Half a turn about the vertical makes the unit look down the field, towards the player's
        // end.
        GameObject& go = rt.Instantiate(definition->unitPrefab, point->position(), Quaternion::Euler(0, 180, 0));
        UnitBase* unit = go.GetComponent<UnitBase>();
        unit->Init(GameBalance::GetUnitHp(definition->baseHP, 0), GameBalance::GetUnitDamage(definition->damage, 0),
                   definition->attackSpeed, definition->rangeAttack, 1, definition->unitTypeIcon);
        enemies.emplace_back(unit);
    }
    // The roster is handed over whole, once each unit has had its Init, so the army doesn't
    // receive a half-prepared one.
    services.enemyArmy->SetEnemies(std::move(enemies));
}

void DemoBattle::Check(bool playerSide) {
    auto& last = playerSide ? _lastPlayers : _lastEnemies;
    const auto& now = playerSide ? services.playerArmy->playerArmies() : services.enemyArmy->enemies();
    // A death is a unit of the last roster missing from this one. A roster loses its fallen and
    // keeps the others in order (and holds a unit once), so one walk along both finds them; when
    // anything else changed, a set does (rosters hold thousands).
    std::vector<const UnitBase*> fallen;
    // With A B C D before and A C D now, A matches, B falls, then C and D match: matched is 3, the
    // size of the new roster, and the walk is enough.
    std::size_t matched = 0;
    for (const Handle<UnitBase>& unit : last) {
        if (matched < now.size() && unit.get() == now[matched].get()) ++matched;
        else fallen.push_back(unit.get());
    }
    // Some unit of the new roster was not met in order, for example a newcomer E in A C D E, where
    // matched stays at 3 of 4. The walk's findings are dropped and membership decides instead.
    if (matched != now.size()) {
        fallen.clear();
        std::unordered_set<const UnitBase*> alive;
        for (const Handle<UnitBase>& unit : now) alive.insert(unit.get());
        for (const Handle<UnitBase>& unit : last)
            if (!alive.contains(unit.get())) fallen.push_back(unit.get());
    }
    for (const UnitBase* unit : fallen) {
        // A handle whose unit no longer exists gives null; it has no name to print and is left out
        // of the count of deaths.
        if (!unit) continue;
        ++_deaths;
        Report(Seconds(runtime().time().time) + "  " + (playerSide ? "player " : "enemy ") + unit->gameObject().name() +
               " fell; " + std::to_string(now.size()) + " left on the " + (playerSide ? "player" : "enemy") + " side");
    }
    // Becomes the baseline of the next event; without it the same death would be reported again
    // each time.
    last = now;
    if (now.empty()) Finish(playerSide ? "enemy" : "player");
}

void DemoBattle::Update() {
    if (!_finished && runtime().time().time > settings.timeLimit) Finish("nobody (time is up)");
}

// The first call decides the result and later ones return at once, so a side that empties, or a
// time limit that passes, after the end changes nothing.
void DemoBattle::Finish(const std::string& winner) {
    if (_finished) return;
    _finished = true;
    _result = winner;
    if (Engine::GameObject* shown = banner.root.get()) {
        const bool player = winner == "player", enemy = winner == "enemy";
        // For a draw this holds the enemy's count, but the banner's line shows it only when one
        // side has won.
        const std::size_t left = player ? services.playerArmy->playerArmies().size() : services.enemyArmy->enemies().size();
        if (Engine::Text* title = banner.title.get())
            title->SetText(player ? "<b><color=#56acff>BLUE WINS</color></b>" : enemy ? "<b><color=#ff5646>RED WINS</color></b>" : "<b>NO WINNER</b>");
        if (Engine::Text* line = banner.line.get())
            line->SetText(player || enemy ? std::to_string(left) + " left standing after " + Seconds(runtime().time().time)
                                          : "the battle was called off (" + winner + ")");
        shown->SetActive(true);
    }
    Report("winner: " + winner + "; survivors: player " + std::to_string(services.playerArmy->playerArmies().size()) +
           ", enemy " + std::to_string(services.enemyArmy->enemies().size()) + "; game time " +
           Seconds(runtime().time().time));
    runtime().RequestQuit();
}

void RegisterDemoBattle(Runtime& runtime, DemoBattleDef settings) {
    // The settings are captured by value, because the scene is built after this function has
    // returned.
    runtime.RegisterScene(0, "DemoBattle", [settings](Scene& scene) {
        // The field fits both armies' ranks with room between them.
        const int perSide = std::max(1, settings.perSide);
        const int perRow = RanksPerRow(perSide);
        const float ranksDepth = static_cast<float>(perSide / perRow + 1) * kSpacing;
        BattleMapDef map;
        map.width = std::max(24.0f, static_cast<float>(perRow) * kSpacing + 12.0f);
        // With 10 a side there are 5 to a row and ranks 4.8 deep: the depth is 4.8 * 2 + 24 =
        // 33.6, while the width, 5 * 1.6 + 12 = 20, is raised to 24.
        map.depth = std::max(32.0f, ranksDepth * 2.0f + 24.0f);
        map.obstacles = std::clamp(perSide / 3, 4, 12); // a battle map has a handful of rocks
        map.seed = 7;
        BattleServices services = BuildBattleServices(scene, map);
        auto& battle = GameObject::Create("BattleController", &services.root->transform()).AddComponent<Battle::BattleController>();
        battle.SetEnabled(false);
        // The counts of both sides across the top (no currencies here), the winner at the end.
        Canvas& hud = UIFactory::CreateCanvas("HUD", 20);
        (void)BuildArmyBar(hud.transform(), -70);
        services.framing->topCover = 0.09f;
        DemoBattle& demo = scene.CreateObject("DemoBattle").AddComponent<DemoBattle>();
        demo.banner = BuildResultBanner(hud.transform());
        demo.battleController = &battle;
        demo.settings = settings;
        demo.services = services;
        demo.map = map;
    });
}

} // namespace GAME::Scenes
