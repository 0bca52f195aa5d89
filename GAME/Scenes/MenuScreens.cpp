// The menu scene's screens. Layout in reference units of a 1080 × 1920 portrait canvas; the
// smallest text is 30 units (15 pixels on the default 540 × 960 window), amounts 52 and up.
#include "GAME/Scenes/MenuScreens.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Random/RandomGenerator.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/ScreenParts.h"
#include "GAME/Scripts/Chapters/ChapterManager.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using namespace ScreenParts;

// The fourth byte is alpha: the bars and pills are slightly see-through, while the tab and locked
// colours leave it out.
const Color kBar = Color::FromBytes(14, 18, 28, 220);
const Color kPill = Color::FromBytes(36, 44, 64, 240);
const Color kTab = Color::FromBytes(52, 84, 150);
const Color kLocked = Color::FromBytes(255, 120, 110);

// Anchors run from (0, 0) at the bottom left to (1, 1) at the top right, so from this one x grows
// rightwards and y goes negative downwards.
constexpr Vector2 kTopLeft{0.0f, 1.0f};

// The width comes from ChapterManager, so the pages built here and the manager's idea of a page
// stay equally wide. Changing the number in one place alone would break that.
constexpr Vector2 kMapSize{Chapters::ChapterManager::kChapterPageWidth, 1100.0f}; // one chapter page
// Matches the 104-pixel diameter passed to RimmedDisc for the two point sprites; change them
// together to keep the discs sharp.
constexpr float kPointSize = 104.0f;

// Where a chapter's level points stand on its page (centred units), bottom to top: a road that
// winds up the page. A chapter holds at most kLevelsPerChapter of them.
constexpr Vector2 kRoad[kLevelsPerChapter] = {{-250, -400}, {150, -250}, {300, -70}, {-60, 90}, {-290, 250}, {120, 400}};
// The page ends 550 units below its centre, so this start lies just outside it. The first dot, a
// fifth of the way to (-250, -400), lands at (-354, -528), inside the page.
constexpr Vector2 kRoadStart{-380, -560}; // where the road enters a page, at its bottom edge

// A disc of `fill` inside a rim of `rim`, `rimWidth` pixels wide.
SpriteRef RimmedDisc(int diameter, Color fill, Color rim, float rimWidth) {
    // Both layers get the same diameter, so a pixel of the ring lies exactly over the pixel of the
    // disc with the same coordinates.
    auto texture = Texture::Circle(diameter, fill);
    auto ring = Texture::Ring(diameter, rimWidth, rim);
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x) {
            // The rim is blended over the fill and the result written back into the fill's
            // texture, which leaves one sprite to draw per point.
            const Pixel over = ring->GetPixel(x, y);
            if (over.a == 0) continue;
            const Pixel under = texture->GetPixel(x, y);
            const float a = static_cast<float>(over.a) / 255.0f;
            // Weights the rim by its alpha and the fill by the rest. With alpha 128, a top of 200
            // over a bottom of 28 gives 100.4 + 13.9, rounded to 114.
            auto mix = [a](uint8_t top, uint8_t bottom) {
                return static_cast<uint8_t>(std::lround(static_cast<float>(top) * a + static_cast<float>(bottom) * (1.0f - a)));
            };
            // Keeping the larger alpha lets an opaque rim stay opaque around a translucent fill
            // such as the 230 of the open point.
            texture->SetPixel(x, y, Pixel{mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b),
                                          std::max(over.a, under.a)});
        }
    return Sprite::Make(texture, "RimmedDisc");
}

// A level not reached yet, and one reached: the chapter map swaps the first for the second.
SpriteRef OpenPointSprite() {
    // The per-pixel work runs on the first call; later calls share the same sprite, however many
    // level points the map has.
    static const SpriteRef sprite = RimmedDisc(104, Color::FromBytes(28, 34, 50, 230), Color::FromBytes(200, 210, 230), 8);
    return sprite;
}
SpriteRef ReachedPointSprite() {
    static const SpriteRef sprite = RimmedDisc(104, kGreen, kGold, 9);
    return sprite;
}

