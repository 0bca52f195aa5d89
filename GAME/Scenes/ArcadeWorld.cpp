// The arcade demo's world.
#include "GAME/Scenes/ArcadeWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Random/RandomGenerator.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/ArcadePieces.h"
#include "GAME/Scenes/ArcadeShapes.h"
#include "GAME/Scenes/ArcadeTutorial.h"
#include "GAME/Scenes/ArcadeWallet.h"
#include "GAME/Scenes/ArcadeZone.h"
#include "GAME/Scenes/BlockRenderer.h"
#include "GAME/Scripts/Basic/CurrencyView.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Buildings/MineBuilding.h"
#include "GAME/Scripts/Buildings/WarriorBuilding.h"
#include "GAME/Scripts/Chairs/OrientationPoint.h"
#include "GAME/Scripts/Core/Camera/CameraScript.h"
#include "GAME/Scripts/Factions/FactionController.h"
#include "GAME/Scripts/Factions/FactionManager.h"
#include "GAME/Scripts/Player/CharacterAnimator.h"
#include "GAME/Scripts/Player/CharacterMechanics.h"
#include "GAME/Scripts/Player/PlayerMediator.h"
#include "GAME/Scripts/Player/PlayerTrigger.h"
#include "GAME/Scripts/UI/Popups/PopupHandler.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"
#include "GAME/Scripts/View/CustomCursor.h"
#include "Tessera/Scripts/Basic/GameManager.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"
#include "Tessera/Scripts/CreativeTracker/OnScreenJoystickAdapter.h"
#include "Tessera/Scripts/SimpleAnimation/SimpleRotation.h"
#include "Tessera/Scripts/SimpleAnimation/SimpleShift.h"
#include "Tessera/Scripts/UI/ConfirmationSliderUI.h"
#include "Tessera/Scripts/UI/HealthBarUI.h"
#include "Tessera/Scripts/UI/OrientateToCamera.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using namespace ArcadeShapes;
using Scripts::Buildings::Building;
using Scripts::Buildings::MineBuilding;
using Scripts::Buildings::WarriorBuilding;
using Scripts::Factions::ControlType;
using Scripts::Factions::FactionController;

// Colours of the picture.
constexpr Color kGrass = Color::FromBytes(96, 148, 78);
constexpr Color kGrassDark = Color::FromBytes(80, 128, 66);
constexpr Color kPath = Color::FromBytes(200, 178, 128);
constexpr Color kStone = Color::FromBytes(168, 166, 176);
constexpr Color kCoin = Color::FromBytes(255, 200, 40);
constexpr Color kCoinFace = Color::FromBytes(255, 228, 120);
constexpr Color kGem = Color::FromBytes(190, 100, 255);
constexpr Color kHero = Color::FromBytes(255, 140, 30);
constexpr Color kSkin = Color::FromBytes(255, 224, 190);
constexpr Color kPanel = Color{0.08f, 0.1f, 0.14f, 0.82f};
constexpr Color kGoldText = Color::FromBytes(255, 213, 74);

// Makes a trigger area centred at (x, z) in the map's own space, where size.y is the depth along
// z. The box is 2 high and centred at 1, so it reaches from the ground to y = 2. The ArcadeZone
// goes on the same object as the trigger, and callers add further components there.
ArcadeZone& Zone(Transform& map, const std::string& name, float x, float z, Vector2 size) {
    GameObject& go = Child(map, name, {x, 0, z});
    auto& collider = go.AddComponent<BoxCollider>(Vector3{size.x, 2.0f, size.y});
    collider.SetCenter({0, 1.0f, 0});
    collider.SetIsTrigger(true);
    // The zone shows as a pale frame on the ground.
    const Color edge = Color{1, 1, 1, 0.35f};
    const float w = 0.12f;
    // The strips are centred on the trigger's border, so half of their width, 0.06, lies outside
    // it. They sit 0.01 above the ground.
    Flat(go.transform(), "North", {0, 0.01f, size.y * 0.5f}, {size.x, w}, edge, kMarkOrder);
    Flat(go.transform(), "South", {0, 0.01f, -size.y * 0.5f}, {size.x, w}, edge, kMarkOrder);
    Flat(go.transform(), "East", {size.x * 0.5f, 0.01f, 0}, {w, size.y}, edge, kMarkOrder);
    Flat(go.transform(), "West", {-size.x * 0.5f, 0.01f, 0}, {w, size.y}, edge, kMarkOrder);
    return go.AddComponent<ArcadeZone>();
}

// --- Pictures.

// Mask pictures for health bars of 1 to 6 segments: dark lines between the segments.
std::vector<SpriteRef> SegmentMasks() {
    // Built on the first call and kept for the whole run, so all the badges share the same six
    // textures. Entry i holds the mask for i + 1 segments, and callers get their own copy of the
    // list.
    static const std::vector<SpriteRef> masks = [] {
        std::vector<SpriteRef> made;
        for (int segments = 1; segments <= 6; ++segments) {
            auto texture = std::make_shared<Texture>("Segments" + std::to_string(segments), 200, 20);
            for (int s = 1; s < segments; ++s) {
                // Whole-number division places the lines: three segments give x = 66 and 133, and
                // the line at 66 covers columns 64 to 67. One segment gets no line at all.
                const int x = s * 200 / segments;
                for (int y = 0; y < 20; ++y)
                    for (int dx = -2; dx <= 1; ++dx) texture->SetPixel(x + dx, y, Pixel{20, 24, 30, 255});
            }
            made.push_back(Sprite::Make(texture, texture->name()));
        }
        return made;
    }();
    return masks;
}

TextureRef CursorPicture() {
    static const TextureRef picture = [] {
        // A pointing arrow, 24 × 24, white with a dark edge; its tip is the click point.
        auto texture = std::make_shared<Texture>("ArcadeCursor", 24, 24);
        // Row y is filled from column 0 to y * 2 / 3, so row 0 is the single pixel of the tip, row
        // 9 reaches column 6 and row 19 column 12. The first and last pixel of a row and the whole
        // of row 19 are dark; rows 20 to 23 are not drawn.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x <= y * 2 / 3 && x < 14; ++x) {
                const bool edge = x == 0 || x == y * 2 / 3 || y == 19 || x == 13;
                texture->SetPixel(x, y, edge ? Pixel{30, 30, 40, 255} : Pixel{255, 255, 255, 255});
            }
        return texture;
    }();
    return picture;
}

AnimatorControllerRef HeroController() {
    // One controller is made on the first call and shared afterwards. Its curves find their target
    // by path, so the child that MakeHero calls "Body" must keep that name.
    static const AnimatorControllerRef controller = [] {
        auto key = [](const char* path, AnimatedProperty property, std::vector<Keyframe> keys) {
            return AnimationBinding{path, property, AnimationCurve(std::move(keys), AnimationCurve::Interpolation::Smooth)};
        };
        // Breathing: the body stretches by 4% and returns. The first and last keys are equal, so
        // the loop has no jump.
        AnimationClipRef idle = AnimationClip::Create(
            {.name = "Idle", .length = 1.6f, .loop = true,
             .curves = {key("Body", AnimatedProperty::LocalScaleY, {{0, 1.0f}, {0.8f, 1.04f}, {1.6f, 1.0f}})}});
        // Two bobs fall within one sway from side to side, giving two steps per 0.36 s. The low
        // point, 0.9, is the height at which MakeHero places the body; if one changes, the other
        // must follow or the body will jump when the run begins.
        AnimationClipRef run = AnimationClip::Create(
            {.name = "Run", .length = 0.36f, .loop = true,
             .curves = {key("Body", AnimatedProperty::LocalPositionY, {{0, 0.9f}, {0.09f, 1.08f}, {0.18f, 0.9f}, {0.27f, 1.08f}, {0.36f, 0.9f}}),
                        key("Body", AnimatedProperty::LocalEulerZ, {{0, -6}, {0.18f, 6}, {0.36f, -6}})}});
        // Both transitions test the same parameter in opposite senses, so "run" alone decides the
        // state. The durations differ: 0.08 into the run and 0.12 back to rest.
        return AnimatorController::Create(AnimatorControllerDef{
            .name = "Hero",
            .parameters = {{.name = "run"}},
            .layers = {AnimatorLayerDef{
                .name = "Base",
                .states = {{.name = "Idle", .clip = idle}, {.name = "Run", .clip = run}},
                .defaultState = "Idle",
                .transitions = {{.from = "Idle", .to = "Run", .conditions = {{AnimatorConditionMode::If, "run"}}, .duration = 0.08f},
                                {.from = "Run", .to = "Idle", .conditions = {{AnimatorConditionMode::IfNot, "run"}}, .duration = 0.12f}}}}});
    }();
    return controller;
}

