// The battle scene's screens. Layout in reference units of a 1080 × 1920 portrait canvas; the
// smallest text is 30 units (15 pixels on the default 540 × 960 window), amounts 52 and up.
#include "GAME/Scenes/BattleScreens.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/BattleHud.h"
#include "GAME/Scenes/ScreenParts.h"
#include "GAME/Scenes/UnitFigures.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using namespace ScreenParts;

// Builds the battle's user interface as objects on a canvas: the top bar, army counts, pop-ups,
// unit shop, result banner and light tints. The Build functions return views of handles to labels,
// buttons and root objects, through which the scene's logic fills in amounts and shows screens.
// Nothing here reads the game's state, so amounts start as placeholders such as 0 or 1/1.
// Positions are offsets from an anchor in the parent, and creation order matters where one object
// has to lie over another.
const Color kDim = Color::FromBytes(6, 8, 14, 170);
const Color kBar = Color::FromBytes(14, 18, 28, 200);
const Color kBattleCoin = Color::FromBytes(96, 200, 236);
const Color kOrange = Color::FromBytes(232, 132, 36);
const Color kBlue = Color::FromBytes(60, 120, 220);


// The top bar captions Soft as gold, Light as battle coins and Hard as gems. Shop prices and the
// puzzle's coins use Light; the level's reward uses Soft and Hard.
enum class Currency { Soft, Light, Hard };

// A coloured disc with the currency's mark.
void CurrencyIcon(Transform& parent, Vector2 at, float size, Currency currency, Vector2 anchor = UIFactory::kCentre) {
    // Both this chain and the next end in Hard without testing for it, so a new currency would
    // look like a gem until each chain gets a branch for it.
    const Color color = currency == Currency::Soft ? kGold : currency == Currency::Light ? kBattleCoin : kGem;
    const char* mark = currency == Currency::Soft ? "<b>$</b>" : currency == Currency::Light ? "\u2726" : "\u25C6";
    Image& disc = UIFactory::CreateImage("Icon", parent, at, {size, size}, color, Disc(), anchor);
    // Icons also sit inside shop offers, so disc and mark let taps through to the button beneath.
    disc.raycastTarget = false;
    Text& text = UIFactory::CreateText("Mark", disc.transform(), mark, {0, 0}, {size, size}, size * 0.62f, kInk);
    text.raycastTarget = false;
}

// A pill of the top bar: icon, amount and a caption under it. Returns the amount's label.
Text& CurrencyPill(Transform& bar, const char* name, float x, Currency currency, const char* caption) {
    // Pills are 318 wide and placed 350 apart, which leaves 32 units between neighbours. The outer
    // ones end at 509 from the centre, inside the canvas's half width of 540.
    Image& pill = UIFactory::CreateImage(name, bar, {x, -66}, {318, 92}, Color::FromBytes(36, 44, 64, 240),
                                         UIFactory::RoundedSprite(), kTop);
    CurrencyIcon(pill.transform(), {-112, 0}, 72, currency);
    Text& amount = Label(pill.transform(), "Amount", "0", {36, 0}, {210, 84}, 54, Color::white(), TextAnchor::MiddleLeft);
    amount.text = "0";
    // The caption hangs on the bar, not on the pill, so it repeats the pill's x and anchor. Moving
    // or hiding the pill alone would leave the caption behind.
    Label(bar, "Caption", caption, {x, -134}, {318, 40}, 30, kSoftText, TextAnchor::MiddleCenter, kTop);
    return amount;
}

// The root is switched off before its content is built under it. Callers keep the root's object in
// their view, and activating that one object shows the whole screen.
RectTransform& FullScreen(Transform& canvas, const char* name) {
    RectTransform& rect = UIFactory::CreateStretched(name, canvas);
    rect.gameObject().SetActive(false);
    return rect;
}

// A modal pop-up: a dim over the whole screen (it takes every tap) and a panel in the middle.
Transform& ModalPanel(RectTransform& root, Vector2 size) {
    // A zero size with anchors in opposite corners makes the dim follow its parent's size. It is
    // created before the panel so that it lies behind it.
    UIFactory::CreateImage("Dim", root.transform(), {0, 0}, {0, 0}, kDim).rectTransform().SetAnchors({0, 0}, {1, 1});
    Image& panel = UIFactory::CreateImage("Panel", root.transform(), {0, 40}, size, kPanel, UIFactory::RoundedSprite());
    return panel.transform();
}

