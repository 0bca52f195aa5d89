// The autoplay bot.
#include "GAME/Scenes/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Button.h"
#include "GAME/Scenes/MovePinBoards.h"
#include "GAME/Scenes/MovePinKit.h"
#include "GAME/Scenes/Scenes.h"

namespace GAME::Scenes {
namespace {

// The round of kinds the bot recruits, as the offers name them: heavy and ranged first, and
// cheap ones to spend what is left.
constexpr const char* kRecruitRound[] = {"WarriorHeavy", "Archer", "WarriorLight", "Mage", "WarriorLight", "Archer", "Worker"};
// Offers and cards are found by object name, prefix plus kind: "Offer Archer" in the shop, "Card
// Archer" on the warriors list. The spelling of a kind must match in both for a bought kind to
// become an upgrade candidate.
constexpr const char* kOfferPrefix = "Offer ";
constexpr const char* kCardPrefix = "Card ";
constexpr const char* kHero = "Hero";
constexpr float kFightLook = 0.25f;   // game seconds between looks during a fight
constexpr float kUnknownPinWait = 1.0f; // between taps on a board the data does not know

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// "Level 3 · wave 2" (the loading screen): 3; 0 when it names no level.
int LevelOf(const std::string& line) {
    const std::size_t at = line.find("Level ");
    if (at == std::string::npos) return 0;
    // The cut at "Level " keeps any digits earlier in the line from being taken for the level.
    return static_cast<int>(ScreenReader::Amount(std::string_view(line).substr(at)).value_or(0));
}

// "1 unit", "3 units".
std::string Count(int count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

const char* EndName(AutoplayRecord::End end) {
    switch (end) {
    case AutoplayRecord::End::Playing: return "playing";
    case AutoplayRecord::End::Done: return "done";
    case AutoplayRecord::End::GaveUp: return "gave up";
    case AutoplayRecord::End::Stuck: return "stuck";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// For example "level 3, wave 2/5: won in 41.3 s (fight 30.2 s); +12 battle coins, 3 units bought,
// 1 survivor". A level of 0 prints as "?".
std::string DescribeVisit(const WaveVisit& visit) {
    const std::string level = visit.level > 0 ? std::to_string(visit.level) : "?";
    return "level " + level + ", wave " + std::to_string(visit.wave) + "/" + std::to_string(visit.waves) + ": " +
           (visit.won ? "won" : "lost") + " in " + Seconds(visit.gameTime) + " (fight " + Seconds(visit.fightTime) + "); +" +
           std::to_string(visit.lightEarned) + " battle coins, " + Count(visit.unitsBought, "unit") + " bought, " +
           Count(visit.survivors, "survivor");
}

std::string DescribeTry(const LevelTry& attempt, int tries) {
    const std::string level = "level " + (attempt.level > 0 ? std::to_string(attempt.level) : std::string("?"));
    if (attempt.won)
        return level + ": won on try " + std::to_string(attempt.attempt) + "; reward " + std::to_string(attempt.goldReward) +
               " gold, " + std::to_string(attempt.gemReward) + (attempt.gemReward == 1 ? " gem" : " gems");
    return level + ": lost at wave " + std::to_string(attempt.lostAtWave) + " (try " + std::to_string(attempt.attempt) + " of " +
           std::to_string(tries) + ")";
}

// Totals come from the recorded lists, so losses count among the level tries: two losses and then
// a win read "1 of 3 level tries won".
std::string DescribeSummary(const AutoplayRecord& record) {
    int wavesWon = 0, bought = 0, light = 0, upgrades = 0;
    for (const WaveVisit& visit : record.waves) {
        wavesWon += visit.won ? 1 : 0;
        bought += visit.unitsBought;
        light += visit.lightEarned;
    }
    for (const MenuVisit& menu : record.menus)
        for (const auto& [kind, count] : menu.upgrades) upgrades += count;
    std::string text = "summary: " + std::to_string(record.levelsWon) + " of " + std::to_string(record.levels.size()) +
                       " level tries won, " + std::to_string(wavesWon) + " of " + std::to_string(record.waves.size()) +
                       " waves won; " + std::to_string(light) + " battle coins earned, " + std::to_string(bought) +
                       " units bought, " + std::to_string(upgrades) + " upgrades; " + Seconds(record.gameTime) +
                       " of game time; " + EndName(record.end);
    // A bot that is done passes an empty reason, and its line ends at the word "done".
    if (!record.why.empty()) text += ": " + record.why;
    return text;
}

void Autoplay::Start() {
    // The reader must exist before the routine starts, since the routines dereference it without a
    // check.
    _screen.emplace(runtime());
    StartRoutine(Play());
}

double Autoplay::Now() const { return runtime().time().time; }

void Autoplay::Line(const std::string& line) const {
    if (settings.onLine) settings.onLine(line);
}

// The first call decides the outcome and later ones return at once. The record is filled before
// the summary is written, because the summary is built from it. Nothing is aborted here: the loops
// of Play and Fight stop when they next test finished().
void Autoplay::Finish(AutoplayRecord::End end, std::string why) {
    if (finished()) return;
    _record.end = end;
    _record.why = std::move(why);
    _record.gameTime = Now();
    Line(DescribeSummary(_record));
    if (settings.quitWhenDone) runtime().RequestQuit();
}

void Autoplay::Look() {
    _screen->Look();
    NoticeVisit();
}

// A battle scene of its own shows its wave counter: a new visit begins.
void Autoplay::NoticeVisit() {
    // While the counter of the current visit still exists, this is the same visit and its figures
    // must not be reset. Once that object is gone with its scene the handle is empty, and the next
    // counter shown opens a new visit.
    if (_visitHud) return;
    Engine::GameObject* hud = _screen->Shown("HUD");
    Engine::GameObject* counter = hud ? _screen->Shown("Counter", hud) : nullptr;
    const std::optional<std::string> text = _screen->Text("Wave", "Counter", hud);
    if (!counter || !text) return;
    _visitHud = counter;
    _visit = WaveVisit{};
    _visit.level = _level;
    _visit.wave = static_cast<int>(ScreenReader::Amount(*text).value_or(0));
    const std::size_t slash = text->find('/');
    // From "2/5" the wave is 2 and the text after the slash gives 5 waves; without a slash the
    // number of waves stays 0.
    _visit.waves = slash == std::string::npos ? 0 : static_cast<int>(ScreenReader::Amount(text->substr(slash + 1)).value_or(0));
    _visitStart = Now();
    // A stand-by value until Fight sets the real start: a visit that ends without passing through
    // Fight reports a fight time equal to its whole time.
    _fightStart = _visitStart;
    _visitEnded = false;
    _playedBoard = nullptr;
}

// A finger's tap on the button's centre, if a tap there would reach it; then a moment's pause.
Engine::Routine Autoplay::Tap(Engine::Handle<Engine::Button> button) {
    // The handle is resolved here, when the routine runs. An empty handle or a covered button
    // queues nothing, yet the pause below still passes, so callers can pass on a failed lookup and
    // simply look again afterwards.
    if (Engine::Button* b = button.get(); b && _screen->CanTap(*b))
        if (const std::optional<Engine::Vector2> at = ScreenReader::TapPoint(*b)) runtime().input().QueueTap(*at);
    co_await Engine::WaitForSeconds{settings.pace};
}

// The name is taken by value because the routine outlives the caller's expression: a temporary
// string must stay alive across the waits.
Engine::Routine Autoplay::TapNamed(std::string name) {
    Look();
    co_await Tap(_screen->Tappable(name));
}

// The main loop: look, act on the first thing that can be tapped, look again. The order of the
// branches is the priority, so dialogue and coins are dealt with before the shop. Each branch
// awaits its routine to the end, so two actions never overlap.
Engine::Routine Autoplay::Play() {
    double quietSince = Now();
    while (!finished()) {
        co_await Engine::WaitForSeconds{settings.look};
        Look();
        ScreenReader& screen = *_screen;
        bool acted = true;
        std::optional<ScreenReader::PuzzleView> puzzle;
        // Counted before the tap, so this is the number of presses tried, whether or not each one
        // advanced the dialogue.
        if (Engine::Button* next = screen.Tappable("DialogueNextButton")) {
            ++_visit.dialoguePresses;
            co_await Tap(next);
        } else if (Engine::Button* collect = screen.Tappable("CollectCoinsButton")) {
            co_await CollectCoins(collect);
        } else if ((puzzle = screen.Puzzle()) && _playedBoard != puzzle->board) {
            // A board already played falls through to the branches below. The assignment in the
            // condition still leaves the puzzle set, and that keeps the patience clock from
            // running while the board is on the screen.
            co_await PlayPuzzle(*puzzle);
        } else if (screen.Tappable("ConfirmButton")) {
            co_await Shop();
        } else if (Engine::Button* fight = screen.Tappable("FightButton")) {
            co_await Fight(fight);
        } else if (screen.Tappable("NextWaveButton")) {
            co_await EndBattle(Result::Win, "NextWaveButton");
        } else if (screen.Tappable("CollectButton")) {
            co_await EndBattle(Result::FinalWin, "CollectButton");
        } else if (screen.Tappable("BackToMenuButton")) {
            co_await EndBattle(Result::Lose, "BackToMenuButton");
        } else if (screen.Tappable("StartButton")) {
            co_await Menu();
        } else if (Engine::Button* map = screen.Tappable("MapTab"); map && !screen.Shown("MainScreen")) {
            co_await Tap(map); // a menu screen other than the map: back to it
        } else {
            acted = false;
        }
        // Waiting is fine (a loading screen, the puzzle's timer, coins falling); waiting long is not.
        if (acted || puzzle) quietSince = Now();
        else if (Now() - quietSince > settings.patience)
            Finish(AutoplayRecord::End::Stuck, "nothing to tap for " + Seconds(settings.patience));
    }
}

// The board's scripted solution when the bot knows the board; otherwise each pin once, in the
// board's order.
Engine::Routine Autoplay::PlayPuzzle(ScreenReader::PuzzleView puzzle) {
    Engine::Handle<Engine::GameObject> board = puzzle.board;
    Engine::Handle<Engine::Camera> camera = puzzle.camera;
    // Marked before the first tap, so that Play does not start the board again, even when the
    // routine leaves early.
    _playedBoard = board;
    PinOrder order;
    if (const PinBoardDef* known = GamePinBoards().Find(board->name())) {
        order = known->solution;
    } else {
        // The name "Pin A" gives the pin "A": the prefix is four characters long. Three such pins
        // are tapped about 1, 2 and 3 seconds after the start.
        for (Engine::Transform* child : board->transform().children())
            if (child->gameObject().name().starts_with("Pin ")) order.push_back({child->gameObject().name().substr(4), kUnknownPinWait});
    }
    for (const PinTap& tap : order) {
        // Each wait is counted from the previous pin, not from the start of the board.
        co_await Engine::WaitForSeconds{tap.wait};
        // The scene may have changed during the wait. Without the board or its camera there is
        // nothing left to aim at, so the rest of the order is dropped.
        if (!board || !camera || !board->activeInHierarchy()) co_return;
        Engine::Transform* pin = board->transform().Find("Pin " + tap.pin);
        // A missing pin is skipped after its wait has passed, so the later pins keep their timing.
        if (!pin) continue;
        // Worked out after the wait, so the tap goes to where the handle is on the screen now.
        const Engine::Vector3 at = PinHandleOnScreen(*camera, pin->gameObject());
        runtime().input().QueueTap({at.x, at.y});
    }
    co_await Engine::WaitForSeconds{settings.pace};
}

Engine::Routine Autoplay::CollectCoins(Engine::Handle<Engine::Button> collect) {
    // The earnings are the difference of the amounts shown around the tap: 40 before and 65 after
    // add 25. If either amount cannot be read, nothing is added.
    const std::optional<long long> before = _screen->AmountIn("BattleCoins", "Amount");
    co_await Tap(collect);
    Look();
    const std::optional<long long> after = _screen->AmountIn("BattleCoins", "Amount");
    if (before && after) _visit.lightEarned += static_cast<int>(*after - *before);
}

Engine::Routine Autoplay::Shop() {
    constexpr std::size_t kRound = std::size(kRecruitRound);
    Look();
    // The cap ends the shopping even if the screen keeps accepting purchases; normally one of the
    // breaks does.
    for (int purchase = 0; purchase < 100; ++purchase) {
        const std::optional<long long> coins = _screen->AmountIn("BattleCoins", "Amount");
        if (!coins) break;
        // The offers as they show: a price, and the overlay over those it cannot pay.
        Engine::Button* pick = nullptr;
        std::string kind;
        std::size_t turn = 0;
        const std::vector<Engine::Button*> offers = _screen->ButtonsStartingWith(kOfferPrefix);
        // The search starts where the round stands and wraps. With _offerTurn at 5 it tries
        // Archer, Worker, WarriorHeavy and so on, and takes the first kind that can be paid, so an
        // expensive kind is passed over rather than waited for.
        for (std::size_t k = 0; k < kRound && !pick; ++k) {
            const std::string wanted = kRecruitRound[(static_cast<std::size_t>(_offerTurn) + k) % kRound];
            for (Engine::Button* offer : offers) {
                Engine::GameObject& object = offer->gameObject();
                // The whole name is compared, and the overlay is looked for under this offer
                // alone, so another offer's overlay does not count.
                if (object.name() != kOfferPrefix + wanted || _screen->Shown("Blocked", &object) || !_screen->CanTap(*offer)) continue;
                const std::optional<long long> price = _screen->AmountIn("PriceTag", "Price", &object);
                if (!price || *price > *coins) continue;
                pick = offer;
                kind = wanted;
                turn = k;
                break;
            }
        }
        if (!pick) break;
        co_await Tap(pick);
        Look();
        const std::optional<long long> left = _screen->AmountIn("BattleCoins", "Amount");
        if (!left || *left >= *coins) break; // refused: the field is full
        // Counted only now that the coins shown have dropped; a tap without effect must not enter
        // the totals or make a kind an upgrade candidate.
        ++_visit.unitsBought;
        ++_bought[kind];
        // The round goes on after the kind bought, not after the one first wanted: from 5, with
        // Archer too dear and Worker bought at turn 1, it moves to (5 + 1 + 1) % 7 = 0,
        // WarriorHeavy.
        _offerTurn = static_cast<int>((static_cast<std::size_t>(_offerTurn) + turn + 1) % kRound);
    }
    co_await TapNamed("ConfirmButton");
}

Engine::Routine Autoplay::Fight(Engine::Handle<Engine::Button> fight) {
    co_await Tap(fight);
    // Tap has already paused for the pace after queueing, so taking it off puts the start at the
    // tap itself.
    _fightStart = Now() - settings.pace;
    while (!finished()) {
        Look();
        // The result button is only noticed here. Play finds it on its next look and hands it to
        // EndBattle, which knows from the button whether the wave or the level was won or lost.
        for (const char* result : {"NextWaveButton", "CollectButton", "BackToMenuButton"})
            if (_screen->Tappable(result)) co_return;
        if (Now() - _fightStart > settings.fightLimit) {
            Finish(AutoplayRecord::End::Stuck, "a fight without an end after " + Seconds(settings.fightLimit));
            co_return;
        }
        co_await Engine::WaitForSeconds{kFightLook};
    }
}

Engine::Routine Autoplay::EndBattle(Result result, std::string button) {
    // If the tap below misses, the button stays and Play calls this again. The flag keeps the
    // visit from being recorded twice and skips the reading pause on the repeat; only the tap is
    // tried again.
    if (!_visitEnded) {
        _visitEnded = true;
        _visit.won = result != Result::Lose;
        _visit.gameTime = Now() - _visitStart;
        _visit.fightTime = Now() - _fightStart;
        // Counted before the button is tapped, while the battle's figures are still on the field.
        _visit.survivors = _visit.won ? _screen->StandingFigures() : 0;
        _record.waves.push_back(_visit);
        Line(DescribeVisit(_visit));
        // Winning a wave that is not the last leaves the level try open. Only a final win or a
        // loss closes it and adds a LevelTry.
        if (result != Result::Win) {
            LevelTry attempt;
            attempt.level = _visit.level;
            attempt.won = result == Result::FinalWin;
            if (attempt.won) {
                // After two losses in a row the win is try 3, and the row starts again from 0. A
                // loss raises the counter first, so the first one is try 1.
                attempt.attempt = _lossesInRow + 1;
                attempt.goldReward = static_cast<int>(_screen->AmountIn("FinalWinPopup", "Gold").value_or(0));
                attempt.gemReward = static_cast<int>(_screen->AmountIn("FinalWinPopup", "Gems").value_or(0));
                _lossesInRow = 0;
                ++_record.levelsWon;
            } else {
                attempt.attempt = ++_lossesInRow;
                attempt.lostAtWave = _visit.wave;
            }
            _record.levels.push_back(attempt);
            Line(DescribeTry(attempt, settings.tries));
        }
        co_await Engine::WaitForSeconds{settings.resultPause};
    }
    co_await TapNamed(button);
}

Engine::Routine Autoplay::Menu() {
    // Both stops are tested before any gold is spent, and the goal comes first. Without the
    // returns the bot would go on to upgrade and start another battle.
    if (_record.levelsWon >= settings.levels) {
        Finish(AutoplayRecord::End::Done, "");
        co_return;
    }
    if (_lossesInRow >= settings.tries) {
        Finish(AutoplayRecord::End::GaveUp,
               "level " + std::to_string(_level) + " lost " + std::to_string(_lossesInRow) + " times in a row");
        co_return;
    }
    co_await Upgrade();
    Look();
    // Upgrade may leave the hero or warriors screen open, where the start button is out of reach;
    // the map tab brings it back.
    if (!_screen->Tappable("StartButton")) co_await TapNamed("MapTab");
    co_await TapNamed("StartButton");
    // The loading screen says where the army marches.
    Look();
    // The level read here is copied into the visit by NoticeVisit when the battle's counter
    // appears. If the loading screen is not seen, the previous level is kept.
    if (const std::optional<std::string> where = _screen->Text("LoadingScreen", "Where")) {
        _level = LevelOf(*where);
    }
}

// The hero has a tab of its own; other kinds are reached through their card, so the warriors list
// is opened first unless it is already showing.
Engine::Routine Autoplay::OpenUpgradeScreen(std::string kind) {
    if (kind == kHero) {
        co_await TapNamed("HeroTab");
        co_return;
    }
    Look();
    if (!_screen->Shown("WarriorsListScreen")) co_await TapNamed("WarriorsTab");
    co_await TapNamed(kCardPrefix + kind);
}

// Works in three steps: find the candidates, open each one's screen to read its price, then buy
// the cheapest until the gold shown no longer covers it. Prices are read from the screen again
// after each purchase, because an upgrade can change the next price.
Engine::Routine Autoplay::Upgrade() {
    MenuVisit visit;
    // The warriors list: which kinds are locked.
    co_await TapNamed("WarriorsTab");
    Look();
    std::map<std::string, bool> locked;
    for (Engine::Button* card : _screen->ButtonsStartingWith(kCardPrefix)) {
        // The lock is searched for under the card's parent, not under the card itself.
        Engine::Transform* slot = card->transform().parent();
        locked[card->gameObject().name().substr(std::string_view(kCardPrefix).size())] =
            slot && _screen->Shown("Lock", &slot->gameObject()) != nullptr;
    }
    const bool anyLocked = std::any_of(locked.begin(), locked.end(), [](const auto& entry) { return entry.second; });
    std::vector<std::string> candidates;
    // Pushed first, so that the strict comparison of prices below lets the hero win a tie.
    if (anyLocked) candidates.push_back(kHero);
    // Purchases are remembered over the whole run, so a kind bought in an earlier battle still
    // counts. A kind without a card on the list is left out.
    for (const auto& [kind, count] : _bought)
        if (auto it = locked.find(kind); it != locked.end() && !it->second) candidates.push_back(kind);

    // Each candidate's next price, from its upgrade screen.
    std::map<std::string, long long> prices;
    for (const std::string& kind : candidates) {
        co_await OpenUpgradeScreen(kind);
        Look();
        // A candidate whose price cannot be read gets no entry and is passed over when the
        // cheapest is chosen.
        if (_screen->Shown("WarriorScreen"))
            if (const std::optional<long long> price = _screen->AmountIn("UpgradeButton", "Price")) prices[kind] = *price;
    }
    // The price round ended on the last candidate's screen, so that one need not be opened again.
    std::string shown = candidates.empty() ? "" : candidates.back();
    while (!prices.empty()) {
        Look();
        const std::optional<long long> gold = _screen->AmountIn("Gold", "Amount");
        // The cheapest; the hero first among equals, as it comes first in the candidates.
        std::string pick;
        long long cheapest = std::numeric_limits<long long>::max();
        for (const std::string& kind : candidates)
            if (auto it = prices.find(kind); it != prices.end() && it->second < cheapest) {
                cheapest = it->second;
                pick = kind;
            }
        // If the cheapest cannot be paid, none can, and the shopping ends.
        if (!gold || pick.empty() || *gold < cheapest) break;
        if (pick != shown) {
            co_await OpenUpgradeScreen(pick);
            shown = pick;
            Look();
        }
        const std::optional<std::string> name = _screen->Text("WarriorScreen", "UnitName");
        // Read before the tap, to be compared with the level shown after it.
        const std::optional<long long> heroLevel = _screen->AmountIn("LevelPill", "Level");
        co_await TapNamed("UpgradeButton");
        Look();
        const std::optional<long long> goldAfter = _screen->AmountIn("Gold", "Amount");
        const std::optional<long long> price = _screen->AmountIn("UpgradeButton", "Price");
        // A falling gold amount is the sign of a purchase: 100 before and 70 after. Dropping the
        // entry otherwise keeps the loop finite, since each pass either spends gold or removes a
        // price.
        if (!goldAfter || *goldAfter >= *gold || !price) {
            prices.erase(pick); // the upgrade did not go through
            continue;
        }
        ++visit.upgrades[name.value_or(pick)];
        prices[pick] = *price;
        // A hero level may unlock kinds: the list tells, and the hero stays a candidate only
        // while one is locked.
        if (pick == kHero && heroLevel && _screen->AmountIn("LevelPill", "Level") != heroLevel) {
            co_await TapNamed("WarriorsTab");
            Look();
            bool stillLocked = false;
            for (Engine::Button* card : _screen->ButtonsStartingWith(kCardPrefix)) {
                const std::string kind = card->gameObject().name().substr(std::string_view(kCardPrefix).size());
                Engine::Transform* slot = card->transform().parent();
                const bool isLocked = slot && _screen->Shown("Lock", &slot->gameObject()) != nullptr;
                stillLocked = stillLocked || isLocked;
                // Only a kind that was locked at the last reading and is open now joins, so none
                // is added twice; it must also have been bought before.
                if (!isLocked && locked[kind] && _bought.count(kind)) {
                    candidates.push_back(kind);
                    co_await OpenUpgradeScreen(kind);
                    Look();
                    if (const std::optional<long long> next = _screen->AmountIn("UpgradeButton", "Price")) prices[kind] = *next;
                    shown = kind;
                }
                locked[kind] = isLocked;
            }
            // The hero stays in the candidates, but without a price it is no longer picked.
            if (!stillLocked) prices.erase(kHero);
        }
    }
    Look();
    visit.goldLeft = static_cast<int>(_screen->AmountIn("Gold", "Amount").value_or(0));
    // The map keeps the names sorted: "menu: upgraded Archer x2, Mage x1; 15 gold left".
    std::string line = "menu: ";
    if (visit.upgrades.empty()) line += "no upgrade";
    else {
        line += "upgraded";
        bool first = true;
        for (const auto& [kind, count] : visit.upgrades) {
            line += std::string(first ? " " : ", ") + kind + " x" + std::to_string(count);
            first = false;
        }
    }
    Line(line + "; " + std::to_string(visit.goldLeft) + " gold left");
    _record.menus.push_back(std::move(visit));
}

// The object is made in the persistent scene because the bot's routine must run on through the
// loads between menu and battle. The settings are moved in before its first frame, when Start
// begins to play.
Autoplay& AddAutoplay(Engine::Runtime& runtime, AutoplayDef settings) {
    RegisterScenes(runtime);
    Engine::GameObject& object = runtime.CreateObjectIn(runtime.persistentScene(), "Autoplay");
    Autoplay& bot = object.AddComponent<Autoplay>();
    bot.settings = std::move(settings);
    return bot;
}

} // namespace GAME::Scenes
