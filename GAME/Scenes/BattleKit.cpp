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
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/GameSounds.h"
#include "GAME/Scenes/UnitTemplates.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Player/PlayerSpawnPoints.h"
#include "GAME/Scripts/SpellSystem/UI/SpellItemUI.h"
#include "GAME/Scripts/UI/BattleTextManager.h"
#include "GAME/Scripts/Units/UnitData.h"
#include "GAME/Scripts/Units/UnitProgressManager.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;

// A flat coloured rectangle lying on the ground (the shape's XY plane turned onto XZ).
void GroundPatch(GameObject& parent, const char* name, Vector3 position, Vector2 size, Color color, int order) {
    GameObject& patch = GameObject::Create(name, &parent.transform());
    patch.transform().SetLocalPosition(position);
    patch.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
    ShapeRenderer& shape = patch.AddComponent<ShapeRenderer>();
    shape.size = size;
    shape.color = color;
    shape.order = order;
}

TemplateRef FloatingText(const char* name, Color color, int fontSize) {
    return MakeTemplate(name, [color, fontSize](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({160, 60});
        Text& text = UIFactory::CreateText("Text", root.transform(), "", {0, 0}, {160, 60}, static_cast<float>(fontSize));
        text.color = color;
    });
}

// The icon on a dark disc that stands out on grass, raised above the unit's floating numbers so
// that a heal's "+30" and its icon do not cover each other.
TemplateRef SpellIcon() {
    const SpriteRef disc = Sprite::Circle(80, Color{0.08f, 0.1f, 0.14f, 0.7f});
    return MakeTemplate("SpellIcon", [disc](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({80, 80});
        Image& backdrop = UIFactory::CreateImage("Backdrop", root.transform(), {0, 110}, {80, 80});
        backdrop.sprite = disc;
        auto& icon = root.AddComponent<SpellSystem::UI::SpellItemUI>();
        Image& image = UIFactory::CreateImage("Image", backdrop.transform(), {0, 0}, {60, 60});
        image.preserveAspect = true;
        icon.spellImage = &image;
    });
}

} // namespace

TemplateRef MakeBattleMap(const BattleMapDef& map) {
    return MakeTemplate("BattleMap", [map](GameObject& root) {
        GameObject& ground = GameObject::Create("Ground", &root.transform());
        ground.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{map.width, 1.0f, map.depth},
                                           Vector3{0, -0.5f, 0});
        GroundPatch(ground, "Grass", {0, 0, 0}, {map.width, map.depth}, Color::FromBytes(92, 140, 74), -10);
        RandomGenerator random(map.seed);
        for (int i = 0; i < map.obstacles; ++i) {
            // In the middle band of the field, so both armies start in the open.
            float x = random.Range(-map.width * 0.4f, map.width * 0.4f);
            float z = random.Range(-map.depth * 0.25f, map.depth * 0.25f);
            float w = random.Range(1.0f, 3.0f), d = random.Range(1.0f, 3.0f);
            GameObject& rock = GameObject::Create("Rock" + std::to_string(i), &root.transform());
            rock.transform().SetLocalPosition({x, 0, z});
            rock.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Obstacle, Vector3{w, 2.0f, d}, Vector3{0, 1.0f, 0});
            GroundPatch(rock, "Footprint", {0, 0.02f, 0}, {w, d}, Color::FromBytes(70, 66, 60), -9);
            GameObject& top = GameObject::Create("Rock", &rock.transform());
            top.transform().SetLocalPosition({0, 0.8f, 0});
            ShapeRenderer& stone = top.AddComponent<ShapeRenderer>();
            stone.size = {w, 1.6f};
            stone.billboard = true;
            stone.color = Color::FromBytes(128, 120, 110);
        }
    });
}

