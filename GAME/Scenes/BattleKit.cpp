// Battlefield scene pieces.
#include "GAME/Scenes/BattleKit.h"

#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Random/RandomGenerator.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/CameraFraming.h"
#include "GAME/Scenes/GameSounds.h"
#include "GAME/Scenes/UnitTemplates.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Player/PlayerSpawnPoints.h"
#include "GAME/Scripts/SpellSystem/UI/SpellItemUI.h"
#include "GAME/Scripts/UI/BattleTextManager.h"
#include "GAME/Scripts/UI/FloatingFade.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Scripts/Units/UnitProgressManager.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;

// A flat coloured rectangle lying on the ground (the shape's XY plane turned onto XZ).
void GroundPatch(GameObject& parent, const char* name, Vector3 position, Vector2 size, Color color, int order) {
    // The patch hangs under the parent, so `position` is local to it: a rock's footprint follows
    // the rock wherever that is placed.
    GameObject& patch = GameObject::Create(name, &parent.transform());
    patch.transform().SetLocalPosition(position);
    // The quarter turn about x makes the shape's height run along z, which is why callers pass {x
    // extent, z extent} as the size.
    patch.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    ShapeRenderer& shape = patch.AddComponent<ShapeRenderer>();
    shape.size = size;
    shape.color = color;
    shape.order = order;
}

// A number with a dark edge, so that it reads over grass and figures alike; it pops in, rises
// and fades (FloatingFade).
TemplateRef FloatingText(const char* name, Color color, int fontSize) {
    // Colour and size are captured by value, so the builder does not depend on this call's
    // arguments still existing when it runs.
    return MakeTemplate(name, [color, fontSize](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({160, 60});
        auto& group = root.AddComponent<CanvasGroup>();
        // Neither the group nor the text takes pointer hits, so a number passing over the
        // interface does not swallow a click.
        group.blocksRaycasts = false;
        // FloatingFade is given this inner object as its content, not the root, which leaves the
        // root's own position to whoever places the number.
        RectTransform& content = UIFactory::CreateStretched("Content", root.transform());
        Text& text = UIFactory::CreateText("Text", content.transform(), "", {0, 0}, {160, 60}, static_cast<float>(fontSize), color);
        text.raycastTarget = false;
        text.outlineColor = Color{0.06f, 0.07f, 0.1f, 0.95f};
        text.outlineWidth = 4.0f;
        auto& fade = root.AddComponent<UI::FloatingFade>();
        fade.content = &content.transform();
        fade.group = &group;
    });
}

// The icon on a dark disc that stands out on grass, raised above the unit's floating numbers so
// that a heal's "+30" and its icon do not cover each other; it pops in and fades (FloatingFade).
TemplateRef SpellIcon() {
    // The disc is generated once, outside the builder; the lambda keeps a reference to it, so
    // running the builder does not make another sprite.
    const SpriteRef disc = Sprite::Circle(80, Color{0.08f, 0.1f, 0.14f, 0.75f});
    return MakeTemplate("SpellIcon", [disc](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({64, 64});
        auto& group = root.AddComponent<CanvasGroup>();
        group.blocksRaycasts = false;
        RectTransform& content = UIFactory::CreateStretched("Content", root.transform());
        // The disc hangs 90 units above the root's centre. The icon image is parented to it, so
        // moving the disc moves both, and at 46 inside 60 the image leaves a rim of 7 units on
        // each side.
        Image& backdrop = UIFactory::CreateImage("Backdrop", content.transform(), {0, 90}, {60, 60});
        backdrop.sprite = disc;
        backdrop.raycastTarget = false;
        auto& icon = root.AddComponent<SpellSystem::UI::SpellItemUI>();
        Image& image = UIFactory::CreateImage("Image", backdrop.transform(), {0, 0}, {46, 46});
        image.preserveAspect = true;
        image.raycastTarget = false;
        // SpellItemUI is pointed at the inner image and not at the backdrop, whose sprite has to
        // remain the disc.
        icon.spellImage = &image;
        auto& fade = root.AddComponent<UI::FloatingFade>();
        fade.content = &content.transform();
        fade.group = &group;
        fade.rise = 30.0f;
        fade.lifetime = 1.6f;
    });
}

} // namespace

