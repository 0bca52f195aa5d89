// 2D bodies, shapes, contacts and triggers stepped headless: resting, falling, thrown, destroyed in callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/EdgeCollider2D.h"
#include "Engine/Physics2D/Physics2DWorld.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"

using namespace Engine;

namespace {

// Fifty steps make one second; the step counts below are chosen from fall times at this rate.
constexpr float kStep = 0.02f;

// Records every 2D callback as "<kind>:<other object>", with the last collision's details.
class ContactLog : public Behaviour {
public:
    // Lives in the component, so it can be read only while the object exists. A test that destroys
    // an object must read the other side's log.
    std::vector<std::string> events;
    Vector2 lastNormal, lastStayNormal;
    int lastContactCount = 0, lastStayContactCount = 0;
    Collider2D* lastRigidbodyCollider = nullptr;
    // Optional hook for tests that act inside a callback, for instance by destroying the other
    // object.
    std::function<void(ContactLog&, Collider2D& other, const char* kind)> onEvent;

    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : events) n += e == event;
        return n;
    }

protected:
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Takes the first contact's normal as the sample, or a zero vector when the contact list
        // is empty.
        lastNormal = c.contacts.empty() ? Vector2{} : c.contacts[0].normal;
        lastContactCount = c.contactCount();
        Note("enter", *c.collider);
    }
    void OnCollisionStay2D(const Collision2D& c) override {
        // Kept apart from the enter values, so that a test can compare the two instead of finding
        // the enter's overwritten by the latest stay.
        lastStayNormal = c.contacts.empty() ? Vector2{} : c.contacts[0].normal;
        lastStayContactCount = c.contactCount();
        Note("stay", *c.collider);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("exit", *c.collider); }
    void OnTriggerEnter2D(Collider2D& other) override { Note("trigger-enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Note("trigger-stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("trigger-exit", other); }

private:
    // Shared end of all the callbacks. The event is stored, and the other object's name read,
    // before the hook runs, so whatever the hook destroys has already been recorded.
    void Note(const char* kind, Collider2D& other) {
        events.push_back(std::string(kind) + ":" + other.gameObject().name());
        if (onEvent) onEvent(*this, other, kind);
    }
};

// The hook gets the step's index, counted from 0, and runs before that step, so a change it makes
// is part of the same step's simulation.
void Steps(Runtime& runtime, int steps, const std::function<void(int)>& beforeEach = {}) {
    for (int i = 0; i < steps; ++i) {
        if (beforeEach) beforeEach(i);
        runtime.Step(kStep);
    }
}

// A dynamic circle of mass 0.3 with the remaining body settings at their defaults. The property
// test further down expects exactly this mass and radius to survive bad values.
GameObject& Coin(Runtime& runtime, Vector3 position, float radius = 0.2f, std::string name = "coin") {
    GameObject& coin = runtime.CreateObject(std::move(name));
    coin.transform().SetPosition(position);
    coin.AddComponent<CircleCollider2D>(radius);
    coin.AddComponent<Rigidbody2D>(Rigidbody2DDef{.mass = 0.3f});
    return coin;
}

// Gets no Rigidbody2D, so it stays where it is unless a test moves its transform. It is solid
// unless trigger is true.
GameObject& StaticBox(Runtime& runtime, std::string name, Vector2 position, Vector2 size, bool trigger = false) {
    GameObject& go = runtime.CreateObject(std::move(name));
    go.transform().SetPosition(position);
    go.AddComponent<BoxCollider2D>(size).SetIsTrigger(trigger);
    return go;
}

// --- The coin puzzle's physics: rest on a pin, fall when it goes, pass the cup's trigger once.

struct PinRemoval {
    const char* name;
    // Since it is called again on every step, each removal has to look at the step itself: three
    // act at step 0 only, the sliding one during the first 20.
    std::function<void(Runtime&, GameObject& pin, int step)> remove; // called before each of 40 steps
};

void PrintTo(const PinRemoval& removal, std::ostream* os) { *os << removal.name; }

class CoinOnPin : public testing::TestWithParam<PinRemoval> {};

