// The idle-arcade kit in the arcade demo.
#include "GAME/Scenes/ArcadeKit.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Core/Transform.h"
#include "Engine/Debug/Log.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/ArcadeCrate.h"
#include "GAME/Scenes/ArcadeLog.h"
#include "GAME/Scenes/ArcadeShapes.h"
#include "GAME/Scenes/ArcadeTutorial.h"
#include "GAME/Scenes/ArcadeWallet.h"
#include "GAME/Scenes/BlockRenderer.h"
#include "GAME/Scenes/BuyAreaPad.h"
#include "GAME/Scenes/CrateChute.h"
#include "GAME/Scenes/CrateStack.h"
#include "GAME/Scenes/CrateYard.h"
#include "GAME/Scenes/GridLayout.h"
#include "GAME/Scenes/LoadCratesPad.h"
#include "GAME/Scenes/ScreenParts.h"
#include "GAME/Scenes/MissionRewards.h"
#include "GAME/Scenes/ObjectiveCompass.h"
#include "GAME/Scenes/PadFill.h"
#include "GAME/Scenes/PressCounter.h"
#include "GAME/Scenes/TreasureDrop.h"
#include "GAME/Scenes/TreasureHunt.h"
#include "GAME/Scenes/TreasureStars.h"
#include "GAME/Scenes/WorkshopRoof.h"
#include "GAME/Scripts/Player/CharacterMechanics.h"
#include "Tessera/Scripts/Achievements/AchievementManager.h"
#include "Tessera/Scripts/Achievements/AchievementUIItem.h"
#include "Tessera/Scripts/Achievements/EarnMission.h"
#include "Tessera/Scripts/Achievements/MissionManager.h"
#include "Tessera/Scripts/Achievements/MissionUIItem.h"
#include "Tessera/Scripts/Achievements/TreasureFoundUI.h"
#include "Tessera/Scripts/Achievements/TreasureObject.h"
#include "Tessera/Scripts/AdaptiveEnvironment/DropFromSkyEnvironmentActivator.h"
#include "Tessera/Scripts/IdleArcade/ArcadeCompass.h"
#include "Tessera/Scripts/Indicator/IntScaleIndicator.h"
#include "Tessera/Scripts/Indicator/SerialIndicator.h"
#include "Tessera/Scripts/Indicator/SimpleSegmentIndicator.h"
#include "Tessera/Scripts/ScriptedAnimation/ScriptedAnimationPlayer.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using namespace ArcadeShapes;
using ScreenParts::Label;
using Tessera::Achievements::AchievementManager;
using Tessera::Achievements::MissionManager;
using Tessera::Achievements::Treasure;
using Tessera::Achievements::TreasureFoundUI;
using Tessera::Achievements::TreasureRarity;

constexpr Color kGold = Color::FromBytes(255, 213, 74);
constexpr Color kPanel = Color{0.1f, 0.13f, 0.2f, 0.96f};
constexpr Color kCrate = Color::FromBytes(205, 140, 70);
constexpr Color kPaving = Color::FromBytes(186, 180, 168);

// Main and background colours of the rarities, by their value: Common, Rare, Legendary, Epic.
const std::vector<Color> kRareColors = {Color::FromBytes(170, 180, 190), Color::FromBytes(80, 160, 255),
                                        Color::FromBytes(255, 190, 40), Color::FromBytes(200, 90, 255)};
const std::vector<Color> kRareBackgrounds = {Color::FromBytes(60, 66, 74), Color::FromBytes(24, 52, 92),
                                             Color::FromBytes(92, 64, 14), Color::FromBytes(70, 26, 96)};

// The compass's arrow, pointing up the picture: a wide head on a short shaft, white with a dark
// edge (the renderer tints it).
SpriteRef ArrowPicture() {
    static const SpriteRef picture = [] {
        constexpr int kSize = 64;
        auto texture = std::make_shared<Texture>("CompassArrow", kSize, kSize);
        auto inside = [](int x, int y, int grow) {
            const int dx = std::abs(x - kSize / 2);
            const bool head = y >= 4 - grow && y < 40 + grow && dx <= (y - 4) * 26 / 36 + grow;
            const bool shaft = y >= 38 - grow && y < 60 + grow && dx <= 9 + grow;
            return head || shaft;
        };
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (inside(x, y, 0)) texture->SetPixel(x, y, Pixel{255, 255, 255, 255});
                else if (inside(x, y, 3)) texture->SetPixel(x, y, Pixel{40, 30, 10, 230});
            }
        return Sprite::Make(texture, texture->name(), 64.0f);
    }();
    return picture;
}

BoxCollider& Trigger(GameObject& go, Vector2 size) {
    auto& collider = go.AddComponent<BoxCollider>(Vector3{size.x, 2.0f, size.y});
    collider.SetCenter({0, 1.0f, 0});
    collider.SetIsTrigger(true);
    return collider;
}

TextMesh& Sign(Transform& parent, const std::string& name, const std::string& text, Vector3 at, float size, Color color) {
    auto& sign = Child(parent, name, at).AddComponent<TextMesh>();
    sign.text = text;
    sign.characterSize = size;
    sign.billboard = true;
    sign.color = color;
    sign.order = kBadgeOrder;
    return sign;
}