// The worker's animator: a bob while running, a nod while working, and the load over its head
// while carrying (layer 1, shown by the "Load" child).
AnimatorControllerRef WorkerController() {
    // Shared by all workers after the first call. The paths are relative to the worker's object,
    // so they depend on MakeWorker naming the body "Body" and putting "Load" beneath it.
    static const AnimatorControllerRef controller = [] {
        auto key = [](const char* path, AnimatedProperty property, std::vector<Keyframe> keys) {
            return AnimationBinding{path, property, AnimationCurve(std::move(keys), AnimationCurve::Interpolation::Linear)};
        };
        auto clip = [](const char* name, float length, std::vector<AnimationBinding> curves) {
            return AnimationClip::Create({.name = name, .length = length, .loop = true, .curves = std::move(curves)});
        };
        // The flat curve holds the body at 0.6, the height at which MakeWorker places it and the
        // low point of the run.
        AnimationClipRef idle = clip("Idle", 1.0f, {key("Body", AnimatedProperty::LocalPositionY, {{0, 0.6f}, {1, 0.6f}})});
        AnimationClipRef run = clip("Run", 0.3f, {key("Body", AnimatedProperty::LocalPositionY, {{0, 0.6f}, {0.15f, 0.72f}, {0.3f, 0.6f}})});
        // The body tips 25 degrees about its x axis and comes back, once every 0.4 s.
        AnimationClipRef work = clip("Work", 0.4f, {key("Body", AnimatedProperty::LocalEulerX, {{0, 0}, {0.2f, 25}, {0.4f, 0}})});
        // Empty and Hold don't move anything: their flat curves switch the load object off (0) and
        // on (1).
        AnimationClipRef empty = clip("Empty", 1.0f, {key("Body/Load", AnimatedProperty::Active, {{0, 0}, {1, 0}})});
        AnimationClipRef hold = clip("Hold", 1.0f, {key("Body/Load", AnimatedProperty::Active, {{0, 1}, {1, 1}})});
        using Mode = AnimatorConditionMode;
        // Work is entered from Idle and left to Idle, so a running worker must have "run" cleared
        // before "working" can show. Carrying lives in a layer of its own, so the load can be
        // shown in any of the three base states without doubling them.
        return AnimatorController::Create(AnimatorControllerDef{
            .name = "Worker",
            .parameters = {{.name = "run"}, {.name = "working"}, {.name = "carrying"}, {.name = "cleaning"},
                           {.name = "fight", .type = AnimatorParameterType::Trigger}},
            .layers = {AnimatorLayerDef{.name = "Base",
                                        .states = {{.name = "Idle", .clip = idle}, {.name = "Run", .clip = run}, {.name = "Work", .clip = work}},
                                        .defaultState = "Idle",
                                        .transitions = {{.from = "Idle", .to = "Run", .conditions = {{Mode::If, "run"}}},
                                                        {.from = "Run", .to = "Idle", .conditions = {{Mode::IfNot, "run"}}},
                                                        {.from = "Idle", .to = "Work", .conditions = {{Mode::If, "working"}}},
                                                        {.from = "Work", .to = "Idle", .conditions = {{Mode::IfNot, "working"}}}}},
                       AnimatorLayerDef{.name = "Carry",
                                        .defaultWeight = 1.0f,
                                        .states = {{.name = "Empty", .clip = empty}, {.name = "Hold", .clip = hold}},
                                        .defaultState = "Empty",
                                        .transitions = {{.from = "Empty", .to = "Hold", .conditions = {{Mode::If, "carrying"}}},
                                                        {.from = "Hold", .to = "Empty", .conditions = {{Mode::IfNot, "carrying"}}}}}}});
    }();
    return controller;
}

// --- Building blocks of the world.

// A badge over a building: a world canvas that faces the camera with the building's name and
// its health bar (and, for mines, the income timer).
struct Badge {
    Tessera::UI::HealthBarUI* bar = nullptr;
    // Stays null for a building that isn't a mine.
    Image* timer = nullptr;
    Text* name = nullptr;
};

// Builds the badge as a child of the building and returns the parts that others must still reach:
// the bar, the name and, for a mine, the timer ring. `height` is measured from the building's
// base. Inside the badge, positions and sizes are in canvas units, not world units.
Badge MakeBadge(Transform& building, float height, const std::string& title, bool mine) {
    GameObject& badge = Child(building, "Badge", {0, height, 0});
    // At this scale the 240 by 90 canvas is 2.88 by 1.08 world units. Changing the scale resizes
    // the whole badge, text included.
    badge.transform().SetLocalScale({0.012f, 0.012f, 0.012f}); // about 83 canvas units per world unit
    badge.AddComponent<RectTransform>().SetSizeDelta({240, 90});
    auto& canvas = badge.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    canvas.sortingOrder = kBadgeOrder; // over the roofs it stands above
    badge.AddComponent<Tessera::UI::OrientateToCamera>().constantlyUpdateRotation = true;
    Badge made;
    made.name = &UIFactory::CreateText("Name", badge.transform(), title, {0, 26}, {240, 40}, 30, Color::white(),
                                       TextAnchor::MiddleCenter);
    // The bar: a dark back, the trail, the value, the segment lines.
    GameObject& barObject = UIFactory::CreateRect("HealthBar", badge.transform(), {mine ? 18.0f : 0.0f, -12}, {mine ? 170.0f : 200.0f, 20})
                                .gameObject();
    // The back is 6 units wider and higher than the bar, which leaves a dark rim of 3 on each
    // side. A mine's bar is 170 wide and moved 18 to the right, so its back begins at -70 and
    // clears the timer's disc, which ends at -79.
    UIFactory::CreateImage("Back", barObject.transform(), {0, 0}, {mine ? 176.0f : 206.0f, 26}, Color{0.05f, 0.06f, 0.08f, 0.9f});
    // Trail and value share the same place and size and differ in colour, so the part of the trail
    // beyond the value is what shows.
    auto filled = [&](const char* name, Color colour) -> Image& {
        Image& image = UIFactory::CreateImage(name, barObject.transform(), {0, 0}, {mine ? 170.0f : 200.0f, 20}, colour);
        image.type = ImageType::Filled;
        image.fillMethod = FillMethod::Horizontal;
        return image;
    };
    Image& trail = filled("Trail", Color::FromBytes(255, 240, 200));
    Image& value = filled("Value", Color::FromBytes(90, 220, 110));
    Image& segments = UIFactory::CreateImage("Mask", barObject.transform(), {0, 0}, {mine ? 170.0f : 200.0f, 20});
    // The component goes on the bar's own object, a direct child of the badge. BuildArcadeWorld
    // looks for it at exactly that depth, so moving it deeper would leave the capture site without
    // a bar.
    auto& bar = barObject.AddComponent<Tessera::UI::HealthBarUI>();
    bar.innerBar = &value;
    bar.middleBar = &trail;
    bar.mask = &segments;
    bar.maskSprites = SegmentMasks();
    made.bar = &bar;
    if (mine) {
        UIFactory::CreateImage("TimerBack", badge.transform(), {-96, -12}, {34, 34}, Color{0.05f, 0.06f, 0.08f, 0.9f},
                               Sprite::Circle(64));
        // The ring is 28 across on a disc of 34, so a dark rim of 3 stays visible round it. It is
        // passed on to MineView, which shows the income timer with it.
        Image& ring = UIFactory::CreateImage("Timer", badge.transform(), {-96, -12}, {28, 28}, kGoldText, Sprite::Circle(64));
        ring.type = ImageType::Filled;
        ring.fillMethod = FillMethod::Radial360;
        ring.fillOrigin = 2;
        made.timer = &ring;
    }
    return made;
}

