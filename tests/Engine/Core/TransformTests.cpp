// Transforms, hierarchy order, finding components, handles.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"

using namespace Engine;

namespace {

// Builds small hierarchies in a runtime and compares poses, child order, component lookups and
// handles with values worked out by hand. A child's world position is its local position scaled
// and turned by the parent and then added to the parent's position, so many tests write on one
// side of that relation and read on the other. Reads placed between writes matter, because they
// decide which objects have an up-to-date world pose when the next move comes. Objects live in the
// test's runtime, and a destroyed one stays until the step that ends its frame.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, WorldPoseComposesParentRotationScaleAndPosition) {
    Runtime runtime;
    GameObject& parent = runtime.CreateObject("parent");
    parent.transform().SetPosition({1, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = runtime.CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {3, 0, 0}); // forward turned to +x, scaled by 2
    ExpectNear(child.transform().forward(), {1, 0, 0});

    child.transform().SetPosition({1, 4, 0});
    // The child is (0, 4, 0) away from its parent. The turn about y leaves that offset alone and
    // the scale of 2 halves it.
    ExpectNear(child.transform().localPosition(), {0, 2, 0});
    parent.transform().SetPosition({0, 0, 0}); // moving the parent moves the child
    // The local position (0, 2, 0) is kept and scaled by 2 again, now from the origin.
    ExpectNear(child.transform().position(), {0, 4, 0});
    ExpectNear(parent.transform().InverseTransformPoint(child.transform().position()), {0, 2, 0});
}

TEST(Transform, DescendantsFollowEveryMoveWhateverWasReadInBetween) {
    Runtime runtime;
    Transform& p = runtime.CreateObject("p").transform();
    Transform& c = runtime.CreateObject("c", &p).transform();
    Transform& g = runtime.CreateObject("g", &c).transform();
    c.SetLocalPosition({1, 0, 0});
    g.SetLocalPosition({0, 1, 0});
    ExpectNear(g.position(), {1, 1, 0});
    p.SetPosition({10, 0, 0});
    ExpectNear(c.position(), {11, 0, 0}); // the child read again, the grandchild not
    p.SetPosition({20, 0, 0});
    // The grandchild was last read with p at the origin, so it has two moves to take in at once:
    // 20 + 1 on x, and its own 1 on y.
    ExpectNear(g.position(), {21, 1, 0});
    p.SetRotation(Quaternion::Euler(0, 0, 90));
    p.SetPosition({0, 0, 0});
    // A quarter turn about z takes +x to +y and +y to -x. The child's offset becomes (0, 1, 0) and
    // the grandchild's becomes (-1, 0, 0), which add up to this.
    ExpectNear(g.position(), {-1, 1, 0});

    // A clean object placed under a parent whose children are all out of date.
    Transform& x = runtime.CreateObject("x").transform();
    x.SetPosition({5, 5, 5});
    ExpectNear(x.position(), {5, 5, 5});
    x.SetParent(&c);
    ExpectNear(x.position(), {5, 5, 5});
    p.SetPosition({1, 2, 3});
    // Only p's position changes here and its rotation stays, so each descendant moves by exactly
    // (1, 2, 3).
    ExpectNear(x.position(), {6, 7, 8});
    ExpectNear(g.position(), {0, 3, 3});
}

TEST(Transform, SetPositionAndRotationIsSetPositionThenSetRotation) {
    struct Case {
        const char* name;
        Vector3 parentPosition;
        Vector3 parentEuler;
        Vector3 parentScale;
    };
    const Case cases[] = {
        {"no parent", {}, {}, {}},
        {"a moved parent", {3, -1, 2}, {0, 0, 0}, {1, 1, 1}},
        {"a turned, scaled parent", {1, 2, 3}, {10, 75, -30}, {2, 0.5f, 3}},
        {"a parent flat along one axis", {0, 1, 0}, {0, 45, 0}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        Transform* parent = nullptr;
        // An all-zero scale marks the case without a parent. The flat parent has a scale of {1, 0,
        // 1}, which differs from zero, so it still gets one.
        if (c.parentScale != Vector3{}) {
            parent = &runtime.CreateObject("parent").transform();
            parent->SetPosition(c.parentPosition);
            parent->SetEulerAngles(c.parentEuler);
            parent->SetLocalScale(c.parentScale);
        }
        // Two siblings under the same parent take the same world pose, one in a single call and
        // one in two, so any difference comes from the calls alone.
        Transform& together = runtime.CreateObject("together", parent).transform();
        Transform& apart = runtime.CreateObject("apart", parent).transform();
        const Vector3 position{4, 5, -6};
        const Quaternion rotation = Quaternion::Euler(20, -40, 60);
        together.SetPositionAndRotation(position, rotation);
        apart.SetPosition(position);
        apart.SetRotation(rotation);
        // To the bit: a unit placed either way stands exactly where it would have.
        const Vector3 a = together.localPosition(), b = apart.localPosition();
        // The fields are compared one by one because Vector3's own == accepts small differences.
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z);
        const Quaternion q = together.localRotation(), r = apart.localRotation();
        EXPECT_TRUE(q.x == r.x && q.y == r.y && q.z == r.z && q.w == r.w);
    }
}

TEST(Transform, SetParentKeepsWorldPoseUnlessAskedNotTo) {
    Runtime runtime;
    GameObject& a = runtime.CreateObject("a");
    a.transform().SetPosition({5, 0, 0});
    a.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    GameObject& b = runtime.CreateObject("b");
    b.transform().SetPosition({6, 1, 0});
    b.transform().SetParent(&a.transform());
    ExpectNear(b.transform().position(), {6, 1, 0});
    // The world rotation is kept as well, so the local rotation now has to cancel the parent's 45
    // degrees.
    EXPECT_TRUE(b.transform().rotation() == Quaternion::identity());
    GameObject& c = runtime.CreateObject("c");
    c.transform().SetLocalPosition({1, 0, 0});
    // Passing false keeps the local values instead, so the object's world position changes with
    // its new parent.
    c.transform().SetParent(&a.transform(), false);
    ExpectNear(c.transform().localPosition(), {1, 0, 0});
    // Both b and c hang under a, which leaves a as the only root. Taking b out again makes two, as
    // c stays where it is.
    EXPECT_EQ(runtime.activeScene().rootObjects().size(), 1u);
    b.transform().SetParent(nullptr);
    EXPECT_EQ(runtime.activeScene().rootObjects().size(), 2u);
    ExpectNear(b.transform().position(), {6, 1, 0});
}

TEST(Transform, ChildrenKeepHierarchyOrderAndCanBeFound) {
    Runtime runtime;
    GameObject& root = runtime.CreateObject("root");
    for (const char* name : {"x", "y", "z"}) runtime.CreateObject(name, &root.transform());
    Transform& z = root.transform().GetChild(2);
    // Moving z from index 2 to 0 shifts the others back by one, giving z, x, y. The reference to z
    // stays good, since only the order changes.
    z.SetSiblingIndex(0);
    EXPECT_EQ(root.transform().GetChild(0).gameObject().name(), "z");
    EXPECT_EQ(root.transform().GetChild(1).gameObject().name(), "x");
    runtime.CreateObject("deep", &z);
    // Each part of the path between slashes goes down one level. If the last part is missing, the
    // result is null and not the deepest object reached.
    EXPECT_EQ(root.transform().Find("z/deep")->gameObject().name(), "deep");
    EXPECT_EQ(root.transform().Find("z/none"), nullptr);
    EXPECT_TRUE(root.transform().Find("z/deep")->IsChildOf(root.transform()));
}

TEST(Transform, TakingChildrenOutAnywhereKeepsTheOthersInOrder) {
    Runtime runtime;
    Transform& parent = runtime.CreateObject("parent").transform();
    const std::vector<std::string> names{"a", "b", "c", "d", "e", "f", "g"};
    for (const std::string& name : names) runtime.CreateObject(name, &parent);
    // The names are single letters, so the whole order can be compared as one string.
    auto order = [&] {
        std::string seen;
        for (const Transform* child : parent.children()) seen += child->gameObject().name();
        return seen;
    };
    // The last, the first, one past the middle, one before the end, then one moved to the front.
    for (const char* name : {"g", "a", "e", "f"}) parent.Find(name)->SetParent(nullptr);
    // The order goes from abcdefg to abcdef, bcdef, bcdf and then bcd.
    EXPECT_EQ(order(), "bcd");
    parent.Find("d")->SetSiblingIndex(0);
    EXPECT_EQ(order(), "dbc");
    parent.Find("b")->SetParent(nullptr);
    EXPECT_EQ(order(), "dc");
}

TEST(Transform, SetParentRefusesCycles) {
    Runtime runtime;
    GameObject& a = runtime.CreateObject("a");
    GameObject& b = runtime.CreateObject("b", &a.transform());
    // b is already a child of a, so this would close a loop. The call returns normally and leaves
    // both parents as they were.
    a.transform().SetParent(&b.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST(Transform, LookAtTurnsForwardToTheTarget) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("o");
    go.transform().SetPosition({1, 1, 1});
    // The direction is the target minus the position, (0, 0, -5), and forward is that direction at
    // length 1. The second target gives (3, 4, 0) in the same way.
    go.transform().LookAt(Vector3{1, 1, -4});
    ExpectNear(go.transform().forward(), {0, 0, -1});
    go.transform().LookAt(Vector3{4, 5, 1});
    ExpectNear(go.transform().forward(), Vector3{3, 4, 0}.normalized());
}

// The id tells which of several components a lookup returned.
struct Marker : Behaviour {
    int id = 0;
};
// Adds nothing of its own, so it differs from Marker only by type. A lookup for Marker must accept
// it, and a lookup for Special must pass plain markers over.
struct Special : Marker {};

TEST(Finding, ComponentsOnObjectDescendantsAndScenes) {
    Runtime runtime;
    GameObject& root = runtime.CreateObject("root");
    GameObject& a = runtime.CreateObject("a", &root.transform());
    GameObject& b = runtime.CreateObject("b", &root.transform());
    a.AddComponent<Marker>().id = 1;
    b.AddComponent<Special>().id = 2;
    GameObject& hidden = runtime.CreateObject("hidden", &b.transform());
    hidden.AddComponent<Marker>().id = 3;
    hidden.SetActive(false);

    // A plain lookup looks at the object itself and not below it, while the next one goes down in
    // child order and so meets a before b.
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 1);
    EXPECT_EQ(root.GetComponentInChildren<Special>()->id, 2) << "derived kinds match";
    // The component on the inactive object is left out unless true is passed, which gives two and
    // then three.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 3u);
    // The search upward works from an inactive object too, and finds the component on its parent
    // b.
    EXPECT_EQ(hidden.GetComponentInParent<Special>()->id, 2);
    std::vector<int> ids;
    for (Marker* m : runtime.FindObjectsOfType<Marker>(true)) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3})) << "hierarchy order";
    EXPECT_EQ(runtime.FindObjectsOfType<Marker>().size(), 2u) << "active only by default";
}