// A stand-on pad's look and display: a plate on the ground with a ring, and a disc that grows to
// fill the ring (the pad's PadFill); the title in front of it. The pad's trigger is `size` units.
PadFill& PadLook(GameObject& pad, Vector2 size, const std::string& title, Color colour) {
    const float ring = std::min(size.x, size.y) * 0.82f;
    Flat(pad.transform(), "Plate", {0, 0.015f, 0}, size, Color{0.08f, 0.1f, 0.14f, 0.75f}, kMarkOrder);
    Flat(pad.transform(), "Ring", {0, 0.02f, 0}, {ring, ring}, Color{1, 1, 1, 0.3f}, kMarkOrder + 1, ShapeKind::Circle);
    Flat(pad.transform(), "Inside", {0, 0.025f, 0}, {ring * 0.84f, ring * 0.84f}, Color{0.08f, 0.1f, 0.14f, 1}, kMarkOrder + 2,
         ShapeKind::Circle);
    ShapeRenderer& fill = Flat(pad.transform(), "Fill", {0, 0.03f, 0}, {ring, ring}, colour, kMarkOrder + 3, ShapeKind::Circle);
    fill.transform().SetLocalScale({0, 0, 1});
    // The title stands in front of the plate, where the character on the pad does not hide it.
    Sign(pad.transform(), "Title", title, {0, 0.25f, -size.y * 0.5f - 0.45f}, 0.4f, Color::white());
    auto& display = pad.AddComponent<PadFill>();
    display.fill = &fill.transform();
    return display;
}

// A list panel's show and hide: the animator's bool "show" switches its child "Panel" on with a
// small pop, and off.
AnimatorControllerRef PanelController() {
    static const AnimatorControllerRef controller = [] {
        auto key = [](AnimatedProperty property, std::vector<Keyframe> keys) {
            return AnimationBinding{"Panel", property, AnimationCurve(std::move(keys), AnimationCurve::Interpolation::Linear)};
        };
        AnimationClipRef hidden = AnimationClip::Create({.name = "Hidden", .length = 0.1f, .curves = {key(AnimatedProperty::Active, {{0, 0}})}});
        AnimationClipRef shown = AnimationClip::Create(
            {.name = "Shown", .length = 0.25f,
             .curves = {key(AnimatedProperty::Active, {{0, 1}}),
                        key(AnimatedProperty::LocalScaleX, {{0, 0.8f}, {0.15f, 1.05f}, {0.25f, 1.0f}}),
                        key(AnimatedProperty::LocalScaleY, {{0, 0.8f}, {0.15f, 1.05f}, {0.25f, 1.0f}})}});
        using Mode = AnimatorConditionMode;
        return AnimatorController::Create(AnimatorControllerDef{
            .name = "Panel",
            .parameters = {{.name = "show"}},
            .layers = {AnimatorLayerDef{.name = "Base",
                                        .states = {{.name = "Hidden", .clip = hidden}, {.name = "Shown", .clip = shown}},
                                        .defaultState = "Hidden",
                                        .transitions = {{.from = "Hidden", .to = "Shown", .conditions = {{Mode::If, "show"}}},
                                                        {.from = "Shown", .to = "Hidden", .conditions = {{Mode::IfNot, "show"}}}}}}});
    }();
    return controller;
}

// A panel on the screen that its animator shows and hides: the wrapper holds the animator, its
// child "Panel" the picture, built hidden.
struct Panel {
    Animator* animator = nullptr;
    Transform* panel = nullptr;
};

Panel MakePanel(Transform& hud, const std::string& name, Vector2 at, Vector2 size, const std::string& title) {
    GameObject& wrapper = UIFactory::CreateRect(name, hud, at, size).gameObject();
    auto& animator = wrapper.AddComponent<Animator>(PanelController());
    Image& back = UIFactory::CreateImage("Panel", wrapper.transform(), {0, 0}, size, kPanel, UIFactory::RoundedSprite());
    Label(back.transform(), "Title", title, {0, size.y * 0.5f - 60}, {size.x - 60, 70}, 52, kGold);
    back.gameObject().SetActive(false);
    return {&animator, &back.transform()};
}

// --- The plot behind the east gate: what it holds starts inactive and drops when bought.

struct Plot {
    Transform* root = nullptr;
    Tessera::AdaptiveEnvironment::DropFromSkyEnvironmentActivator* activator = nullptr;

    // An object of the plot: it drops in with the others, in the order added.
    GameObject& Add(GameObject& go) const {
        go.SetActive(false);
        activator->objectsToShow.emplace_back(&go);
        return go;
    }
};

Plot ThePlot(ArcadeWorld& world) {
    return {world.kit.plot.get(), world.kit.workshop.get()};
}

// The found pop-up: its animator's "show" opens it.
TreasureFoundUI& MakeFoundPopup(Transform& hud) {
    Panel found = MakePanel(hud, "TreasureFound", {0, 250}, {720, 560}, "TREASURE FOUND!");
    auto& foundUI = found.animator->gameObject().AddComponent<TreasureFoundUI>();
    foundUI.animator = found.animator;
    foundUI.borderImage = &UIFactory::CreateImage("Border", *found.panel, {0, 30}, {250, 250}, Color::white(), UIFactory::RoundedSprite());
    foundUI.background = &UIFactory::CreateImage("Background", *found.panel, {0, 30}, {230, 230}, Color::white(), UIFactory::RoundedSprite());
    foundUI.icon = &UIFactory::CreateImage("Icon", *found.panel, {0, 30}, {170, 170});
    foundUI.icon->preserveAspect = true;
    foundUI.rareBackground = &UIFactory::CreateImage("RareBack", *found.panel, {0, -125}, {260, 50}, Color::white(), UIFactory::RoundedSprite());
    foundUI.rareText = &Label(*found.panel, "Rarity", "", {0, -125}, {260, 50}, 32);
    foundUI.titleText = &Label(*found.panel, "TreasureTitle", "", {0, -185}, {660, 56}, 44);
    GameObject& reward = UIFactory::CreateRect("Reward", *found.panel, {0, -240}, {300, 50}).gameObject();
    UIFactory::CreateImage("GemIcon", reward.transform(), {-50, 0}, {40, 40}, Color::FromBytes(190, 100, 255), Sprite::Glyph("\u25C6", 64));
    foundUI.rewardText = &Label(reward.transform(), "Amount", "", {40, 0}, {120, 50}, 38, Color::white(), TextAnchor::MiddleLeft);
    foundUI.rewardWrapper = &reward;

    return foundUI;
}

