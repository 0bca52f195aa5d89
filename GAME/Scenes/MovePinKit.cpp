// The move-pin puzzle's templates and scene pieces.
#include "GAME/Scenes/MovePinKit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Particles/ParticleSystem.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "Engine/Rendering/Texture.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/MovePinBoards.h"
#include "GAME/Scenes/RowLayout.h"
#include "GAME/Scripts/MovePinMiniGame/CoinObject.h"
#include "GAME/Scripts/MovePinMiniGame/DestroyerObjectMiniGame.h"
#include "GAME/Scripts/MovePinMiniGame/MiniGameSwitcher.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinManager.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinMapManager.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinUIView.h"
#include "GAME/Scripts/MovePinMiniGame/MultipleObjectMiniGame.h"
#include "GAME/Scripts/MovePinMiniGame/PinHandler.h"
#include "GAME/Scripts/MovePinMiniGame/PinUIItem.h"
#include "Tessera/Scripts/ComponentInjection/TemplateComponentContainer.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using namespace MovePinMiniGame;

// A coin a multiplier makes has no parent: once the board is put away it would fall on, awake,
// under the hidden puzzle for the rest of the visit (and cost a physics step each time). Below
// the board's frame it can never score, so it goes there.
class LeaveBelowFrame : public Behaviour {
public:
    float floor = -100.0f; // world units

protected:
    void FixedUpdate() override {
        if (transform().position().y < floor && !gameObject().isDestroyRequested()) runtime().Destroy(gameObject());
    }
};

static_assert(kPuzzleLayer == MiniGameSwitcher::kPuzzleLayer, "the battle camera leaves out the layer the puzzle is on");

// Sizes in board units.
constexpr float kWall = 0.2f;       // thickness of walls, the frame and the cup
constexpr float kRod = 0.16f;       // thickness of a pin
constexpr float kKnob = 0.27f;      // radius of a pin's handle as drawn
constexpr float kKnobTap = kHandleTapRadius; // a handle's collider: a tap target of about 48 pixels
constexpr float kCupMouth = 0.3f;   // the cup's trigger reaches this far above its rim

// The puzzle's view: the board in the lower three quarters of a portrait screen, under the top
// bar and the puzzle's own row of pulls and score.
constexpr float kViewHalfHeight = 8.0f;
constexpr float kViewCentreY = 0.4f;

// Draw order within the puzzle's camera.
constexpr int kGlassOrder = -20, kFillOrder = -5, kWallOrder = 0, kBlockOrder = 1, kPinOrder = 2, kCoinOrder = 3,
              kKnobOrder = 4, kLabelOrder = 6;

const Color kBackground = Color::FromBytes(18, 22, 36);
const Color kGlass = Color::FromBytes(34, 44, 68);
const Color kWallColor = Color::FromBytes(136, 154, 190);
const Color kRodColor = Color::FromBytes(228, 232, 242);
const Color kKnobColor = Color::FromBytes(255, 112, 48);
const Color kCupColor = Color::FromBytes(96, 200, 236);
const Color kBlockColor = Color::FromBytes(64, 200, 104, 110);
const Color kHazardColor = Color::FromBytes(150, 34, 30);
const Color kSpikeColor = Color::FromBytes(236, 74, 56);
const Color kGold = Color::FromBytes(255, 204, 64);
const Color kSoftText = Color::FromBytes(198, 208, 226);

// Slippery glass, so that coins slide on into the cup instead of jamming.
const PhysicsMaterial2D kGlassMaterial{.friction = 0.05f, .bounciness = 0.05f};
const PhysicsMaterial2D kPinMaterial{.friction = 0.25f, .bounciness = 0.05f};
const PhysicsMaterial2D kCoinMaterial{.friction = 0.2f, .bounciness = 0.15f};

GameObject& Piece(Transform& parent, const std::string& name, Vector2 at, float degrees = 0.0f) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition({at.x, at.y, 0.0f});
    if (degrees != 0.0f) go.transform().SetLocalRotation(Quaternion::Euler(0, 0, degrees));
    return go;
}

ShapeRenderer& Draw(GameObject& go, ShapeKind kind, Vector2 size, Color color, int order) {
    ShapeRenderer& shape = go.AddComponent<ShapeRenderer>();
    shape.shape = kind;
    shape.size = size;
    shape.color = color;
    shape.order = order;
    return shape;
}

