// The knife demo scene and its driver.
#include "GAME/Scenes/DemoKnife.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Random/Random.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/Rendering/Texture.h"
#include "GAME/Scripts/KnifeMiniGame/MiniGameManager.h"
#include "GAME/Scripts/KnifeMiniGame/PlayerEntity.h"
#include "GAME/Scripts/KnifeMiniGame/PlayerEntityController.h"
#include "GAME/Scripts/KnifeMiniGame/SectorSystem/SectorItem.h"
#include "GAME/Scripts/KnifeMiniGame/SectorSystem/SectorTrigger.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using KnifeMiniGame::MiniGameManager;
using KnifeMiniGame::PlayerEntityController;
using KnifeMiniGame::SectorSystem::SectorItem;
using KnifeMiniGame::SectorSystem::SectorTrigger;

// The layout, in world units on a portrait screen ten units high (an orthographic camera of
// size 5): the wheel in the upper half, the knife under it, the floor at the bottom.
constexpr Vector3 kWheelCentre{0.0f, 1.3f, 0.0f};
constexpr float kWheelRadius = 2.4f;
constexpr float kHubRadius = 0.4f;
constexpr float kDoorDepth = 0.34f;      // the door is a band this deep at the rim
// At the pegs' distance from the centre, 2.23, this is an arc of about 0.62, wider than a peg's
// 0.34, so a peg stands clear of the zones on both sides.
constexpr float kGapDegrees = 16.0f;     // between two sectors' zones, where a peg stands
constexpr float kPegRadius = 0.17f;
constexpr Vector3 kKnifeSpawn{0.0f, -3.45f, 0.0f};
constexpr float kFloorTop = -4.3f;
// An orthographic size of 5 gives 5 * 9 / 16 = 2.81, rounded down a little.
constexpr float kHalfWidth = 2.8f;       // half the view's width on a 9:16 screen
constexpr float kPixelsPerUnit = 80.0f;  // of the sector pictures

constexpr Color kFaceColors[] = {Color::FromBytes(58, 84, 160), Color::FromBytes(112, 64, 150)};
constexpr Color kDoorColor = Color::FromBytes(128, 138, 158);
constexpr Color kMoneyColor = Color::FromBytes(250, 206, 60);

// Where the direction straight down, turned counter-clockwise by `degrees`, meets `radius`.
Vector3 OnWheel(float degrees, float radius) {
    const float a = degrees * Mathf::Deg2Rad;
    // Zero degrees gives {0, -radius}, the bottom of the wheel, and 90 gives {radius, 0}, its
    // right side. Sectors, zones, pegs and spokes rely on this one convention.
    return {std::sin(a) * radius, -std::cos(a) * radius, 0.0f};
}

// A white ring sector between two radii, centred on the downward direction, with the wheel's
// centre at the sprite's pivot; anti-aliased over one pixel.
SpriteRef SectorPicture(const char* name, float innerRadius, float outerRadius, float halfDegrees) {
    // The full diameter, with two pixels to spare for the soft edge: the door's outer radius of
    // 2.48 gives 396.8, so 397 + 2 = 399 pixels a side.
    const int size = static_cast<int>(std::ceil(outerRadius * 2.0f * kPixelsPerUnit)) + 2;
    auto texture = std::make_shared<Texture>(name, size, size);
    const float centre = static_cast<float>(size) / 2.0f;
    const float inner = innerRadius * kPixelsPerUnit, outer = outerRadius * kPixelsPerUnit;
    const float half = halfDegrees * Mathf::Deg2Rad;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Half a pixel is added to sample at the pixel's centre, which keeps the picture
            // symmetric about the pivot. The y below is negated because picture rows are taken to
            // run downwards.
            const float px = static_cast<float>(x) + 0.5f - centre;
            const float py = centre - (static_cast<float>(y) + 0.5f); // up
            const float r = std::hypot(px, py);
            const float angle = std::atan2(px, -py);                  // 0 straight down
            // Signed distance in pixels (negative inside); the sides as arc length, near enough.
            const float d = std::max({r - outer, inner - r, (std::fabs(angle) - half) * r});
            // Half a pixel inside the edge gives 1, the edge itself 0.5 and half a pixel outside
            // 0, a ramp one pixel wide.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            // White with the coverage as alpha, so that each renderer can tint the one picture
            // with its own colour.
            texture->SetPixel(x, y, Pixel::From({1.0f, 1.0f, 1.0f, coverage}));
        }
    }
    SpriteDef def;
    def.name = name;
    // The same scale the radii were drawn with, so that a radius in the picture measures the same
    // in world units.
    def.pixelsPerUnit = kPixelsPerUnit;
    return std::make_shared<const Sprite>(texture, def);
}