// One book entry: its rarity's colours frame it; the icon is a dark silhouette until found.
TemplateRef BookEntryTemplate() {
    return MakeTemplate("BookEntry", [](GameObject& go) {
        auto& rect = go.AddComponent<RectTransform>();
        rect.SetSizeDelta({280, 320});
        auto& item = go.AddComponent<Tessera::Achievements::AchievementUIItem>();
        item.borderImage = &UIFactory::CreateImage("Border", go.transform(), {0, 0}, {280, 320}, Color::white(), UIFactory::RoundedSprite());
        item.background = &UIFactory::CreateImage("Background", go.transform(), {0, 0}, {264, 304}, Color::white(), UIFactory::RoundedSprite());
        item.iconImage = &UIFactory::CreateImage("Icon", go.transform(), {0, 40}, {150, 150}, Color{0.15f, 0.16f, 0.2f, 1});
        item.iconImage->preserveAspect = true;
        item.rareBackground = &UIFactory::CreateImage("RareBack", go.transform(), {0, -70}, {200, 40}, Color::white(), UIFactory::RoundedSprite());
        item.rareText = &Label(go.transform(), "Rarity", "", {0, -70}, {200, 40}, 26, Color::FromBytes(20, 24, 30));
        item.titleText = &Label(go.transform(), "TreasureTitle", "", {0, -124}, {260, 44}, 30);
    });
}

// The treasure in the world: a trigger that the player walks into (the kit's TreasureObject), and
// its landing (TreasureDrop), a chest in a beam of its rarity's colour.
TemplateRef TreasureTemplate(const Handle<TreasureHunt>& hunt) {
    return MakeTemplate("Treasure", [hunt](GameObject& go) {
        go.AddComponent<SphereCollider>(0.8f).SetIsTrigger(true);
        go.AddComponent<Tessera::Achievements::TreasureObject>();
        auto& drop = go.AddComponent<TreasureDrop>();
        drop.hunt = hunt;
        drop.rarityColors = kRareColors;
        ShapeRenderer& glow = Flat(go.transform(), "Glow", {0, 0.02f, 0}, {1.6f, 1.6f}, Color{1, 1, 1, 0.55f}, kShadowOrder + 1, ShapeKind::Circle);
        auto& beam = Child(go.transform(), "Beam", {0, 2.0f, 0}).AddComponent<ShapeRenderer>();
        beam.shape = ShapeKind::Capsule;
        beam.size = {0.5f, 4.0f};
        beam.color = Color{1, 1, 1, 0.3f};
        beam.billboard = true;
        beam.order = kSolidOrder + 2;
        GameObject& body = Child(go.transform(), "Body");
        Block(body.transform(), "Chest", {0, 0, 0}, {0.8f, 0.5f, 0.55f}, Color::FromBytes(150, 96, 48), kSolidOrder + 3);
        BlockRenderer& lid = Block(body.transform(), "Lid", {0, 0.5f, 0}, {0.84f, 0.18f, 0.6f}, Color::white(), kSolidOrder + 4);
        drop.body = &body.transform();
        drop.rarityParts = {&glow, &beam, &lid};
    });
}

// The treasures of the book: two of each of the lower rarities, one of each higher; the rare ones
// pay hard money.
std::vector<Treasure> TreasureList() {
    auto icon = [](const char* glyph, Color colour) { return Sprite::Glyph(glyph, 128, colour); };
    return {
        Treasure{.title = "Old Coin", .id = 1, .rarity = TreasureRarity::Common, .sprite = icon("\u25C9", Color::FromBytes(230, 190, 90))},
        Treasure{.title = "Clay Urn", .id = 2, .rarity = TreasureRarity::Common, .sprite = icon("\u26B1", Color::FromBytes(200, 120, 80))},
        Treasure{.title = "Silver Ring", .id = 3, .rarity = TreasureRarity::Rare, .sprite = icon("\u25CE", Color::FromBytes(220, 225, 235)),
                 .rewardHardMoney = 1},
        Treasure{.title = "Jade Knight", .id = 4, .rarity = TreasureRarity::Rare, .sprite = icon("\u265E", Color::FromBytes(90, 200, 130)),
                 .rewardHardMoney = 1},
        Treasure{.title = "Golden Crown", .id = 5, .rarity = TreasureRarity::Legendary, .sprite = icon("\u265B", Color::FromBytes(255, 200, 40)),
                 .rewardHardMoney = 3},
        Treasure{.title = "Star Shard", .id = 6, .rarity = TreasureRarity::Epic, .sprite = icon("\u2605", Color::FromBytes(210, 120, 255)),
                 .rewardHardMoney = 5},
    };
}

// The stars: treasures found of the book, each flying into its place when found. Each star rests
// at the origin of its slot, where the kit's animations end.
TreasureStars& MakeStars(Transform& hud, std::size_t count) {
    GameObject& starsObject = UIFactory::CreateRect("Stars", hud, {130, 228}, {240, 40}, {0.5f, 0.0f}).gameObject();
    auto& stars = starsObject.AddComponent<TreasureStars>();
    stars.animationLength = 0.5f;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = -90.0f + 36.0f * static_cast<float>(i);
        Label(starsObject.transform(), "Star back", "\u2606", {x, 0}, {36, 36}, 30, Color{1, 1, 1, 0.4f});
        GameObject& slot = UIFactory::CreateRect("Star slot", starsObject.transform(), {x, 0}, {36, 36}).gameObject();
        Text& star = Label(slot.transform(), "Star", "\u2605", {0, 0}, {36, 36}, 30, kGold);
        star.gameObject().SetActive(false);
        stars.segments.emplace_back(&star.gameObject().AddComponent<Tessera::ScriptedAnimation::ScriptedAnimationPlayer>());
    }
    return stars;
}

