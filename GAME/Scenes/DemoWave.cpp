// The wave demo.
#include "GAME/Scenes/DemoWave.h"

#include <algorithm>
#include <memory>

#include "Engine/Core/Runtime.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/JsonUtility.h"
#include "Engine/Storage/KeyValueStore.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/Button.h"
#include "GAME/Scenes/BattleMaps.h"
#include "GAME/Scenes/BattleScene.h"
#include "GAME/Scenes/ButtonClick.h"
#include "GAME/Scenes/PinPlayer.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scenes/UnitCatalog.h"
#include "GAME/Scripts/Basic/PlayerData.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Levels/LevelManager.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinManager.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinMapManager.h"
#include "GAME/Scripts/Player/ArmySaveWrapper.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Player/PlayerSpawnPoints.h"
#include "GAME/Scripts/Shop/ShopItem.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Waves/WaveManager.h"

namespace GAME::Scenes {
namespace {

using Units::UnitType;

// The order in which the demo likes to recruit, round and round.
constexpr UnitType kRecruiting[] = {UnitType::WarriorHeavy, UnitType::Archer, UnitType::WarriorLight, UnitType::Mage,
                                    UnitType::WarriorLight, UnitType::Archer, UnitType::Worker};

constexpr float kResultPause = 1.5f; // game seconds the result pop-up is shown before its button is pressed

// False for a handle without an object, and for a pop-up that is hidden itself or through a
// parent.
bool Shown(const Engine::Handle<Engine::GameObject>& popup) { return popup && popup->activeInHierarchy(); }

std::string KindName(UnitType type) {
    // The catalogue's name is preferred; a type it does not list falls back to the name of the
    // enum value.
    for (const UnitKind& kind : GameUnitKinds())
        if (kind.definition.unitType == type) return kind.definition.unitName;
    return std::string(Units::UnitTypeName(type));
}

std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", t);
    return text;
}

// "Hero, Knight, 2 Swordsman" from a roster, in order of first appearance.
std::string Roster(const std::vector<Engine::Handle<Units::UnitBase>>& units) {
    // A list of pairs instead of a map, because a map would sort by type and lose the order of
    // first appearance. The few types make the linear search cheap.
    std::vector<std::pair<UnitType, int>> counts;
    for (const auto& unit : units) {
        if (!unit) continue;
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == unit->unitType; });
        if (it == counts.end()) counts.push_back({unit->unitType, 1});
        else ++it->second;
    }
    std::string text;
    for (const auto& [type, count] : counts) {
        if (!text.empty()) text += ", ";
        text += (count > 1 ? std::to_string(count) + " " : std::string()) + KindName(type);
    }
    // An empty roster and one with nothing but dead handles both read "none".
    return text.empty() ? "none" : text;
}

} // namespace

void DemoWave::Report(const std::string& line) {
    if (!settings.report) return;
    std::fprintf(settings.report, "%s\n", line.c_str());
    std::fflush(settings.report);
}

std::string DemoWave::Wallet() const {
    return "gold " + std::to_string(_wallet->GetMoney()) + ", battle coins " + std::to_string(_wallet->GetLightCurrency()) +
           ", gems " + std::to_string(_wallet->GetHardCurrency());
}

// Presses a button and sets the earliest time for the next action. The time moves on even if the
// button is missing or the click fails, so a retry waits for the pace too. The callers advance
// their step only when this returns true.
bool DemoWave::Tap(Engine::Button* button) {
    _nextTap = runtime().time().time + settings.pace;
    return button && ClickButton(runtime(), *button);
}

void DemoWave::Start() {
    const Levels::WaveDefinition& wave = _levelManager->GetCurrentWaveDefinition();
    std::string map = "no map";
    // The map is recognized by a root object that bears the name of a known map; if several do,
    // the last one is reported.
    for (Engine::GameObject* root : runtime().activeScene().rootObjects())
        if (GameMaps().Find(root->name())) map = root->name();
    Report("level " + std::to_string(_playerData->GetLevel()) + ", wave " + std::to_string(_waveManager->GetCurrentWaveIndex() + 1) +
           "/" + std::to_string(_levelManager->GetWaveCount()) + " \"" + wave.waveName + "\" on " + map + " by " +
           (wave.isNight ? "night" : "day"));
    Report("enemies: " + Roster(_enemyArmyManager->enemies()));
    _nextTap = runtime().time().time + settings.pace;
}