TEST_P(CoinOnPin, RestsOnThePinThenFallsThroughTheCupTriggerOnce) {
    Runtime runtime;
    // The top is at y = 0.1, so a coin of radius 0.2 rests with its centre at 0.3.
    GameObject& pin = StaticBox(runtime, "pin", {0.0f, 0.0f}, {1.0f, 0.2f});
    ContactLog& pinLog = pin.AddComponent<ContactLog>();
    // A trigger from y = -2.25 to -1.75, straight below the coin, which has to enter and leave it
    // on the way down.
    GameObject& cup = StaticBox(runtime, "cup", {0.0f, -2.0f}, {3.0f, 0.5f}, true);
    ContactLog& cupLog = cup.AddComponent<ContactLog>();
    GameObject& coin = Coin(runtime, {0.0f, 1.0f, 5.0f});
    ContactLog& coinLog = coin.AddComponent<ContactLog>();
    Handle<GameObject> coinHandle(coin);

    // Falling 0.7 units takes about 0.38 s, or 19 steps. The rest of the 75 lets the coin settle
    // and gather the stays counted below.
    Steps(runtime, 75);
    Vector3 rest = coin.transform().position();
    EXPECT_NEAR(rest.y, 0.1f + 0.2f, 0.02f) << "on top of the pin";
    EXPECT_NEAR(rest.x, 0.0f, 1e-3f);
    EXPECT_EQ(rest.z, 5.0f) << "z is not the physics' business";
    EXPECT_NEAR(coin.GetComponent<Rigidbody2D>()->velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_EQ(coinLog.Count("enter:pin"), 1);
    EXPECT_EQ(pinLog.Count("enter:coin"), 1);
    // Each side receives the normal from its own point of view, so the two logs of one contact
    // hold opposite signs.
    EXPECT_NEAR(coinLog.lastNormal.y, 1.0f, 1e-3f) << "points from the pin towards the coin";
    EXPECT_NEAR(pinLog.lastNormal.y, -1.0f, 1e-3f) << "points from the coin towards the pin";
    EXPECT_GE(coinLog.lastContactCount, 1);
    EXPECT_GT(coinLog.Count("stay:pin"), 10);
    EXPECT_NEAR(coinLog.lastStayNormal.y, 1.0f, 1e-3f) << "stays read the contact as enters do";
    EXPECT_NEAR(pinLog.lastStayNormal.y, -1.0f, 1e-3f);
    EXPECT_GE(coinLog.lastStayContactCount, 1);
    EXPECT_TRUE(cupLog.events.empty());

    Steps(runtime, 40, [&](int step) { GetParam().remove(runtime, pin, step); });
    // With the pin gone, falling from 0.3 to below -3 takes about 0.82 s, or 41 steps. The sliding
    // pin passes out from under the coin early in the 40 steps above, so this run covers it as
    // well.
    Steps(runtime, 60);
    // Fatal because the checks below go through the coin reference and its log, which are valid
    // only while the coin exists.
    ASSERT_TRUE(coinHandle);
    EXPECT_LT(coin.transform().position().y, -3.0f) << "fell past the cup";
    // Read from the coin's side alone: in the ObjectDestroyed case the pin's log is gone together
    // with the pin.
    EXPECT_EQ(coinLog.Count("exit:pin"), 1);
    EXPECT_EQ(coinLog.Count("enter:pin"), 1);
    EXPECT_EQ(cupLog.Count("trigger-enter:coin"), 1);
    EXPECT_EQ(cupLog.Count("trigger-exit:coin"), 1);
    EXPECT_EQ(coinLog.Count("trigger-enter:cup"), 1);
    EXPECT_EQ(coinLog.Count("trigger-exit:cup"), 1);
    EXPECT_EQ(runtime.system<Physics2DWorld>().touchingPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, CoinOnPin,
    testing::Values(
        PinRemoval{"SlidOutByItsTransform",
                   [](Runtime&, GameObject& pin, int step) {
                       // Moves the pin 0.1 further on each step, up to x = 2.0. Its trailing end
                       // starts at -0.5 and so passes the coin at x = 0 once the pin has moved
                       // half a unit.
                       if (step < 20) pin.transform().SetPosition({0.1f * static_cast<float>(step + 1), 0.0f, 0.0f});
                   }},
        PinRemoval{"ColliderDisabled",
                   [](Runtime&, GameObject& pin, int step) {
                       if (step == 0) pin.GetComponent<BoxCollider2D>()->SetEnabled(false);
                   }},
        PinRemoval{"ObjectDeactivated", [](Runtime&, GameObject& pin, int step) { if (step == 0) pin.SetActive(false); }},
        PinRemoval{"ObjectDestroyed", [](Runtime& runtime, GameObject& pin, int step) { if (step == 0) runtime.Destroy(pin); }}),
    [](const testing::TestParamInfo<PinRemoval>& param) { return std::string(param.param.name); });

TEST(Physics2DWorld, RebuildingATouchingShapeOrChangingItsBodyKeepsTheContactGoing) {
    Runtime runtime;
    GameObject& pin = StaticBox(runtime, "pin", {0.0f, 0.0f}, {1.0f, 0.2f});
    // Only 0.1 above its resting height of 0.3, so it has long been in contact when the changes
    // begin.
    GameObject& coin = Coin(runtime, {0.0f, 0.4f, 0.0f});
    ContactLog& log = coin.AddComponent<ContactLog>();
    Steps(runtime, 50);
    ASSERT_EQ(log.Count("enter:pin"), 1);

    // Changes made while the shapes touch, first to the pin's shape and then to its material and
    // the coin's mass. None of them parts the pair, so the coin must hear neither an exit nor a
    // second enter.
    pin.GetComponent<BoxCollider2D>()->SetSize({1.2f, 0.2f});
    Steps(runtime, 2);
    pin.GetComponent<BoxCollider2D>()->SetMaterial({.friction = 0.9f});
    coin.GetComponent<Rigidbody2D>()->SetMass(0.2f);
    Steps(runtime, 2);
    // Scales the radius from 0.2 to 0.22, which raises the resting height to 0.32. The 20 steps
    // after it give the coin time to settle there.
    coin.transform().SetLocalScale({1.1f, 1.1f, 1.0f});
    Steps(runtime, 20);
    EXPECT_EQ(log.Count("enter:pin"), 1);
    EXPECT_EQ(log.Count("exit:pin"), 0);
    EXPECT_NEAR(coin.transform().position().y, 0.1f + 0.22f, 0.02f) << "rests with the scaled radius";

    coin.GetComponent<CircleCollider2D>()->SetIsTrigger(true); // a new kind of contact: the old one ends
    Steps(runtime, 1);
    EXPECT_EQ(log.Count("exit:pin"), 1);
    EXPECT_EQ(log.Count("trigger-enter:pin"), 1);
}

// --- The knife: kinematic until thrown, then dynamic with an impulse; the sector takes it.

TEST(Physics2DWorld, KinematicKnifeMadeDynamicFliesUpWithAnImpulseAndASectorTakesItOnce) {
    struct Case {
        float mass;
        float expectedSpeed;
    };
    // The same impulse of 10 on two masses, where speed is impulse over mass: 10 / 1 = 10 and 10 /
    // 0.5 = 20.
    for (Case c : {Case{1.0f, 10.0f}, Case{0.5f, 20.0f}}) {
        SCOPED_TRACE(c.mass);
        Runtime runtime;
        GameObject& sector = StaticBox(runtime, "sector", {0.0f, 3.0f}, {1.0f, 0.5f}, true);
        int taken = 0;
        ContactLog& sectorLog = sector.AddComponent<ContactLog>();
        sectorLog.onEvent = [&](ContactLog&, Collider2D& other, const char* kind) {
            // Wrapped in std::string because comparing two const char* values would compare
            // addresses, not text.
            if (std::string(kind) == "trigger-enter" && other.CompareTag("PlayerObjectMiniGame")) {
                ++taken;
                // Destroys the knife from within its own enter callback; the sector must still
                // receive the matching exit, which is checked at the end.
                runtime.Destroy(other.gameObject());
            }
        };
        GameObject& knife = runtime.CreateObject("knife");
        knife.SetTag("PlayerObjectMiniGame");
        knife.AddComponent<BoxCollider2D>(Vector2{0.1f, 0.5f});
        auto& body = knife.AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic, .mass = c.mass});
        // The knife is meant to vanish during the test, so its existence is asked through the
        // handle; the plain references must not be used once it is gone.
        Handle<GameObject> knifeHandle(knife);

        Steps(runtime, 10);
        EXPECT_EQ(knife.transform().position().y, 0.0f) << "gravity does not move a kinematic body";

        // Comes before the impulse, because a kinematic body in Box2D has no mass for an impulse
        // to act on.
        body.SetIsKinematic(false);
        body.AddForce({0.0f, 10.0f}, ForceMode2D::Impulse);
        EXPECT_NEAR(body.velocity().y, c.expectedSpeed, 1e-4f) << "an impulse changes the velocity at once";
        // Only 0.1 s: the faster knife rises just under 2 units, which puts its tip near 2.2,
        // still short of the sector's lower edge at 2.75. Both knives are therefore alive for the
        // checks that follow.
        Steps(runtime, 5);
        ASSERT_TRUE(knifeHandle);
        EXPECT_GT(knife.transform().position().y, 0.5f);

        Steps(runtime, 100);
        EXPECT_FALSE(knifeHandle) << "destroyed by the sector";
        EXPECT_EQ(taken, 1);
        EXPECT_EQ(sectorLog.Count("trigger-enter:knife"), 1);
        EXPECT_EQ(sectorLog.Count("trigger-exit:knife"), 1) << "the sector learns the knife left";
        // The one body left is the sector's: a collider without a Rigidbody2D still counts as a
        // body in the world.
        EXPECT_EQ(runtime.system<Physics2DWorld>().bodyCount(), 1);
    }
}