// A coloured disc with a white mark.
void Badge(Transform& parent, Vector2 at, float size, Color color, const SpriteRef& icon, Vector2 anchor = UIFactory::kCentre) {
    // The mark is a child of the disc, so it is placed from the disc's centre and moves with it.
    // At 62% of the size, a 150-unit badge carries a 93-unit icon.
    Image& disc = Picture(parent, "Badge", at, {size, size}, color, Disc(), anchor);
    Image& mark = Picture(disc.transform(), "Icon", {0, 0}, {size * 0.62f, size * 0.62f}, Color::white(), icon);
    mark.preserveAspect = true;
}

// The flag picks both the colour and the glyph. The glyph is text in a box as large as the disc,
// which centres it without an icon sprite.
void CoinIcon(Transform& parent, Vector2 at, float size, bool gem) {
    Image& disc = Picture(parent, "Icon", at, {size, size}, gem ? kGem : kGold, Disc());
    Label(disc.transform(), "Mark", gem ? "\u25C6" : "<b>$</b>", {0, 0}, {size, size}, size * 0.62f, kInk);
}

// Each screen gets a root stretched over the canvas, so a whole screen can be shown or hidden
// through one object.
RectTransform& Screen(Transform& canvas, const char* name) { return UIFactory::CreateStretched(name, canvas); }

// A pill of the top bar: icon, amount and a caption under it. Returns the amount's label.
Text& CurrencyPill(Transform& canvas, const char* name, float x, bool gem, const char* caption) {
    // The caption is a child of the canvas, not of the pill. The pill covers 20 to 112 units below
    // the top edge and the caption 114 to 154, so both fit the 170-unit bar.
    Image& pill = Picture(canvas, name, {x, -66}, {400, 92}, kPill, UIFactory::RoundedSprite(), kTop);
    CoinIcon(pill.transform(), {-152, 0}, 72, gem);
    // Left alignment keeps the first digit beside the icon while the amount grows to the right.
    Text& amount = Label(pill.transform(), "Amount", "0", {40, 0}, {290, 84}, 54, Color::white(), TextAnchor::MiddleLeft);
    Label(canvas, "Caption", caption, {x, -134}, {400, 40}, 30, kSoftText, TextAnchor::MiddleCenter, kTop);
    return amount;
}

// A few trees and rocks on a page, away from its road.
void Scenery(Transform& page, int seed, Color ground) {
    // Seeded from the chapter number alone, so a chapter gets the same trees and rocks whenever
    // its page is rebuilt.
    RandomGenerator random(static_cast<uint32_t>(seed) * 7919u + 17u);
    const Color tree = Muted(ground, 0.62f), rock = Color::FromBytes(150, 144, 132, 170);
    int placed = 0;
    // The cap on attempts ends the loop even if the random places keep hitting the road; such a
    // page simply gets fewer than 14 pieces.
    for (int attempt = 0; attempt < 200 && placed < 14; ++attempt) {
        // Inside braces the arguments are evaluated left to right, so x is drawn before y. With
        // parentheses the order would be open, and with it the scenery of a seed.
        const Vector2 at{random.Range(-420.0f, 420.0f), random.Range(-480.0f, 460.0f)};
        bool clear = true;
        Vector2 from = kRoadStart;
        // Walks the full road even if the chapter has fewer levels, so the unused part of the road
        // stays free too.
        for (Vector2 point : kRoad) {
            // Tests points along the stretch, a tenth of its length apart. The longest stretch is
            // about 437 units, so samples lie some 44 apart, close enough for the 110-unit
            // clearance to leave no gap.
            for (float t = 0; t <= 1.0f && clear; t += 0.1f)
                if ((from + (point - from) * t - at).magnitude() < 110.0f) clear = false;
            from = point;
        }
        if (!clear) continue;
        // Counts placed pieces, not attempts, so the pattern of two trees and a rock holds
        // whatever was rejected. Fourteen pieces make ten trees and four rocks.
        const bool isTree = placed % 3 != 2;
        const float size = isTree ? random.Range(54.0f, 90.0f) : random.Range(36.0f, 56.0f);
        Picture(page, isTree ? "Tree" : "Rock", at, {size, size}, isTree ? tree : rock, Disc());
        ++placed;
    }
}

