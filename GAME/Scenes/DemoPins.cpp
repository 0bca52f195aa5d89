// The coin puzzle demo.
#include "GAME/Scenes/DemoPins.h"

#include <cstdlib>
#include <memory>

#include "Engine/Core/Application.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneManager.h"
#include "Engine/Input/Input.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/BattleScreens.h"
#include "GAME/Scenes/ButtonClick.h"
#include "GAME/Scenes/GameSounds.h"
#include "GAME/Scenes/MovePinBoards.h"
#include "GAME/Scenes/MovePinKit.h"
#include "GAME/Scenes/PinPlayer.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scenes/ScreenParts.h"
#include "GAME/Scripts/Basic/CurrencyView.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/MovePinMiniGame/MiniGameSwitcher.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinManager.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinMapManager.h"
#include "GAME/Scripts/Shop/ShopManager.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;

bool Shown(const Handle<GameObject>& popup) { return popup && popup->activeInHierarchy(); }

// The buffer holds 32 characters and snprintf cuts longer text to fit. Two decimals are kept, so
// 2.5 gives "2.50 s".
std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", t);
    return text;
}

// "12 gold and 6 grey coins, 1 multiplier (X2), 1 hazard"
std::string Describe(const PinBoardDef& board) {
    // Blocks count as whole rectangles: an active block of 3 columns and 4 rows adds 12 gold, an
    // inactive one of 2 by 3 adds 6 grey. With 5 pins the text then starts "5 pins, 12 gold and 6
    // grey coins"; without inactive blocks the grey part is left out.
    int gold = 0, grey = 0;
    for (const CoinBlockDef& block : board.coins) (block.active ? gold : grey) += block.columns * block.rows;
    std::string text = std::to_string(board.pins.size()) + " pins, " + std::to_string(gold) + " gold";
    if (grey > 0) text += " and " + std::to_string(grey) + " grey";
    text += " coins";
    if (!board.multipliers.empty()) {
        text += ", " + std::to_string(board.multipliers.size()) + (board.multipliers.size() == 1 ? " multiplier (" : " multipliers (");
        // The space goes before every entry but the first, so values 2 and 3 read "(X2 X3)".
        for (std::size_t i = 0; i < board.multipliers.size(); ++i)
            text += (i ? " " : "") + std::string("X") + std::to_string(board.multipliers[i].value);
        text += ")";
    }
    if (!board.hazards.empty()) text += ", " + std::to_string(board.hazards.size()) + (board.hazards.size() == 1 ? " hazard" : " hazards");
    return text;
}

// The listener keeps a handle, not the reference, and looks the target up again at each click;
// once the target is gone the click does nothing. The target is also passed to AddListener beside
// the callback.
template <class T> void Bind(Button& button, T& target, void (T::*handler)()) {
    Handle<T> handle(&target);
    button.onClick.AddListener(target, [handle, handler] {
        if (T* t = handle.get()) (t->*handler)();
    });
}