// --- Callbacks that destroy, deactivate and create objects.

class CoinMark : public Behaviour {
public:
    // Set once a coin has been through the block, and set from the start on the extras, so that
    // only the three first coins spawn more.
    bool multiplied = false;
};

TEST(Physics2DWorld, DestroyingDeactivatingAndSpawningInsideCallbacksIsSafe) {
    struct Case {
        const char* name;
        bool deactivate;
    };
    for (Case c : {Case{"destroy", false}, Case{"deactivate", true}}) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        GameObject& hazard = StaticBox(runtime, "hazard", {0.0f, 0.0f}, {6.0f, 0.5f});
        ContactLog& hazardLog = hazard.AddComponent<ContactLog>();
        hazardLog.onEvent = [&](ContactLog&, Collider2D& other, const char* kind) {
            // Removing the other object brings an exit to this same hook, which must not remove it
            // a second time.
            if (std::string(kind) != "enter") return;
            if (c.deactivate) other.gameObject().SetActive(false);
            else runtime.Destroy(other.gameObject());
        };
        GameObject& block = StaticBox(runtime, "block", {0.0f, 2.0f}, {6.0f, 0.3f}, true);
        int spawned = 0;
        block.AddComponent<ContactLog>().onEvent = [&](ContactLog&, Collider2D& other, const char* kind) {
            CoinMark* mark = other.GetComponent<CoinMark>();
            // A collider without a CoinMark is passed over as well, which is what the null check
            // is for.
            if (std::string(kind) != "trigger-enter" || !mark || mark->multiplied) return;
            // Set before the extras are made, so that another enter of the same coin cannot spawn
            // again.
            mark->multiplied = true;
            for (int i = 0; i < 2; ++i) {
                Vector3 p = other.transform().position();
                // Placed 0.3 and 0.6 to the side and 0.1 up. The nearer one is then 0.316 from the
                // coin's centre, more than the radii 0.2 + 0.1, and the extras are 0.3 from each
                // other, so nothing spawns overlapping.
                GameObject& extra = Coin(runtime, {p.x + 0.3f * static_cast<float>(i + 1), p.y + 0.1f, 0.0f}, 0.1f, "extra");
                extra.AddComponent<CoinMark>().multiplied = true;
                ++spawned;
            }
        };
        // Coins at x = -2, 0 and 2. Even the outermost extra, near x = 2.6, comes down on the
        // hazard, which reaches to x = 3.
        for (int i = 0; i < 3; ++i) Coin(runtime, {-2.0f + 2.0f * static_cast<float>(i), 4.0f, 0.0f}).AddComponent<CoinMark>();

        Steps(runtime, 150);
        EXPECT_EQ(spawned, 6);
        // Three coins and the two extras from each: 3 + 6 = 9 arrivals.
        EXPECT_EQ(hazardLog.Count("enter:coin") + hazardLog.Count("enter:extra"), 9);
        EXPECT_EQ(hazardLog.Count("exit:coin") + hazardLog.Count("exit:extra"), 9) << "each removal ends its contact";
        // Each arrival is removed in its enter callback, so none lasts until a step that would
        // report a stay.
        EXPECT_EQ(hazardLog.Count("stay:coin") + hazardLog.Count("stay:extra"), 0);
        // Holds for the deactivated coins too, so this search must leave out inactive objects.
        EXPECT_TRUE(runtime.FindObjectsOfType<CircleCollider2D>().empty()) << "every coin is gone from the scene";
        EXPECT_EQ(runtime.system<Physics2DWorld>().bodyCount(), 2) << "only the hazard's and the block's bodies";
    }
}