// One mission entry: icon, description, progress slider and "3 / 5", the reward with its icon, and
// the claim button, which claims through the entry.
TemplateRef MissionEntryTemplate() {
    return MakeTemplate("MissionEntry", [](GameObject& go) {
        go.AddComponent<RectTransform>().SetSizeDelta({880, 230});
        auto& item = go.AddComponent<Tessera::Achievements::MissionUIItem>();
        item.background = &UIFactory::CreateImage("Background", go.transform(), {0, 0}, {880, 230}, Color::white(), UIFactory::RoundedSprite());
        item.icon = &UIFactory::CreateImage("Icon", go.transform(), {-360, 10}, {120, 120});
        item.icon->preserveAspect = true;
        item.descriptionText = &Label(go.transform(), "Description", "", {-40, 60}, {520, 56}, 40, Color::FromBytes(30, 34, 48),
                                      TextAnchor::MiddleLeft);
        Slider& slider = UIFactory::CreateSlider("Progress", go.transform(), {-40, -10}, {520, 36});
        slider.SetInteractable(false);
        item.slider = &slider;
        item.valueText = &Label(go.transform(), "Value", "", {-40, -62}, {520, 44}, 30, Color::FromBytes(70, 76, 96), TextAnchor::MiddleLeft);
        GameObject& money = UIFactory::CreateImage("Money icon", go.transform(), {270, 50}, {44, 30}, Color::FromBytes(255, 170, 30),
                                                   Sprite::RoundedRect(64, 40, 8))
                                .gameObject();
        GameObject& gems = UIFactory::CreateImage("Gem icon", go.transform(), {270, 50}, {44, 44}, Color::FromBytes(190, 100, 255),
                                                  Sprite::Glyph("\u25C6", 64))
                               .gameObject();
        gems.SetActive(false);
        item.moneyIcon = &money;
        item.hardMoneyIcon = &gems;
        // Each reward's text rides on its icon: the entry switches the icons and leaves the other
        // reward's text as it was, which would otherwise show through.
        item.rewardText = &Label(money.transform(), "Reward", "", {90, 0}, {120, 50}, 36, Color::FromBytes(30, 34, 48), TextAnchor::MiddleLeft);
        item.hardRewardText = &Label(gems.transform(), "Hard reward", "", {90, 0}, {120, 50}, 36, Color::FromBytes(30, 34, 48),
                                     TextAnchor::MiddleLeft);
        Button& claim = UIFactory::CreateButton("Claim", go.transform(), "CLAIM", {320, -40}, {200, 80}, Color::FromBytes(60, 180, 90));
        claim.onClick.AddListener(item, [&item] { item.ClaimButton(); });
        item.claimButton = &claim;
    });
}

// The crate: its flights are the kit's animations, played by the player beside it, which rests
// disabled between flights.
TemplateRef CrateTemplate() {
    return MakeTemplate("Crate", [](GameObject& go) {
        auto& body = go.AddComponent<BlockRenderer>();
        body.size = {0.6f, 0.6f, 0.6f};
        body.color = kCrate;
        body.order = kSolidOrder + 20;
        Block(go.transform(), "Band", {0, 0.24f, 0}, {0.64f, 0.12f, 0.64f}, Color::FromBytes(140, 88, 40), kSolidOrder + 20);
        go.AddComponent<Tessera::ScriptedAnimation::ScriptedAnimationPlayer>().SetEnabled(false);
        go.AddComponent<ArcadeCrate>();
    });
}

// The stack on the screen: one segment per crate the character can carry.
Tessera::Indicator::SimpleSegmentIndicator& MakeStackPips(Transform& hud, int size) {
    UIFactory::CreateImage("StackBack", hud, {-330, 195}, {380, 100}, Color{0.08f, 0.1f, 0.14f, 0.82f}, UIFactory::RoundedSprite(),
                           {0.5f, 0.0f});
    Label(hud, "StackTitle", "STACK", {-330, 228}, {360, 30}, 24, Color{0.8f, 0.85f, 0.9f, 1}, TextAnchor::MiddleCenter, {0.5f, 0.0f});
    auto& pips = UIFactory::CreateRect("StackPips", hud, {-330, 180}, {360, 50}, {0.5f, 0.0f}).gameObject().AddComponent<
        Tessera::Indicator::SimpleSegmentIndicator>();
    const float pitch = 340.0f / static_cast<float>(size);
    for (int i = 0; i < size; ++i) {
        const float x = -170.0f + pitch * (static_cast<float>(i) + 0.5f);
        UIFactory::CreateImage("Empty " + std::to_string(i + 1), pips.transform(), {x, 0}, {pitch - 10, 40}, Color{1, 1, 1, 0.15f},
                               UIFactory::RoundedSprite());
        Image& on = UIFactory::CreateImage("Crate " + std::to_string(i + 1), pips.transform(), {x, 0}, {pitch - 10, 40}, kCrate,
                                           UIFactory::RoundedSprite());
        on.gameObject().SetActive(false); // lit by the indicator
        pips.segments.emplace_back(&on.gameObject());
    }
    return pips;
}

// The yard's fill: three columns, one per layer, in a series that fills them in turn.
Tessera::Indicator::SerialIndicator& MakeYardGauge(Transform& root, Vector3 at) {
    GameObject& gaugeObject = Child(root, "Yard gauge", at);
    Sign(gaugeObject.transform(), "Title", "YARD", {0.6f, 2.5f, 0}, 0.36f, Color::white());
    auto& gauge = gaugeObject.AddComponent<Tessera::Indicator::SerialIndicator>();
    for (int layer = 0; layer < 3; ++layer) {
        GameObject& slot = Child(gaugeObject.transform(), "Layer " + std::to_string(layer + 1), {0.6f * static_cast<float>(layer), 0, 0});
        Block(slot.transform(), "Frame", {0, 0, 0}, {0.5f, 0.1f, 0.5f}, Color::FromBytes(60, 60, 70));
        BlockRenderer& column = Block(slot.transform(), "Column", {0, 0.1f, 0}, {0.4f, 2.0f, 0.4f}, kGold, kSolidOrder + 1);
        column.transform().SetLocalScale({1, 0, 1});
        auto& scale = slot.AddComponent<Tessera::Indicator::IntScaleIndicator>();
        scale.towerObject = &column.transform();
        scale.scaleVector = {0, 1, 0};
        gauge.indicators.emplace_back(&scale);
    }
    return gauge;
}

} // namespace