// What MakeBuildingBody hands to MakeMine and MakeBarracks. The body comes before its building
// component, so the caller has to add that component to `root` and then set `colour->building`;
// until then the painter has no owner to follow.
struct BuildingPieces {
    GameObject* root = nullptr;
    OwnerColour* colour = nullptr;
    Badge badge;
};

// A building's body in its owner's colour, with a roof of the stone colour and its badge.
BuildingPieces MakeBuildingBody(Transform& map, const std::string& name, float x, float z, Vector3 size, const std::string& title,
                                bool mine) {
    BuildingPieces pieces;
    // White is a placeholder for the owner's colour. Because the body is a Solid, `size` also sets
    // the collider and the obstacle in the navigation mesh.
    BlockRenderer& body = Solid(map, name, x, z, size, Color::white());
    GameObject& root = body.gameObject();
    pieces.root = &root;
    // A darker cap on top and a front detail: a dark entrance for mines, a flag for barracks.
    GameObject& cap = Child(root.transform(), "Cap", {0, size.y, 0});
    auto& capBlock = cap.AddComponent<BlockRenderer>();
    // The cap stands on the roof, covers 80% of it in both directions and is drawn one order above
    // the body. It isn't given to the painter, so it keeps the stone colour when the owner
    // changes.
    capBlock.size = {size.x * 0.8f, 0.25f, size.z * 0.8f};
    capBlock.color = kStone;
    capBlock.order = kSolidOrder + 1;
    // The shadow is larger than the body by 0.4 and shifted by 0.3 towards +x and -z, so it shows
    // mainly on those two sides.
    Flat(root.transform(), "Shadow", {0.3f, 0.01f, -0.3f}, {size.x + 0.4f, size.z + 0.4f}, Color{0, 0, 0, 0.25f}, kShadowOrder);
    if (mine) {
        // The entrance is on the -z side, 0.02 in front of the face so that the two don't
        // coincide. On a mine 1.3 high it is centred at 0.494 and 0.91 tall, so it runs from about
        // 0.04 to 0.95 above the ground.
        GameObject& door = Child(root.transform(), "Entrance", {0, size.y * 0.38f, -size.z * 0.5f - 0.02f});
        auto& shape = door.AddComponent<ShapeRenderer>();
        shape.shape = ShapeKind::Box;
        shape.size = {size.x * 0.4f, size.y * 0.7f};
        shape.color = Color::FromBytes(30, 26, 24);
        shape.order = kSolidOrder + 2;
    } else {
        // The pole starts at the top of the cap, which is 0.25 high. On a barracks 1.9 high that
        // is y = 2.15, and the pole's tip is at 3.75.
        GameObject& pole = Child(root.transform(), "Pole", {size.x * 0.3f, size.y + 0.25f, 0});
        auto& line = pole.AddComponent<ShapeRenderer>();
        line.shape = ShapeKind::Line;
        line.lineStart = {0, 0, 0};
        line.lineEnd = {0, 1.6f, 0};
        line.lineWidth = 0.08f;
        line.color = Color::FromBytes(70, 60, 50);
        line.billboard = true;
        line.order = kSolidOrder + 2;
        // The cloth is 0.7 wide and centred 0.35 from the pole, so its edge touches the pole. It
        // spans 1.125 to 1.575 of the pole's 1.6.
        GameObject& flag = Child(pole.transform(), "Flag", {0.35f, 1.35f, 0});
        auto& cloth = flag.AddComponent<ShapeRenderer>();
        cloth.size = {0.7f, 0.45f};
        cloth.billboard = true;
        cloth.order = kSolidOrder + 3;
        pieces.colour = nullptr;
        // The painter of a barracks gets the cloth as well as the body, so the flag changes hands
        // with the building.
        GameObject& colourer = Child(root.transform(), "Colour");
        pieces.colour = &colourer.AddComponent<OwnerColour>();
        pieces.colour->renderers.emplace_back(&body);
        pieces.colour->renderers.emplace_back(&cloth);
    }
    // A mine has no flag, so its painter is made here with the body alone.
    if (!pieces.colour) {
        pieces.colour = &Child(root.transform(), "Colour").AddComponent<OwnerColour>();
        pieces.colour->renderers.emplace_back(&body);
    }
    // Barracks need more room because of the flag: 1.9 + 2.3 = 4.2, above the pole's tip at 3.75.
    // A mine's badge sits at 1.3 + 1.0 = 2.3.
    pieces.badge = MakeBadge(root.transform(), size.y + (mine ? 1.0f : 2.3f), title, mine);
    // The badge's name is painted too, from the owner's name and `title`, so the text it was
    // created with is soon replaced.
    pieces.colour->texts.emplace_back(pieces.badge.name);
    pieces.colour->title = title;
    return pieces;
}

// Adds to the common body what makes it a mine: the building component, the view of its income and
// an entry in world.mines. It doesn't set an owner; the caller puts the mine into a faction's list
// of buildings.
MineBuilding& MakeMine(ArcadeWorld& world, const std::string& name, float x, float z) {
    BuildingPieces pieces = MakeBuildingBody(*world.map, name, x, z, {2.4f, 1.3f, 2.2f}, "mine", true);
    auto& mine = pieces.root->AddComponent<MineBuilding>();
    pieces.colour->building = &mine;
    auto& view = pieces.root->AddComponent<MineView>();
    view.mine = &mine;
    view.timer = pieces.badge.timer;
    // The height matches the default of MineView::incomeHeight, the point from which the text
    // rises.
    GameObject& income = Child(pieces.root->transform(), "Income", {0, 3.3f, 0});
    auto& text = income.AddComponent<TextMesh>();
    text.characterSize = 0.6f;
    text.billboard = true;
    text.order = kBadgeOrder + 1;
    // Fully transparent, so nothing shows over the mine before its first payment.
    text.color = Color{0, 0, 0, 0};
    view.income = &text;
    pieces.badge.bar->SetMaxHealth(60, 20);
    // world.mines is filled in the order of the calls and holds the mines of both sides.
    world.mines.emplace_back(&mine);
    return mine;
}

// The counterpart of MakeMine without a timer or income text. No list in `world` receives the
// barracks, so the caller must store the returned reference.
WarriorBuilding& MakeBarracks(ArcadeWorld& world, const std::string& name, float x, float z) {
    BuildingPieces pieces = MakeBuildingBody(*world.map, name, x, z, {3.0f, 1.9f, 2.6f}, "barracks", false);
    auto& barracks = pieces.root->AddComponent<WarriorBuilding>();
    pieces.colour->building = &barracks;
    pieces.badge.bar->SetMaxHealth(100, 25);
    return barracks;
}