// The zone of a sector: a fan from the hub to the rim, convex, within Box2D's eight corners.
std::vector<Vector2> ZoneOutline(float halfDegrees) {
    std::vector<Vector2> points;
    const Vector3 hubLeft = OnWheel(-halfDegrees, kHubRadius), hubRight = OnWheel(halfDegrees, kHubRadius);
    points.push_back({hubLeft.x, hubLeft.y});
    // Six rim points and the two at the hub make the eight that a Box2D polygon may have; one more
    // here would break the limit.
    constexpr int kRimPoints = 6;
    for (int i = 0; i < kRimPoints; ++i) {
        // Runs from 0 to 1 with both ends included: a half angle of 22 puts the points at -22,
        // -13.2, -4.4, 4.4, 13.2 and 22 degrees.
        const float t = static_cast<float>(i) / static_cast<float>(kRimPoints - 1);
        const Vector3 p = OnWheel(-halfDegrees + 2.0f * halfDegrees * t, kWheelRadius);
        points.push_back({p.x, p.y});
    }
    points.push_back({hubRight.x, hubRight.y});
    return points;
}

// The position is local to the parent, so parts of the wheel turn with it. The renderer is
// returned for callers that go on to turn the part or set a line's ends.
ShapeRenderer& Shape(Transform& parent, const char* name, Vector3 at, ShapeKind kind, Vector2 size, Color color, int order) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(at);
    ShapeRenderer& shape = go.AddComponent<ShapeRenderer>();
    shape.shape = kind;
    shape.size = size;
    shape.color = color;
    shape.order = order;
    return shape;
}

TextMesh& Label(Transform& parent, const char* name, Vector3 at, const std::string& text, float size, Color color, int order) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(at);
    TextMesh& label = go.AddComponent<TextMesh>();
    label.text = text;
    label.characterSize = size;
    label.color = color;
    label.order = order;
    return label;
}

// Keeps a reward label upright while the wheel turns under it (after the animator has turned it).
class KeepUpright : public Behaviour {
protected:
    // Sets the world rotation, which cancels the sector's fixed angle as well as the wheel's turn;
    // the label's position still travels round with its sector.
    void LateUpdate() override { transform().SetRotation(Quaternion::identity()); }
};

// One straight curve from 0 to -360 degrees, a clockwise turn at constant speed. Both ends are the
// same attitude, so the loop has no visible seam, and the normalized time is simply the share of
// the turn done.
AnimatorControllerRef WheelController(float turnSeconds) {
    AnimationClipRef turn = AnimationClip::Create(AnimationClipDef{
        .name = "WheelTurn",
        .length = turnSeconds,
        .loop = true,
        .curves = {{.path = "", .property = AnimatedProperty::LocalEulerZ, .curve = AnimationCurve::Linear(0, 0, turnSeconds, -360)}},
    });
    return AnimatorController::Create(AnimatorControllerDef{
        .name = "Wheel",
        .layers = {{.name = "Base", .states = {{.name = kWheelTurnState, .clip = turn}}}},
    });
}

// The knife: a kinematic body until thrown, its collider on the tagged root, a blade pointing up.
TemplateRef KnifeTemplate() {
    return MakeTemplate("Knife", [](GameObject& root) {
        root.SetTag(SectorTrigger::kKnifeTag);
        root.AddComponent<KnifeMiniGame::PlayerEntity>();
        root.AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic, .mass = 1.0f});
        // Covers the drawn knife nearly exactly from top to bottom, since the pictures run from
        // about -0.41 to 0.395. The guard is wider than this box, so its ends touch nothing.
        root.AddComponent<BoxCollider2D>(Vector2{0.16f, 0.8f});
        Transform& t = root.transform();
        const Color steel = Color::FromBytes(222, 228, 238);
        Shape(t, "Blade", {0, 0.1f, 0}, ShapeKind::Box, {0.13f, 0.5f}, steel, 6);
        // A square turned by 45 degrees: its diagonal, 0.092 * 1.414 = 0.13, equals the blade's
        // width, so its upper half forms the point.
        Shape(t, "Tip", {0, 0.33f, 0}, ShapeKind::Box, {0.092f, 0.092f}, steel, 6).transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
        Shape(t, "Guard", {0, -0.16f, 0}, ShapeKind::Box, {0.32f, 0.07f}, Color::FromBytes(70, 74, 90), 7);
        Shape(t, "Handle", {0, -0.29f, 0}, ShapeKind::Capsule, {0.15f, 0.24f}, Color::FromBytes(150, 92, 44), 6);
    });
}