// Adds the bold tags itself, so callers pass the bare words.
Button& PanelButton(Transform& panel, const char* name, const char* label, Vector2 at, Vector2 size, Color color,
                    Vector2 anchor = UIFactory::kCentre) {
    return UIFactory::CreateButton(name, panel, std::string("<b>") + label + "</b>", at, size, color, anchor);
}

} // namespace

// The height is used as given, as an offset from the top anchor, so a bar below the edge needs a
// negative y such as the -232 from BuildHud. Each call adds a BattleHud to the canvas object, so
// call it once per canvas.
ArmyBarView BuildArmyBar(Transform& canvas, float y) {
    ArmyBarView view;
    // A pill per side: a disc of the side's colour with crossed swords, the count, a caption.
    auto side = [&canvas, y](const char* name, float x, Side which, const char* caption) -> Text& {
        Image& pill = UIFactory::CreateImage(name, canvas, {x, y}, {300, 96}, Color::FromBytes(36, 44, 64, 240),
                                             UIFactory::RoundedSprite(), kTop);
        pill.raycastTarget = false;
        const Color color = SideColor(which);
        Image& disc = UIFactory::CreateImage("Icon", pill.transform(), {-100, 0}, {74, 74}, color, Disc());
        disc.raycastTarget = false;
        Label(disc.transform(), "Mark", "\u2694", {0, 0}, {74, 74}, 46, kInk);
        Text& count = Label(pill.transform(), "Count", "0", {40, 10}, {200, 64}, 54, Color::white());
        Label(pill.transform(), "Caption", caption, {40, -30}, {200, 32}, 24, color);
        return count;
    };
    // At 370 from the centre and 300 wide, a pill covers 220 to 520 on its side. That leaves 20
    // units beside the 400 wide wave pill that BuildHud puts between them.
    view.players = &side("PlayerArmy", -370, Side::Player, "army");
    view.enemies = &side("EnemyArmy", 370, Side::Enemy, "enemy");
    // The component gets the same two labels the view returns. Its level label is not set here,
    // because a bar built alone has none; BuildHud adds it afterwards.
    auto& hud = canvas.gameObject().AddComponent<BattleHud>();
    hud.playerCount = view.players;
    hud.enemyCount = view.enemies;
    view.hud = &hud;
    return view;
}

// The bar is just a backdrop: pills and labels are children of the canvas, not of the bar, so
// hiding the bar would not hide them.
HudView BuildHud(Transform& canvas) {
    HudView view;
    Image& bar = UIFactory::CreateImage("TopBar", canvas, {0, 0}, {0, 170}, kBar, nullptr, kTop);
    // Anchored to both top corners, the bar takes the canvas's width plus its own width of 0. The
    // pivot on its top edge makes the 170 units hang down from the screen's edge.
    bar.rectTransform().SetAnchors({0, 1}, {1, 1});
    bar.rectTransform().SetPivot({0.5f, 1.0f});
    bar.rectTransform().SetAnchoredPosition({0, 0});
    bar.raycastTarget = false;
    view.soft = &CurrencyPill(canvas, "Gold", -350, Currency::Soft, "gold");
    view.light = &CurrencyPill(canvas, "BattleCoins", 0, Currency::Light, "battle coins");
    view.hard = &CurrencyPill(canvas, "Gems", 350, Currency::Hard, "gems");

    // The level and the wave in one pill between the armies' counts.
    Image& wave = UIFactory::CreateImage("Wave", canvas, {0, -232}, {400, 96}, Color::FromBytes(36, 44, 64, 240),
                                         UIFactory::RoundedSprite(), kTop);
    wave.raycastTarget = false;
    Label(wave.transform(), "LevelCaption", "LEVEL", {-100, 24}, {180, 40}, 28, kSoftText);
    view.level = &Label(wave.transform(), "Level", "1", {-100, -14}, {180, 60}, 50, Color::white());
    Label(wave.transform(), "Caption", "WAVE", {90, 24}, {200, 40}, 28, kSoftText);
    view.wave = &Label(wave.transform(), "Counter", "1/1", {90, -14}, {200, 60}, 50, kGold);
    view.armies = BuildArmyBar(canvas, -232);
    // Handed over here because BuildArmyBar has no level label of its own.
    view.armies.hud->levelText = view.level;
    return view;
}