// Dots along the road from `from` to `to`, short of both ends.
void Trail(Transform& parent, Vector2 from, Vector2 to, Color color, float size) {
    constexpr int kDots = 4;
    for (int i = 1; i <= kDots; ++i) {
        // Dividing by one more than the number of dots gives 0.2, 0.4, 0.6 and 0.8, which keeps
        // the dots off the level points at both ends.
        const float t = static_cast<float>(i) / static_cast<float>(kDots + 1);
        Picture(parent, "Dot", from + (to - from) * t, {size, size}, color, Disc());
    }
}

// One page: ground, scenery, the dim road, and per level its point (with its number) and the
// bright stretch of road that shows once the level is reached.
Chapters::ChapterItem ChapterPage(Transform& content, const ChapterPlan& plan, int index, int total) {
    // Builds from back to front: ground, scenery, dim road, bright road, points. Later objects lie
    // over earlier ones, so the order of these steps matters.
    Chapters::ChapterItem chapter;
    chapter.name = plan.name;
    chapter.chapterID = index; // the page in the scroll view
    // `index` counts drawn pages, not chapters. The position is the page's centre, hence the half:
    // page 1 stands 1.5 page widths from the content's left edge and half a page below its top.
    RectTransform& page = UIFactory::CreateRect("Chapter" + std::to_string(index), content,
                                                {kMapSize.x * (static_cast<float>(index) + 0.5f), -kMapSize.y * 0.5f}, kMapSize, kTopLeft);
    // Set for drawn pages alone; BuildMap finds the page for the hero marker by it.
    chapter.levelWrapper = &page;
    Transform& p = page.transform();
    // Sixteen units smaller than the page, which leaves a gap of 16 between the grounds of
    // neighbouring pages.
    Picture(p, "Ground", {0, 0}, kMapSize - Vector2{16, 16}, plan.ground, UIFactory::RoundedSprite());
    Scenery(p, plan.number, plan.ground);
    Label(p, "Caption", "Chapter " + std::to_string(plan.number) + " of " + std::to_string(total) + " \u00B7 " + plan.name,
          {0, 505}, {900, 56}, 32, Color::FromBytes(240, 244, 250));

    const Color dim = Color::FromBytes(20, 24, 34, 140);
    // The dim road leads through all levels of the chapter and stays visible, so the way ahead
    // shows before it is reached.
    Vector2 from = kRoadStart;
    for (int i = 0; i < plan.levels; ++i) {
        Trail(p, from, kRoad[i], dim, 22);
        from = kRoad[i];
    }
    from = kRoadStart;
    for (int i = 0; i < plan.levels; ++i) {
        // Stretch i runs from the previous point to point i and has its own object, so it can be
        // shown by itself. The object is centred and as large as the page, so kRoad's coordinates
        // hold inside it unchanged.
        RectTransform& reached = UIFactory::CreateRect("Reached" + std::to_string(i), p, {0, 0}, kMapSize);
        // Same ends as the dim trail, so the dots fall on the same places; at 26 units against 22
        // the gold ones cover the dim ones completely.
        Trail(reached.transform(), from, kRoad[i], kGold, 26);
        reached.gameObject().SetActive(false);
        // Entry i here and entry i of levelPointsImage belong to the same level. Both lists must
        // be filled in road order, one entry per level.
        chapter.levelMapImage.emplace_back(&reached.gameObject());
        from = kRoad[i];
    }
    for (int i = 0; i < plan.levels; ++i) {
        Image& point = Picture(p, "Level" + std::to_string(plan.firstLevel + i), kRoad[i], {kPointSize, kPointSize}, Color::white(),
                               OpenPointSprite());
        // Numbers of four digits or more get the smaller font to stay inside the disc: 999 is set
        // at 42, 1000 at 30.
        Label(point.transform(), "Number", "<b>" + std::to_string(plan.firstLevel + i) + "</b>", {0, 0}, {kPointSize, kPointSize},
              plan.firstLevel + i < 1000 ? 42.0f : 30.0f);
        chapter.levelPointsImage.emplace_back(&point);
    }
    return chapter;
}