void MakeCoin(Transform& map, float x, float z) {
    GameObject& coin = Child(map, "Coin", {x, 0.75f, z});
    coin.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);
    coin.AddComponent<ArcadePickup>();
    Flat(coin.transform(), "Shadow", {0, -0.73f, 0}, {0.7f, 0.7f}, Color{0, 0, 0, 0.25f}, kShadowOrder, ShapeKind::Circle);
    // The coin stands on its edge and spins about the up axis, so it flips as it turns.
    GameObject& spin = Child(coin.transform(), "Spin");
    auto& rotation = spin.AddComponent<Tessera::SimpleAnimation::SimpleRotation>();
    rotation.axis = {0, 1, 0};
    // One turn takes 360 / 200 = 1.8 s.
    rotation.speed = 200.0f;
    auto& disc = spin.AddComponent<ShapeRenderer>();
    disc.shape = ShapeKind::Circle;
    disc.size = {0.7f, 0.7f};
    disc.color = kCoin;
    disc.order = kSolidOrder + 5;
    // The smaller, paler disc is 0.01 in front of the coin and one draw order higher, so it isn't
    // hidden by the coin's own face.
    auto& face = Child(spin.transform(), "Face", {0, 0, -0.01f}).AddComponent<ShapeRenderer>();
    face.shape = ShapeKind::Circle;
    face.size = {0.42f, 0.42f};
    face.color = kCoinFace;
    face.order = kSolidOrder + 6;
}

// A gem circling a point: it turns about the up axis while drifting along its own x axis, so
// its path is a circle of radius speed / turn rate.
void MakeGem(Transform& map, float x, float z, float radius) {
    constexpr float kTurn = 120.0f; // degrees per second
    // The turn rate has to be in radians here. For a radius of 0.7 the speed is 0.7 * 120 * pi /
    // 180, about 1.47 units per second, and the path of 4.4 units takes 3 s, the same time as one
    // full turn. If speed and turn rate are changed separately, the circle gets another radius.
    const float speed = radius * kTurn * Mathf::Deg2Rad;
    // The gem starts on the far side of the circle with its x axis along the tangent, which puts
    // the centre at (x, z). Another starting point or heading would move the circle off its mark
    // on the ground.
    GameObject& gem = Child(map, "Gem", {x, 0.9f, z + radius});
    gem.AddComponent<SphereCollider>(0.45f).SetIsTrigger(true);
    gem.AddComponent<ArcadePickup>().gem = true;
    auto& rotation = gem.AddComponent<Tessera::SimpleAnimation::SimpleRotation>();
    rotation.axis = {0, 1, 0};
    rotation.speed = kTurn;
    auto& shift = gem.AddComponent<Tessera::SimpleAnimation::SimpleShift>();
    shift.axis = {1, 0, 0};
    shift.speed = speed;
    auto& stone = gem.AddComponent<ShapeRenderer>();
    stone.shape = ShapeKind::Circle;
    stone.segments = 4; // a diamond
    stone.size = {0.75f, 1.0f};
    stone.color = kGem;
    stone.billboard = true;
    stone.order = kSolidOrder + 5;
    auto& shine = Child(gem.transform(), "Shine", {0, 0.12f, 0}).AddComponent<ShapeRenderer>();
    shine.shape = ShapeKind::Circle;
    shine.segments = 4;
    shine.size = {0.3f, 0.4f};
    shine.color = Color::FromBytes(235, 200, 255);
    shine.billboard = true;
    shine.order = kSolidOrder + 6;
    // The mark belongs to the map and not to the gem, so it stays put. It is 0.6 wider than the
    // path: 2.0 across for a radius of 0.7, leaving 0.3 outside the path all round.
    Flat(map, "Gem path", {x, 0.01f, z}, {radius * 2.0f + 0.6f, radius * 2.0f + 0.6f}, Color{0.35f, 0.1f, 0.5f, 0.15f},
         kMarkOrder, ShapeKind::Circle);
}

Player::CharacterMechanics& MakeHero(ArcadeWorld& world, Scene& scene, Vector3 at, Tessera::CreativeTracker::CreativeJoystickAdapter& stick) {
    // The hero stands at the top of the scene, not under the map, so `at` is a world point and the
    // map's turn is given to it explicitly below.
    GameObject& hero = scene.CreateObject("Hero");
    hero.SetTag("Player"); // what walks into a treasure and finds it
    hero.transform().SetPositionAndRotation(at, world.map->rotation());
    // The centre is at half the height, 0.9 of 1.8, so the object's own position is at the feet.
    auto& controller = hero.AddComponent<CharacterController>(CharacterControllerDef{.radius = 0.45f, .height = 1.8f, .center = {0, 0.9f, 0}});
    (void)controller;
    auto& animator = hero.AddComponent<Animator>(HeroController());
    auto& mechanics = hero.AddComponent<Player::CharacterMechanics>();
    mechanics.mContr = &stick;
    mechanics.animator = &animator;
    mechanics.maxMoveSpeed = 5.0f;
    mechanics.maxRotateSpeed = 12.0f;
    mechanics.damping = 0.08f;
    hero.AddComponent<Scripts::Player::PlayerTrigger>();

    // The look: a ring of the player's colour on the ground, a pointer where it faces, a shadow,
    // the body and the head. The body's height is what the run animation bobs.
    Flat(hero.transform(), "Ring", {0, 0.02f, 0}, {1.5f, 1.5f}, Color{0.26f, 0.52f, 0.96f, 0.9f}, kShadowOrder + 1, ShapeKind::Circle);
    // Ring, dark disc and pointer are stacked both by height (0.02, 0.03, 0.04) and by draw order,
    // so they don't fight for the same place and the pointer ends up on top.
    Flat(hero.transform(), "Ground", {0, 0.03f, 0}, {1.1f, 1.1f}, Color{0, 0, 0, 0.35f}, kShadowOrder + 2, ShapeKind::Circle);
    auto& pointer = Child(hero.transform(), "Facing", {0, 0.04f, 0.75f});
    pointer.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    auto& arrow = pointer.AddComponent<ShapeRenderer>();
    arrow.shape = ShapeKind::Circle;
    arrow.segments = 3; // a triangle pointing forward
    arrow.size = {0.5f, 0.5f};
    arrow.color = Color::white();
    arrow.order = kShadowOrder + 3;
    // The name and the height 0.9 are used by the clips in HeroController. The head hangs on the
    // body and so bobs and sways with it.
    GameObject& body = Child(hero.transform(), "Body", {0, 0.9f, 0});
    auto& torso = body.AddComponent<ShapeRenderer>();
    torso.shape = ShapeKind::Capsule;
    torso.size = {0.8f, 1.5f};
    torso.color = kHero;
    torso.billboard = true;
    torso.order = kSolidOrder + 10;
    auto& head = Child(body.transform(), "Head", {0, 0.55f, 0}).AddComponent<ShapeRenderer>();
    head.shape = ShapeKind::Circle;
    head.size = {0.55f, 0.55f};
    head.color = kSkin;
    head.billboard = true;
    head.order = kSolidOrder + 11;
    // The label hangs on the hero and not on the body, so it keeps still while the body bobs.
    auto& label = Child(hero.transform(), "You", {0, 2.35f, 0}).AddComponent<TextMesh>();
    label.text = "YOU";
    label.characterSize = 0.42f;
    label.billboard = true;
    label.color = Color::white();
    label.order = kSolidOrder + 12;
    return mechanics;
}