// Builds from the services outward: the final pop-up comes before the puzzle, which is given its
// coin text, and its buttons are bound only after the puzzle has returned its manager. DemoPins is
// added last and follows the game through the pop-ups set here.
void BuildDemoPins(Scene& scene, const DemoPinsDef& settings) {
    const PinBoards& boards = GamePinBoards();
    Camera& camera = ScreenParts::ScreenCamera(scene);

    GameObject& root = scene.CreateObject("Services");
    root.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
    auto service = [&root](const char* name) -> GameObject& { return GameObject::Create(name, &root.transform()); };
    AddAudioManager(service("AudioManager"));
    service("Wallet").AddComponent<Basic::Wallet>();
    auto& popups = service("PopupManager").AddComponent<UI::Popups::PopupManager>();
    service("ShopManager").AddComponent<Shop::ShopManager>(); // no offers: the demo ends where the shop opens

    // The top bar shows the battle coins the payout brings.
    Canvas& hudCanvas = UIFactory::CreateCanvas("HUD", 20);
    HudView hud = BuildHud(hudCanvas.transform());
    auto& currency = hudCanvas.gameObject().AddComponent<Basic::CurrencyView>();
    currency.softCurrencyDisplayText = hud.soft;
    currency.lightCurrencyDisplayText = hud.light;
    currency.hardCurrencyDisplayText = hud.hard;
    const int count = static_cast<int>(boards.boards.size());
    if (Transform* caption = hud.wave->transform().parent()->Find("Caption"))
        if (auto* text = caption->gameObject().GetComponent<Text>()) text->SetText("BOARD");
    // A board drawn at random is not known yet at this point, so its number shows as "?"; board 2
    // of 5 shows as "2/5".
    hud.wave->SetText(settings.board > 0 ? std::to_string(settings.board) + "/" + std::to_string(count) : "?/" + std::to_string(count));

    // The final pop-up, and where the battle's shop would open the end of the demo.
    Canvas& popupCanvas = UIFactory::CreateCanvas("Popups", 30);
    MiniGameFinalView final = BuildMiniGameFinalPopup(popupCanvas.transform());
    RectTransform& end = UIFactory::CreateStretched("DemoEndPopup", popupCanvas.transform());
    UIFactory::CreateImage("Dim", end.transform(), {0, 0}, {0, 0}, Color::FromBytes(6, 8, 14, 170)).rectTransform().SetAnchors({0, 0}, {1, 1});
    Image& panel = UIFactory::CreateImage("Panel", end.transform(), {0, 40}, {860, 560}, Color::FromBytes(30, 37, 54, 248),
                                          UIFactory::RoundedSprite());
    Text& summary = UIFactory::CreateText("Summary", panel.transform(), "", {0, 130}, {800, 200}, 52, Color::FromBytes(255, 204, 64));
    UIFactory::CreateText("Line", panel.transform(), "In a battle the unit shop opens now.", {0, 10}, {800, 60}, 38,
                          Color::FromBytes(198, 208, 226));
    Button& again = UIFactory::CreateButton("PlayAgainButton", panel.transform(), "<b>Play again</b>", {0, -150}, {460, 130},
                                            Color::FromBytes(56, 158, 72));
    // Loads the index this scene is registered under, so the builder runs again with the same
    // settings and a new DemoPins starts with its flags cleared.
    again.onClick.AddListener([] { SceneManager::LoadScene(kBattleScene); });
    // Must start hidden: DemoPins::Update takes this panel being active as the sign that the
    // payout is done, and would otherwise finish in its first frame.
    end.gameObject().SetActive(false);
    popups.miniGameFinalPopup = final.popup;
    popups.warriorShopPopup = &end.gameObject();

    MovePinGameDef def;
    def.pulls = boards.pulls;
    const auto& templates = GamePinBoardTemplates();
    // Boards given in the settings win over a board number, and the number wins over the full set.
    // Numbers count from 1, so 3 picks templates[2]; the number must not exceed the count of
    // templates.
    if (!settings.boards.empty()) def.boards = settings.boards;
    else if (settings.board > 0) def.boards = {templates[static_cast<std::size_t>(settings.board - 1)]};
    else def.boards = templates;
    MovePinGame puzzle = BuildMovePinGame(scene, root, camera, final.coins, def);
    Bind(*final.collect, *puzzle.manager, &MovePinMiniGame::MovePinManager::CloseGame);
    Bind(*final.retry, *puzzle.manager, &MovePinMiniGame::MovePinManager::RestartGame);

    GameObject& demoObject = scene.CreateObject("DemoPins");
    auto& demo = demoObject.AddComponent<DemoPins>();
    demo.settings = settings;
    demo.summary = &summary;
    // Without the scripted player nothing here pulls pins, which leaves the board to the user's
    // taps.
    if (settings.scripted) {
        auto& player = demoObject.AddComponent<PinPlayer>();
        player.blunder = settings.blunder;
        player.report = settings.report;
    }
}

} // namespace

void DemoPins::Report(const std::string& line) const {
    if (!settings.report) return;
    std::fprintf(settings.report, "%s\n", line.c_str());
    // Flushed line by line, so a reader of a pipe or log sees each line at once.
    std::fflush(settings.report);
}