// The hero standing on a level point: a pin above the point's centre.
RectTransform& HeroMarker(Transform& parent, const UnitLookOnCard& hero) {
    // The root has the size of a level point and its children hang above it. Moving the root to a
    // point's position therefore puts the arrow and the badge above that point without covering
    // its number.
    RectTransform& marker = UIFactory::CreateRect("HeroMarker", parent, {0, 0}, {kPointSize, kPointSize});
    Label(marker.transform(), "Pointer", "\u25BC", {0, 58}, {60, 44}, 40, hero.color);
    Badge(marker.transform(), {0, 122}, 100, hero.color, hero.icon);
    return marker;
}

// Fills the map's part of `views`: titles, scroll view, chapters, hero marker and start button.
// `views.chapters` gets one entry per plan, folded ones included, in the order of the plans.
void BuildMap(Transform& screen, MenuViews& views, const std::vector<ChapterPlan>& chapters, const UnitLookOnCard& hero,
              const std::string& levelLine, const std::string& waveLine) {
    // The last plan's number is the total, since numbers count folded pages as well; the size of
    // the list would be too small once pages are folded.
    const int total = chapters.empty() ? 0 : chapters.back().number;
    const std::string fallbackTitle = chapters.empty() ? "" : chapters.back().name;
    views.chapterTitle = &Label(screen, "ChapterTitle", fallbackTitle, {0, -228}, {1000, 84}, 60, kGold, TextAnchor::MiddleCenter, kTop);
    views.levelText = &Label(screen, "LevelText", levelLine, {0, -300}, {1000, 60}, 44, Color::white(), TextAnchor::MiddleCenter, kTop);

    int drawn = 0;
    // Folded chapters take no room, so the width of the content depends on the drawn ones. The
    // lower bound of one page below keeps it valid when there are none.
    for (const ChapterPlan& plan : chapters) drawn += plan.folded ? 0 : 1;
    // The view is exactly one page large, so one chapter fills it at a time.
    ScrollRect& map = UIFactory::CreateScrollView("ChapterMap", screen, {0, 50}, kMapSize,
                                                  {kMapSize.x * static_cast<float>(std::max(1, drawn)), kMapSize.y});
    map.vertical = false;
    views.map = &map;
    Transform& content = map.content->transform();
    // Advances for drawn chapters alone, so the pages stand side by side with no hole where a
    // folded chapter was skipped.
    int page = 0;
    for (const ChapterPlan& plan : chapters) {
        if (plan.folded) {
            // Counted by the map (its points read as passed) and drawn nowhere.
            Chapters::ChapterItem behind;
            behind.name = plan.name;
            // No page in the scroll view belongs to this chapter, and -1 cannot be mistaken for a
            // page index, which starts at 0.
            behind.chapterID = -1;
            // One empty handle per folded level keeps the count of levels right without creating
            // objects. Code that walks these points must expect entries without an image.
            behind.levelPointsImage.resize(static_cast<std::size_t>(plan.levels));
            views.chapters.push_back(std::move(behind));
            continue;
        }
        views.chapters.push_back(ChapterPage(content, plan, page++, total));
    }
    // One marker serves the whole map and starts on the first drawn page. Being created after that
    // page's contents, it lies over them. Without a drawn page the handle stays empty.
    for (const Chapters::ChapterItem& chapter : views.chapters)
        if (chapter.levelWrapper) {
            views.heroMarker = &HeroMarker(chapter.levelWrapper->transform(), hero);
            break;
        }
    views.completedLevelSprite = ReachedPointSprite();
    // A single page has nowhere to swipe to, so the hint is left out.
    if (drawn > 1)
        Label(screen, "Swipe", "\u25C0  swipe the map for the other chapters  \u25B6", {0, 440}, {1000, 44}, 30, kSoftText,
              TextAnchor::MiddleCenter, kBottom);

    Label(screen, "WaveLine", waveLine, {0, 388}, {1000, 56}, 38, kSoftText, TextAnchor::MiddleCenter, kBottom);
    // Its centre is 270 units above the bottom edge and it is 150 high, so it starts at 195, clear
    // of the 170-unit tab bar.
    views.start = &UIFactory::CreateButton("StartButton", screen, "<b>TO BATTLE</b>", {0, 270}, {620, 150}, kRed, kBottom);
}

