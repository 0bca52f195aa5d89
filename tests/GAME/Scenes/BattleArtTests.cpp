// How units read on the battlefield: figures the size of their footprints, the side's mark, the
// health bar, the fall and the way a figure faces; and a camera that frames the fighting.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/UI/Slider.h"
#include "GAME/Scenes/CameraFraming.h"
#include "GAME/Scenes/UnitCatalog.h"
#include "GAME/Scenes/UnitTemplates.h"
#include "GAME/Scripts/Units/UnitMovement.h"
#include "GAME/Support/BattleFixture.h"

namespace {

using namespace GAME;
using Engine::Rect;
using Engine::Vector3;
using Scenes::Side;
using Units::UnitType;

class BattleArt : public TestSupport::BattleFixture {
protected:
    // Finds a child by its path below the unit. A missing part throws with the path in the
    // message, so the test fails by name instead of going through a null pointer.
    static Engine::Transform& Part(Units::UnitBase& unit, const char* path) {
        Engine::Transform* part = unit.transform().Find(path);
        if (!part) throw std::logic_error(std::string("no ") + path);
        return *part;
    }
    static const Engine::ShapeRenderer& Figure(Units::UnitBase& unit) {
        return *Part(unit, "Figure/Facing/Body").gameObject().GetComponent<Engine::ShapeRenderer>();
    }
};

TEST_F(BattleArt, EveryKindIsDrawnTheWidthOfItsFootprintAndMarkedForItsSide) {
    Build();
    float x = -12.0f;
    for (const Scenes::UnitKind& kind : Scenes::GameUnitKinds())
        for (Side side : {Side::Player, Side::Enemy}) {
            SCOPED_TRACE(kind.definition.unitName + (side == Side::Player ? " of the player" : " of the enemy"));
            // x grows before each spawn, so the first unit stands at -10 and its neighbours follow
            // 2 apart.
            Units::UnitBase& unit = Spawn(kind.definition.unitType, side, {x += 2.0f, 0, 0});
            const float radius = unit.movement->agent()->radius();
            EXPECT_FLOAT_EQ(radius, kind.look.radius);
            const Rect body = Figure(unit).drawing->bounds();
            // The dark edge may stand a few hundredths out; the figure stays within its footprint.
            EXPECT_LE(-body.xMin(), radius * 1.12f);
            EXPECT_LE(body.xMax(), radius * 1.12f);
            EXPECT_GE(body.width, radius * 1.6f) << "and fills it";
            EXPECT_NEAR(body.yMin(), 0.0f, 0.01f) << "standing on its feet";
            EXPECT_NEAR(body.yMax(), kind.look.height, kind.look.height * 0.06f);
            const auto& mark = *Part(unit, "Ring").gameObject().GetComponent<Engine::ShapeRenderer>();
            EXPECT_NEAR(mark.drawing->bounds().width, 2.0f * radius, 0.01f) << "the mark is the footprint";
            EXPECT_LT(mark.drawOrder(), Figure(unit).drawOrder()) << "under every figure";
            // The order of the pieces counts: the next line takes index 0 as the weapon.
            ASSERT_EQ(Figure(unit).pieces.size(), 3u) << "weapon, bar backing, bar fill";
            EXPECT_FALSE(Figure(unit).pieces[0].drawing->empty());
        }
}

TEST_F(BattleArt, TheSidesAndTheHeroLookApart) {
    Build();
    auto looks = [](UnitType type, Side side) {
        for (const Scenes::UnitKind& kind : Scenes::GameUnitKinds())
            if (kind.definition.unitType == type) return Scenes::MakeUnitFigure(kind, side);
        throw std::logic_error("no kind");
    };
    auto mark = [](UnitType type, Side side) {
        for (const Scenes::UnitKind& kind : Scenes::GameUnitKinds())
            if (kind.definition.unitType == type) return Scenes::MakeGroundMark(kind, side);
        throw std::logic_error("no kind");
    };
    EXPECT_NE(Scenes::SideColor(Side::Player), Scenes::SideColor(Side::Enemy));
    // Kinds differ in shape, not only in colour: their drawings have different outlines.
    std::set<std::pair<std::size_t, std::size_t>> shapes;
    for (UnitType type : {UnitType::WarriorLight, UnitType::WarriorHeavy, UnitType::Archer, UnitType::Mage, UnitType::Worker,
                          UnitType::Hero}) {
        const Scenes::UnitFigure figure = looks(type, Side::Player);
        // A kind is told apart by the point counts of its body and weapon. The set merges equal
        // pairs, so two kinds sharing both counts would leave fewer than six entries.
        shapes.insert({figure.body->pointCount(), figure.weapon->pointCount()});
    }
    EXPECT_EQ(shapes.size(), 6u) << "six kinds, six silhouettes";
    EXPECT_GT(mark(UnitType::Hero, Side::Player)->triangleCount(), mark(UnitType::WarriorLight, Side::Player)->triangleCount())
        << "the hero's mark has a gold edge of its own";
    EXPECT_GT(looks(UnitType::Hero, Side::Player).body->bounds().height, looks(UnitType::WarriorHeavy, Side::Player).body->bounds().height)
        << "and the hero stands tallest";
}

TEST_F(BattleArt, TheBarShowsTheShareOfHitPointsAndAFallenUnitFallsAndGoes) {
    Build();
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 5}, 100);
    enemy.TakeDamage(40);
    Step();
    // 100 hit points less 40 leave 60, and the fill is scaled to 0.6 of its width.
    EXPECT_FLOAT_EQ(Part(enemy, "Figure/Overhead/HealthBar/Fill").localScale().x, 0.6f);
    // More damage than the 60 points left, so the unit dies. The bar is checked before another
    // frame runs: it must be hidden by the hit itself.
    enemy.TakeDamage(100);
    EXPECT_FALSE(enemy.hpSlider->gameObject().activeSelf());
    StepSeconds(0.5f);
    EXPECT_NEAR(Part(enemy, "Figure/Facing/Body").localEulerAngles().z, 90.0f, 1.0f) << "it lies on its back";
    EXPECT_FALSE(Part(enemy, "Ring").gameObject().activeSelf()) << "its mark is gone with its life";
    EXPECT_TRUE(Part(enemy, "Figure/Puff").gameObject().activeSelf()) << "in a puff of dust";
    // Now 1.3 s after the death. The parts can still be read because the body stays for 1.5 s;
    // waiting longer would leave nothing to look at.
    StepSeconds(0.8f);
    EXPECT_LT(Part(enemy, "Figure/Facing/Body").localScale().y, 0.05f) << "and sinks away before its body goes";
}

