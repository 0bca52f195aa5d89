// The 2D and 3D worlds in one frame: the 2D world steps first whichever was made first, and each steps once per fixed step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"

using namespace Engine;

namespace {

constexpr float kStep = 0.02f;

// Writes the 3D trigger callbacks it hears, and runs `onEnter` on each enter.
class ZoneLog : public Behaviour {
public:
    std::vector<std::string> events;
    std::function<void()> onEnter;

protected:
    void OnTriggerEnter(Collider&) override {
        events.push_back("enter");
        if (onEnter) onEnter();
    }
    void OnTriggerStay(Collider&) override { events.push_back("stay"); }
    void OnTriggerExit(Collider&) override { events.push_back("exit"); }
};

ZoneLog& Zone(Runtime& runtime) {
    GameObject& zone = runtime.CreateObject("zone");
    zone.transform().SetPosition({5.0f, 0.0f, 0.0f});
    zone.AddComponent<BoxCollider>(Vector3{2.0f, 2.0f, 2.0f}).SetIsTrigger(true);
    return zone.AddComponent<ZoneLog>();
}

TEST(PhysicsWorlds, TheTwoDimensionalWorldMovesBodiesBeforeTheTriggerZonesLookWhicheverWasMadeFirst) {
    for (bool zoneFirst : {true, false}) {
        SCOPED_TRACE(zoneFirst ? "3D zone made first" : "2D body made first");
        Runtime runtime;
        ZoneLog* zone = zoneFirst ? &Zone(runtime) : nullptr;
        // A 2D body that one step carries from x = 3.5 into the zone (4..6), sensed by a 3D sphere.
        GameObject& mover = runtime.CreateObject("mover");
        mover.transform().SetPosition({3.5f, 0.0f, 0.0f});
        mover.AddComponent<CircleCollider2D>(0.1f);
        mover.AddComponent<Rigidbody2D>(Rigidbody2DDef{.gravityScale = 0.0f}).SetVelocity({50.0f, 0.0f});
        mover.AddComponent<SphereCollider>(0.1f);
        mover.AddComponent<Rigidbody>(true);
        if (!zone) zone = &Zone(runtime);

        runtime.Step(kStep);
        EXPECT_NEAR(mover.transform().position().x, 4.5f, 1e-4f);
        EXPECT_EQ(zone->events, std::vector<std::string>{"enter"}) << "sensed where this step's 2D move left it";
    }
}

TEST(PhysicsWorlds, AWorldMadeByACallbackOfTheOtherLeavesItSteppedOncePerFixedStep) {
    Runtime runtime;
    ZoneLog& zone = Zone(runtime);
    zone.onEnter = [&runtime] { // the runtime's first 2D body, made while the 3D world delivers
        GameObject& coin = runtime.CreateObject("coin");
        coin.AddComponent<CircleCollider2D>(0.1f);
        coin.AddComponent<Rigidbody2D>();
    };
    GameObject& visitor = runtime.CreateObject("visitor");
    visitor.transform().SetPosition({5.0f, 0.0f, 0.0f});
    visitor.AddComponent<SphereCollider>(0.5f);
    visitor.AddComponent<Rigidbody>(true);

    runtime.Step(kStep);
    EXPECT_EQ(zone.events, std::vector<std::string>{"enter"});
    runtime.Step(kStep);
    EXPECT_EQ(zone.events, (std::vector<std::string>{"enter", "stay"}));
    ASSERT_NE(runtime.FindObjectOfType<Rigidbody2D>(), nullptr);
    EXPECT_LT(runtime.FindObjectOfType<Rigidbody2D>()->velocity().y, 0.0f) << "the new 2D world steps from the next step on";
}

} // namespace