// The balance is noted before the puzzle is switched on, because the payout is later worked out as
// a difference: 50 at the start and 80 at the end make 30.
void DemoPins::Start() {
    _lightAtStart = _wallet->GetLightCurrency();
    _miniGameSwitcher->SwitchMiniGame(true); // no story dialogue here
}

void DemoPins::Update() {
    const double now = runtime().time().time;
    // Tested before the finished flag, so Escape still quits while the end panel is up; Finish
    // then adds no second line.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        Finish("demo: quitting");
        Application::Quit();
        return;
    }
    if (_finished) return;
    UI::Popups::PopupManager& popups = *_popupManager;
    MovePinMiniGame::MovePinManager& manager = *_movePinManager;
    // Waits, frame after frame, until the map manager has a board, then describes it once. The
    // number is found by name: a match at i = 2 prints as 3, and a name missing from the data
    // prints as 0.
    if (!_described) {
        if (GameObject* board = _movePinMapManager->board()) {
            _described = true;
            const PinBoards& boards = GamePinBoards();
            int index = 0;
            for (std::size_t i = 0; i < boards.boards.size(); ++i)
                if (boards.boards[i].name == board->name()) index = static_cast<int>(i) + 1;
            const PinBoardDef* def = boards.Find(board->name());
            Report("board " + std::to_string(index) + "/" + std::to_string(boards.boards.size()) + " \"" + board->name() + "\": " +
                   std::to_string(manager.pinNum) + " pulls, " + (def ? Describe(*def) : std::string("not in the data")));
        }
    }
    const bool shopShown = Shown(popups.warriorShopPopup);
    // Stops updating once the shop panel shows, so the count reported is that of the last frame
    // before it opened.
    if (!shopShown) _coinsInCup = manager.coinCounter();
    // Reported for the first showing only; a retry does not clear the flag. The coins read -1 if
    // there is no text, and atoi gives 0 for text that does not begin with a number.
    if (!_popupSeen && Shown(popups.miniGameFinalPopup)) {
        _popupSeen = true;
        _popupCoins = manager.finalPopupCoinText ? std::atoi(manager.finalPopupCoinText->text.c_str()) : -1;
        Report("final pop-up: " + std::to_string(_popupCoins) + " coins, at " + Seconds(now));
        _collectAt = now + settings.collectPause;
    }
    // Seen at 41.5 with a pause of 1, the pop-up is collected from 42.5 on. The flag takes the
    // result of the click, so a missing button or a refused click is tried again next frame.
    if (settings.scripted && _popupSeen && !_collectPressed && now >= _collectAt) {
        Button* collect = popups.miniGameFinalPopup ? FindButton(*popups.miniGameFinalPopup, "CollectCoinsButton") : nullptr;
        _collectPressed = collect && ClickButton(runtime(), *collect);
    }
    if (shopShown) {
        _payout = _wallet->GetLightCurrency() - _lightAtStart;
        if (Text* text = summary.get()) text->SetText("<b>+" + std::to_string(_payout) + " battle coins</b>");
        Report("coins in the cup: " + std::to_string(_coinsInCup));
        Finish("payout: " + std::to_string(_payout) + " battle coins");
        return;
    }
    // Reached only while the shop is closed, so a payout in the same frame wins over the limit. A
    // player has no limit.
    if (settings.scripted && now > settings.timeLimit) Finish("no payout within " + Seconds(settings.timeLimit));
}

// Only the first call counts, so one outcome is reported. Unscripted, the application keeps
// running and the end panel stays usable.
void DemoPins::Finish(const std::string& line) {
    if (_finished) return;
    _finished = true;
    Report(line);
    if (settings.scripted) runtime().RequestQuit();
}

void RegisterDemoPins(Runtime& runtime, DemoPinsDef settings) {
    // The settings are captured by copy because the builder runs at each load of the scene, long
    // after this call has returned.
    runtime.RegisterScene(kBattleScene, "DemoPins", [settings](Scene& scene) { BuildDemoPins(scene, settings); });
}

} // namespace GAME::Scenes