// A drawing on its own child, shifted within its parent.
ShapeRenderer& DrawAt(GameObject& parent, const char* name, Vector2 at, ShapeKind kind, Vector2 size, Color color, int order,
                      float degrees = 0.0f) {
    return Draw(Piece(parent.transform(), name, at, degrees), kind, size, color, order);
}

// Just in front of what it names.
TextMesh& Label(GameObject& parent, const std::string& text, Vector2 at, float size, Color color) {
    GameObject& go = GameObject::Create("Label", &parent.transform());
    go.transform().SetLocalPosition({at.x, at.y, -0.01f});
    TextMesh& label = go.AddComponent<TextMesh>();
    label.text = text;
    label.characterSize = size;
    label.color = color;
    label.order = kLabelOrder;
    return label;
}

void OnPuzzleLayer(GameObject& root) {
    root.ForEachInHierarchy([](GameObject& go) { go.SetLayer(kPuzzleLayer); });
}

// A straight piece of wall from a to b, solid, with square ends that close the joints.
void WallPiece(Transform& parent, Vector2 a, Vector2 b, Color color) {
    const Vector2 along = b - a;
    const float length = along.magnitude();
    if (length < 1e-3f) return;
    // Level and upright pieces are laid out unturned, so their edges fall on whole pixels.
    const bool upright = std::fabs(along.x) < 1e-4f, level = std::fabs(along.y) < 1e-4f;
    const float degrees = upright || level ? 0.0f : std::atan2(along.y, along.x) * Mathf::Rad2Deg;
    GameObject& wall = Piece(parent, "Wall", (a + b) * 0.5f, degrees);
    const Vector2 size = upright ? Vector2{kWall, length + kWall} : Vector2{length + kWall, kWall};
    wall.AddComponent<BoxCollider2D>(size).SetMaterial(kGlassMaterial);
    Draw(wall, ShapeKind::Box, size, color, kWallOrder);
}

void BuildPin(GameObject& root, const PinDef& pin) {
    const float length = pin.length();
    const Vector2 out = (pin.handle - pin.tip) / length; // the way it slides
    GameObject& go = Piece(root.transform(), "Pin " + pin.name, pin.handle, std::atan2(out.y, out.x) * Mathf::Rad2Deg);
    go.AddComponent<PinHandler>().distance = pin.slide;
    auto& rod = go.AddComponent<BoxCollider2D>(Vector2{length, kRod});
    rod.SetOffset({-length * 0.5f, 0.0f});
    rod.SetMaterial(kPinMaterial);
    go.AddComponent<CircleCollider2D>(kKnobTap);
    DrawAt(go, "Rod", {-length * 0.5f, 0.0f}, ShapeKind::Capsule, {length, kRod}, kRodColor, kPinOrder);
    DrawAt(go, "Handle", {}, ShapeKind::Circle, {kKnob * 2.0f, kKnob * 2.0f}, kKnobColor, kKnobOrder);
    DrawAt(go, "Grip", {}, ShapeKind::Circle, {kKnob, kKnob}, Color::white(), kKnobOrder + 1);
    // The letter stays upright whichever way the pin points.
    Label(go, "<b>" + pin.name + "</b>", {0.0f, 0.0f}, 0.24f, Color::FromBytes(70, 34, 20))
        .transform().SetRotation(Quaternion::identity());
}

void BuildCup(GameObject& root, const CupDef& cup) {
    GameObject& go = Piece(root.transform(), "Cup", cup.at);
    const float w = cup.width, d = cup.depth;
    WallPiece(go.transform(), {-w * 0.5f - kWall * 0.5f, d}, {-w * 0.5f - kWall * 0.5f, -kWall * 0.5f}, kCupColor);
    WallPiece(go.transform(), {w * 0.5f + kWall * 0.5f, d}, {w * 0.5f + kWall * 0.5f, -kWall * 0.5f}, kCupColor);
    WallPiece(go.transform(), {-w * 0.5f, -kWall * 0.5f}, {w * 0.5f, -kWall * 0.5f}, kCupColor);
    GameObject& mouth = Piece(go.transform(), "CupTrigger", {0.0f, (d + kCupMouth) * 0.5f});
    mouth.SetTag(CoinObject::kCupTag);
    mouth.AddComponent<BoxCollider2D>(Vector2{w, d + kCupMouth}).SetIsTrigger(true);
    DrawAt(go, "Fill", {0.0f, d * 0.5f}, ShapeKind::Box, {w, d}, Color{kCupColor.r, kCupColor.g, kCupColor.b, 0.16f}, kFillOrder);
    Label(go, "<b>CUP</b>", {0.0f, -kWall - 0.28f}, 0.36f, kCupColor);
}