// --- Bodies and shapes.

TEST(Physics2DWorld, ColliderOnAChildMovesWithItsParentsBodyAndNotifiesBothObjects) {
    Runtime runtime;
    // Half its height above y = -0.5 puts the top at 0, where a wheel of radius 0.25 rests with
    // its centre at 0.25.
    StaticBox(runtime, "ground", {0.0f, -0.5f}, {10.0f, 1.0f});
    GameObject& parent = runtime.CreateObject("parent");
    parent.transform().SetPosition({0.0f, 2.0f, 0.0f});
    // The parent has the body but no collider; the only shape comes from the child.
    Rigidbody2D& body = parent.AddComponent<Rigidbody2D>();
    ContactLog& parentLog = parent.AddComponent<ContactLog>();
    GameObject& child = runtime.CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    CircleCollider2D& wheel = child.AddComponent<CircleCollider2D>(0.25f);
    ContactLog& childLog = child.AddComponent<ContactLog>();

    Steps(runtime, 100);
    EXPECT_EQ(wheel.attachedRigidbody(), &body);
    EXPECT_EQ(runtime.system<Physics2DWorld>().bodyCount(), 2) << "the child has no body of its own";
    EXPECT_NEAR(child.transform().position().y, 0.25f, 0.02f);
    // An unchanged offset shows that the body carried the child along and did not noticeably turn,
    // which would shorten the distance in x.
    EXPECT_NEAR(child.transform().position().x - parent.transform().position().x, 1.0f, 1e-3f);
    EXPECT_EQ(childLog.Count("enter:ground"), 1);
    EXPECT_EQ(parentLog.Count("enter:ground"), 1);
}