// Lays the cards out in two columns, in the order of `cards`, and records a CardView for each in
// the same order.
void BuildWarriorsList(Transform& screen, MenuViews& views, const std::vector<UnitLookOnCard>& cards) {
    Label(screen, "Title", "<b>WARRIORS</b>", {0, -240}, {1000, 100}, 72, kGold, TextAnchor::MiddleCenter, kTop);
    Label(screen, "Line", "Upgrade a kind with gold. Upgrade your hero\nto unlock the locked ones.", {0, -335}, {1000, 100}, 34,
          kSoftText, TextAnchor::MiddleCenter, kTop);
    constexpr Vector2 kCard{470, 330};
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const UnitLookOnCard& look = cards[i];
        const int row = static_cast<int>(i) / 2, column = static_cast<int>(i) % 2;
        // An even index falls in the left column, so a last card there has no partner.
        const bool alone = i + 1 == cards.size() && column == 0; // an odd last card stands in the middle
        // Of five cards, the last has index 4: row 2, column 0, alone, so it stands at x = 0 and y
        // = -590 - 740 = -1330. Rows 370 apart leave 40 units between cards 330 high.
        const Vector2 at{alone ? 0.0f : (column == 0 ? -250.0f : 250.0f), -590.0f - 370.0f * static_cast<float>(row)};
        const std::string kind(Units::UnitTypeName(look.unitType));
        CardView view;
        view.unitType = look.unitType;
        // The slot holds the button and the lock as siblings. Hiding the lock thus leaves the
        // button untouched, and hiding the slot removes both.
        RectTransform& card = UIFactory::CreateRect("CardSlot " + kind, screen, at, kCard, kTop);
        view.card = &card.gameObject();
        Button& button = UIFactory::CreateButton("Card " + kind, card.transform(), "", {0, 0}, kCard, Muted(look.color, 0.72f));
        Badge(button.transform(), {0, 62}, 150, look.color, look.icon);
        view.name = &Label(button.transform(), "Name", look.title, {0, -62}, {450, 60}, 46);
        Label(button.transform(), "Hint", "tap to upgrade", {0, -118}, {450, 44}, 30, kSoftText);
        view.button = &button;
        // The lock dims the card, keeps its name readable and says what opens it; it takes the tap.
        Image& lock = UIFactory::CreateImage("Lock", card.transform(), {0, 0}, kCard, Color::FromBytes(10, 12, 18, 150),
                                             UIFactory::RoundedSprite());
        // Sits at the height of the "tap to upgrade" hint and is taller than it, so a locked card
        // shows the reason in place of the hint.
        Image& band = Picture(lock.transform(), "Band", {0, -118}, {kCard.x, 66}, Color::FromBytes(24, 18, 26));
        Label(band.transform(), "Why", "<b>LOCKED</b>  hero level " + std::to_string(look.levelToUnlock), {0, 0}, {450, 60}, 32,
              kLocked);
        view.lock = &lock.gameObject();
        views.cards.push_back(view);
    }
}