void AddNews(ArcadeWorld& world) {
    world.kit.log = &Child(world.services->transform(), "News").AddComponent<ArcadeLog>();
}

void AddCompass(ArcadeWorld& world) {
    // The compass sits on the character, which stays active; the arrow turns about it and its
    // visible part, a flat triangle ahead of it, hides once the objective is near.
    Transform& hero = world.player->transform();
    auto& compass = hero.gameObject().AddComponent<Tessera::IdleArcade::ArcadeCompass>();
    compass.showOnDistance = 3.0f;
    GameObject& arrow = Child(hero, "Compass", {0, 0.05f, 0});
    GameObject& mesh = Child(arrow.transform(), "Arrow", {0, 0, 1.8f});
    mesh.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0)); // lying on the ground, pointing ahead
    auto& picture = mesh.AddComponent<SpriteRenderer>();
    picture.sprite = ArrowPicture();
    picture.color = kGold;
    picture.order = kShadowOrder + 4;
    compass.compassObject = &arrow.transform();
    compass.visibleObject = &mesh;
    world.kit.compass = &compass;
    auto& objective = Child(world.services->transform(), "Objective").AddComponent<ObjectiveCompass>();
    objective.compass = &compass;
    objective.tutorial = world.tutorial;
    objective.log = world.kit.log;
    world.kit.objective = &objective;
}

void AddWorkshop(ArcadeWorld& world, const ArcadeKitDef& def) {
    Transform& map = *world.map;
    const float gateX = world.def.halfWidth; // the inner face of the east wall
    const float gateZ = ArcadeWorldDef::kGateZ;

    // The plot: its objects start inactive; the drop activator lifts each and lets it fall into
    // place, one after another.
    GameObject& plotObject = Child(map, "Workshop plot");
    auto& activator = plotObject.AddComponent<Tessera::AdaptiveEnvironment::DropFromSkyEnvironmentActivator>();
    activator.height = 9.0f;
    activator.animationTime = 0.55f;
    activator.animationInterval = 0.12f;
    world.kit.plot = &plotObject.transform();
    world.kit.workshop = &activator;
    const Plot plot = ThePlot(world);
    Transform& root = plotObject.transform();

    // The paving carries the plot's walkable surface, so the navigation mesh has the plot only
    // once it is bought (the world's ground box reaches under it).
    GameObject& paving = Child(root, "Paving", {gateX + 5.0f, 0, -9.0f});
    paving.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{10.0f, 1.0f, 12.6f}, Vector3{0, -0.5f, 0});
    Flat(paving.transform(), "Stones", {0, 0.004f, 0}, {10.0f, 12.6f}, kPaving, kMarkOrder - 3);
    plot.Add(paving);
    const float h = world.def.wallHeight, t = 0.6f;
    const float east = gateX + 10.0f; // the plot's far wall
    plot.Add(Solid(root, "Plot wall S", (gateX + east) * 0.5f + t * 0.5f, -15.3f, {east - gateX + t, h, t}, Color::FromBytes(168, 166, 176))
                 .gameObject());
    plot.Add(Solid(root, "Plot wall E", east + t * 0.5f, -9.0f, {t, h, 13.2f}, Color::FromBytes(168, 166, 176)).gameObject());
    plot.Add(Solid(root, "Plot wall N", (gateX + east) * 0.5f + t * 0.5f, -2.7f, {east - gateX + t, h, t}, Color::FromBytes(168, 166, 176))
                 .gameObject());

    // The workshop: a hall against the plot's north wall with a door to the south, its roof, and
    // the press inside.
    const float hallWest = gateX + 2.0f, hallSouth = -8.4f, wallH = 1.6f;
    const Color hallColour = Color::FromBytes(150, 108, 72);
    plot.Add(Solid(root, "Hall wall W", hallWest, -5.55f, {0.3f, wallH, 5.7f}, hallColour).gameObject());
    plot.Add(Solid(root, "Hall wall S1", hallWest + 1.3f, hallSouth, {2.6f, wallH, 0.3f}, hallColour).gameObject());
    plot.Add(Solid(root, "Hall wall S2", hallWest + 6.0f, hallSouth, {3.2f, wallH, 0.3f}, hallColour).gameObject());
    BlockRenderer& press = Solid(root, "Press", hallWest + 4.0f, -4.0f, {2.4f, 1.0f, 1.2f}, Color::FromBytes(90, 96, 110));
    GameObject& top = Child(press.transform(), "Press top", {0, 1.0f, 0});
    Block(press.transform(), "Ram", {0, 1.0f, 0}, {1.6f, 0.2f, 0.8f}, Color::FromBytes(255, 170, 40), kSolidOrder + 1);
    plot.Add(press.gameObject());
    // The roof, and the switcher whose trigger is the hall's inside: it hides the roof while the
    // character is in, and shows the press's sign, which is only for then.
    GameObject& hall = Child(root, "Hall", {hallWest + 3.9f, 0, -5.6f});
    Trigger(hall, {7.4f, 5.0f});
    // The roof draws in the character's order, so that the nearer of the two is on top: over the
    // character inside (when it is not hidden), under the character in front of the hall.
    BlockRenderer& roof = Block(hall.transform(), "Roof", {0.1f, wallH, 0.2f}, {8.2f, 0.3f, 6.2f}, Color::FromBytes(178, 74, 52),
                                kSolidOrder + 11);
    Block(roof.transform(), "Ridge", {0, 0.3f, 0}, {8.2f, 0.25f, 0.7f}, Color::FromBytes(140, 56, 40), kSolidOrder + 11);
    TextMesh& sign = Sign(hall.transform(), "Sign", "PRESS  +" + std::to_string(def.cratePrice) + " gold a crate", {0.1f, 2.6f, 1.6f},
                          0.42f, kGold);
    sign.gameObject().SetActive(false);
    auto& switcher = hall.AddComponent<WorkshopRoof>();
    switcher.roofObjects = {&roof.gameObject()};
    switcher.objectsToDisable = {&sign.gameObject()};
    switcher.log = world.kit.log;
    world.kit.roof = &switcher;
    plot.Add(hall);

    // The counter in front of the press: the crates of the character standing there go onto it.
    GameObject& counter = Child(root, "Press counter", {hallWest + 4.0f, 0, -5.9f});
    Trigger(counter, {2.8f, 2.0f});
    Flat(counter.transform(), "Mark", {0, 0.02f, 0}, {2.6f, 1.8f}, Color{1.0f, 0.75f, 0.2f, 0.35f}, kMarkOrder);
    auto& pressing = counter.AddComponent<PressCounter>();
    pressing.platform = &top.transform();
    pressing.gold = world.gold;
    pressing.log = world.kit.log;
    pressing.pricePerCrate = def.cratePrice;
    world.kit.press = &pressing;
    plot.Add(counter);

    // The pad that buys it all, in front of the gate.
    GameObject& padObject = Child(map, "Workshop pad", {gateX - 1.6f, 0, gateZ});
    Trigger(padObject, {2.2f, 2.2f});
    PadFill& display = PadLook(padObject, {2.2f, 2.2f}, "WORKSHOP  " + std::to_string(def.workshopPrice) + " gold", kGold);
    auto& pad = padObject.AddComponent<BuyAreaPad>();
    pad.progressUI = &display;
    pad.timeToTrigger = 1.5f;
    pad.price = def.workshopPrice;
    pad.gold = world.gold;
    pad.area = &activator;
    pad.gate = world.eastGate;
    pad.message = world.message;
    pad.log = world.kit.log;
    world.kit.buyPad = &pad;
    // The plot's walls and paving join the navigation mesh once they stand.
    const Handle<NavMeshSurface> surface = world.map->gameObject().GetComponent<NavMeshSurface>();
    pad.OnAreaShown.AddListener([surface] {
        if (NavMeshSurface* s = surface.get())
            if (const NavMeshBuildResult built = s->BuildNavMesh(); !built.ok())
                Debug::LogError("the workshop's plot has no navigation mesh: " + built.error);
    });

    // The tutorial's step.
    auto shown = std::make_shared<bool>(false);
    pad.OnAreaShown.AddListener([shown] { *shown = true; });
    const Vector3 padAt = padObject.transform().position();
    world.tutorial->stepsData.push_back(
        {.title = "Buy the workshop (" + std::to_string(def.workshopPrice) + " gold)",
         .begin = [message = world.message] {
             if (Text* m = message.get()) m->text = "Follow the arrow to the pad by the east gate";
         },
         .goal = [shown] { return *shown; },
         .place = [padAt] { return std::optional<Vector3>(padAt); },
         .placeName = "the workshop's pad"});
}