// Builds the worker at the top of the scene, so `at`, `mine` and `barracks` must all be world
// points; the caller gets them from MapPoint. Hauler decides where to go, the navigation agent
// does the walking, and CharacterAnimator stands between them and the Animator.
void MakeWorker(Scene& scene, Vector3 at, Vector3 mine, Vector3 barracks) {
    GameObject& worker = scene.CreateObject("Worker");
    worker.transform().SetPosition(at);
    auto& agent = worker.AddComponent<NavMeshAgent>();
    agent.SetSpeed(2.6f);
    agent.SetRadius(0.35f);
    agent.SetHeight(1.2f);
    // The agent counts as arrived a little before the exact point, so the targets needn't be
    // reached to the last fraction.
    agent.SetStoppingDistance(0.3f);
    auto& animator = worker.AddComponent<Animator>(WorkerController());
    worker.AddComponent<Player::CharacterAnimator>().animator = &animator;
    auto& hauler = worker.AddComponent<Hauler>();
    hauler.mine = mine;
    hauler.barracks = barracks;
    Flat(worker.transform(), "Shadow", {0, 0.02f, 0}, {0.8f, 0.8f}, Color{0, 0, 0, 0.3f}, kShadowOrder, ShapeKind::Circle);
    // "Body" at 0.6 and "Load" beneath it are the path and the height that the clips of
    // WorkerController use.
    GameObject& body = Child(worker.transform(), "Body", {0, 0.6f, 0});
    auto& torso = body.AddComponent<ShapeRenderer>();
    torso.shape = ShapeKind::Capsule;
    torso.size = {0.55f, 1.0f};
    torso.color = Color::FromBytes(150, 190, 255);
    torso.billboard = true;
    torso.order = kSolidOrder + 8;
    auto& head = Child(body.transform(), "Head", {0, 0.38f, 0}).AddComponent<ShapeRenderer>();
    head.shape = ShapeKind::Circle;
    head.size = {0.38f, 0.38f};
    head.color = kSkin;
    head.billboard = true;
    head.order = kSolidOrder + 9;
    GameObject& load = Child(body.transform(), "Load", {0, 0.85f, 0});
    auto& ore = load.AddComponent<ShapeRenderer>();
    ore.size = {0.5f, 0.35f};
    ore.color = kCoin;
    ore.billboard = true;
    ore.order = kSolidOrder + 9;
    // The worker starts without ore, in agreement with the Empty state in which the carrying layer
    // begins.
    load.SetActive(false);
}

// --- The screen.

Text& Label(Transform& parent, const std::string& name, const std::string& text, Vector2 at, Vector2 size, float fontSize,
            Color colour, TextAnchor alignment, Vector2 anchor) {
    return UIFactory::CreateText(name, parent, text, at, size, fontSize, colour, alignment, anchor);
}

void MakeWalletBar(ArcadeWorld& world, GameObject& services) {
    Transform& hud = world.hud->transform();
    // With the anchor at the middle of the top edge, a negative y goes down from the top of the
    // screen and x = 0 is the centre.
    const Vector2 top{0.5f, 1.0f};
    UIFactory::CreateImage("WalletBar", hud, {0, -70}, {1040, 110}, kPanel, UIFactory::RoundedSprite(), top);
    // Icons: a round coin, a diamond gem, a bar of gold.
    auto chip = [&](const char* name, float x, Color iconColour, SpriteRef picture, const char* unit) -> Text& {
        // A chip is placed by the centre of its icon, and its texts are centred 120 to the right
        // with a width of 160. For x = -440 the icon ends at -410 and the text runs from -400 to
        // -240, well short of the next chip.
        UIFactory::CreateImage(std::string(name) + "Icon", hud, {x, -70}, {60, 60}, iconColour, std::move(picture), top);
        Text& amount = Label(hud, std::string(name) + "Amount", "0", {x + 120, -62}, {160, 60}, 50, Color::white(),
                             TextAnchor::MiddleLeft, top);
        Label(hud, std::string(name) + "Unit", unit, {x + 120, -100}, {160, 30}, 24, Color{0.8f, 0.85f, 0.9f, 1}, TextAnchor::MiddleLeft, top);
        return amount;
    };
    Text& coins = chip("Coins", -440, kCoin, Sprite::Circle(64), "coins");
    Text& gems = chip("Gems", -100, kGem, Sprite::Glyph("\u25C6", 64), "gems");
    Text& gold = chip("Gold", 240, Color::FromBytes(255, 170, 30), Sprite::RoundedRect(64, 40, 8), "gold");
    // Coins and gems are written by ArcadeWallet, gold by CurrencyView, because the gold is kept
    // in a separate wallet. The labels must be set before the wallet's Start, which shows the
    // loaded amounts.
    world.wallet->coinsText = &coins;
    world.wallet->gemsText = &gems;
    auto& view = services.AddComponent<Basic::CurrencyView>();
    view.softCurrencyDisplayText = &gold;
}

// The tutorial card and the factions' line under the wallet.
struct Panels {
    Text* step = nullptr;
    Text* title = nullptr;
    Text* message = nullptr;
    Text* factions = nullptr;
};

Panels MakePanels(ArcadeWorld& world) {
    Transform& hud = world.hud->transform();
    const Vector2 top{0.5f, 1.0f};
    Panels panels;
    // The card covers -140 to -290 from the top. The step line (-150 to -190) and the title (-193
    // to -263) fit inside it, and the message begins just below at -300. The step and title texts
    // start empty and are written by the tutorial.
    UIFactory::CreateImage("TutorialCard", hud, {0, -215}, {1040, 150}, Color{0.1f, 0.13f, 0.2f, 0.88f}, UIFactory::RoundedSprite(), top);
    panels.step = &Label(hud, "Step", "", {0, -170}, {980, 40}, 30, kGoldText, TextAnchor::MiddleLeft, top);
    panels.title = &Label(hud, "Title", "", {0, -228}, {980, 70}, 52, Color::white(), TextAnchor::MiddleLeft, top);
    panels.message = &Label(hud, "Message", "", {0, -322}, {1000, 44}, 32, Color{0.92f, 0.95f, 1, 1}, TextAnchor::MiddleCenter, top);
    // This panel is anchored to the bottom edge instead, so a positive y moves it up.
    UIFactory::CreateImage("FactionsBack", hud, {0, 70}, {1040, 110}, kPanel, UIFactory::RoundedSprite(), {0.5f, 0.0f});
    panels.factions = &Label(hud, "Factions", "", {0, 70}, {1000, 100}, 32, Color::white(), TextAnchor::MiddleCenter, {0.5f, 0.0f});
    return panels;
}