void BuildMultiplier(GameObject& root, const BoxDef& box) {
    GameObject& go = Piece(root.transform(), "Multiplier", box.at);
    go.AddComponent<BoxCollider2D>(box.size).SetIsTrigger(true);
    auto& block = go.AddComponent<MultipleObjectMiniGame>();
    block.multipleValue = box.value;
    Draw(go, ShapeKind::Box, box.size, kBlockColor, kBlockOrder);
    DrawAt(go, "Edge", {0.0f, box.size.y * 0.5f}, ShapeKind::Box, {box.size.x, 0.05f}, Color::FromBytes(120, 240, 150), kBlockOrder);
    block.multipleText = &Label(go, "", {0.0f, 0.0f}, std::min(0.5f, box.size.y * 0.9f), Color::white());
}

void BuildHazard(GameObject& root, const BoxDef& box) {
    GameObject& go = Piece(root.transform(), "Spikes", box.at);
    go.AddComponent<BoxCollider2D>(box.size).SetMaterial(kGlassMaterial);
    go.AddComponent<DestroyerObjectMiniGame>();
    Draw(go, ShapeKind::Box, box.size, kHazardColor, kWallOrder);
    // Teeth along the top: squares turned on their corners, half sunk into the block.
    const int teeth = std::max(1, static_cast<int>(std::lround(box.size.x / 0.3f)));
    const float step = box.size.x / static_cast<float>(teeth);
    for (int i = 0; i < teeth; ++i)
        DrawAt(go, "Tooth", {-box.size.x * 0.5f + step * (static_cast<float>(i) + 0.5f), box.size.y * 0.5f}, ShapeKind::Box,
               {step * 0.7f, step * 0.7f}, kSpikeColor, kWallOrder + 1, 45.0f);
}

// The coin's logic, body and picture on `coin`, which a template or a board places.
void BuildCoin(GameObject& coin, float radius, bool active) {
    coin.AddComponent<Tessera::ComponentInjection::TemplateComponentContainer>();
    auto& logic = coin.AddComponent<CoinObject>();
    logic.isActive = active;
    // A little angular drag: coins roll on, but a coin on a level pin comes to rest.
    coin.AddComponent<Rigidbody2D>(Rigidbody2DDef{.mass = 0.3f, .angularDrag = 0.5f});
    coin.AddComponent<CircleCollider2D>(radius).SetMaterial(kCoinMaterial);
    auto& icon = coin.AddComponent<SpriteRenderer>();
    icon.order = kCoinOrder;
    logic.coinIcon = &icon;
}

// A coin's picture: rim, face, a lighter upper half and a mark, `diameter` world units across.
SpriteRef CoinSprite(bool active, float diameter) {
    constexpr int kPixels = 64;
    const Color rim = active ? Color::FromBytes(196, 128, 18) : Color::FromBytes(92, 98, 110);
    const Color face = active ? Color::FromBytes(255, 206, 62) : Color::FromBytes(150, 156, 168);
    const Color shine = active ? Color::FromBytes(255, 236, 150) : Color::FromBytes(186, 192, 202);
    auto texture = std::make_shared<Texture>(active ? "coin-active" : "coin-inactive", kPixels, kPixels);
    const float c = kPixels * 0.5f, outer = c - 0.5f, inner = outer - 7.0f, mark = 9.0f;
    for (int y = 0; y < kPixels; ++y)
        for (int x = 0; x < kPixels; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            Color col = r < inner ? (dy < -inner * 0.25f ? shine : face) : rim;
            // A square mark in the middle, turned on its corner.
            if (std::fabs(dx) + std::fabs(dy) < mark) col = rim;
            col.a = std::clamp(outer - r + 0.5f, 0.0f, 1.0f);
            texture->SetPixel(x, y, Pixel::From(col));
        }
    SpriteDef def;
    def.name = texture->name();
    def.rect = {0.0f, 0.0f, static_cast<float>(kPixels), static_cast<float>(kPixels)};
    def.pixelsPerUnit = static_cast<float>(kPixels) / diameter;
    return std::make_shared<const Sprite>(texture, def);
}

ParticleSystemDef Burst(Color color, int count, float speed, float size) {
    return ParticleSystemDef{.duration = 0.3f, .startLifetime = {0.3f, 0.55f}, .startSpeed = {speed * 0.4f, speed},
                             .startSize = {size * 0.6f, size}, .startColor = color, .emissionRate = 0.0f, .burstCount = count,
                             .gravity = {0, -4.0f, 0}, .shape = ParticleShape::Sphere, .radius = 0.05f, .maxParticles = 200,
                             .playOnAwake = false};
}

