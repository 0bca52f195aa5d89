// The autoplay bot: plays the campaign as a player does, from what the screen shows, by taps.
//
// What it reads (ScreenReader): the buttons a tap would reach, found by their names; the texts
// shown (the currency amounts, the prices on the offers and the upgrade screen, the locks on the
// warriors list, the wave counter, the reward, the loading screen's "Level L · wave W"); the
// coin puzzle's board and its pins' handles through the puzzle's camera; and, for its report, the
// figures standing on the field when a battle ends. What it does: queue taps into the runtime's
// input, as the window does for a player. It never calls the game's logic (no shop, wave,
// puzzle or upgrade operation): a tap that reaches nothing has no effect and it looks again.
// It knows what a seasoned player knows: the boards' scripted solutions of the game data
// (boards.json), which it taps when it recognises a board by its name.
//
// How it plays: the story dialogue read on; the board's solution; in the shop the offers it can
// pay, round a mix of kinds, until nothing is affordable or a purchase is refused (the field is
// full); confirm; fight; the pop-up's button. In the menu it spends its gold on the cheapest next
// upgrade among the hero (while a kind is still locked: the hero's level unlocks kinds) and the
// unlocked kinds it has bought (ties go to the hero), then presses "To battle". It stops at the
// menu once it has won the levels asked for, or given up on a level lost `tries` times in a row;
// then it asks the runtime to quit. What it plays is saved as in play, so the next start
// continues where it stopped.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "GAME/Scenes/ScreenReader.h"

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace GAME::Scenes {

struct AutoplayDef {
    int levels = 1;               // levels to win before it stops, >= 1
    int tries = 3;                // losses of one level in a row before it gives up, >= 1
    float pace = 0.35f;           // game seconds between a tap and the next look, > 0 (a quick player)
    float look = 0.1f;            // game seconds between looks while nothing can be tapped, > 0
    float resultPause = 1.5f;     // game seconds a result pop-up is read before its button, >= 0
    float patience = 120.0f;      // game seconds with nothing to tap (outside a fight) before it is stuck
    float fightLimit = 900.0f;    // game seconds a fight may last before it is stuck
    bool quitWhenDone = true;     // ask the runtime to quit when it stops
    std::function<void(const std::string&)> onLine = {}; // each progress line, as it happens; empty: none
};

// One visit of the battle scene, as the bot saw it.
struct WaveVisit {
    int level = 0;           // from 1; 0 when no loading screen named it
    int wave = 0;            // from 1, as the wave counter shows it
    int waves = 0;           // of the level
    bool won = false;
    double gameTime = 0.0;   // game seconds from the scene's first look to the result pop-up
    double fightTime = 0.0;  // of those, from the fight button to the result pop-up
    int lightEarned = 0;     // battle coins the puzzle paid
    int unitsBought = 0;
    int survivors = 0;       // figures standing when the battle ended, the hero included; 0 after a loss
    int dialoguePresses = 0; // on the story dialogue of a first visit
};

// One try of a level: won at its last wave, or lost at some wave.
struct LevelTry {
    int level = 0;
    int attempt = 1;         // 1 for the first try since the last win
    bool won = false;
    int lostAtWave = 0;      // when lost
    int goldReward = 0, gemReward = 0; // as the final pop-up showed them
};

// The upgrades of one menu visit, by the name its card or tab shows.
struct MenuVisit {
    std::map<std::string, int> upgrades;
    int goldLeft = 0;
};

struct AutoplayRecord {
    enum class End { Playing, Done, GaveUp, Stuck };
    End end = End::Playing;
    std::string why;                 // for Stuck, what it saw; for GaveUp, the level
    std::vector<WaveVisit> waves;
    std::vector<LevelTry> levels;
    std::vector<MenuVisit> menus;
    int levelsWon = 0;
    double gameTime = 0.0;           // when it stopped
};

[[nodiscard]] const char* EndName(AutoplayRecord::End end);
// The progress lines the bot writes.
[[nodiscard]] std::string DescribeVisit(const WaveVisit& visit);
[[nodiscard]] std::string DescribeTry(const LevelTry& attempt, int tries);
[[nodiscard]] std::string DescribeSummary(const AutoplayRecord& record);

// Lives on an object that survives scene loads (AddAutoplay makes it), from the start-up scene on.
class Autoplay : public Engine::Behaviour {
public:
    AutoplayDef settings;

    [[nodiscard]] const AutoplayRecord& record() const { return _record; }
    [[nodiscard]] bool finished() const { return _record.end != AutoplayRecord::End::Playing; }

protected:
    void Start() override;

private:
    enum class Result { Win, FinalWin, Lose };

    // Each routine re-checks what it holds after every wait: a tap may load another scene.
    Engine::Routine Play();
    Engine::Routine Tap(Engine::Handle<Engine::Button> button);
    Engine::Routine TapNamed(std::string name);
    Engine::Routine PlayPuzzle(ScreenReader::PuzzleView puzzle);
    Engine::Routine CollectCoins(Engine::Handle<Engine::Button> collect);
    Engine::Routine Shop();
    Engine::Routine Fight(Engine::Handle<Engine::Button> fight);
    Engine::Routine EndBattle(Result result, std::string button);
    Engine::Routine Menu();
    Engine::Routine Upgrade();
    Engine::Routine OpenUpgradeScreen(std::string kind);

    void Look();
    void NoticeVisit();
    void Line(const std::string& line) const;
    void Finish(AutoplayRecord::End end, std::string why);
    [[nodiscard]] double Now() const;

    std::optional<ScreenReader> _screen; // made on the first frame, with the runtime
    AutoplayRecord _record;
    WaveVisit _visit;                  // the visit being played
    Engine::Handle<Engine::GameObject> _visitHud; // the battle scene's wave counter of that visit
    bool _visitEnded = false;          // its result was recorded
    Engine::Handle<Engine::GameObject> _playedBoard; // the puzzle board already played in this visit
    double _visitStart = 0.0, _fightStart = 0.0;
    int _level = 0;                    // as the loading screen named it
    int _lossesInRow = 0;
    std::map<std::string, int> _bought; // units bought, by the kind in the offer's name
    int _offerTurn = 0;                // where the round of kinds stands
};

// Registers the game's scenes with `runtime` and puts a bot on an object that survives scene
// loads; load the start-up scene (build index 0) to begin.
Autoplay& AddAutoplay(Engine::Runtime& runtime, AutoplayDef settings);

} // namespace GAME::Scenes