// Builds one screen shared by all kinds: the name, level, amounts and price start as placeholders,
// and the models are stacked on one stage, each recorded with its unit type so that it can be
// shown by itself.
void BuildWarriorScreen(Transform& screen, MenuViews& views, const std::vector<UnitLookOnCard>& models) {
    views.unitName = &Label(screen, "UnitName", "", {0, -245}, {1000, 110}, 80, kGold, TextAnchor::MiddleCenter, kTop);
    RectTransform& stage = UIFactory::CreateRect("Models", screen, {0, -560}, {420, 420}, kTop);
    Picture(stage.transform(), "Plinth", {0, -150}, {420, 120}, Color::FromBytes(20, 24, 36, 200), Disc());
    for (const UnitLookOnCard& look : models) {
        RectTransform& model = UIFactory::CreateRect(std::string(Units::UnitTypeName(look.unitType)), stage.transform(), {0, 0}, {420, 420});
        // The unit as it stands on the field (155 units per world unit), its weapon beside it.
        const Vector2 body{std::clamp(look.bodyRadius * 2.0f, 0.3f, 1.4f) * 155.0f, std::clamp(look.bodyHeight, 0.8f, 2.4f) * 155.0f};
        // Half the width rounds the ends into a capsule; a box keeps small corners. The default
        // radius 0.35 gives a body 0.7 × 155 = 108.5 wide and a corner of 54.25.
        const float corner = look.boxBody ? 18.0f : body.x * 0.5f;
        // Raising the centre by half the height keeps the feet at -140 for a body of any height,
        // so short and tall units stand on the same spot of the plinth.
        Picture(model.transform(), "Body", {0, -140 + body.y * 0.5f}, body, Color::white(),
                Sprite::RoundedRect(static_cast<int>(body.x), static_cast<int>(body.y), corner, look.color));
        // The badge is 140 wide, so an offset of 70 from the body's side makes it touch the body
        // without overlapping, however wide the body is.
        Badge(model.transform(), {body.x * 0.5f + 70, -40}, 140, Muted(look.color, 0.6f), look.icon);
        views.models.push_back({look.unitType, &model.gameObject()});
    }

    Image& levelPill = Picture(screen, "LevelPill", {0, -845}, {380, 110}, kPill, UIFactory::RoundedSprite(), kTop);
    Label(levelPill.transform(), "Caption", "LEVEL", {-80, 0}, {190, 90}, 40, kSoftText);
    views.level = &Label(levelPill.transform(), "Level", "1", {90, 0}, {170, 100}, 76, Color::white());

    // The range is 0 to 1, so the value is the share of the current level that is done.
    Slider& bar = UIFactory::CreateSlider("Experience", screen, {0, -950}, {760, 64}, 0, 1, 0, kTop);
    bar.SetInteractable(false); // shows the progress; the player does not set it
    // A handle would suggest that the bar can be dragged. Both parts of the slider are checked
    // first, as either may be absent.
    if (RectTransform* handle = bar.handleRect.get()) handle->gameObject().SetActive(false);
    if (RectTransform* fill = bar.fillRect.get())
        if (auto* image = fill->GetComponent<Image>()) image->color = kGold;
    // Ticks stand at -228, -76, 76 and 228, which cuts the 760 units into five stretches of 152.
    // The count of five is also written in the caption below.
    for (int tick = 1; tick < 5; ++tick) // one stretch per upgrade of the level
        Picture(bar.transform(), "Tick", {760.0f * (static_cast<float>(tick) / 5.0f - 0.5f), 0}, {6, 40}, kInk);
    views.experience = &bar;
    Label(screen, "BarCaption", "5 upgrades make a level", {0, -1010}, {900, 44}, 30, kSoftText, TextAnchor::MiddleCenter, kTop);

    // Returns the value's label, since the panel and its caption never change. The written return
    // type is needed: deduction alone would drop the reference.
    auto stat = [&](const char* name, const char* caption, float x) -> Text& {
        Image& panel = Picture(screen, name, {x, -1160}, {440, 180}, kPanel, UIFactory::RoundedSprite(), kTop);
        Label(panel.transform(), "Caption", caption, {0, 50}, {420, 50}, 36, kSoftText);
        return Label(panel.transform(), "Value", "0", {0, -24}, {420, 90}, 72, Color::white());
    };
    views.health = &stat("Health", "\u2665 HEALTH", -235);
    views.damage = &stat("Damage", "\u2694 DAMAGE", 235);

    // The button's own text is empty because its face is split: the word on the left, the price
    // tag on the right.
    Button& upgrade = UIFactory::CreateButton("UpgradeButton", screen, "", {0, -1395}, {700, 170}, kGreen, kTop);
    Label(upgrade.transform(), "Label", "<b>UPGRADE</b>", {-135, 0}, {360, 100}, 58);
    Image& tag = Picture(upgrade.transform(), "PriceTag", {180, 0}, {280, 112}, Color::FromBytes(20, 26, 40, 230),
                         UIFactory::RoundedSprite());
    CoinIcon(tag.transform(), {-88, 0}, 70, false);
    views.price = &Label(tag.transform(), "Price", "0", {44, 0}, {180, 100}, 60, Color::white(), TextAnchor::MiddleLeft);
    views.upgrade = &upgrade;
    // These amounts are fixed text, not read from the units' data, so they must be edited along
    // with the upgrade's effect.
    Label(screen, "Hint", "each upgrade: +2 health, +1 damage", {0, -1520}, {900, 50}, 32, kSoftText, TextAnchor::MiddleCenter, kTop);
}

} // namespace

