// Battle maps.
#include "GAME/Scenes/BattleMaps.h"

#include <cmath>
#include <set>

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "GAME/Scenes/DataFile.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;

// One height serves every kind, water included, because the carving never looks at the kind. The
// drawn heights are chosen separately in DrawObstacle.
constexpr float kObstacleHeight = 2.0f; // what the navigation mesh carves, world units

// `size` reads differently by mode: an upright billboard takes its second value as height, a flat
// shape as extent along z. `at` is relative to the parent.
ShapeRenderer& Shape(GameObject& parent, const char* name, Vector3 at, ShapeKind kind, Vector2 size, Color color, int order,
                     bool billboard) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    go.transform().SetLocalPosition(at);
    if (!billboard) go.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0)); // the XY plane laid on the ground
    ShapeRenderer& shape = go.AddComponent<ShapeRenderer>();
    shape.shape = kind;
    shape.size = size;
    shape.color = color;
    shape.order = order;
    shape.billboard = billboard;
    return shape;
}

Color Darker(Color c, float by) { return Color{c.r * by, c.g * by, c.b * by, c.a}; }

// Ground marks are tinted from the map's own ground colour, so they suit any map. Layers build up
// by order: grass -10, army bands -9, marks -8, water -7, upright shapes 0 and the tree crown 1.
// The flat layers also rise slightly in y in the same sequence.
void DrawObstacle(GameObject& root, const MapObstacle& o, Color ground) {
    const Vector2 footprint{o.width, o.depth};
    switch (o.kind) {
    case MapObstacle::Kind::Rock:
        Shape(root, "Footprint", {0, 0.02f, 0}, ShapeKind::Box, footprint, Darker(ground, 0.6f), -8, false);
        // Upright boxes are centred at half their height, here 0.8 of 1.6, so they stand on the
        // ground; wall and trunk follow the same rule.
        Shape(root, "Stone", {0, 0.8f, 0}, ShapeKind::Box, {o.width, 1.6f}, Color::FromBytes(128, 120, 110), 0, true);
        break;
    case MapObstacle::Kind::Wall:
        Shape(root, "Footprint", {0, 0.02f, 0}, ShapeKind::Box, footprint, Darker(ground, 0.55f), -8, false);
        Shape(root, "Masonry", {0, 0.6f, 0}, ShapeKind::Box, {o.width, 1.2f}, Color::FromBytes(150, 132, 104), 0, true);
        break;
    case MapObstacle::Kind::Tree: {
        // Taken from the longer side, so the crown overhangs the footprint: a 2 by 2 tree gets a
        // crown 2.6 across.
        const float crown = std::max(o.width, o.depth) * 1.3f;
        Shape(root, "Shadow", {0, 0.02f, 0}, ShapeKind::Circle, footprint, Darker(ground, 0.65f), -8, false);
        Shape(root, "Trunk", {0, 0.7f, 0}, ShapeKind::Box, {0.35f, 1.4f}, Color::FromBytes(110, 78, 48), 0, true);
        // The centre sits 0.4 of the diameter above the trunk's top, less than the radius, so the
        // two overlap. A crown of 2.6 is centred at 2.44 and reaches down to 1.14, while the trunk
        // ends at 1.4.
        Shape(root, "Crown", {0, 1.4f + crown * 0.4f, 0}, ShapeKind::Circle, {crown, crown}, Color::FromBytes(46, 110, 52), 1, true);
        break;
    }
    case MapObstacle::Kind::Water:
        // The extra 0.6 in diameter leaves a rim of 0.3 around the water. The carved box uses the
        // plain footprint, so the rim is drawing only.
        Shape(root, "Bank", {0, 0.02f, 0}, ShapeKind::Circle, footprint + Vector2{0.6f, 0.6f}, Darker(ground, 0.7f), -8, false);
        Shape(root, "Water", {0, 0.04f, 0}, ShapeKind::Circle, footprint, Color::FromBytes(58, 118, 178), -7, false);
        break;
    }
}

// Names must match exactly, in lower case. Fail throws, which is why no value is returned after
// it.
MapObstacle::Kind KindFrom(const DataNode& node) {
    const std::string kind = node.String();
    if (kind == "rock") return MapObstacle::Kind::Rock;
    if (kind == "tree") return MapObstacle::Kind::Tree;
    if (kind == "water") return MapObstacle::Kind::Water;
    if (kind == "wall") return MapObstacle::Kind::Wall;
    node.Fail("expected \"rock\", \"tree\", \"water\" or \"wall\", is \"" + kind + "\"");
}

} // namespace

const BattleMapData* BattleMaps::Find(const std::string& name) const {
    // Loaded maps have unique names, so the first match is the only one. The pointer refers into
    // `maps` and lasts only as long as that vector is left unchanged.
    for (const BattleMapData& map : maps)
        if (map.name == name) return &map;
    return nullptr;
}