TEST_F(BattleArt, AFigureFacesTheWayItsUnitLooksAcrossTheScreen) {
    Build();
    Units::UnitBase& unit = Spawn(UnitType::Archer, Side::Player, {0, 0, 0});
    unit.movement->Stop(); // it holds still and keeps the facing it is given
    struct Case {
        float yaw;     // degrees; 90 looks to +x, the screen's right
        bool mirrored; // drawn facing left
    };
    // The order matters, as each case starts from the facing the last one left. At -10 the figure
    // stays mirrored because -90 came before; straight after 90 it would be expected unmirrored.
    for (const Case& c : {Case{90, false}, Case{-90, true}, Case{-10, true}, Case{90, false}}) {
        SCOPED_TRACE(c.yaw);
        unit.transform().SetRotation(Engine::Quaternion::Euler(0, c.yaw, 0));
        Step();
        const float turned = Part(unit, "Figure/Facing").localEulerAngles().y;
        EXPECT_NEAR(turned, c.mirrored ? 180.0f : 0.0f, 0.5f) << "-10 degrees is within the dead band: the last facing holds";
    }
}

TEST_F(BattleArt, TheCameraFramesTheStandingUnitsNotTheField) {
    // Set before Build, which makes the field from it.
    map = {.width = 60, .depth = 60, .obstacles = 0, .seed = 1};
    Build();
    std::vector<Engine::Handle<Units::UnitBase>> cluster;
    for (int i = 0; i < 6; ++i)
        cluster.emplace_back(&Spawn(UnitType::WarriorLight, Side::Enemy, {10.0f + static_cast<float>(i % 3) * 1.5f, 0, 8.0f + static_cast<float>(i / 3) * 1.5f}));
    for (auto& unit : cluster) unit->movement->Stop();
    // The camera gets time to move to its new frame before it is measured; the units were stopped
    // so that they stay put meanwhile.
    StepSeconds(3.0f);
    const Engine::Camera& camera = *services.camera;
    for (const auto& unit : cluster) {
        const Vector3 v = camera.WorldToViewportPoint(unit->transform().position());
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1) << "every standing unit in view";
    }
    // The point (11.5, 0, 8.75) is the middle of the cluster. Its depth is used to ask which world
    // point lies at the left edge of the screen, half way up, at that distance.
    const Vector3 left = camera.ViewportToWorldPoint({0, 0.5f, camera.WorldToViewportPoint({11.5f, 0, 8.75f}).z});
    EXPECT_GT(left.x, -2.0f) << "near enough that the empty field is out of view: left edge at " << left.x;

    // A fallen unit no longer holds the frame.
    Units::UnitBase& far = Spawn(UnitType::WarriorLight, Side::Enemy, {-25, 0, -25});
    far.movement->Stop();
    StepSeconds(3.0f);
    EXPECT_GT(camera.WorldToViewportPoint(far.transform().position()).x, 0.0f) << "a unit that stands far off is taken in";
    far.TakeDamage(1'000'000);
    // 1.4 s is long enough for the camera to close in and short enough for the body to be still
    // there. The handle check below confirms that, so it is the death and not the object's removal
    // that frees the frame.
    StepSeconds(1.4f); // its body lies there 1.5 s
    ASSERT_TRUE(Engine::Handle<Units::UnitBase>(&far));
    EXPECT_LT(camera.WorldToViewportPoint({-25, 0, -25}).x, 0.0f) << "its fall lets the camera close in again";
}