void AddCrates(ArcadeWorld& world, const ArcadeKitDef& def) {
    const Plot plot = ThePlot(world);
    Transform& root = *plot.root;
    const float gateX = world.def.halfWidth;
    Transform& hud = world.hud->transform();

    // The character's stack, shown on the screen by a row of segments.
    auto& stack = world.player->gameObject().AddComponent<CrateStack>();
    stack.capacity = def.stackSize;
    world.kit.stack = &stack;
    auto& pips = MakeStackPips(hud, def.stackSize);
    stack.indicator = &pips;
    world.kit.stackPips = &pips;

    // The yard: a block of 2 rows of 3 crates a layer, three layers; the step is a crate's size
    // and a little.
    GameObject& yardObject = Child(root, "Yard", {gateX + 6.0f, 0, -13.4f});
    Flat(yardObject.transform(), "Ground", {0.7f, 0.01f, 0.1f}, {3.0f, 2.2f}, Color{0.3f, 0.22f, 0.14f, 0.35f}, kMarkOrder);
    auto& yard = yardObject.AddComponent<CrateYard>();
    yard.startPoint = &Child(yardObject.transform(), "Slot 0", {0, 0, -0.3f}).transform();
    yard.maxWidth = 2;
    yard.maxLength = 3;
    yard.step = {0.72f, 0.62f, 0.72f};
    yard.capacity = 18;
    world.kit.yard = &yard;
    plot.Add(yardObject);
    // By the yard, its fill.
    auto& gauge = MakeYardGauge(root, {gateX + 4.4f, 0, -13.9f});
    yard.indicator = &gauge;
    world.kit.yardGauge = &gauge;
    plot.Add(gauge.gameObject());

    // The chute that fills the yard.
    BlockRenderer& chute = Solid(root, "Chute", gateX + 8.8f, -11.6f, {1.1f, 1.5f, 1.1f}, Color::FromBytes(110, 120, 140));
    Sign(chute.transform(), "Title", "CRATES", {0, 2.1f, 0}, 0.36f, Color::white());
    auto& maker = Child(chute.transform(), "Mouth", {0, 1.5f, 0}).AddComponent<CrateChute>();
    maker.crate = CrateTemplate();
    maker.yard = &yard;
    plot.Add(chute.gameObject());
    if (BuyAreaPad* pad = world.kit.buyPad.get()) {
        const Handle<CrateChute> chuteHandle = &maker;
        pad->OnAreaShown.AddListener([chuteHandle] {
            if (CrateChute* c = chuteHandle.get()) c->Run();
        });
    }

    // The loading pad beside the yard.
    GameObject& padObject = Child(root, "Loading pad", {gateX + 3.2f, 0, -11.2f});
    Trigger(padObject, {2.0f, 2.0f});
    PadFill& display = PadLook(padObject, {2.0f, 2.0f}, "LOAD", Color::FromBytes(90, 220, 110));
    auto& pad = padObject.AddComponent<LoadCratesPad>();
    pad.progressUI = &display;
    pad.yard = &yard;
    pad.log = world.kit.log;
    world.kit.loadPad = &pad;
    plot.Add(padObject);

    // The tutorial's steps: fill the stack, then press it.
    const Handle<CrateStack> carried = &stack;
    const Handle<PressCounter> press = world.kit.press;
    const Vector3 padAt = padObject.transform().position();
    const Vector3 counterAt = press ? press->transform().position() : padAt;
    const int size = def.stackSize;
    world.tutorial->stepsData.push_back(
        {.title = "Load " + std::to_string(size) + " crates at the yard",
         .begin = [message = world.message] {
             if (Text* m = message.get()) m->text = "On the LOAD pad, crates fly onto your stack";
         },
         .goal = [carried] { return carried && carried->full(); },
         .progress = [carried, size] { return std::to_string(carried ? carried->count() : 0) + "/" + std::to_string(size); },
         .place = [padAt] { return std::optional<Vector3>(padAt); },
         .placeName = "the loading pad"});
    auto pressedAtStart = std::make_shared<int>(0);
    world.tutorial->stepsData.push_back(
        {.title = "Press the crates",
         .begin = [press, pressedAtStart, message = world.message] {
             if (press) *pressedAtStart = press->pressedThisRun();
             if (Text* m = message.get()) m->text = "Walk in: the roof lifts while you are inside";
         },
         .goal = [press, pressedAtStart, size] { return press && press->pressedThisRun() - *pressedAtStart >= size; },
         .progress = [press, pressedAtStart, size] {
             return std::to_string(std::min(press ? press->pressedThisRun() - *pressedAtStart : 0, size)) + "/" + std::to_string(size);
         },
         .place = [counterAt] { return std::optional<Vector3>(counterAt); },
         .placeName = "the press"});
}