// The field is read first because its size sets the limits for every obstacle. The first bad value
// ends the load with an exception, so no partly read set is returned.
BattleMaps LoadBattleMaps(const DataFile& file) {
    BattleMaps result;
    DataNode field = file.root()["field"];
    result.field.width = field["width"].Float(10.0f, 200.0f);
    result.field.depth = field["depth"].Float(10.0f, 200.0f);
    // Capping this at half the depth keeps obstacleReach() from going negative: depth 40 with
    // armyDepth 13 leaves a reach of 7.
    result.field.armyDepth = field["armyDepth"].Float(1.0f, result.field.depth * 0.5f);
    const float reachX = result.field.width * 0.5f, reachZ = result.field.obstacleReach();

    DataNode maps = file.root()["maps"];
    if (maps.Size() == 0) maps.Fail("needs at least one map");
    std::set<std::string> names;
    for (std::size_t i = 0; i < maps.Size(); ++i) {
        DataNode entry = maps.At(i);
        BattleMapData map;
        map.name = entry["name"].String();
        if (map.name.empty()) entry["name"].Fail("must not be empty");
        // insert reports false in `second` when the name is already in the set.
        if (!names.insert(map.name).second) entry["name"].Fail("map \"" + map.name + "\" is defined twice");
        map.ground = entry["ground"].Color();
        DataNode obstacles = entry["obstacles"];
        for (std::size_t k = 0; k < obstacles.Size(); ++k) {
            DataNode o = obstacles.At(k);
            MapObstacle obstacle;
            obstacle.kind = KindFrom(o["kind"]);
            // Size is read before position, since the position limits below are derived from it.
            obstacle.width = o["width"].Float(0.3f, result.field.width);
            obstacle.depth = o["depth"].Float(0.3f, result.field.depth);
            // The limits are for the centre, pulled in by half the size so that the edges stay
            // inside. On a field 30 wide, an obstacle 2 wide may have x from -13 to 13; z works
            // the same way with a reach of 7, giving -6 to 6 for a depth of 2.
            obstacle.x = o["x"].Float(-reachX + obstacle.width * 0.5f, reachX - obstacle.width * 0.5f);
            // Both armies stand and walk out in the open.
            obstacle.z = o["z"].Float(-reachZ + obstacle.depth * 0.5f, reachZ - obstacle.depth * 0.5f);
            map.obstacles.push_back(obstacle);
        }
        result.maps.push_back(std::move(map));
    }
    return result;
}

TemplateRef MakeMapTemplate(const BattleField& field, const BattleMapData& map) {
    // Field and map are copied into the builder, so the template does not rely on the caller's
    // objects staying alive.
    return MakeTemplate(map.name, [field, map](GameObject& root) {
        GameObject& ground = GameObject::Create("Ground", &root.transform());
        ground.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{field.width, 1.0f, field.depth},
                                           Vector3{0, -0.5f, 0});
        Shape(ground, "Grass", {0, 0, 0}, ShapeKind::Box, {field.width, field.depth}, map.ground, -10, false);
        // Lighter bands where the armies stand, so the two ends read at a glance.
        const Color band = Color{std::min(1.0f, map.ground.r * 1.12f), std::min(1.0f, map.ground.g * 1.12f),
                                 std::min(1.0f, map.ground.b * 1.12f), 1.0f};
        // The centre of a band lying against the field's edge: depth 40 and armyDepth 13 give
        // 13.5, so the band covers |z| from 7 to 20. Its inner edge falls exactly on
        // obstacleReach(), where obstacles must stop.
        const float bandZ = field.depth * 0.5f - field.armyDepth * 0.5f;
        Shape(ground, "PlayerEnd", {0, 0.01f, -bandZ}, ShapeKind::Box, {field.width, field.armyDepth}, band, -9, false);
        Shape(ground, "EnemyEnd", {0, 0.01f, bandZ}, ShapeKind::Box, {field.width, field.armyDepth}, band, -9, false);
        for (std::size_t i = 0; i < map.obstacles.size(); ++i) {
            const MapObstacle& o = map.obstacles[i];
            GameObject& obstacle = GameObject::Create("Obstacle" + std::to_string(i), &root.transform());
            // Only this object carries the map position; the carving box and the drawn shapes are
            // centred on it, so they stay together.
            obstacle.transform().SetLocalPosition({o.x, 0, o.z});
            obstacle.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Obstacle, Vector3{o.width, kObstacleHeight, o.depth},
                                                 Vector3{0, kObstacleHeight * 0.5f, 0});
            DrawObstacle(obstacle, o, map.ground);
        }
    });
}

const BattleMaps& GameMaps() {
    // Loaded on the first call and kept until the program ends, so references and Find results
    // from it stay valid. If loading throws, the static stays uninitialised and the next call
    // tries again.
    static const BattleMaps maps = LoadBattleMaps(DataFile::Embedded("maps.json"));
    return maps;
}

const std::vector<TemplateRef>& GameMapTemplates() {
    static const std::vector<TemplateRef> templates = [] {
        std::vector<TemplateRef> made;
        // Pushed in map order, so an index into this list also selects the matching entry of
        // GameMaps().maps.
        for (const BattleMapData& map : GameMaps().maps) made.push_back(MakeMapTemplate(GameMaps().field, map));
        return made;
    }();
    return templates;
}

} // namespace GAME::Scenes