std::vector<ChapterPlan> PlanChapters(int campaignLevels, int playerLevel) {
    static const char* const kNames[] = {"The Green Vale", "The Iron Hills"};
    static const Color kGrounds[] = {Color::FromBytes(82, 134, 70), Color::FromBytes(138, 116, 78),
                                     Color::FromBytes(70, 92, 110), Color::FromBytes(96, 78, 112)};
    // A negative count is treated as no campaign at all; the map then consists of replay pages.
    const int campaign = std::max(0, campaignLevels);
    // Rounds up, so a partly filled page counts: 12 levels give 2 pages, 13 give 3.
    const int campaignPages = (campaign + kLevelsPerChapter - 1) / kLevelsPerChapter;
    // The level is limited before 1 is added, so even the largest int cannot overflow here. The
    // result is at least 2, so there is at least one page. The cap does not shorten the campaign
    // itself.
    const int wanted = std::max(campaign, std::min(std::max(1, playerLevel), kMapLevelCap) + 1);
    const int pages = (wanted + kLevelsPerChapter - 1) / kLevelsPerChapter;
    // With 12 campaign levels and a player at level 50, 51 levels are wanted: 9 pages, 2 of them
    // campaign, so 9 - 2 - 2 = 5 are folded.
    const int folded = std::max(0, pages - campaignPages - kEndlessPagesShown); // replay pages not drawn
    // Describes one page by its index from 0, as campaign or replay; folding is applied to the
    // result afterwards.
    auto plan = [&](int page) {
        ChapterPlan chapter;
        chapter.number = page + 1;
        chapter.firstLevel = page * kLevelsPerChapter + 1;
        if (page < campaignPages) {
            // Campaign pages beyond the named ones get a numbered name: index 2 becomes "The Far
            // Marches 3".
            chapter.name = static_cast<std::size_t>(page) < std::size(kNames) ? std::string(kNames[page])
                                                                              : "The Far Marches " + std::to_string(page + 1);
            // The last campaign page may be short: of 9 levels, page 1 starts at 7 and holds
            // min(6, 9 - 7 + 1) = 3.
            chapter.levels = std::min(kLevelsPerChapter, campaign - chapter.firstLevel + 1);
        } else {
            // Replays are numbered from 1 after the campaign, unlike `number`, which runs through
            // both.
            chapter.name = "The Endless March " + std::to_string(page - campaignPages + 1);
            chapter.levels = kLevelsPerChapter;
        }
        // The four colours repeat, so page 4 has the ground of page 0.
        chapter.ground = kGrounds[static_cast<std::size_t>(page) % std::size(kGrounds)];
        return chapter;
    };
    std::vector<ChapterPlan> plans;
    for (int page = 0; page < pages; ++page) {
        // The folded pages are the first replays. In the example above they are pages 2 to 6,
        // leaving 7 and 8 to be drawn.
        if (page >= campaignPages && page < campaignPages + folded) {
            if (page > campaignPages) continue; // folded into the first of them
            ChapterPlan behind = plan(page);
            behind.name = "The Endless March";
            // The entry keeps the first folded page's number and first level but spans them all: 5
            // pages make 30 levels, 13 to 42, and the next plan starts at 43 as chapter 8.
            behind.levels = folded * kLevelsPerChapter;
            behind.folded = true;
            plans.push_back(behind);
            continue;
        }
        plans.push_back(plan(page));
    }
    return plans;
}