// A component whose engine part is not at its start: found at its own address.
struct Tagged {
    virtual ~Tagged() = default;
    int mark = 7;
};
// Tagged stands first among the bases, which puts the Marker part behind it. With the two swapped,
// Marker would sit at the start and no pointer would need adjusting.
struct TaggedMarker : Tagged, Marker {};

TEST(Finding, AKindIsAnsweredTheSameEveryTimeWhateverItWasAskedOfBefore) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("o");
    Marker& plain = go.AddComponent<Marker>();
    TaggedMarker& tagged = runtime.CreateObject("t").AddComponent<TaggedMarker>();
    for (int round = 0; round < 2; ++round) { // the second round answers from what the first saw
        EXPECT_EQ(go.GetComponent<Marker>(), &plain);
        // A miss has to be repeated as faithfully as a hit, so both rounds also ask for kinds this
        // object does not have.
        EXPECT_EQ(go.GetComponent<TaggedMarker>(), nullptr);
        EXPECT_EQ(go.GetComponent<Special>(), nullptr);
        EXPECT_EQ(tagged.GetComponent<TaggedMarker>(), &tagged);
        // The cast moves the pointer from the whole object to its Marker part, which is the
        // address a lookup by base must return.
        EXPECT_EQ(tagged.GetComponent<Marker>(), static_cast<Marker*>(&tagged));
        EXPECT_EQ(tagged.GetComponent<TaggedMarker>()->mark, 7);
    }
}

TEST(Handles, ReadEmptyOnceTheObjectIsDestroyed) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("o");
    Marker& m = go.AddComponent<Marker>();
    Handle<Marker> h(m);
    // A handle to a derived kind converts to one of its base, and the two still compare equal.
    Handle<Behaviour> base = h;
    Handle<Marker> copy = h;
    EXPECT_TRUE(h);
    EXPECT_EQ(h.get(), &m);
    EXPECT_TRUE(h == base);
    runtime.Destroy(go);
    EXPECT_TRUE(h) << "destroy takes effect at the end of the frame";
    runtime.Step(0.02f);
    EXPECT_FALSE(h);
    // The copy was made before the destroy and nobody cleared it, so whether a handle is empty
    // depends on the object and not on the handle used.
    EXPECT_FALSE(copy);
    EXPECT_TRUE(h == nullptr);
    // Access through an empty handle throws instead of reading the dead object.
    EXPECT_THROW((void)h->id, MissingReferenceError);
    Handle<Marker> never;
    EXPECT_TRUE(never == h) << "a destroyed object compares equal to nothing but null";
}

} // namespace