// Builds the panel, connects it to `recruiter` and `world`, and leaves it hidden. Opening it is
// the task of the pop-up manager, which BuildArcadeWorld gives the panel afterwards.
void MakeRecruitPopup(ArcadeWorld& world, Recruiter& recruiter) {
    Transform& hud = world.hud->transform();
    GameObject& panel = UIFactory::CreateImage("RecruitPopup", hud, {0, -500}, {940, 400}, Color{0.1f, 0.13f, 0.2f, 0.94f},
                                               UIFactory::RoundedSprite())
                            .gameObject();
    Label(panel.transform(), "Title", "BARRACKS", {0, 150}, {880, 60}, 48, Color::FromBytes(120, 170, 255), TextAnchor::MiddleCenter,
          UIFactory::kCentre);
    // The text and Recruiter::price both come from def.recruitPrice, but the text is fixed here.
    // Changing the recruiter's price later would leave the old number on the panel.
    Label(panel.transform(), "Offer", "Slide to recruit a warrior for " + std::to_string(world.def.recruitPrice) + " gold",
          {0, 90}, {880, 50}, 36, Color::white(), TextAnchor::MiddleCenter, UIFactory::kCentre);
    Image& track = UIFactory::CreateImage("Track", panel.transform(), {0, -20}, {720, 96}, Color{0.02f, 0.03f, 0.05f, 1},
                                          UIFactory::RoundedSprite());
    // The hint lies over the track, so it is taken out of the hit tests; otherwise a press on the
    // words would land on the text and not on the slider beneath.
    Label(track.transform(), "Hint", "slide  \u203A\u203A\u203A", {40, 0}, {600, 60}, 34, Color{1, 1, 1, 0.45f}, TextAnchor::MiddleCenter,
          UIFactory::kCentre)
        .raycastTarget = false;
    // Anchored to the middle of the track's left edge with no offset, so the knob's centre starts
    // exactly on that edge.
    Image& knob = UIFactory::CreateImage("Knob", track.transform(), {0, 0}, {96, 96}, Color::FromBytes(90, 220, 110),
                                         Sprite::Circle(96), {0.0f, 0.5f});
    auto& slider = track.gameObject().AddComponent<Tessera::UI::ConfirmationSliderUI>();
    slider.handle = &knob.rectTransform();
    slider.threshold = 0.85f;
    Text& result = Label(panel.transform(), "Result", "", {0, -130}, {880, 50}, 32, kGoldText, TextAnchor::MiddleCenter, UIFactory::kCentre);
    recruiter.slider = &slider;
    recruiter.result = &result;
    world.recruitPopup = &panel;
    world.recruitSlider = &slider;
    world.sliderKnob = &knob.rectTransform();
    panel.SetActive(false);
}

} // namespace

// Takes the singular for exactly 1, so 0 reads as "0 mines".
std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// Team 0 is blue and any other number is red, as in FactionName. A third team would look and read
// like the second.
Color FactionColor(int teamID) {
    return teamID == 0 ? Color::FromBytes(66, 133, 244) : Color::FromBytes(219, 68, 55);
}

std::string FactionName(int teamID) { return teamID == 0 ? "Blue" : "Red"; }

// Note the order of the arguments: y comes last. The result includes the map's turn, for things
// that aren't children of the map. Without a map the point is returned unturned.
Vector3 ArcadeWorld::MapPoint(float x, float z, float y) const {
    const Transform* root = map.get();
    return root ? root->TransformPoint({x, y, z}) : Vector3{x, y, z};
}