// Creates the objects from back to front: screens, bars and tabs, then the loading screen. Moving
// a block changes what covers what.
MenuViews BuildMenuScreens(Transform& canvas, const std::vector<ChapterPlan>& chapters, const std::vector<UnitLookOnCard>& cards,
                           const std::vector<UnitLookOnCard>& models, const std::string& levelLine, const std::string& waveLine,
                           const std::string& marchLine) {
    MenuViews views;
    const auto hero = std::find_if(models.begin(), models.end(), [](const UnitLookOnCard& m) { return m.unitType == Units::UnitType::Hero; });
    // Without a hero among the models the marker still works: gold, with an empty icon.
    const UnitLookOnCard heroLook = hero != models.end() ? *hero : UnitLookOnCard{.color = kGold};

    RectTransform& main = Screen(canvas, "MainScreen");
    BuildMap(main.transform(), views, chapters, heroLook, levelLine, waveLine);
    views.mainScreen = &main.gameObject();

    RectTransform& list = Screen(canvas, "WarriorsListScreen");
    BuildWarriorsList(list.transform(), views, cards);
    views.warriorsList = &list.gameObject();

    RectTransform& warrior = Screen(canvas, "WarriorScreen");
    BuildWarriorScreen(warrior.transform(), views, models);
    views.warriorScreen = &warrior.gameObject();

    RectTransform& heroScreen = Screen(canvas, "HeroScreen"); // the hero shows on the warrior screen
    // An empty root that starts hidden, so that the hero tab has a screen object like the others.
    heroScreen.gameObject().SetActive(false);
    views.heroScreen = &heroScreen.gameObject();

    // The bars over every screen: currencies at the top, the screens' tabs at the bottom.
    Image& top = Picture(canvas, "TopBar", {0, 0}, {0, 170}, kBar, nullptr, kTop);
    // With anchors at both sides the width of 0 means no more and no less than the canvas, so the
    // bar spans any width. The pivot on the top edge and the zero position make it hang flush from
    // there.
    top.rectTransform().SetAnchors({0, 1}, {1, 1});
    top.rectTransform().SetPivot({0.5f, 1.0f});
    top.rectTransform().SetAnchoredPosition({0, 0});
    views.soft = &CurrencyPill(canvas, "Gold", -260, false, "gold");
    views.hard = &CurrencyPill(canvas, "Gems", 260, true, "gems");
    Image& tabs = UIFactory::CreateImage("TabBar", canvas, {0, 0}, {0, 170}, kBar, nullptr, kBottom);
    // The same arrangement mirrored: the pivot on the bottom edge lets the bar grow upwards from
    // it.
    tabs.rectTransform().SetAnchors({0, 0}, {1, 0});
    tabs.rectTransform().SetPivot({0.5f, 0.0f});
    tabs.rectTransform().SetAnchoredPosition({0, 0});
    // The tabs are children of the canvas, laid over the bar. At 85, half of its 170 units, they
    // are centred in its height.
    views.mapTab = &UIFactory::CreateButton("MapTab", canvas, "<b>Map</b>", {-350, 85}, {320, 120}, kTab, kBottom);
    views.warriorsTab = &UIFactory::CreateButton("WarriorsTab", canvas, "<b>Warriors</b>", {0, 85}, {320, 120}, kTab, kBottom);
    views.heroTab = &UIFactory::CreateButton("HeroTab", canvas, "<b>Hero</b>", {350, 85}, {320, 120}, kTab, kBottom);

    // The loading screen covers everything and takes every tap until the battle scene replaces
    // the menu.
    RectTransform& loading = Screen(canvas, "LoadingScreen");
    // A size of zero with anchors at opposite corners fills the whole loading screen.
    UIFactory::CreateImage("Cover", loading.transform(), {0, 0}, {0, 0}, Color::FromBytes(16, 20, 30, 245))
        .rectTransform()
        .SetAnchors({0, 0}, {1, 1});
    Label(loading.transform(), "Title", "<b>TO BATTLE!</b>", {0, 90}, {1000, 160}, 110, kGold);
    Label(loading.transform(), "Line", "The army marches to the field...", {0, -60}, {1000, 80}, 44, kSoftText);
    Label(loading.transform(), "Where", marchLine, {0, -140}, {1000, 70}, 40, Color::white());
    // Created last to lie over the bars and tabs, and hidden until it is needed.
    loading.gameObject().SetActive(false);
    views.loading = &loading.gameObject();
    return views;
}

} // namespace GAME::Scenes