BannerView BuildResultBanner(Transform& canvas) {
    BannerView view;
    RectTransform& root = FullScreen(canvas, "ResultBanner");
    // High on the screen: the camera frames the survivors in the middle.
    Image& band = UIFactory::CreateImage("Band", root.transform(), {0, 0}, {0, 300}, kPanel);
    // Equal lower and upper anchors make a strip of fixed height across the full width. On a 1920
    // high canvas its middle is 0.74 × 1920, about 1421 units from the bottom, so it covers
    // roughly 1271 to 1571.
    band.rectTransform().SetAnchors({0, 0.74f}, {1, 0.74f});
    band.rectTransform().SetSizeDelta({0, 300});
    band.raycastTarget = false;
    view.title = &Label(band.transform(), "Title", "", {0, 50}, {1000, 130}, 100, kGold);
    view.line = &Label(band.transform(), "Line", "", {0, -70}, {1000, 80}, 42, kSoftText);
    view.root = &root.gameObject();
    return view;
}

// Stands alone so that a scene can have this pop-up without the others; BuildPopups calls it and
// copies the handles into its own view.
MiniGameFinalView BuildMiniGameFinalPopup(Transform& canvas) {
    MiniGameFinalView view;
    // The coins in the cup, paid as battle coins on collect.
    RectTransform& puzzle = FullScreen(canvas, "MiniGameFinalPopup");
    Transform& puzzlePanel = ModalPanel(puzzle, {860, 820});
    Label(puzzlePanel, "Title", "<b>COINS IN THE CUP</b>", {0, 300}, {820, 110}, 72, kGold);
    Label(puzzlePanel, "Line", "Each coin is a battle coin\nto recruit your army", {0, 180}, {800, 120}, 40, kSoftText);
    CurrencyIcon(puzzlePanel, {-110, 30}, 110, Currency::Light);
    view.coins = &Label(puzzlePanel, "Amount", "0", {70, 30}, {260, 120}, 96, Color::white(), TextAnchor::MiddleLeft);
    view.collect = &PanelButton(puzzlePanel, "CollectCoinsButton", "Collect", {0, -130}, {460, 130}, kGreen);
    view.retry = &PanelButton(puzzlePanel, "RetryPuzzleButton", "New board", {0, -275}, {360, 100}, kBlue);
    Label(puzzlePanel, "RetryLine", "(these coins are lost)", {0, -355}, {600, 40}, 30, kSoftText);
    view.popup = &puzzle.gameObject();
    return view;
}