// Creates and connects the whole world in the scene and returns handles to the parts that others
// need. The order matters: MapPoint needs the map, the zones and the tutorial need the buildings,
// and the capture site and the recruiter need the panels of the HUD. `world` is a local that is
// returned, so closures made here must copy handles out of it and not refer to it.
ArcadeWorld BuildArcadeWorld(Scene& scene, const ArcadeWorldDef& def) {
    ArcadeWorld world;
    world.def = def;
    const float w = def.halfWidth, d = def.halfDepth;

    // --- Services: injected into every component of the scene.
    GameObject& services = scene.CreateObject("Services");
    services.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
    world.services = &services;
    // There are two wallets: this one holds the gold that mines earn and recruiting spends, the
    // other the coins and gems that are picked up.
    world.gold = &Child(services.transform(), "Wallet").AddComponent<Basic::Wallet>();
    world.wallet = &Child(services.transform(), "ArcadeWallet").AddComponent<ArcadeWallet>();
    auto& popups = Child(services.transform(), "PopupManager").AddComponent<UI::Popups::PopupManager>();
    auto& gameManager = Child(services.transform(), "GameManager").AddComponent<Tessera::Basic::GameManager>();
    auto& stick = Child(services.transform(), "Joystick").AddComponent<Tessera::CreativeTracker::OnScreenJoystickAdapter>();

    // --- The map: ground, walls, a ledge too high to climb and a low plaza to walk onto.
    GameObject& mapObject = scene.CreateObject("Map");
    // The turn is set before anything is placed. Children of the map are given in its own straight
    // x and z and turn with it; whatever stands outside it must go through MapPoint.
    mapObject.transform().SetRotation(Quaternion::Euler(0, ArcadeWorldDef::kMapTurn, 0));
    Transform& map = mapObject.transform();
    world.map = &map;
    GameObject& groundObject = Child(map, "Ground", {0, 0, 0});
    // One box under all (the plot behind the east gate too): the character catches on the seam
    // of two boxes side by side.
    auto& ground = groundObject.AddComponent<BoxCollider>(Vector3{2 * w + 16, 1, 2 * d + 8});
    // The box is 1 thick and centred at -0.5, so its top is at y = 0. Its extra length is all to
    // the east: it runs from -w - 4 to w + 12, and in z it goes 4 beyond the field on both sides.
    ground.SetCenter({4.0f, -0.5f, 0});
    // The walkable source covers just the field between the walls, so it is smaller than the
    // ground one can stand on.
    groundObject.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{2 * w, 1, 2 * d},
                                             Vector3{0, -0.5f, 0});
    // The surface gathers sources among the map's children, so an obstacle has to be placed under
    // the map to count. MapBaker waits for its Start, by which time the walls and buildings below
    // exist.
    mapObject.AddComponent<NavMeshSurface>().collect = NavMeshCollect::Children;
    mapObject.AddComponent<MapBaker>();
    // The ground layers are separated by 0.002 in height and by one draw order, enough to keep a
    // fixed order without a visible step.
    Flat(map, "Grass", {0, 0, 0}, {2 * w + 8, 2 * d + 8}, kGrassDark, kGroundOrder);
    Flat(map, "Field", {0, 0.002f, 0}, {2 * w, 2 * d}, kGrass, kGroundOrder + 1);
    Flat(map, "Path", {-3.2f, 0.004f, -6}, {1.6f, 11.5f}, kPath, kGroundOrder + 2);
    Flat(map, "Crossing", {-2, 0.004f, 3}, {3.2f, 4}, kPath, kGroundOrder + 2);
    // Tufts of grass and flowers scattered by the seed: the only thing the seed changes.
    RandomGenerator& random = scene.runtime().random();
    // Tufts keep 0.5 away from the walls. About three in ten are flowers, in one of two colours
    // and of fixed size; the rest are grass of random size. Adding, removing or reordering the
    // random calls changes the scatter for the same seed.
    for (int i = 0; i < 70; ++i) {
        const float x = random.Range(-w + 0.5f, w - 0.5f), z = random.Range(-d + 0.5f, d - 0.5f);
        const bool flower = random.value() < 0.3f;
        const Color colour = flower ? (random.value() < 0.5f ? Color::FromBytes(250, 240, 140) : Color::FromBytes(245, 170, 200))
                                    : Color::FromBytes(78, 124, 62);
        const float size = flower ? 0.22f : random.Range(0.35f, 0.7f);
        Flat(map, "Tuft", {x, 0.003f, z}, {size, size * 0.7f}, colour, kGroundOrder + 1, ShapeKind::Circle);
    }
    const float t = 0.6f, h = def.wallHeight;
    // The north and south walls are longer by one thickness at each end and so fill the corners,
    // while the side walls fit between them. Centring them half a thickness outside leaves the
    // inner faces exactly on the field's edge.
    Solid(map, "Wall N", 0, d + t * 0.5f, {2 * w + 2 * t, h, t}, kStone);
    Solid(map, "Wall S", 0, -d - t * 0.5f, {2 * w + 2 * t, h, t}, kStone);
    // The east wall in three parts: the middle one is the gate that buying the workshop opens.
    const float gateNorth = ArcadeWorldDef::kGateZ + ArcadeWorldDef::kGateWidth * 0.5f;
    const float gateSouth = ArcadeWorldDef::kGateZ - ArcadeWorldDef::kGateWidth * 0.5f;
    // A part between two edges is centred at their mean and as long as their difference. With d =
    // 10 and gateNorth = 2, for example, it would be 8 long and centred at 6. The southern part
    // does the same between -d and gateSouth.
    Solid(map, "Wall E", w + t * 0.5f, (d + gateNorth) * 0.5f, {t, h, d - gateNorth}, kStone);
    Solid(map, "Wall E south", w + t * 0.5f, (gateSouth - d) * 0.5f, {t, h, gateSouth + d}, kStone);
    // The gate fills the gap between the two parts exactly. It is kept as an object in `world` so
    // that it can be opened later.
    world.eastGate = &Solid(map, "Gate", w + t * 0.5f, ArcadeWorldDef::kGateZ, {t, h, ArcadeWorldDef::kGateWidth},
                            Color::FromBytes(150, 120, 90)).gameObject();
    Solid(map, "Wall W", -w - t * 0.5f, 0, {t, h, 2 * d}, kStone);
    // The long wall across the middle, open between x = -4 and 0.
    Solid(map, "Long wall W", (-w - 4) * 0.5f, 3, {w - 4, h, t}, kStone);
    // Both parts end at the side walls. With w = 10 the western one is 6 long and centred at -7
    // (-10 to -4), and this one is 10 long and centred at 5 (0 to 10). The sums need w to be above
    // 4.
    Solid(map, "Long wall E", w * 0.5f, 3, {w, h, t}, kStone);
    Solid(map, "Ledge", 4.0f, -11.0f, {3.0f, 0.6f, 2.0f}, Color::FromBytes(140, 128, 116));
    // Like the ledge, the plaza is a Solid and so an obstacle in the mesh: the character steps
    // onto it, while agents on the mesh go round it.
    Solid(map, "Plaza", 0.5f, -3.0f, {4.0f, 0.2f, 3.0f}, Color::FromBytes(214, 200, 170));

    // --- The factions and their buildings.
    GameObject& factions = scene.CreateObject("Factions");
    auto& blue = Child(factions.transform(), "Blue").AddComponent<FactionController>();
    blue.controlType = ControlType::Player;
    // The numbers must agree with FactionColor and FactionName, where 0 is blue.
    blue.teamID = 0;
    blue.factionLevel = 1;
    auto& red = Child(factions.transform(), "Red").AddComponent<FactionController>();
    red.controlType = ControlType::AI;
    red.teamID = 1;
    red.factionLevel = 1;
    world.blue = &blue;
    world.red = &red;

    MineBuilding& blueMine = MakeMine(world, "Blue mine 1", -6.5f, -9.0f);
    MineBuilding& blueMine2 = MakeMine(world, "Blue mine 2", -6.5f, -4.0f);
    WarriorBuilding& blueBarracks = MakeBarracks(world, "Blue barracks", 6.5f, -5.0f);
    MineBuilding& redMine = MakeMine(world, "Red mine 1", -6.5f, 9.0f);
    MineBuilding& redMine2 = MakeMine(world, "Red mine 2", 7.0f, 8.0f);
    WarriorBuilding& redBarracks = MakeBarracks(world, "Red barracks", 2.5f, 11.5f);
    // Each side starts with two mines and a barracks. The red mine captured below stands in red's
    // list, so it has an owner to lose it.
    blue.buildings = {&blueMine, &blueMine2, &blueBarracks};
    red.buildings = {&redMine, &redMine2, &redBarracks};
    world.firstMine = &blueMine;
    world.contestedMine = &redMine;
    world.blueBarracks = &blueBarracks;
    world.redBarracks = &redBarracks;
    auto& manager = factions.AddComponent<Scripts::Factions::FactionManager>();
    manager.playerFactionController = &blue;
    manager.aiFactions = {&red};
    auto& rival = factions.AddComponent<RivalRecruiter>();
    rival.faction = &red;
    rival.barracks = &redBarracks;
    // The computer has a price of its own, apart from the one the player pays.
    rival.price = def.rivalRecruitPrice;

    // --- Zones: the first mine, the barracks (opens the recruit pop-up), the contested mine.
    world.mineZone = &Zone(map, "Mine zone", -6.5f, -9.0f, {7.0f, 4.6f});
    ArcadeZone& barracksZone = Zone(map, "Barracks zone", 6.5f, -5.0f, {6.0f, 5.0f});
    // The zone asks for a pop-up by type, and the manager's slot for this type is filled with the
    // recruit panel further down. The two have to name the same slot.
    barracksZone.gameObject().AddComponent<Scripts::UI::Popups::PopupHandler>().popupType = UI::Popups::PopupType::LoadingPopup;
    world.barracksZone = &barracksZone;
    world.captureZone = &Zone(map, "Capture zone", -6.5f, 9.0f, {6.0f, 5.0f});

    // --- Things to pick up: coins along the path and a gem circling past the wall's opening.
    for (float z : {-7.0f, -5.5f, -4.0f, -2.5f}) MakeCoin(map, -3.2f, z);
    // The fifth coin lies off the path, over the plaza, on the way to the barracks.
    MakeCoin(map, 0.8f, -2.6f);
    // The circle spans x from -1.9 to -0.5, inside the opening of the long wall (-4 to 0), and z
    // from 4.8 to 6.2, beyond the wall at 3.
    MakeGem(map, -1.2f, 5.5f, 0.7f);
    Child(map, "Point of interest: the red mine", {-6.5f, 0, 9.0f}).AddComponent<Chairs::OrientationPoint>();
    // A worker carries ore from the second blue mine to the barracks.
    MakeWorker(scene, world.MapPoint(-4.6f, -4.0f), world.MapPoint(-4.7f, -4.0f), world.MapPoint(4.6f, -6.0f));

    // --- The player character and the follow camera.
    const Vector3 spawn = world.MapPoint(0, -d + 3);
    // The spawn point is on the map's middle line, 3 units inside the south wall.
    Player::CharacterMechanics& hero = MakeHero(world, scene, spawn, stick);
    world.player = &hero;
    scene.CreateObject("PlayerMediator").AddComponent<Scripts::Player::PlayerMediator>().playerTransform = &hero.transform();

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // The camera has the same turn as the map, so the map's north is up on the screen.
    const Quaternion look = Quaternion::Euler(52, ArcadeWorldDef::kMapTurn, 0);
    // The camera stands 21 units back along its line of sight, aimed 0.8 above the hero's feet. At
    // a pitch of 52 degrees that is about 17.3 up and 12.9 back.
    const Vector3 offset = look * Vector3{0, 0, -21.0f} + Vector3{0, 0.8f, 0};
    // It starts at the same offset that the follow script is given below, so there is no jump on
    // the first frames.
    cameraObject.transform().SetPositionAndRotation(spawn + offset, look);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 46.0f;
    camera.farClipPlane = 200.0f;
    camera.backgroundColor = Color::FromBytes(54, 80, 58);
    auto& follow = cameraObject.AddComponent<Core::Camera::CameraScript>();
    follow.offset = offset;
    follow.damping = 3.0f;
    follow.targetObject = &hero.transform();
    world.camera = &camera;
    world.follow = &follow;
    // Set here because the manager was made with the services, before there was a camera.
    gameManager.mainCamera = &camera;
    auto& cursor = cameraObject.AddComponent<Scripts::View::CustomCursor>();
    cursor.cursorTexture = CursorPicture();
    cursor.autoHideSystemCursor = false;

    // --- The screen.
    Canvas& hud = UIFactory::CreateCanvas("HUD", 10, {1080.0f, 1920.0f});
    world.hud = &hud;
    MakeWalletBar(world, services);
    Panels panels = MakePanels(world);
    world.message = panels.message;
    auto& line = factions.AddComponent<FactionsLine>();
    line.text = panels.factions;
    line.blue = &blue;
    line.red = &red;
    line.blueBarracks = &blueBarracks;
    line.redBarracks = &redBarracks;

    auto& recruiter = factions.AddComponent<Recruiter>();
    recruiter.faction = &blue;
    recruiter.barracks = &blueBarracks;
    recruiter.follow = &follow;
    recruiter.price = def.recruitPrice;
    // Fills in the recruiter's slider and result as well, which must be there before its Start.
    MakeRecruitPopup(world, recruiter);
    // The panel exists only from here on, so the pop-up manager and the barracks zone, both made
    // earlier, get it now. The same object goes to both: one shows it, the other puts it away.
    popups.loadingPopup = world.recruitPopup;
    barracksZone.closeOnLeave = world.recruitPopup;

    // The capture site sits on the zone's own object and takes its numbers from the definition, in
    // place of the defaults in the class.
    auto& capture = world.captureZone->gameObject().AddComponent<CaptureSite>();
    capture.zone = world.captureZone;
    capture.mine = &redMine;
    capture.taker = &blue;
    capture.loser = &red;
    capture.health = def.captureHealth;
    capture.damage = def.captureDamage;
    // The same label carries the tutorial's hints, so the later of the two texts replaces the
    // earlier.
    capture.message = panels.message;
    // MakeMine returns the building and not its badge, so the bar is looked up again: the child
    // named "Badge", then its direct children. If MakeBadge used another name, no bar would be
    // found and the handle would stay empty.
    for (Transform* child : redMine.transform().children())
        if (child->gameObject().name() == "Badge")
            for (Transform* part : child->children())
                if (auto* bar = part->gameObject().GetComponent<Tessera::UI::HealthBarUI>()) capture.bar = bar;

    // --- The tutorial.
    auto& tutorial = Child(services.transform(), "Tutorial").AddComponent<ArcadeTutorial>();
    tutorial.stepText = panels.step;
    tutorial.titleText = panels.title;
    world.tutorial = &tutorial;
    // The closures below outlive this function, so they take copies of handles. They test the
    // handle on each call, because the component may be gone by then.
    const Handle<ArcadeWallet> wallet = world.wallet;
    const Handle<Basic::Wallet> gold = world.gold;
    const Handle<Core::Camera::CameraScript> camHandle = &follow;
    const Handle<ArcadeZone> mineZone = world.mineZone, barracksHandle = world.barracksZone;
    const Handle<WarriorBuilding> barracksHandle2 = &blueBarracks;
    const Handle<MineBuilding> contested = &redMine, first = &blueMine;
    const Handle<FactionController> player = &blue;
    const Handle<Text> message = panels.message;
    // Returns a function without arguments, as ArcadeStepData::begin requires. It does nothing if
    // the camera script or the mine no longer exists.
    auto glide = [camHandle](Handle<MineBuilding> target, float hold) {
        return [camHandle, target, hold] {
            if (auto* c = camHandle.get())
                if (auto* b = target.get()) c->SetTemporaryTarget(b->transform(), 0.9f, 0.2f, hold);
        };
    };
    auto say = [message](std::string text) {
        return [message, text] {
            if (Text* m = message.get()) m->text = text;
        };
    };
    // Baselines for the goals that count from the step's start.
    auto coinsAtStart = std::make_shared<float>(0.0f);
    // The baselines are shared pointers because `begin` writes them while `goal` and `progress`
    // read them. ArcadeStep also keeps its own copy of the step data, apart from stepsData, which
    // Show reads. A value captured by copy would be a separate one in each closure and would never
    // be updated.
    auto goldAtStart = std::make_shared<int>(0);
    auto unitsAtStart = std::make_shared<int>(0);
    // Copied into plain integers, so the closures don't refer to `def`, which belongs to the
    // caller.
    const int coinsGoal = def.coinsToCollect, goldGoal = def.goldToEarn;
    // Where each step's objective is, for a compass.
    auto at = [](Vector3 point) { return [point] { return std::optional<Vector3>(point); }; };
    // The position in this list is the index that the tutorial stores between runs. Inserting,
    // removing or moving a step therefore changes what a stored index stands for. Steps without a
    // `place` give the compass nothing to point at.
    tutorial.stepsData = {
        {.title = "Walk to the blue mine",
         .begin = [g = glide(first, 0.6f), s = say("Drag in the lower half of the screen to walk")] { g(); s(); },
         .goal = [mineZone] { return mineZone && mineZone->occupied(); },
         .place = at(world.MapPoint(-6.5f, -9.0f)),
         .placeName = "the blue mine"},
        {.title = "Collect " + std::to_string(coinsGoal) + " coins",
         .begin = [wallet, coinsAtStart, s = say("Mines pay their owner 5 gold every 2 seconds")] {
             // Coins are stored between runs, so the count starts from what is already there: with
             // 7 at the start and a goal of 3, the step is met at 10.
             if (wallet) *coinsAtStart = wallet->GetAmount<Coins>();
             s();
         },
         .goal = [wallet, coinsAtStart, coinsGoal] { return wallet && wallet->GetAmount<Coins>() - *coinsAtStart >= static_cast<float>(coinsGoal); },
         .progress = [wallet, coinsAtStart, coinsGoal] {
             const int got = wallet ? static_cast<int>(wallet->GetAmount<Coins>() - *coinsAtStart) : 0;
             // Capped at the goal, so picking up more than asked still reads as complete and not
             // as "4/3".
             return std::to_string(std::min(got, coinsGoal)) + "/" + std::to_string(coinsGoal);
         },
         .place = at(world.MapPoint(-3.2f, -4.0f)),
         .placeName = "the coins on the path"},
        {.title = "Earn " + std::to_string(goldGoal) + " gold from your mines",
         .begin = [gold, goldAtStart] { if (gold) *goldAtStart = gold->GetMoney(); },
         .goal = [gold, goldAtStart, goldGoal] { return gold && gold->GetMoney() - *goldAtStart >= goldGoal; },
         .progress = [gold, goldAtStart, goldGoal] {
             // Gold can be spent during the step, which may take the difference below zero. With
             // 12 at the start and 2 left it is -10, shown as 0; the goal then needs the spent
             // amount to be earned back as well.
             const int got = gold ? gold->GetMoney() - *goldAtStart : 0;
             return std::to_string(std::clamp(got, 0, goldGoal)) + "/" + std::to_string(goldGoal);
         }},
        {.title = "Visit your barracks",
         .goal = [barracksHandle] { return barracksHandle && barracksHandle->occupied(); },
         .place = at(world.MapPoint(6.5f, -5.0f)),
         .placeName = "your barracks"},
        {.title = "Slide to recruit a warrior",
         .begin = [barracksHandle2, unitsAtStart] { if (barracksHandle2) *unitsAtStart = barracksHandle2->unitsInBuilding(); },
         .goal = [barracksHandle2, unitsAtStart] { return barracksHandle2 && barracksHandle2->unitsInBuilding() > *unitsAtStart; }},
        {.title = "Capture the red mine: stand by it",
         .begin = [g = glide(contested, 1.0f), s = say("Through the opening in the long wall, past the gem")] { g(); s(); },
         .goal = [contested, player] { return contested && contested->Owner() == player.get(); },
         .place = at(world.MapPoint(-6.5f, 9.0f)),
         .placeName = "the red mine"},
    };
    // The handles are copied out with the result, while the objects stay in the scene. The mesh
    // isn't baked yet at this point, since that waits for MapBaker's Start.
    return world;
}

} // namespace GAME::Scenes