TEST(Physics2DWorld, CoinRestsOnEveryKindOfGroundShapeScaledAndTurned) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> build; // ground whose top at x in [-1, 1] is y = 0
    };
    const std::vector<Case> cases = {
        {"box", [](GameObject& g) { g.AddComponent<BoxCollider2D>(Vector2{4.0f, 1.0f}).SetOffset({0.0f, -0.5f}); }},
        {"box scaled by the transform",
         [](GameObject& g) {
             // The scale applies to size and offset alike: a height of 2 × 0.5 = 1 and an offset
             // of -1 × 0.5 = -0.5 put the top at 0 again.
             g.transform().SetLocalScale({4.0f, 0.5f, 1.0f});
             g.AddComponent<BoxCollider2D>(Vector2{1.0f, 2.0f}).SetOffset({0.0f, -1.0f});
         }},
        {"box turned a quarter",
         [](GameObject& g) {
             // Turned by 90 degrees, the 1 × 4 box is 4 wide and 1 high, so a centre at -0.5
             // brings its top to 0.
             g.transform().SetPosition({0.0f, -0.5f, 0.0f});
             g.transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
             g.AddComponent<BoxCollider2D>(Vector2{1.0f, 4.0f});
         }},
        {"concave outline",
         [](GameObject& g) {
             // A U whose floor is at y = 0 between two raised walls.
             g.AddComponent<PolygonCollider2D>(std::vector<Vector2>{
                 {-3, -1}, {3, -1}, {3, 1}, {2, 1}, {2, 0}, {-2, 0}, {-2, 1}, {-3, 1}});
         }},
        {"convex outline of 16 points",
         [](GameObject& g) {
             // Box2D limits a polygon to 8 corners by default, so an outline of 16 cannot go in as
             // one shape.
             std::vector<Vector2> points;
             for (int i = 0; i < 16; ++i) {
                 // The half step places points 3 and 4 at 78.75 and 101.25 degrees, level with
                 // each other on both sides of the top. Their height on the unit circle is cos(PI
                 // / 16), which the next line subtracts to bring that edge to y = 0.
                 float a = 2.0f * Mathf::PI * (static_cast<float>(i) + 0.5f) / 16.0f; // a flat edge on top
                 points.push_back({3.0f * std::cos(a), 3.0f * (std::sin(a) - std::cos(Mathf::PI / 16.0f))});
             }
             g.AddComponent<PolygonCollider2D>(points);
         }},
        {"edge chain", [](GameObject& g) { g.AddComponent<EdgeCollider2D>(std::vector<Vector2>{{-3, 1}, {-2, 0}, {2, 0}, {3, 1}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the runtime, so that it also captures what is logged while the runtime
        // starts and the ground is built.
        LogCapture log;
        Runtime runtime;
        c.build(runtime.CreateObject("ground"));
        GameObject& coin = Coin(runtime, {0.05f, 1.0f, 0.0f}, 0.25f);
        Steps(runtime, 100);
        EXPECT_NEAR(coin.transform().position().y, 0.25f, 0.03f);
        EXPECT_NEAR(coin.transform().position().x, 0.05f, 0.05f);
        // The message after << is evaluated only when the check fails, so front() is reached only
        // when there is a line to show.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    }
}

TEST(Physics2DWorld, ShapesBox2DCannotTakeAreReportedAndLeaveTheColliderEmpty) {
    struct Case {
        const char* name;
        std::function<Collider2D&(GameObject&)> build;
        // Just a fragment of the expected log line, so the rest of the wording may change.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"collinear outline",
         [](GameObject& g) -> Collider2D& {
             return g.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {1, 0}, {2, 0}});
         },
         "no area"},
        {"self-crossing outline",
         [](GameObject& g) -> Collider2D& {
             // The edge from (0, 0) to (2, 2) and the one from (2, 0) to (0, 1) meet at x = y =
             // 2/3.
             return g.AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {2, 2}, {2, 0}, {0, 1}});
         },
         "crosses itself"},
        {"box scaled to nothing",
         [](GameObject& g) -> Collider2D& {
             g.transform().SetLocalScale({0.0f, 1.0f, 1.0f});
             return g.AddComponent<BoxCollider2D>();
         },
         "no area"},
        {"circle scaled to nothing",
         [](GameObject& g) -> Collider2D& {
             g.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
             return g.AddComponent<CircleCollider2D>();
         },
         "radius"},
        {"edges of one point twice",
         [](GameObject& g) -> Collider2D& { return g.AddComponent<EdgeCollider2D>(std::vector<Vector2>{{1, 1}, {1, 1}}); },
         "shorter than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Runtime runtime;
        GameObject& broken = runtime.CreateObject("broken");
        Collider2D& collider = c.build(broken);
        broken.AddComponent<Rigidbody2D>(); // a dynamic body with no area must not trip Box2D either
        // A healthy body beside the broken one, so that the world has something to simulate during
        // the steps.
        Coin(runtime, {0.0f, 1.0f, 0.0f});
        Steps(runtime, 10);
        EXPECT_TRUE(log.Contains("2D collider on 'broken'")) << (log.lines().empty() ? "" : log.lines().front().text);
        EXPECT_TRUE(log.Contains(c.message));
        // The component remains usable and can be asked, but holds no shape that a point could
        // hit.
        EXPECT_FALSE(collider.OverlapPoint({0.5f, 0.2f}));
        EXPECT_EQ(log.lines().size(), 1u) << "reported once, not every step";
    }
}