// One pull of the row of pulls left: a pin's outline, and the pin over it while it is unused.
TemplateRef PullIcon() {
    return MakeTemplate("PullIcon", [](GameObject& root) {
        root.AddComponent<RectTransform>().SetSizeDelta({88, 64});
        auto& item = root.AddComponent<PinUIItem>();
        auto drawPin = [&](const char* name, Color rod, Color knob) -> GameObject& {
            RectTransform& pin = UIFactory::CreateRect(name, root.transform(), {0, 0}, {88, 64});
            UIFactory::CreateImage("Rod", pin.transform(), {-10, 0}, {60, 14}, rod, UIFactory::RoundedSprite()).raycastTarget = false;
            UIFactory::CreateImage("Handle", pin.transform(), {26, 0}, {34, 34}, knob, Sprite::Circle(64)).raycastTarget = false;
            return pin.gameObject();
        };
        drawPin("Used", Color::FromBytes(70, 78, 98), Color::FromBytes(70, 78, 98));
        item.activePin = &drawPin("Unused", kRodColor, kKnobColor);
    });
}

} // namespace

TemplateRef MakeCoinTemplate(const PinBoards& boards, bool active) {
    constexpr float kFallBelow = 6.0f; // units under the frame's bottom
    return MakeTemplate("Coin", [radius = boards.coinRadius, active, floor = boards.frame.bottom - kFallBelow](GameObject& root) {
        BuildCoin(root, radius, active);
        root.AddComponent<LeaveBelowFrame>().floor = floor;
        OnPuzzleLayer(root);
    });
}

TemplateRef MakePinBoardTemplate(const PinBoards& boards, const PinBoardDef& board) {
    return MakeTemplate(board.name, [frame = boards.frame, radius = boards.coinRadius, board](GameObject& root) {
        const float l = frame.left, r = frame.right, b = frame.bottom, t = frame.top;
        DrawAt(root, "Glass", {(l + r) * 0.5f, (b + t) * 0.5f}, ShapeKind::Box, {r - l, t - b}, kGlass, kGlassOrder);
        WallPiece(root.transform(), {l, t}, {l, b}, kWallColor);
        WallPiece(root.transform(), {r, t}, {r, b}, kWallColor);
        WallPiece(root.transform(), {l, b}, {r, b}, kWallColor);
        for (const WallDef& wall : board.walls)
            for (std::size_t i = 0; i + 1 < wall.points.size(); ++i) WallPiece(root.transform(), wall.points[i], wall.points[i + 1], kWallColor);
        for (const BoxDef& hazard : board.hazards) BuildHazard(root, hazard);
        for (const BoxDef& block : board.multipliers) BuildMultiplier(root, block);
        BuildCup(root, board.cup);
        // Pins before coins: of two colliders under a tap the older is found first.
        for (const PinDef& pin : board.pins) BuildPin(root, pin);
        const float pitch = radius * 2.0f + 0.01f;
        for (const CoinBlockDef& block : board.coins)
            for (int row = 0; row < block.rows; ++row)
                for (int column = 0; column < block.columns; ++column) {
                    // Odd rows sit a little aside, so that a block settles into a pile.
                    const float x = block.at.x + (static_cast<float>(column) - static_cast<float>(block.columns - 1) * 0.5f) * pitch +
                                    (row % 2 ? radius * 0.3f : 0.0f);
                    const float y = block.at.y + radius + 0.005f + static_cast<float>(row) * pitch;
                    BuildCoin(Piece(root.transform(), "Coin", {x, y}), radius, block.active);
                }
        OnPuzzleLayer(root);
    });
}

const std::vector<TemplateRef>& GamePinBoardTemplates() {
    static const std::vector<TemplateRef> templates = [] {
        std::vector<TemplateRef> made;
        for (const PinBoardDef& board : GamePinBoards().boards) made.push_back(MakePinBoardTemplate(GamePinBoards(), board));
        return made;
    }();
    return templates;
}