TemplateRef MoneyTemplate() {
    return MakeTemplate("Money", [](GameObject& root) {
        root.AddComponent<DroppedMoney>();
        root.AddComponent<Rigidbody2D>(Rigidbody2DDef{.mass = 0.05f});
        // The collider has the same radius as the drawn rim, so coins appear to rest on one
        // another and on the floor without a gap.
        root.AddComponent<CircleCollider2D>(0.13f).SetMaterial({.friction = 0.6f, .bounciness = 0.3f});
        Shape(root.transform(), "Rim", {}, ShapeKind::Circle, {0.26f, 0.26f}, Color::FromBytes(176, 124, 20), 8);
        Shape(root.transform(), "Face", {}, ShapeKind::Circle, {0.19f, 0.19f}, kMoneyColor, 9);
    });
}

void BuildFloor(Scene& scene) {
    GameObject& floor = scene.CreateObject("Floor");
    // The box is 0.7 high, so a centre 0.35 below kFloorTop puts its upper face at -4.3 and its
    // lower one at -5, the bottom of the view.
    floor.transform().SetPosition({0, kFloorTop - 0.35f, 0});
    floor.AddComponent<BoxCollider2D>(Vector2{kHalfWidth * 2.0f, 0.7f});
    Shape(floor.transform(), "Ground", {}, ShapeKind::Box, {kHalfWidth * 2.0f, 0.7f}, Color::FromBytes(46, 52, 70), 1);
    // Bare colliders with nothing drawn: they stand on the floor's surface, from -4.3 up to -2.8
    // at the edges of the view, and keep the coins from rolling out of it.
    for (float x : {-kHalfWidth, kHalfWidth}) {
        GameObject& wall = scene.CreateObject("Wall");
        wall.transform().SetPosition({x, kFloorTop + 0.75f, 0});
        wall.AddComponent<BoxCollider2D>(Vector2{0.1f, 1.5f});
    }
}

std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", t);
    return text;
}

// "1 hit", "2 hits", "3 misses".
std::string Count(int n, const std::string& what) {
    // "miss" takes "es" and other words "s", while exactly one takes neither; zero is a plural, "0
    // hits". The word must not be empty, since its last letter is read.
    const bool es = what.back() == 's';
    return std::to_string(n) + " " + what + (n == 1 ? "" : es ? "es" : "s");
}

} // namespace

// Sector i is built i steps counter-clockwise from the bottom and the wheel turns clockwise, so it
// arrives after i / sectors of a turn: 3 of 6 gives 0.5. Fractions work too: 0.5 of 6 gives about
// 0.083, when the first peg is at the bottom. The max keeps a zero count from dividing.
float WheelTimeWithSectorAtBottom(float sector, int sectors) { return sector / static_cast<float>(std::max(1, sectors)); }

// Scheduled in Start and not when the component is made, so that a lifetime set just after
// creation still counts.
void DroppedMoney::Start() { runtime().Destroy(gameObject(), lifetime); }