TemplateRef MakeBattleMap(const BattleMapDef& map) {
    // The definition is copied into the builder, and the random generator is created inside it, so
    // each run starts again from the seed and lays the rocks out identically.
    return MakeTemplate("BattleMap", [map](GameObject& root) {
        GameObject& ground = GameObject::Create("Ground", &root.transform());
        // The box is 1 unit thick and centred at y = -0.5, so its top face lies at y = 0, level
        // with the grass.
        ground.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{map.width, 1.0f, map.depth},
                                           Vector3{0, -0.5f, 0});
        GroundPatch(ground, "Grass", {0, 0, 0}, {map.width, map.depth}, Color::FromBytes(92, 140, 74), -10);
        // The layout depends on the order of the draws: x, z, w, d for each rock in turn. Adding,
        // dropping or swapping a draw changes the field that an existing seed gives.
        RandomGenerator random(map.seed);
        for (int i = 0; i < map.obstacles; ++i) {
            // In the middle band of the field, so both armies start in the open.
            float x = random.Range(-map.width * 0.4f, map.width * 0.4f);
            // The ranges bound the centre only. On a 30 by 40 field x stays within 12 and z within
            // 10, so a rock 3 deep can reach |z| = 11.5. Rocks are placed without regard to one
            // another and may overlap.
            float z = random.Range(-map.depth * 0.25f, map.depth * 0.25f);
            float w = random.Range(1.0f, 3.0f), d = random.Range(1.0f, 3.0f);
            GameObject& rock = GameObject::Create("Rock" + std::to_string(i), &root.transform());
            rock.transform().SetLocalPosition({x, 0, z});
            // Two units high and centred at y = 1, the box stands on the ground and covers the
            // same w by d area as the footprint drawn below.
            rock.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Obstacle, Vector3{w, 2.0f, d}, Vector3{0, 1.0f, 0});
            // The small lift and the higher order (-9 against the grass's -10) keep the footprint
            // from sharing the grass's plane and layer.
            GroundPatch(rock, "Footprint", {0, 0.02f, 0}, {w, d}, Color::FromBytes(70, 66, 60), -9);
            GameObject& top = GameObject::Create("Rock", &rock.transform());
            // Half of the stone's 1.6 height, so that its lower edge rests on the ground.
            top.transform().SetLocalPosition({0, 0.8f, 0});
            ShapeRenderer& stone = top.AddComponent<ShapeRenderer>();
            stone.size = {w, 1.6f};
            // A billboard turns to the camera and is not laid flat like the patches. It shows only
            // the rock's width; the depth can be read from the footprint.
            stone.billboard = true;
            stone.color = Color::FromBytes(128, 120, 110);
        }
    });
}

// Rows fill from the -z side toward the hero. With count 5, perRow 3 and spacing 2 there are two
// rows: three points at z = -1 with x = -2, 0, 2, then two at z = 1 with x = -1, 1. All of these
// are offsets from `centre`.
Scripts::Player::PlayerSpawnPoints& MakeSpawnPoints(Scene& scene, const char* name, Vector3 centre, int count, int perRow,
                                                    float spacing) {
    GameObject& root = scene.CreateObject(name);
    root.transform().SetPosition(centre);
    auto& points = root.AddComponent<Scripts::Player::PlayerSpawnPoints>();
    // Division rounded up, so a part-filled last row counts as a row: 5 points in rows of 3 make
    // 2.
    const int rows = (count + perRow - 1) / std::max(1, perRow);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        // The last row may be short; using its own length centres it instead of leaving it aligned
        // to one side.
        const int inRow = std::min(perRow, count - row * perRow);
        GameObject& point = GameObject::Create("Point" + std::to_string(i), &root.transform());
        point.transform().SetLocalPosition({(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * spacing, 0,
                                            (static_cast<float>(row) - static_cast<float>(rows - 1) * 0.5f) * spacing});
        points.spawnPoints.emplace_back(&point.transform());
    }
    GameObject& hero = GameObject::Create("HeroPoint", &root.transform());
    // This works out at one and a half spacings beyond the front row for any number of rows: with
    // two rows and spacing 2, the front row is at z = 1 and the hero at z = 4.
    hero.transform().SetLocalPosition({0, 0, static_cast<float>(rows + 1) * 0.5f * spacing + spacing * 0.5f});
    points.heroPoint = &hero.transform();
    return points;
}