// Creates the pop-ups as siblings on one canvas, with the start cover last so that it lies over
// the rest. The offers in the result keep the order of the given looks, one for each.
PopupViews BuildPopups(Transform& canvas, const std::vector<OfferLook>& offers) {
    PopupViews views;

    MiniGameFinalView puzzle = BuildMiniGameFinalPopup(canvas);
    views.miniGameFinal = puzzle.popup;
    // Renamed on the way, since collect in PopupViews is the button for the level's reward.
    views.collectCoins = puzzle.collect;
    views.retryPuzzle = puzzle.retry;
    views.miniGameCoins = puzzle.coins;

    // The unit shop: a sheet along the bottom, so the placed army stays in view above it.
    RectTransform& shop = UIFactory::CreateRect("ShopPopup", canvas, {0, 0}, {0, 600}, kBottom);
    // Anchors along the bottom edge and a pivot at the bottom let the sheet span the screen's
    // width and grow 600 units upwards.
    shop.SetAnchors({0, 0}, {1, 0});
    shop.SetPivot({0.5f, 0.0f});
    shop.SetAnchoredPosition({0, 0});
    Image& sheet = UIFactory::CreateImage("Sheet", shop.transform(), {0, 0}, {0, 0}, kPanel, UIFactory::RoundedSprite());
    sheet.rectTransform().SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the size is a difference from the parent: the sheet is 24 units
    // narrower and 12 lower than the shop's rectangle.
    sheet.rectTransform().SetSizeDelta({-24, -12});
    // Positions refer to the label's middle, so half the width of 500 is added to put its left
    // edge 48 units from the side. The hint mirrors this with half of 520.
    Label(shop.transform(), "Title", "<b>RECRUIT</b>", {48 + 250, -50}, {500, 70}, 52, kGold, TextAnchor::MiddleLeft, {0, 1});
    Label(shop.transform(), "Hint", "tap a unit to place it", {-48 - 260, -50}, {520, 60}, 34, kSoftText, TextAnchor::MiddleRight,
          {1, 1});
    const float spacing = 206.0f;
    // Centres the row: five offers start at -412 and end at 412, and 192 wide tiles leave gaps of
    // 14 and reach 508 on each side. Six would span 1222 units, more than the canvas's 1080. With
    // no offers the unsigned subtraction wraps, but the loop does not run and the value goes
    // unused.
    const float first = -spacing * static_cast<float>(offers.size() - 1) * 0.5f;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const OfferLook& look = offers[i];
        OfferView offer;
        offer.unitType = look.unitType;
        // The object's name carries the unit type, which lets FindButton pick out one offer. The
        // button's own label stays empty because the tile gets a separate title and price.
        Button& button = UIFactory::CreateButton("Offer " + std::string(Units::UnitTypeName(look.unitType)), shop.transform(), "",
                                                 {first + spacing * static_cast<float>(i), 330}, {192, 290}, Muted(look.color, 0.75f), kBottom);
        Transform& item = button.transform();
        Image& icon = UIFactory::CreateImage("Icon", item, {0, 78}, {96, 96}, Color::white(), look.icon);
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        offer.title = &Label(item, "Title", look.title, {0, -4}, {186, 50}, 32);
        Image& tag = UIFactory::CreateImage("PriceTag", item, {0, -88}, {164, 70}, Color::FromBytes(20, 26, 40, 230), UIFactory::RoundedSprite());
        tag.raycastTarget = false;
        CurrencyIcon(tag.transform(), {-48, 0}, 50, Currency::Light);
        offer.price = &Label(tag.transform(), "Price", "0", {32, 0}, {100, 64}, 44, Color::white(), TextAnchor::MiddleLeft);
        // Created after the icon, title and price so that it covers them. It starts hidden and is
        // switched through offer.block without touching the rest of the tile.
        Image& block = UIFactory::CreateImage("Blocked", item, {0, 0}, {0, 0}, Color::FromBytes(10, 12, 18, 190), UIFactory::RoundedSprite());
        block.rectTransform().SetAnchors({0, 0}, {1, 1});
        Label(block.transform(), "Why", "<b>NEED\nMORE</b>", {0, 70}, {180, 110}, 34, Color::FromBytes(255, 120, 110));
        block.gameObject().SetActive(false);
        offer.block = &block.gameObject();
        offer.button = &button;
        views.offers.push_back(offer);
    }
    // Measured from the bottom, the two buttons cover 40 to 160, the offers 185 to 475 and the
    // title 515 to 585 of the sheet's 600. Sideways the pair runs from -430 to 430 with a gap of
    // 40.
    views.undo = &PanelButton(shop.transform(), "UndoButton", "Undo", {-250, 100}, {360, 120}, kOrange, kBottom);
    views.confirm = &PanelButton(shop.transform(), "ConfirmButton", "Ready", {200, 100}, {460, 120}, kGreen, kBottom);
    views.shop = &shop.gameObject();

    // The start-battle pop-up: no dim, the army in view, one big button.
    RectTransform& fight = FullScreen(canvas, "StartBattlePopup");
    // Both parts hang from the bottom anchor, the button covering 165 to 335 and the pill 388 to
    // 472, which keeps the middle of the field in view.
    Image& hint = UIFactory::CreateImage("HintPill", fight.transform(), {0, 430}, {720, 84}, kBar, UIFactory::RoundedSprite(), kBottom);
    hint.raycastTarget = false;
    Label(hint.transform(), "Hint", "Your army stands ready", {0, 0}, {700, 80}, 40, Color::white());
    views.fight = &UIFactory::CreateButton("FightButton", fight.transform(), "<b>FIGHT!</b>", {0, 250}, {560, 170}, kRed, kBottom);
    views.startBattle = &fight.gameObject();

    // The win pop-up.
    RectTransform& win = FullScreen(canvas, "WinPopup");
    Transform& winPanel = ModalPanel(win, {860, 600});
    Label(winPanel, "Title", "<b>VICTORY</b>", {0, 190}, {800, 130}, 96, kGold);
    Label(winPanel, "Line", "Wave cleared. Your survivors\nmarch on to the next wave.", {0, 30}, {800, 150}, 42, kSoftText);
    views.nextWave = &PanelButton(winPanel, "NextWaveButton", "Next wave", {0, -190}, {480, 130}, kGreen);
    views.win = &win.gameObject();

    // The final-win pop-up with the level's reward.
    RectTransform& finalWin = FullScreen(canvas, "FinalWinPopup");
    Transform& finalPanel = ModalPanel(finalWin, {860, 720});
    Label(finalPanel, "Title", "<b>LEVEL COMPLETE</b>", {0, 260}, {820, 120}, 76, kGold);
    Label(finalPanel, "Line", "Your reward", {0, 160}, {800, 70}, 42, kSoftText);
    // Each amount starts just right of its icon.
    CurrencyIcon(finalPanel, {-290, 40}, 100, Currency::Soft);
    // The label is 240 wide around -110, so its text starts at -230, 10 units after the icon's
    // edge at -240. The gems keep the same gap: 140 after 130.
    views.goldReward = &Label(finalPanel, "Gold", "0", {-110, 40}, {240, 110}, 72, Color::white(), TextAnchor::MiddleLeft);
    CurrencyIcon(finalPanel, {80, 40}, 100, Currency::Hard);
    views.gemReward = &Label(finalPanel, "Gems", "0", {250, 40}, {220, 110}, 72, Color::white(), TextAnchor::MiddleLeft);
    views.collect = &PanelButton(finalPanel, "CollectButton", "Collect", {0, -230}, {480, 130}, kGreen);
    views.finalWin = &finalWin.gameObject();

    // The lose pop-up.
    RectTransform& lose = FullScreen(canvas, "LosePopup");
    Transform& losePanel = ModalPanel(lose, {860, 600});
    Label(losePanel, "Title", "<b>DEFEAT</b>", {0, 190}, {800, 130}, 96, Color::FromBytes(255, 110, 96));
    Label(losePanel, "Line", "Your army has fallen. The level\nstarts over from its first wave.", {0, 30}, {800, 150}, 42, kSoftText);
    views.backToMenu = &PanelButton(losePanel, "BackToMenuButton", "Back to menu", {0, -190}, {520, 130}, kBlue);
    views.lose = &lose.gameObject();

    // The loading pop-up that trigger zones of the scene open.
    RectTransform& loading = FullScreen(canvas, "LoadingPopup");
    // An alpha of 235 out of 255 lets a trace of the field show through.
    UIFactory::CreateImage("Cover", loading.transform(), {0, 0}, {0, 0}, Color::FromBytes(16, 20, 30, 235)).rectTransform().SetAnchors({0, 0}, {1, 1});
    Label(loading.transform(), "Line", "<b>Loading...</b>", {0, 0}, {900, 120}, 64, Color::white());
    views.loading = &loading.gameObject();

    // The start-of-game cover, over everything else.
    RectTransform& start = FullScreen(canvas, "StartGamePopup");
    // Keep this the last pop-up created; one added after it would lie over the cover.
    UIFactory::CreateImage("Cover", start.transform(), {0, 0}, {0, 0}, Color::FromBytes(16, 20, 30)).rectTransform().SetAnchors({0, 0}, {1, 1});
    Label(start.transform(), "Title", "<b>TO BATTLE</b>", {0, 120}, {1000, 160}, 110, kGold);
    Label(start.transform(), "Line", "The enemy gathers on the field...", {0, -40}, {1000, 90}, 44, kSoftText);
    views.startGame = &start.gameObject();

    return views;
}

// The tint gets a canvas of its own, and that canvas's object is returned, so the caller can
// switch the light on and off apart from the other screens. The tint's alpha sets how strongly it
// colours the field.
GameObject& BuildLightTint(const char* name, Color tint) {
    Canvas& canvas = UIFactory::CreateCanvas(name, 5);
    Image& image = UIFactory::CreateImage("Tint", canvas.transform(), {0, 0}, {0, 0}, tint);
    image.rectTransform().SetAnchors({0, 0}, {1, 1});
    image.raycastTarget = false;
    return canvas.gameObject();
}

} // namespace GAME::Scenes
