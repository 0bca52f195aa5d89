// The knife wheel: hits in every sector, misses and their replacement, the 3 s stop and the taps
// that come during it, on the knife scene with a wheel slowed down so that aiming is exact.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Engine/Rendering/TextMesh.h"
#include "GAME/Scenes/DemoKnife.h"
#include "GAME/Scripts/KnifeMiniGame/MiniGameManager.h"
#include "GAME/Scripts/KnifeMiniGame/PlayerEntity.h"
#include "GAME/Scripts/KnifeMiniGame/PlayerEntityController.h"
#include "GAME/Scripts/KnifeMiniGame/SectorSystem/SectorItem.h"
#include "GAME/Scripts/KnifeMiniGame/SectorSystem/SectorTrigger.h"

namespace {

using namespace GAME::KnifeMiniGame;
using GAME::KnifeMiniGame::SectorSystem::SectorItem;
using GAME::Scenes::DroppedMoney;

constexpr float kFrame = 1.0f / 60.0f;

bool Lit(const SectorItem& sector) {
    const Engine::Color c = sector.sectorBackground->color;
    return c.r == SectorItem::kLitColor.r && c.g == SectorItem::kLitColor.g && c.b == SectorItem::kLitColor.b &&
           c.a == SectorItem::kLitColor.a;
}

// The knife scene; its wheel takes ten minutes a turn, so it stands nearly still while a knife flies.
struct Wheel {
    Engine::Runtime runtime{Engine::RuntimeSettings{.seed = 3}};
    GAME::Scenes::KnifeScene scene;
    std::vector<int> rewards;

    explicit Wheel(std::vector<int> sectorRewards = {3, 0, 5, 1}, void (*extra)(Engine::Scene&, GAME::Scenes::KnifeScene&) = nullptr)
        : rewards(std::move(sectorRewards)) {
        GAME::Scenes::DemoKnifeDef def{.rewards = rewards, .turnSeconds = 600.0f, .report = nullptr};
        runtime.RegisterScene(0, "Knife", [this, def, extra](Engine::Scene& s) {
            scene = GAME::Scenes::BuildKnifeScene(s, def);
            if (extra) extra(s, scene);
        });
        runtime.LoadScene(0);
        Step(); // the first frame places the knife and writes the labels
    }