void AddTreasures(ArcadeWorld& world) {
    Transform& hud = world.hud->transform();

    // The found pop-up; the hunt closes it after a moment.
    TreasureFoundUI& foundUI = MakeFoundPopup(hud);

    // The book: one entry per treasure in a grid, and a close button.
    Panel bookPanel = MakePanel(hud, "TreasureBook", {0, 40}, {960, 1000}, "TREASURE BOOK");
    GameObject& entries = UIFactory::CreateRect("Entries", *bookPanel.panel, {0, 0}, {900, 700}).gameObject();
    auto& grid = entries.AddComponent<GridLayout>();
    grid.columns = 3;
    grid.cell = {300, 340};
    Button& closeBook = UIFactory::CreateButton("Close book", *bookPanel.panel, "CLOSE", {0, -430}, {300, 90});

    // The game's side: when treasures drop, and what finding one pays.
    auto& huntObject = Child(world.services->transform(), "TreasureHunt");
    auto& hunt = huntObject.AddComponent<TreasureHunt>();
    const Handle<TreasureHunt> huntHandle = &hunt;
    // The book itself: every field is set here, before it wakes and builds its entries. Drops fall
    // within 10 units of the point (the kit's spread), and land on the nearest walkable ground.
    auto& book = Child(world.services->transform(), "TreasureBook").AddComponent<AchievementManager>();
    book.popupAnimatorWrapper = bookPanel.animator;
    book.treasureFoundUI = &foundUI;
    book.treasurePoint = &Child(*world.map, "Treasure point", {0, 0, -4.0f}).transform();
    book.achievementUIPrefab = BookEntryTemplate();
    book.treasurePrefab = TreasureTemplate(huntHandle);
    book.achievementUIWrapper = &entries.transform();
    book.rareColors = kRareColors;
    book.rareColorBackground = kRareBackgrounds;
    book.treasures = TreasureList();
    world.kit.book = &book;

    TreasureStars& stars = MakeStars(hud, book.treasures.size());
    world.kit.stars = &stars;

    // The book's button, under its stars on one back.
    UIFactory::CreateImage("BookBack", hud, {130, 195}, {240, 100}, Color{0.08f, 0.1f, 0.14f, 0.82f}, UIFactory::RoundedSprite(), {0.5f, 0.0f})
        .transform()
        .SetSiblingIndex(stars.transform().GetSiblingIndex());
    Button& open = UIFactory::CreateButton("Book", hud, "BOOK", {130, 174}, {220, 50}, Color::FromBytes(120, 80, 200), {0.5f, 0.0f});
    const Handle<AchievementManager> bookHandle = &book;
    const Handle<ArcadeLog> log = world.kit.log;
    open.onClick.AddListener([bookHandle, huntHandle, log] {
        AchievementManager* b = bookHandle.get();
        if (!b) return;
        b->ShowPopup();
        if (ArcadeLog* news = log.get(); news && huntHandle)
            news->Say("book: opened, " + std::to_string(huntHandle->claimedInBook()) + " of " + std::to_string(b->treasures.size()) +
                      " treasures found");
    });
    closeBook.onClick.AddListener([bookHandle] {
        if (AchievementManager* b = bookHandle.get()) b->HidePopup();
    });

    hunt.book = &book;
    hunt.wallet = world.wallet;
    hunt.tutorial = world.tutorial;
    hunt.indicator = &stars;
    hunt.log = world.kit.log;
    world.kit.hunt = &hunt;
    if (ObjectiveCompass* objective = world.kit.objective.get()) objective->hunt = &hunt;

    // The tutorial's steps: find a treasure, then look it up in the book.
    auto foundAtStart = std::make_shared<int>(0);
    world.tutorial->stepsData.push_back(
        {.title = "Find a treasure",
         .begin = [huntHandle, foundAtStart, message = world.message] {
             if (TreasureHunt* h = huntHandle.get()) {
                 h->hunting = true;
                 *foundAtStart = h->foundThisRun();
             }
             if (Text* m = message.get()) m->text = "Treasures drop now and then: follow the arrow";
         },
         .goal = [huntHandle, foundAtStart] { return huntHandle && huntHandle->foundThisRun() > *foundAtStart; },
         .place = [huntHandle] { return huntHandle ? huntHandle->treasurePosition() : std::nullopt; },
         .placeName = "the treasure"});
    const Handle<Animator> bookAnimator = bookPanel.animator;
    world.tutorial->stepsData.push_back({.title = "Open the treasure book",
                                         .begin = [message = world.message] {
                                             if (Text* m = message.get()) m->text = "Tap BOOK: what you found shows in colour";
                                         },
                                         .goal = [bookAnimator] { return bookAnimator && bookAnimator->GetBool("show"); }});
}