TEST(CameraFit, TheBoxFillsTheAllowedPartOfTheScreen) {
    struct Case {
        const char* name;
        Scenes::WorldBox box;
        // In viewport units from 0 to 1: Rect(0.03, 0.34, 0.94, 0.49) allows x from 0.03 to 0.97
        // and y from 0.34 to 0.83.
        Rect allowed;
    };
    const Case cases[] = {
        {"a wide band", {{-20, 0, -3}, {20, 1.6f, 3}}, Rect(0.03f, 0.0f, 0.94f, 0.83f)},
        {"a deep column", {{-2, 0, -15}, {2, 1.6f, 15}}, Rect(0.03f, 0.34f, 0.94f, 0.49f)},
        {"off the origin", {{30, 0, 40}, {38, 1.6f, 44}}, Rect(0.0f, 0.0f, 1.0f, 1.0f)},
    };
    Engine::CameraView view;
    view.rotation = Engine::Quaternion::Euler(62, 0, 0);
    view.fieldOfView = 36;
    view.pixelRect = Rect(0, 0, 540, 960);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fit supplies only the position; the rotation, field of view and portrait screen set
        // above stay the same for all cases.
        view.position = Scenes::CameraFraming::Fit(view, c.box, c.allowed);
        // The bounds start inside out, lowest at 1 and highest at 0, so that the projected corners
        // widen them.
        float x0 = 1, x1 = 0, y0 = 1, y1 = 0;
        for (float x : {c.box.min.x, c.box.max.x})
            for (float y : {c.box.min.y, c.box.max.y})
                for (float z : {c.box.min.z, c.box.max.z}) {
                    // All eight corners are projected, since under perspective the outermost point
                    // on the screen may come from the near or the far side, the top or the bottom.
                    const Vector3 v = view.WorldToViewportPoint({x, y, z});
                    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
                }
        EXPECT_GE(x0, c.allowed.xMin() - 0.01f);
        EXPECT_LE(x1, c.allowed.xMax() + 0.01f);
        EXPECT_GE(y0, c.allowed.yMin() - 0.01f);
        EXPECT_LE(y1, c.allowed.yMax() + 0.01f);
        // Filled along one of its axes: no nearer view would hold it.
        const bool wide = std::abs((x1 - x0) - c.allowed.width) < 0.02f, tall = std::abs((y1 - y0) - c.allowed.height) < 0.02f;
        // One filled axis is enough, as the box and the allowed part seldom have the same
        // proportions. The 0.02 allows for 0.01 at each of the two edges.
        EXPECT_TRUE(wide || tall) << x0 << ".." << x1 << " x " << y0 << ".." << y1;
    }
}

} // namespace