// Builds the whole scene and returns the handles the driver needs. The counts are checked before
// any object is created, so a refused setting leaves the scene untouched.
KnifeScene BuildKnifeScene(Scene& scene, const DemoKnifeDef& settings) {
    const int count = static_cast<int>(settings.rewards.size());
    // The zones need this range: with two sectors the half angle is 82 degrees and the fan is
    // still convex, while one sector's 172 would not be; with twelve, 7 degrees remain on each
    // side.
    if (count < 2 || count > 12) throw std::invalid_argument("a knife wheel has 2 to 12 sectors, not " + std::to_string(count));
    // Written as a negated comparison so that a NaN is refused along with zero and negative times.
    if (!(settings.turnSeconds > 0.0f)) throw std::invalid_argument("a knife wheel's turn must take a positive time");
    KnifeScene built;

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    camera.backgroundColor = Color::FromBytes(24, 28, 40);

    // The wheel: a dark disc, the sectors on it, pegs and spokes between them, the hub on top.
    const float sectorDegrees = 360.0f / static_cast<float>(count);
    // Half the sector less half the gap: six sectors of 60 degrees give 30 - 8 = 22, which leaves
    // 16 degrees between neighbouring zones.
    const float halfZone = sectorDegrees / 2.0f - kGapDegrees / 2.0f;
    GameObject& wheel = scene.CreateObject("Wheel");
    wheel.transform().SetPosition(kWheelCentre);
    built.wheel = &wheel.AddComponent<Animator>(WheelController(settings.turnSeconds));
    Transform& w = wheel.transform();
    Shape(w, "Disc", {}, ShapeKind::Circle, Vector2::one() * (kWheelRadius + 0.16f) * 2.0f, Color::FromBytes(34, 38, 54), -1);
    // The sectors have equal angles, so one face picture and one door picture serve them all, and
    // only the tint and the rotation differ.
    const SpriteRef face = SectorPicture("SectorFace", kHubRadius, kWheelRadius, halfZone);
    // Reaches 0.08 past the rim and one degree past the face on each side, so that no strip of the
    // face shows around a closed door.
    const SpriteRef door = SectorPicture("SectorDoor", kWheelRadius - kDoorDepth, kWheelRadius + 0.08f, halfZone + 1.0f);
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(i + 1);
        GameObject& sector = GameObject::Create("Sector" + number, &w);
        // Everything in a sector is laid out as if it were at the bottom, and this one rotation
        // carries it to its place: the second of six sits 60 degrees counter-clockwise.
        sector.transform().SetLocalRotation(Quaternion::Euler(0, 0, static_cast<float>(i) * sectorDegrees));
        SectorItem& item = sector.AddComponent<SectorItem>();
        item.reward = settings.rewards[static_cast<std::size_t>(i)];

        GameObject& faceObject = GameObject::Create("Face", &sector.transform());
        SpriteRenderer& faceRenderer = faceObject.AddComponent<SpriteRenderer>();
        faceRenderer.sprite = face;
        faceRenderer.color = kFaceColors[i % 2];
        item.sectorBackground = &faceRenderer;
        GameObject& doorObject = GameObject::Create("Door", &sector.transform());
        SpriteRenderer& doorRenderer = doorObject.AddComponent<SpriteRenderer>();
        doorRenderer.sprite = door;
        doorRenderer.color = kDoorColor;
        doorRenderer.order = 1;
        item.sectorBorderDoor = &doorObject;
        // The label, upright, with a dark shadow that keeps it readable on the lit face too.
        GameObject& labelObject = GameObject::Create("Reward", &sector.transform());
        labelObject.transform().SetLocalPosition({0, -kWheelRadius * 0.62f, 0});
        // On the parent of both texts, so that the shadow keeps falling to the lower right on the
        // screen whatever the wheel's angle.
        labelObject.AddComponent<KeepUpright>();
        Label(labelObject.transform(), "Shadow", {0.035f, -0.035f, 0}, "+" + std::to_string(item.reward), 0.55f,
              Color::FromBytes(20, 22, 40, 200), 2);
        item.rewardText = &Label(labelObject.transform(), "Text", {}, "", 0.55f, Color::white(), 3);
        GameObject& spawn = GameObject::Create("MoneySpawn", &sector.transform());
        // Nearer the hub than the label, about 1.0 against 1.5 from the centre. OnMoney also uses
        // this transform to recognise the sector, so each needs its own.
        spawn.transform().SetLocalPosition({0, -kWheelRadius * 0.42f, 0});
        item.moneySpawn = &spawn.transform();

        GameObject& zone = GameObject::Create("Zone", &sector.transform());
        // A trigger reports the knife without stopping it; only the pegs and the floor are solid
        // to it.
        zone.AddComponent<PolygonCollider2D>(ZoneOutline(halfZone)).SetIsTrigger(true);
        zone.AddComponent<SectorTrigger>().sectorItemParent = &item;
        // Pushed in wheel order, so that index i here is "Sector" i + 1, the number OnMoney
        // prints.
        built.sectors.emplace_back(&item);

        // The peg after this sector (counter-clockwise) stops a knife that comes between two zones.
        const float between = (static_cast<float>(i) + 0.5f) * sectorDegrees;
        GameObject& peg = GameObject::Create("Peg" + number, &w);
        // Set in by its own radius, so that the peg's outer edge just touches the rim: 2.4 - 0.17
        // = 2.23.
        peg.transform().SetLocalPosition(OnWheel(between, kWheelRadius - kPegRadius));
        peg.AddComponent<CircleCollider2D>(kPegRadius);
        Shape(peg.transform(), "Pin", {}, ShapeKind::Circle, Vector2::one() * kPegRadius * 2.0f, Color::FromBytes(236, 238, 244), 4);
        ShapeRenderer& spoke = Shape(w, "Spoke", {}, ShapeKind::Line, {}, Color::FromBytes(86, 94, 122), 0);
        // Ends at the peg's centre, where the pin, drawn four orders higher, hides the line's end.
        spoke.lineStart = OnWheel(between, kHubRadius);
        spoke.lineEnd = OnWheel(between, kWheelRadius - kPegRadius);
        spoke.lineWidth = 0.05f;
    }
    Shape(w, "Hub", {}, ShapeKind::Circle, Vector2::one() * kHubRadius * 2.0f, Color::FromBytes(210, 214, 226), 4);
    Shape(w, "Axle", {}, ShapeKind::Circle, Vector2::one() * kHubRadius, Color::FromBytes(80, 86, 110), 5);

    BuildFloor(scene);
    GameObject& knifePoint = scene.CreateObject("KnifeSpawn");
    knifePoint.transform().SetPosition(kKnifeSpawn);
    GameObject& moneyPoint = scene.CreateObject("MoneySpawn");
    // A scene object of its own and not a child of the wheel, so it stays at the bottom sector's
    // height, y = 1.3 - 1.008 = 0.292, while the wheel turns.
    moneyPoint.transform().SetPosition(kWheelCentre + OnWheel(0, kWheelRadius * 0.42f));

    GameObject& services = scene.CreateObject("Services");
    services.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
    MiniGameManager& manager = GameObject::Create("MiniGameManager", &services.transform()).AddComponent<MiniGameManager>();
    manager.moneyPrefab = MoneyTemplate();
    manager.moneySpawn = &moneyPoint.transform();
    manager.circleAnimator = built.wheel;
    PlayerEntityController& controller =
        GameObject::Create("PlayerEntityController", &services.transform()).AddComponent<PlayerEntityController>();
    controller.spawnPlayerObjectPoint = &knifePoint.transform();
    controller.playerRigidbody2DPrefab = KnifeTemplate();
    built.manager = &manager;
    built.controller = &controller;
    return built;
}