Scripts::Player::PlayerSpawnPoints& MakeSpawnPoints(Scene& scene, const char* name, Vector3 centre, int count, int perRow,
                                                    float spacing) {
    GameObject& root = scene.CreateObject(name);
    root.transform().SetPosition(centre);
    auto& points = root.AddComponent<Scripts::Player::PlayerSpawnPoints>();
    const int rows = (count + perRow - 1) / std::max(1, perRow);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow, column = i % perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        GameObject& point = GameObject::Create("Point" + std::to_string(i), &root.transform());
        point.transform().SetLocalPosition({(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * spacing, 0,
                                            (static_cast<float>(row) - static_cast<float>(rows - 1) * 0.5f) * spacing});
        points.spawnPoints.emplace_back(&point.transform());
    }
    GameObject& hero = GameObject::Create("HeroPoint", &root.transform());
    hero.transform().SetLocalPosition({0, 0, static_cast<float>(rows + 1) * 0.5f * spacing + spacing * 0.5f});
    points.heroPoint = &hero.transform();
    return points;
}

BattleServices BuildBattleServices(Scene& scene, const BattleMapDef& map, const std::function<void(GameObject& root)>& first) {
    BattleServices services;

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    // Looking down at 58 degrees from behind the player's end, far enough that the field's width
    // fits a portrait screen (9:16): half the horizontal view is about 18 degrees.
    const float pitch = 58.0f * Mathf::Deg2Rad;
    const float distance = std::max(map.width * 0.5f / std::tan(18.0f * Mathf::Deg2Rad), map.depth * 0.9f);
    const Vector3 focus{0, 0, -map.depth * 0.08f};
    cameraObject.transform().SetPosition(focus + Vector3{0, std::sin(pitch) * distance, -std::cos(pitch) * distance});
    cameraObject.transform().LookAt(focus);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.farClipPlane = distance * 4.0f;
    camera.backgroundColor = Color::FromBytes(44, 62, 80);
    services.camera = &camera;

    Canvas& canvas = UIFactory::CreateCanvas("BattleCanvas", 10);
    RectTransform& textLayer = UIFactory::CreateStretched("BattleTexts", canvas.transform());

    GameObject& root = scene.CreateObject("Services");
    root.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
    services.root = &root;
    if (first) first(root);
    auto service = [&root](const char* name) -> GameObject& { return GameObject::Create(name, &root.transform()); };
    services.audioManager = &AddAudioManager(service("AudioManager"));
    auto& texts = service("BattleTextManager").AddComponent<UI::BattleTextManager>();
    texts.viewTextParent = &textLayer;
    texts.damageTextPrefab = FloatingText("DamageText", Color{1.0f, 0.85f, 0.3f, 1}, 40);
    texts.healTextPrefab = FloatingText("HealText", Color{0.4f, 1.0f, 0.5f, 1}, 40);
    texts.spellPrefab = SpellIcon();
    services.battleTextManager = &texts;
    services.playerArmy = &service("PlayerArmyManager").AddComponent<Player::PlayerArmyManager>();
    services.enemyArmy = &service("EnemyArmyManager").AddComponent<Enemies::EnemyArmyManager>();
    auto& playerData = service("PlayerUnitData").AddComponent<Scripts::Units::PlayerUnitData>();
    playerData.SetDefinitions(MakeDefinitions(GameUnitKinds(), Side::Player));
    services.playerUnitData = &playerData;
    auto& enemyData = service("EnemyUnitData").AddComponent<Scripts::Units::EnemyUnitData>();
    enemyData.SetDefinitions(MakeDefinitions(GameUnitKinds(), Side::Enemy));
    services.enemyUnitData = &enemyData;
    services.unitProgress = &service("UnitProgressManager").AddComponent<Units::UnitProgressManager>();

    GameObject& navigation = scene.CreateObject("Navigation");
    NavMeshSurface& surface = navigation.AddComponent<NavMeshSurface>();
    surface.collect = NavMeshCollect::Scene;
    services.navMeshSurface = &surface;
    return services;
}

} // namespace GAME::Scenes