    double Now() const { return runtime.time().time; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
    }
    void StepFor(double seconds) {
        const double until = Now() + seconds;
        while (Now() < until - 1e-9) Step();
    }
    // Turns the wheel so that the middle of `sector` (or, at a half, a peg) is in the knife's path.
    void Aim(float sector) {
        scene.wheel->Play(GAME::Scenes::kWheelTurnState, 0,
                          GAME::Scenes::WheelTimeWithSectorAtBottom(sector, static_cast<int>(rewards.size())));
        Step();
    }
    // A tap, seen by the game in the next frame, which this steps.
    void Tap() {
        runtime.input().QueueClick({100, 100});
        Step();
    }
    bool Turning() const { return scene.wheel->speed() == 1.0f; }
    int Knives() { return static_cast<int>(runtime.FindObjectsOfType<PlayerEntity>().size()); }
    std::vector<DroppedMoney*> Money() { return runtime.FindObjectsOfType<DroppedMoney>(); }
    // Steps until the wheel stops, at most `seconds`; the game time of the stop, or -1.
    double StepUntilStopped(double seconds = 2.0) {
        const double until = Now() + seconds;
        while (Now() < until) {
            Step();
            if (!Turning()) return Now();
        }
        return -1.0;
    }
    // Steps until the controller holds a ready knife, at most `seconds`; the game time, or -1.
    double StepUntilReady(double seconds) {
        const double until = Now() + seconds;
        while (Now() < until) {
            Step();
            if (!scene.controller->isUsed()) return Now();
        }
        return -1.0;
    }
};

TEST(KnifeMiniGame, AKnifeInASectorStopsTheWheelOpensAndLightsItAndDropsItsMoney) {
    const std::vector<int> rewards = {3, 0, 5, 1};
    for (int hit = 0; hit < static_cast<int>(rewards.size()); ++hit) {
        SCOPED_TRACE("sector " + std::to_string(hit));
        Wheel wheel(rewards);
        EXPECT_EQ(wheel.scene.sectors[static_cast<std::size_t>(hit)]->rewardText->text, "+" + std::to_string(rewards[static_cast<std::size_t>(hit)]));
        wheel.Aim(static_cast<float>(hit));
        wheel.Tap();
        const double thrown = wheel.Now();
        const double stopped = wheel.StepUntilStopped();
        ASSERT_GT(stopped, 0.0) << "the knife reaches the wheel";
        EXPECT_LT(stopped - thrown, 0.5);
        EXPECT_EQ(wheel.Knives(), 0) << "the sector took the knife";
        for (int i = 0; i < static_cast<int>(rewards.size()); ++i) {
            SectorItem& sector = *wheel.scene.sectors[static_cast<std::size_t>(i)];
            EXPECT_EQ(sector.sectorBorderDoor->activeSelf(), i != hit) << "sector " << i;
            EXPECT_EQ(Lit(sector), i == hit) << "sector " << i;
        }
        // The money is made in the hit's physics step: it has not moved yet.
        const Engine::Vector3 spawn = wheel.scene.sectors[static_cast<std::size_t>(hit)]->moneySpawn->position();
        const std::vector<DroppedMoney*> money = wheel.Money();
        EXPECT_EQ(static_cast<int>(money.size()), rewards[static_cast<std::size_t>(hit)]) << "a sector with reward 0 drops nothing";
        for (DroppedMoney* piece : money) {
            const Engine::Vector3 p = piece->transform().position();
            EXPECT_LE(std::fabs(p.x - spawn.x), MiniGameManager::kSpreadX + 1e-5f);
            EXPECT_LE(std::fabs(p.y - spawn.y), MiniGameManager::kSpreadY + 1e-5f);
        }
    }
}

TEST(KnifeMiniGame, TheWheelTurnsAgainWithOneNewKnife3SecondsAfterTheHitAndIgnoresTapsMeanwhile) {
    Wheel wheel;
    wheel.Aim(2);
    wheel.Tap();
    const double stopped = wheel.StepUntilStopped();
    ASSERT_GT(stopped, 0.0);
    const int money = static_cast<int>(wheel.Money().size());
    ASSERT_EQ(money, 5);

    // Taps while the wheel stands still: no knife, no throw, the wheel stays stopped.
    for (double at : {0.5, 2.0, 2.9}) {
        wheel.StepFor(stopped + at - wheel.Now());
        wheel.Tap();
        EXPECT_FALSE(wheel.Turning()) << at << " s after the hit";
        EXPECT_EQ(wheel.Knives(), 0) << at << " s after the hit";
    }
    const double ready = wheel.StepUntilReady(1.0);
    ASSERT_GT(ready, 0.0);
    EXPECT_NEAR(ready - stopped, MiniGameManager::kStopSeconds, kFrame * 1.01);
    EXPECT_TRUE(wheel.Turning());
    ASSERT_EQ(wheel.Knives(), 1);
    Engine::Rigidbody2D* knife = wheel.scene.controller->playerObjectRigidbody();
    ASSERT_NE(knife, nullptr);
    EXPECT_TRUE(knife->isKinematic());
    const Engine::Vector3 at = knife->transform().position();
    const Engine::Vector3 point = wheel.scene.controller->spawnPlayerObjectPoint->position();
    EXPECT_FLOAT_EQ(at.x, point.x);
    EXPECT_FLOAT_EQ(at.y, point.y);

    // The throw's own routine ended with the hit: nothing takes this knife or adds another.
    wheel.StepFor(4.0);
    EXPECT_EQ(wheel.Knives(), 1);
    EXPECT_EQ(wheel.scene.controller->playerObjectRigidbody(), knife);

    // An open sector can be hit again, and pays again.
    wheel.Aim(2);
    wheel.Tap();
    ASSERT_GT(wheel.StepUntilStopped(), 0.0);
    EXPECT_EQ(static_cast<int>(wheel.Money().size()), 2 * money);
}

TEST(KnifeMiniGame, AKnifeThatMissesIsReplaced3SecondsAfterTheThrowAndTapsInFlightDoNothing) {
    struct Case {
        const char* name;
        bool pegInPath; // else the wheel is moved out of the knife's path
    };
    for (const Case& c : {Case{"a peg between two sectors", true}, Case{"no wheel in the way", false}}) {
        SCOPED_TRACE(c.name);
        Wheel wheel;
        if (c.pegInPath) {
            wheel.Aim(1.5f);
        } else {
            wheel.scene.wheel->transform().SetPosition({30, 0, 0});
            wheel.Step();
        }
        wheel.Tap();
        const double thrown = wheel.Now();
        Engine::Handle<Engine::Rigidbody2D> flying = wheel.scene.controller->playerObjectRigidbody();
        ASSERT_TRUE(flying);
        EXPECT_FALSE(flying->isKinematic());
        EXPECT_TRUE(wheel.scene.controller->isUsed());
        wheel.StepFor(0.1);
        const float rising = flying->velocity().y;
        wheel.Tap(); // in flight: ignored, no second push and no second removal
        EXPECT_LT(flying->velocity().y, rising) << "only gravity acts on the knife in flight";
        EXPECT_EQ(wheel.Knives(), 1);

        const double ready = wheel.StepUntilReady(3.5);
        ASSERT_GT(ready, 0.0);
        EXPECT_NEAR(ready - thrown, PlayerEntityController::kMissSeconds, kFrame * 1.01);
        EXPECT_FALSE(flying) << "the knife that missed is gone";
        EXPECT_TRUE(wheel.Turning()) << "a miss does not stop the wheel";
        EXPECT_TRUE(wheel.Money().empty());
        ASSERT_EQ(wheel.Knives(), 1);
        Engine::Handle<Engine::Rigidbody2D> replacement = wheel.scene.controller->playerObjectRigidbody();
        EXPECT_TRUE(replacement->isKinematic());
        wheel.StepFor(1.0);
        EXPECT_TRUE(replacement) << "the tap in flight took nothing away";
        EXPECT_EQ(wheel.Knives(), 1);
    }
}

// A second zone with the very outline of sector 0's, belonging to sector 1: one knife enters both
// in the same physics step.
void TwinZone(Engine::Scene&, GAME::Scenes::KnifeScene& scene) {
    Engine::Transform& sector0 = scene.sectors[0]->transform();
    auto* zone = sector0.gameObject().GetComponentInChildren<Engine::PolygonCollider2D>();
    Engine::GameObject& twin = Engine::GameObject::Create("TwinZone", &sector0);
    twin.AddComponent<Engine::PolygonCollider2D>(zone->points()).SetIsTrigger(true);
    twin.AddComponent<SectorSystem::SectorTrigger>().sectorItemParent = scene.sectors[1].get();
}

TEST(KnifeMiniGame, AKnifeTouchingTwoZonesAtOncePaysOnceAndBringsOneNewKnife) {
    Wheel wheel({3, 4, 5, 6}, TwinZone);
    wheel.Aim(0);
    wheel.Tap();
    const double stopped = wheel.StepUntilStopped();
    ASSERT_GT(stopped, 0.0);
    const int money = static_cast<int>(wheel.Money().size());
    EXPECT_TRUE(money == 3 || money == 4) << money << " money objects: one sector's reward";
    EXPECT_NE(Lit(*wheel.scene.sectors[0]), Lit(*wheel.scene.sectors[1])) << "one sector was hit";
    wheel.StepFor(3.5);
    EXPECT_EQ(wheel.Knives(), 1);
}

TEST(KnifeMiniGame, AWheelWithoutAMoneyTemplateSaysSoAndStillTurnsAgain) {
    Wheel wheel;
    wheel.scene.manager->moneyPrefab = nullptr;
    wheel.Aim(0);
    Engine::LogCapture log;
    wheel.Tap();
    ASSERT_GT(wheel.StepUntilStopped(), 0.0);
    EXPECT_TRUE(log.Contains("no money template"));
    EXPECT_TRUE(wheel.Money().empty());
    EXPECT_GT(wheel.StepUntilReady(3.5), 0.0);
    EXPECT_TRUE(wheel.Turning());
}

} // namespace