MovePinGame BuildMovePinGame(Scene& scene, GameObject& services, Camera& mainCamera, Handle<Text> finalCoins,
                             const MovePinGameDef& def) {
    const PinBoards& boards = GamePinBoards();
    MovePinGame game;
    auto service = [&services](const char* name) -> GameObject& { return GameObject::Create(name, &services.transform()); };
    auto& manager = service("MovePinManager").AddComponent<MovePinManager>();
    auto& switcher = service("MiniGameSwitcher").AddComponent<MiniGameSwitcher>();
    auto& view = service("MovePinUIView").AddComponent<MovePinUIView>();
    auto& maps = service("MovePinMapManager").AddComponent<MovePinMapManager>();

    // The world: its camera, the board's place and the coin effects, around the origin on the
    // puzzle's layer, hidden until the puzzle comes on.
    GameObject& wrapper = scene.CreateObject("MiniGame");
    GameObject& cameraObject = GameObject::Create("MiniGameCamera", &wrapper.transform());
    cameraObject.transform().SetPosition({0, kViewCentreY, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = kViewHalfHeight;
    camera.cullingMask = static_cast<int32_t>(1u << kPuzzleLayer);
    camera.depth = 1;
    camera.backgroundColor = kBackground;
    GameObject& parent = GameObject::Create("MiniGameBoard", &wrapper.transform());
    auto effect = [&parent](const char* name, const ParticleSystemDef& burst) -> ParticleSystem& {
        return GameObject::Create(name, &parent.transform()).AddComponent<ParticleSystem>(burst);
    };
    ParticleSystem& turned = effect("CoinTurnsActive", Burst(kGold, 14, 3.0f, 0.14f));
    ParticleSystem& destroyed = effect("CoinDestroyed", Burst(kSpikeColor, 18, 3.5f, 0.16f));
    OnPuzzleLayer(wrapper);
    wrapper.SetActive(false);

    // The user interface: the pulls left and the coins in the cup, under the top bar.
    Canvas& canvas = UIFactory::CreateCanvas("MiniGameCanvas", def.canvasOrder);
    Transform& ui = canvas.transform();
    constexpr Vector2 kTop{0.5f, 1.0f};
    Image& strip = UIFactory::CreateImage("Strip", ui, {0, -352}, {1040, 116}, Color::FromBytes(14, 18, 28, 220), UIFactory::RoundedSprite(), kTop);
    strip.raycastTarget = false;
    Text& pullsCaption = UIFactory::CreateText("PullsCaption", strip.transform(), "PULLS", {-420, 0}, {160, 60}, 32, kSoftText);
    pullsCaption.raycastTarget = false;
    RectTransform& row = UIFactory::CreateRect("Pulls", strip.transform(), {-130, 0}, {420, 70});
    row.gameObject().AddComponent<RowLayout>().spacing = 92.0f;
    Text& cupCaption = UIFactory::CreateText("CupCaption", strip.transform(), "IN THE CUP", {230, 0}, {220, 60}, 32, kSoftText);
    cupCaption.raycastTarget = false;
    Text& score = UIFactory::CreateText("Coins", strip.transform(), "0", {420, 0}, {150, 90}, 62, kGold, TextAnchor::MiddleLeft);
    score.raycastTarget = false;
    Text& hint = UIFactory::CreateText("Hint", ui, "Tap an orange handle to pull its pin. Gold coins score in the cup.",
                                       {0, -440}, {1040, 50}, 30, kSoftText, TextAnchor::MiddleCenter, kTop);
    hint.raycastTarget = false;
    canvas.gameObject().SetActive(false);

    manager.coinPrefab = MakeCoinTemplate(boards, true);
    manager.coinsIconSprite = {CoinSprite(false, boards.coinRadius * 2.0f), CoinSprite(true, boards.coinRadius * 2.0f)};
    manager.cameraTarget = &camera;
    manager.pinNum = def.pulls;
    manager.changeCoinParticle = &turned;
    manager.destroyedCoinParticle = &destroyed;
    manager.coinText = &score;
    manager.finalPopupCoinText = finalCoins;
    view.pinUIPrefab = PullIcon();
    view.pinNumWrapper = &row;
    maps.minigameParent = &parent.transform();
    maps.movePinMaps = def.boards;
    switcher.miniGameWrapper = &wrapper;
    switcher.mainGameCamera = &mainCamera;
    switcher.miniGameCanvas = &canvas.gameObject();

    game.manager = &manager;
    game.switcher = &switcher;
    game.maps = &maps;
    game.pulls = &view;
    game.camera = &camera;
    game.wrapper = &wrapper;
    game.canvas = &canvas.gameObject();
    return game;
}

Vector3 PinHandleOnScreen(const Camera& camera, const GameObject& pin) { return camera.WorldToScreenPoint(pin.transform().position()); }

} // namespace GAME::Scenes