void AddMissions(ArcadeWorld& world, const ArcadeKitDef& def) {
    Transform& hud = world.hud->transform();
    Panel panel = MakePanel(hud, "MissionPanel", {0, 40}, {960, 760}, "MISSIONS");
    GameObject& entries = UIFactory::CreateRect("Entries", *panel.panel, {0, 10}, {900, 500}).gameObject();
    auto& column = entries.AddComponent<GridLayout>();
    column.columns = 1;
    column.cell = {0, 250};
    Button& close = UIFactory::CreateButton("Close missions", *panel.panel, "CLOSE", {0, -310}, {300, 90});

    // The manager and its missions on one object, present when it wakes.
    GameObject& managerObject = Child(world.services->transform(), "MissionList");
    auto& earn = managerObject.AddComponent<Tessera::Achievements::EarnMission>();
    earn.saveId = 1;
    earn.sprite = Sprite::RoundedRect(64, 40, 8, Color::FromBytes(255, 170, 30));
    auto& daily = managerObject.AddComponent<Tessera::Achievements::TreasureMission>();
    daily.saveId = 2;
    daily.sprite = Sprite::Glyph("\u2605", 128, kGold);
    if (def.clock) daily.clock = def.clock;
    auto& manager = managerObject.AddComponent<MissionManager>();
    manager.popupAnimatorWrapper = panel.animator;
    manager.missionUIPrefab = MissionEntryTemplate();
    manager.missionUIWrapper = &entries.transform();

    // The list's button, with the ready-to-claim marker on its corner.
    Button& open = UIFactory::CreateButton("Missions", hud, "MISSIONS", {385, 195}, {250, 100}, Color::FromBytes(40, 150, 120), {0.5f, 0.0f});
    Image& marker = UIFactory::CreateImage("Ready", open.transform(), {110, 42}, {44, 44}, Color::FromBytes(235, 60, 60), Sprite::Circle(64));
    Label(marker.transform(), "Mark", "!", {0, 0}, {44, 44}, 32);
    marker.gameObject().SetActive(false);
    manager.notifyWrapper = &marker.gameObject();

    // The game's side: the earn mission counts gold gains; claims are paid.
    auto& rewards = managerObject.AddComponent<MissionRewards>();
    rewards.missions = &manager;
    rewards.earn = &earn;
    rewards.gold = world.gold;
    rewards.wallet = world.wallet;
    rewards.log = world.kit.log;
    world.kit.missions = &manager;
    world.kit.earn = &earn;
    world.kit.daily = &daily;
    world.kit.rewards = &rewards;
    if (TreasureHunt* hunt = world.kit.hunt.get()) hunt->daily = &daily;

    const Handle<MissionManager> managerHandle = &manager;
    const Handle<MissionRewards> rewardsHandle = &rewards;
    const Handle<ArcadeLog> log = world.kit.log;
    open.onClick.AddListener([managerHandle, rewardsHandle, log] {
        if (MissionManager* m = managerHandle.get()) m->ShowPopup();
        if (ArcadeLog* news = log.get(); news && rewardsHandle) news->Say("missions: opened: " + rewardsHandle->Summary());
    });
    close.onClick.AddListener([managerHandle] {
        if (MissionManager* m = managerHandle.get()) m->HidePopup();
    });

    auto claimedAtStart = std::make_shared<int>(0);
    world.tutorial->stepsData.push_back({.title = "Claim a mission",
                                         .begin = [rewardsHandle, claimedAtStart, message = world.message] {
                                             if (rewardsHandle) *claimedAtStart = rewardsHandle->claimedThisRun();
                                             if (Text* m = message.get()) m->text = "Tap MISSIONS: today's treasure completed one";
                                         },
                                         .goal = [rewardsHandle, claimedAtStart] {
                                             return rewardsHandle && rewardsHandle->claimedThisRun() > *claimedAtStart;
                                         }});
    // After the last step the line under the card tells what goes on.
    const Handle<ArcadeTutorial> tutorial = world.tutorial;
    world.tutorial->OnStepAccomplished.AddListener([tutorial, message = world.message](int step) {
        if (!tutorial || step + 1 < tutorial->StepCount()) return;
        if (Text* m = message.get()) m->text = "Treasures keep dropping: the arrow shows where";
    });
}

std::vector<std::function<void(ArcadeWorld&)>> ArcadeKitPieces(const ArcadeKitDef& def) {
    return {AddNews,
            AddCompass,
            [def](ArcadeWorld& world) { AddWorkshop(world, def); },
            [def](ArcadeWorld& world) { AddCrates(world, def); },
            AddTreasures,
            [def](ArcadeWorld& world) { AddMissions(world, def); }};
}

} // namespace GAME::Scenes