// --- The driver.

void DemoKnife::Report(const std::string& line) {
    if (settings.report) {
        std::fprintf(settings.report, "%s\n", line.c_str());
        std::fflush(settings.report);
    }
}

// Prints the wheel's make-up and listens for money, which is how a hit becomes known. Without
// throws to make, the demo only watches and reports what the player does.
void DemoKnife::Start() {
    std::string rewards;
    for (int reward : settings.rewards) rewards += (rewards.empty() ? "+" : " +") + std::to_string(reward);
    Report("knife: a wheel of " + std::to_string(settings.rewards.size()) + " sectors (" + rewards + "), one turn in " +
           Seconds(settings.turnSeconds));
    if (MiniGameManager* manager = knife.manager.get())
        manager->OnSpawnMoney.AddListener(*this, [this](const Transform* spawnPoint, int made) { OnMoney(spawnPoint, made); });
    if (settings.throws > 0) StartRoutine(Throw());
}

// Follows one throw at a time by comparing the knife in the controller's hand with the one last
// seen thrown. It runs each frame and also from OnMoney, so it must be harmless to call twice in a
// frame: _pending and _flying guard against counting a throw again.
void DemoKnife::Track() {
    PlayerEntityController* controller = knife.controller.get();
    if (!controller) return;
    Rigidbody2D* inHand = controller->playerObjectRigidbody();
    // A knife of the throw being followed that was replaced by another: it missed.
    if (_pending && inHand && inHand != _flying.get()) {
        // No event tells of a miss, so it is inferred: the throw was still open, meaning no money
        // had come, when another knife took its place. Cleared before the next test, which may
        // open a new throw in the same call.
        _pending = false;
        Report("throw " + std::to_string(_thrown) + " at " + Seconds(_throwTime) + ": missed, a new knife at " +
               Seconds(runtime().time().time));
    }
    // The comparison with _flying matters after a hit: _pending is already false while the
    // controller may still hold the same used knife, which would otherwise be counted as another
    // throw.
    if (!_pending && controller->isUsed() && inHand && inHand != _flying.get()) {
        _pending = true;
        _flying = inHand;
        _throwTime = runtime().time().time;
        ++_thrown;
    }
}