TEST(Physics2DWorld, BadPropertyValuesAreLoggedAndKeepTheOldValue) {
    LogCapture log;
    Runtime runtime;
    GameObject& coin = Coin(runtime, {0.0f, 0.0f, 0.0f});
    auto& body = *coin.GetComponent<Rigidbody2D>();
    auto& circle = *coin.GetComponent<CircleCollider2D>();
    // Six bad values in a row, each expected to log exactly one line. Zero and negative mass are
    // tried separately because both are out of range.
    body.SetMass(0.0f);
    body.SetMass(-2.0f);
    // NaN compares false with everything, so a plain range check would let it through. The finite
    // position at the end shows that it did not reach the simulation.
    body.SetVelocity({std::nanf(""), 0.0f});
    body.SetDrag(-1.0f);
    circle.SetRadius(-1.0f);
    // The friction is in range, so the complaint can only be about the bounciness.
    circle.SetMaterial({.friction = 0.4f, .bounciness = 2.0f});
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(log.Contains("mass must be a positive number (got 0"));
    EXPECT_EQ(body.mass(), 0.3f);
    EXPECT_EQ(body.drag(), 0.0f);
    EXPECT_EQ(circle.radius(), 0.2f);
    EXPECT_EQ(circle.material().bounciness, 0.0f);
    Steps(runtime, 5);
    EXPECT_TRUE(std::isfinite(coin.transform().position().y));
}