// `map` gives only the dimensions for the camera and its framing here; no ground or obstacle is
// created from it.
BattleServices BuildBattleServices(Scene& scene, const BattleMapDef& map, const std::function<void(GameObject& root)>& first) {
    BattleServices services;

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // Looking down at 62 degrees from behind the player's end through a narrow lens, so that near
    // and far figures are drawn at nearly one size; the framing moves it to take in the units.
    const float pitch = 62.0f;
    // Scaled by the longer side, so a larger field moves the camera back: 30 by 40 gives 100
    // units.
    const float distance = std::max(map.width, map.depth) * 2.5f;
    // The offset runs opposite to the viewing direction, so the camera looks straight at the
    // origin, the middle of the field. At distance 100 that is about y = 88 and z = -47. Position
    // and rotation must use the same pitch.
    cameraObject.transform().SetPosition({0, std::sin(pitch * Mathf::Deg2Rad) * distance, -std::cos(pitch * Mathf::Deg2Rad) * distance});
    cameraObject.transform().SetEulerAngles({pitch, 0, 0});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 36.0f;
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = distance * 4.0f;
    camera.backgroundColor = Color::FromBytes(52, 84, 46); // dark grass round the field
    services.camera = &camera;
    auto& framing = cameraObject.AddComponent<CameraFraming>();
    // The rectangle starts at its minimum corner, and its y axis stands for world z: a 30 by 40
    // field gives (-15, -20, 30, 40).
    framing.field = Rect(-map.width * 0.5f, -map.depth * 0.5f, map.width, map.depth);
    services.framing = &framing;

    // BuildBattleScene gives its HUD canvas 20 and its pop-up canvas 30, which puts these texts
    // beneath both.
    Canvas& canvas = UIFactory::CreateCanvas("BattleCanvas", 10);
    RectTransform& textLayer = UIFactory::CreateStretched("BattleTexts", canvas.transform());

    GameObject& root = scene.CreateObject("Services");
    // The container goes on the root before any service is created below it, including those that
    // `first` adds.
    root.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
    services.root = &root;
    // The default argument is an empty function, and calling one would throw.
    if (first) first(root);
    auto service = [&root](const char* name) -> GameObject& { return GameObject::Create(name, &root.transform()); };
    services.audioManager = &AddAudioManager(service("AudioManager"));
    auto& texts = service("BattleTextManager").AddComponent<UI::BattleTextManager>();
    // The texts are interface elements, so they go under the canvas layer and not under the
    // manager's own object.
    texts.viewTextParent = &textLayer;
    texts.damageTextPrefab = FloatingText("DamageText", Color{1.0f, 0.88f, 0.32f, 1}, 44);
    texts.healTextPrefab = FloatingText("HealText", Color{0.45f, 1.0f, 0.55f, 1}, 44);
    texts.spellPrefab = SpellIcon();
    services.battleTextManager = &texts;
    services.playerArmy = &service("PlayerArmyManager").AddComponent<Player::PlayerArmyManager>();
    services.enemyArmy = &service("EnemyArmyManager").AddComponent<Enemies::EnemyArmyManager>();
    auto& playerData = service("PlayerUnitData").AddComponent<Scripts::Units::PlayerUnitData>();
    // Both catalogues come from the same unit kinds and differ only in the side passed, so a new
    // kind reaches player and enemy alike.
    playerData.SetDefinitions(MakeDefinitions(GameUnitKinds(), Side::Player));
    services.playerUnitData = &playerData;
    auto& enemyData = service("EnemyUnitData").AddComponent<Scripts::Units::EnemyUnitData>();
    enemyData.SetDefinitions(MakeDefinitions(GameUnitKinds(), Side::Enemy));
    services.enemyUnitData = &enemyData;
    services.unitProgress = &service("UnitProgressManager").AddComponent<Units::UnitProgressManager>();

    GameObject& navigation = scene.CreateObject("Navigation");
    NavMeshSurface& surface = navigation.AddComponent<NavMeshSurface>();
    // The ground and obstacle sources do not sit under this object, so the surface has to gather
    // from the whole scene. It is only configured here; BuildBattleScene hands it to the level
    // manager.
    surface.collect = NavMeshCollect::Scene;
    services.navMeshSurface = &surface;
    return services;
}

} // namespace GAME::Scenes