void DemoKnife::OnMoney(const Transform* spawnPoint, int made) {
    // A hit may arrive before this frame's Update has noticed the throw; looking first opens the
    // throw, so that the hit has something to close.
    Track();
    // Money that comes with no throw open, such as a second event for one already closed, changes
    // no count.
    if (!_pending) return;
    _pending = false;
    ++_hits;
    _money += made;
    std::string sector = "?";
    // The event names only a spawn point, so the sector is found by the transform it was given
    // when the wheel was built; the sector stays "?" when none matches.
    for (std::size_t i = 0; i < knife.sectors.size(); ++i) {
        SectorItem* item = knife.sectors[i].get();
        if (item && item->moneySpawn.get() == spawnPoint)
            sector = std::to_string(i + 1) + " (+" + std::to_string(item->reward) + ")";
    }
    Report("throw " + std::to_string(_thrown) + " at " + Seconds(_throwTime) + ": sector " + sector + " hit, " +
           Count(made, "money object") + " dropped");
    if (TextMesh* label = moneyLabel.get()) label->text = "Money dropped: " + std::to_string(_money);
}

void DemoKnife::Update() {
    // Space throws too: it becomes a tap of the pointer in the next frame.
    if (Input::GetKeyDown(KeyCode::Space)) runtime().input().QueueClick(Input::mousePosition());
    // Needed each frame, because misses and new throws are seen only by looking at the controller.
    Track();
}

Routine DemoKnife::Throw() {
    for (int i = 0; i < settings.throws; ++i) {
        // Ready means that the last throw is settled and an unused knife is in hand; a click
        // before that might be lost, and the count below would wait for it.
        co_await WaitUntil{[this] {
            PlayerEntityController* controller = knife.controller.get();
            return !_pending && controller && !controller->isUsed() && controller->playerObjectRigidbody();
        }};
        // A varying pause brings the knife to the wheel at different angles, so that a run can
        // show hits as well as misses.
        co_await WaitForSeconds{Random::Range(0.3f, 1.5f)};
        runtime().input().QueueClick({270, 480});
        // The click takes effect later than it is queued. Without this wait the loop could find
        // the same knife still unused and click for it twice.
        co_await WaitUntil{[this, i] { return _thrown > i; }};
    }
    // Misses are worked out as throws less hits, so the last throw must be settled first, or an
    // open one would be counted as a miss.
    co_await WaitUntil{[this] { return !_pending; }};
    Report("knife: " + Count(_thrown, "throw") + ", " + Count(_hits, "hit") + ", " + Count(_thrown - _hits, "miss") + ", " +
           Count(_money, "money object") + " dropped");
    runtime().RequestQuit();
}

void RegisterDemoKnife(Runtime& runtime, DemoKnifeDef settings) {
    runtime.RegisterScene(0, "DemoKnife", [settings](Scene& scene) {
        // Bad settings throw from here, when the scene is built, and not from the registration.
        KnifeScene built = BuildKnifeScene(scene, settings);
        GameObject& texts = scene.CreateObject("Texts");
        Label(texts.transform(), "Title", {0, 4.5f, 0}, "<b>Knife wheel</b>", 0.5f, Color::white(), 10);
        TextMesh& money = Label(texts.transform(), "Money", {0, 4.0f, 0}, "Money dropped: 0", 0.3f, kMoneyColor, 10);
        Label(texts.transform(), "Hint", {0, kFloorTop - 0.35f, 0}, "Tap or Space: throw the knife", 0.26f,
              Color::FromBytes(170, 178, 200), 10);
        DemoKnife& demo = scene.CreateObject("DemoKnife").AddComponent<DemoKnife>();
        demo.settings = settings;
        // Moved in last, once nothing else here needs it; the handles then live as long as the
        // driver that reads them.
        demo.knife = std::move(built);
        demo.moneyLabel = &money;
    });
}

} // namespace GAME::Scenes