TEST(Physics2DWorld, TransformMovesTeleportAndMovePositionSweepsInOneStep) {
    Runtime runtime;
    GameObject& faller = Coin(runtime, {0.0f, 0.0f, 0.0f});
    GameObject& platform = runtime.CreateObject("platform");
    platform.transform().SetPosition({5.0f, 0.0f, 0.0f});
    platform.AddComponent<BoxCollider2D>();
    auto& platformBody = platform.AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
    GameObject& floater = Coin(runtime, {-5.0f, 0.0f, 0.0f});
    // Serves as the control: with no gravity and no force acting on it, it has to be in exactly
    // the same place after all the steps.
    floater.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);

    Steps(runtime, 10);
    auto& fallerBody = *faller.GetComponent<Rigidbody2D>();
    // Saved before the teleport, because the expected position is computed from the speed the coin
    // had then.
    float speed = fallerBody.velocity().y;
    ASSERT_LT(speed, -1.0f);
    faller.transform().SetPosition({0.0f, 10.0f, 0.0f});
    // Covers (1, 0.5) within one step, so the body has to move at (50, 25) units/s for that step
    // and stand still afterwards.
    platformBody.MovePosition({6.0f, 0.5f});
    Steps(runtime, 1);
    // Box2D updates the velocity first and then moves by the new one. From about -1.96 the speed
    // becomes about -2.16, which takes the coin from 10 to roughly 9.957.
    EXPECT_NEAR(faller.transform().position().y, 10.0f + (speed - 9.81f * kStep) * kStep, 1e-3f)
        << "teleported, falling on at its old speed";
    EXPECT_EQ(platform.transform().position(), Vector3(6.0f, 0.5f, 0.0f));
    EXPECT_EQ(platformBody.velocity(), Vector2::zero()) << "the move's velocity lasts one step";
    // 14 units in 0.02 s would be 700 units/s, yet the platform must still arrive exactly.
    platformBody.MovePosition({20.0f, 0.5f}); // beyond what Box2D moves in one step
    Steps(runtime, 1);
    EXPECT_EQ(platform.transform().position(), Vector3(20.0f, 0.5f, 0.0f));
    EXPECT_EQ(floater.transform().position(), Vector3(-5.0f, 0.0f, 0.0f)) << "gravity scale 0";

    runtime.system<Physics2DWorld>().SetGravity({0.0f, 0.0f});
    Vector3 before = faller.transform().position();
    // Turning gravity off does not remove speed already gained, so the velocity is cleared too;
    // only then can the position stay exactly the same over ten steps.
    fallerBody.SetVelocity({0.0f, 0.0f});
    Steps(runtime, 10);
    EXPECT_EQ(faller.transform().position(), before);
}

} // namespace