// A state machine that follows the visible pop-ups: puzzle, shopping, start of the fight, the
// fight, its result. It acts at most once per pace, and a step whose pop-up is not shown yet just
// waits for a later frame.
void DemoWave::Update() {
    const double now = runtime().time().time;
    // Checked before the pace, so a step that never gets its pop-up still ends the run.
    if (_step != Step::Done && now > settings.timeLimit) {
        Finish("no result within " + Seconds(settings.timeLimit));
        return;
    }
    if (now < _nextTap) return;
    UI::Popups::PopupManager& popups = *_popupManager;
    switch (_step) {
    case Step::Puzzle:
        // The story dialogue of a first visit, read on line by line; then the puzzle plays itself.
        if (Engine::Button* next = FindButton(runtime(), "DialogueNextButton")) {
            // Only presses that went through are counted. While a dialogue button can be found,
            // the final pop-up of the puzzle is not looked at.
            if (Tap(next)) ++_dialoguePresses;
        } else if (Shown(popups.miniGameFinalPopup)) {
            if (_dialoguePresses > 0) Report("story dialogue: read to its end in " + std::to_string(_dialoguePresses) + " presses");
            const Engine::GameObject* board = _movePinMapManager->board();
            Report("puzzle: board \"" + (board ? board->name() : std::string("?")) + "\", " +
                   std::to_string(_movePinManager->coinCounter()) + " coins in the cup");
            // The step changes only if the click went through; otherwise the same branch runs
            // again after the pace.
            if (Tap(FindButton(*popups.miniGameFinalPopup, "CollectCoinsButton"))) _step = Step::Shopping;
        }
        break;
    case Step::Shopping:
        // Shop does one thing per call and is called again until it has confirmed the army and
        // moved the step on.
        if (Shown(popups.warriorShopPopup)) Shop();
        break;
    case Step::WaitFight:
        if (Shown(popups.startBattlePopup)) {
            Report("fight: " + std::to_string(_playerArmyManager->playerArmies().size()) + " player units against " +
                   std::to_string(_enemyArmyManager->enemies().size()) + " enemies");
            if (Tap(FindButton(*popups.startBattlePopup, "FightButton"))) {
                // Battle time is counted from two sixtieths of a second after the press, about
                // 0.03 s.
                _fightStart = now + 2.0 / 60.0;
                _step = Step::Fighting;
            }
        }
        break;
    case Step::Fighting: {
        // Refers to the handles in the pop-up manager without copying them, which is fine as the
        // table lives only within this case.
        struct Ending {
            const Engine::Handle<Engine::GameObject>& popup;
            const char* name;
            const char* button;
        };
        // Pairs each way a battle can end with the button that leaves it. The first one shown, in
        // this order, is taken.
        const Ending endings[] = {{popups.winPopup, "WinPopup", "NextWaveButton"},
                                  {popups.finalWinPopup, "FinalWinPopup", "CollectButton"},
                                  {popups.losePopup, "LosePopup", "BackToMenuButton"}};
        for (const Ending& ending : endings) {
            if (!Shown(ending.popup)) continue;
            _outcome = ending.name;
            Report("pop-up: " + _outcome + " after " + Seconds(now - _fightStart) + " of battle");
            Report("survivors: " + Roster(_playerArmyManager->playerArmies()));
            Engine::Button* button = FindButton(*ending.popup, ending.button);
            if (!button) {
                Finish("the pop-up has no " + std::string(ending.button));
                return;
            }
            // Reports what the button did in the frame it is pressed, before the next scene loads.
            const std::string label = ending.button;
            // The label is captured by value because the loop's variables are gone when the button
            // is pressed, at least kResultPause later.
            button->onClick.AddListener(*this, [this, label] {
                Report("pressed " + label);
                Report("wallet after: " + Wallet());
                const std::filesystem::path file = Player::PlayerArmyManager::SaveFilePath();
                // Stays "none" if the save file cannot be read, which tells a missing army from a
                // saved one with 0 units.
                std::string army = "none";
                if (auto text = Engine::Files::ReadAllText(file)) {
                    Player::ArmySaveWrapper saved;
                    Engine::JsonUtility::FromJsonOverwrite(*text, saved);
                    army = std::to_string(saved.units.size()) + " units";
                }
                // Read from the stored preferences, not from this scene's managers. The wave index
                // counts from 0 here, whereas the line written by Start counts from 1.
                Finish("wave index after: " + std::to_string(Engine::PlayerPrefs::GetInt(Basic::SaveKeyStrings::CURRENT_WAVE_INDEX, 0)) +
                       "; player level " + std::to_string(Engine::PlayerPrefs::GetInt(Basic::SaveKeyStrings::PLAYER_LEVEL, 1)) +
                       "; army file: " + army);
            });
            _step = Step::Result;
            // Replaces the usual pace for this one press, so the pop-up can be seen for a while.
            _nextTap = now + kResultPause;
            _resultButton = ending.button;
            return;
        }
        break;
    }
    case Step::Result:
        // The press runs the listener added above, whose Finish sets the step to Done. If the
        // click does not go through, it is tried again after the pace.
        for (const auto* popup : {&popups.winPopup, &popups.finalWinPopup, &popups.losePopup})
            if (Shown(*popup))
                if (Engine::Button* button = FindButton(**popup, _resultButton)) Tap(button);
        break;
    case Step::Done: break;
    }
}

// Each call first reports what the previous tap did, judged by the number of spawned units, and
// then makes one new tap: the undo, a purchase or the confirmation.
void DemoWave::Shop() {
    Player::PlayerArmyManager& army = *_playerArmyManager;
    UI::Popups::PopupManager& popups = *_popupManager;
    // These three hold together only before the first purchase, so the balance is written before
    // anything is spent.
    if (_bought == 0 && _lastOffer.empty() && !_undone) Report("wallet before: " + Wallet());
    const std::size_t bought = army.spawnedUnits().size();
    if (bought > _bought)
        Report("bought " + _lastOffer + " for " + std::to_string(_lastPrice) + "; " + std::to_string(_wallet->GetLightCurrency()) +
               " battle coins left");
    else if (bought < _bought)
        Report("undo: " + _lastOffer + " taken back; " + std::to_string(_wallet->GetLightCurrency()) + " battle coins");
    // An offer was tapped but the number of units did not change. The price is set to 0 before the
    // undo, so that an undo without effect does not count as a refusal.
    const bool refused = !_lastOffer.empty() && bought == _bought && _lastPrice > 0;
    _bought = bought;

    // Exactly one undo, right after the first purchase. The flag is set before the tap, so it is
    // not tried again even if the button is missing.
    if (!_undone && bought == 1) {
        _undone = true;
        _lastPrice = 0;
        Tap(FindButton(*popups.warriorShopPopup, "UndoButton"));
        return;
    }
    // The offers as the player sees them: those without their overlay can be paid.
    std::vector<Shop::ShopItem*> offers = popups.warriorShopPopup->GetComponentsInChildren<Shop::ShopItem>();
    const std::size_t free = army.playerSpawnPoints ? army.playerSpawnPoints->spawnPoints.size() : 0;
    Shop::ShopItem* pick = nullptr;
    // Buying ends at a refusal or when the units owned and bought fill the spawn points: with 5
    // points, 3 owned and 2 bought leave no room. Without spawn points nothing is bought.
    if (!refused && army.playerArmies().size() + bought < free)
        for (std::size_t k = 0; k < std::size(kRecruiting) && !pick; ++k) {
            // Starts at the current wish and goes round the list once. With a preference of 6,
            // Worker is tried first, then WarriorHeavy, until an offer that can be paid is found.
            const UnitType wanted = kRecruiting[(static_cast<std::size_t>(_preference) + k) % std::size(kRecruiting)];
            for (Shop::ShopItem* offer : offers)
                if (offer->unitType == wanted && !(offer->blockWrapper && offer->blockWrapper->activeSelf())) pick = offer;
        }
    if (!pick) {
        Report("army: " + Roster(army.spawnedUnits()) + " bought, " + std::to_string(_wallet->GetLightCurrency()) +
               " battle coins kept");
        if (Tap(FindButton(*popups.warriorShopPopup, "ConfirmButton"))) _step = Step::WaitFight;
        return;
    }
    // Moves on by one per purchase, even if a later wish had to stand in, so the army stays mixed.
    ++_preference;
    // Name and price are kept for the next call, which is when the result of this tap is reported.
    _lastOffer = KindName(pick->unitType);
    _lastPrice = pick->price();
    Tap(pick->GetComponent<Engine::Button>());
}

void DemoWave::Finish(const std::string& line) {
    // The first caller wins: a later one neither adds a closing line nor asks to quit again.
    if (_step == Step::Done) return;
    _step = Step::Done;
    Report(line);
    runtime().RequestQuit();
}

void RegisterDemoWave(Engine::Runtime& runtime, DemoWaveDef settings) {
    RegisterScenes(runtime);
    if (settings.level > 0) runtime.prefs().SetInt(Basic::SaveKeyStrings::PLAYER_LEVEL, settings.level);
    // The setting counts waves from 1 and the preference from 0, so wave 3 is stored as 2. Zero or
    // less, here and for the level, leaves the stored value as it is.
    if (settings.wave > 0) runtime.prefs().SetInt(Basic::SaveKeyStrings::CURRENT_WAVE_INDEX, settings.wave - 1);
    // The flag is shared between all copies of the builder. Only the first battle scene gets the
    // demo and the pin player; a battle loaded after it is built without them.
    auto first = std::make_shared<bool>(true);
    runtime.RegisterScene(kBattleScene, "Battle", [settings, first](Engine::Scene& scene) {
        BuildBattleScene(scene);
        if (!*first) return;
        *first = false;
        Engine::GameObject& demo = scene.CreateObject("DemoWave");
        demo.AddComponent<DemoWave>().settings = settings;
        demo.AddComponent<PinPlayer>();
    });
}

} // namespace GAME::Scenes
