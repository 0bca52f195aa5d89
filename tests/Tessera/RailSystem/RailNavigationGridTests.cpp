// The rail network: node merge, routes, the next rail at a node, registrations and obstacle
// tests; and the grid's fast forms against straightforward forms of the same rules on random
// networks, ties and orders included.
#include "Tessera/Scripts/RailSystem/RailNavigationGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>

#include "Tessera/RailSystem/RailFixtures.h"

namespace {

using namespace RailFixtures;

// GoogleTest builds a new fixture object for each test, so each test starts with its own Runtime
// and no rails, agents or registrations carry over.
class RailNavigationGridTest : public testing::Test {
protected:
    Engine::Runtime runtime;
};

// Keeps order and duplicates, so comparing its result with a list of rails checks the order of
// inputs, outputs and routes as well as their content.
std::vector<Rail*> RailsOf(const std::vector<Engine::Handle<Rail>>& handles) {
    std::vector<Rail*> rails;
    for (const auto& h : handles) rails.push_back(h.get());
    return rails;
}

// The three rails have six ends but give five nodes, because only B's start lies close enough to
// an existing node to join it. B's start at (10.03, 0, 0.04) is sqrt(0.0009 + 0.0016) = 0.05 from
// A's end.
TEST_F(RailNavigationGridTest, EndsWithinTheToleranceShareTheFirstNodeAndEndsAtItDoNot) {
    Rail& a = MakeRail({{0, 0, 0}, {10, 0, 0}}, 0, "A");
    Rail& b = MakeRail({{10.03f, 0, 0.04f}, {20, 0, 0}}, 0, "B");       // 0.05 from A's end
    Rail& c = MakeRail({{20.1f, 0, 0}, {30, 0, 0}}, 0, "C");             // exactly 0.1 from B's end
    RailNavigationGrid& grid = MakeGrid({&a, &b, &c});
    // Nodes in creation order: A's start, A's end (B's start joins it), B's end, C's start, C's end.
    ASSERT_EQ(grid.railNodes().size(), 5u);
    const RailNode& joint = *grid.railNodes()[1];
    EXPECT_EQ(joint.Position, Vector3(10, 0, 0)) << "the first end there keeps its position";
    EXPECT_EQ(RailsOf(joint.Inputs), (std::vector<Rail*>{&a}));
    EXPECT_EQ(RailsOf(joint.Outputs), (std::vector<Rail*>{&b}));
    EXPECT_EQ(grid.GetNodeAtEndOfRail(a).get(), &joint);
    EXPECT_TRUE(grid.railNodes()[2]->Outputs.empty()) << "0.1 apart is not connected";
    EXPECT_EQ(RailsOf(grid.railNodes()[3]->Outputs), (std::vector<Rail*>{&c}));
    // The query lies 5 units above the joint and 0.4 beside it, far outside the merge tolerance:
    // the lookup has to find the closest node, not just one that a rail end would merge with.
    EXPECT_EQ(grid.GetNearestRailNode({10.4f, 5, 0}).get(), &joint);
}

// The grid is built by hand here because the rails must be its children, and autoDetectRails set,
// before Init runs. A second Init then has to rebuild the network without dropping the agents
// registered in between.
TEST_F(RailNavigationGridTest, AutoDetectTakesTheRailsBelowTheGridAndInitKeepsRegistrations) {
    auto& grid = Engine::GameObject::Create("Grid").AddComponent<RailNavigationGrid>();
    Rail& a = MakeRail({{0, 0, 0}, {10, 0, 0}}, 0, "A");
    Rail& b = MakeRail({{10, 0, 0}, {10, 0, 10}}, 0, "B");
    a.transform().SetParent(&grid.transform());
    b.transform().SetParent(&grid.transform());
    grid.autoDetectRails = true;
    grid.Init();
    EXPECT_EQ(RailsOf(grid.rails), (std::vector<Rail*>{&a, &b}));
    EXPECT_EQ(grid.railNodes().size(), 3u);
    TestAgent& agent = MakeAgent(grid, {0, 0, 0});
    grid.RegisterOnRail(b, agent);
    grid.RegisterOnRail(b, agent);
    grid.Init();
    EXPECT_EQ(grid.AgentsOnRail(b).size(), 2u) << "registered twice, listed twice; Init keeps them";
    // One call removes one entry. Registrations behave like a counted list, so an agent that
    // registered twice has to unregister twice before the rail is free of it.
    grid.UnregisterFromRail(b, agent);
    EXPECT_EQ(grid.AgentsOnRail(b).size(), 1u);
    grid.UnregisterFromRail(a, agent); // not listed there: nothing happens
    EXPECT_EQ(grid.AgentsOnRail(b).size(), 1u);
}

TEST_F(RailNavigationGridTest, TwoNodesClaimingOneRailEndStopInitWithThePartNetwork) {
    // B's start lies 0.08 from A's end and 0.08 from C's start, which are 0.16 apart: A's end
    // makes a node that takes B; C's start, not merged with it, claims B again.
    Rail& a = MakeRail({{-10, 0, 0}, {0, 0, 0}}, 0, "A");
    Rail& c = MakeRail({{0.16f, 0, 0}, {0.16f, 0, 10}}, 0, "C");
    Rail& b = MakeRail({{0.08f, 0, 0}, {0.08f, 0, -10}}, 0, "B");
    auto& grid = Engine::GameObject::Create("Grid").AddComponent<RailNavigationGrid>();
    // C stands ahead of B so that C's start is the third end to make a node. With B second, B's
    // far end would have made a node before the clash and the count below would be 4.
    grid.rails = {&a, &c, &b};
    EXPECT_THROW(grid.Init(), std::runtime_error);
    // The node whose claim failed is itself kept: A's start, A's end and C's start make three. The
    // nodes made before the exception stay readable too.
    EXPECT_EQ(grid.railNodes().size(), 3u);
}

// Routes are listed from the destination backwards. For p0 to p3 the walk takes D into p3, B into
// p2 and A into p1, then stops at p0; C, which ends at p0, is therefore not part of it.
TEST_F(RailNavigationGridTest, RoutesOnALoopAreFiniteAndNeverPassThroughTheSource) {
    // A loop p0 -> p1 -> p2 -> p0 with a spur p2 -> p3.
    Rail& a = MakeRail({{0, 0, 0}, {10, 0, 0}}, 0, "A");
    Rail& b = MakeRail({{10, 0, 0}, {10, 0, 10}}, 0, "B");
    Rail& c = MakeRail({{10, 0, 10}, {0, 0, 0}}, 0, "C");
    Rail& d = MakeRail({{10, 0, 10}, {20, 0, 10}}, 0, "D");
    RailNavigationGrid& grid = MakeGrid({&a, &b, &c, &d});
    auto node = [&](Vector3 p) { return grid.GetNearestRailNode(p).get(); };
    const RailNode* p0 = node({0, 0, 0});
    const RailNode* p1 = node({10, 0, 0});
    const RailNode* p3 = node({20, 0, 10});
    EXPECT_EQ(RailsOf(grid.GetRouteRails(p0, p3).Rails()), (std::vector<Rail*>{&d, &b, &a}));
    EXPECT_EQ(RailsOf(grid.GetRouteRails(p1, p0).Rails()), (std::vector<Rail*>{&c, &b}));
    EXPECT_TRUE(grid.GetRouteRails(p1, p1).empty());

    // Both results are reused by all the calls below. That matters for the arrival check: next
    // still holds B from the successful call, so finding nullptr proves that a failed call clears
    // it.
    Rail* next = nullptr;
    bool end = false;
    const RouteRails route = grid.GetRouteRails(p1, p3);
    EXPECT_TRUE(grid.TryToGetNextRail(p1, p3, route, next, end));
    EXPECT_EQ(next, &b);
    EXPECT_FALSE(end);
    EXPECT_FALSE(grid.TryToGetNextRail(p3, p3, route, next, end)) << "arrived";
    EXPECT_TRUE(end);
    EXPECT_EQ(next, nullptr);
    // Nothing leaves p3, so no walk back from p0 can meet it. By the rule in Reference::Route the
    // walk takes C, B and A and ends when it meets C again: the route is not empty, yet p3 has no
    // output to offer.
    EXPECT_FALSE(grid.TryToGetNextRail(p3, p0, grid.GetRouteRails(p3, p0), next, end)) << "a dead end";
    EXPECT_TRUE(end);
    // The route from p1 to p0 holds only C and B, while the one output of p0 is A. A route made
    // for another start may thus be passed in, and the answer is no rail rather than a rail off
    // the route.
    EXPECT_FALSE(grid.TryToGetNextRail(p0, p3, grid.GetRouteRails(p1, p0), next, end)) << "no output on the route";
    EXPECT_TRUE(end);
}

// Both rails join the same two nodes, so each is a full route by itself and the choice rests on
// order and on registrations alone.
TEST_F(RailNavigationGridTest, AtAForkTheFirstDiscoveredOutputIsTakenUnlessItIsBusy) {
    Rail& left = MakeRail({{0, 0, 0}, {5, 0, 5}, {10, 0, 0}}, 0, "Left");
    Rail& right = MakeRail({{0, 0, 0}, {5, 0, -5}, {10, 0, 0}}, 0, "Right");
    RailNavigationGrid& grid = MakeGrid({&left, &right});
    const RailNode* from = grid.GetNearestRailNode({0, 0, 0}).get();
    const RailNode* to = grid.GetNearestRailNode({10, 0, 0}).get();
    const RouteRails route = grid.GetRouteRails(from, to);
    // The order within the route follows the destination node's inputs, which follow the order in
    // which the grid was given its rails. The choice between equal rails below depends on it.
    ASSERT_EQ(RailsOf(route.Rails()), (std::vector<Rail*>{&left, &right}));
    Rail* next = nullptr;
    bool end = false;
    ASSERT_TRUE(grid.TryToGetNextRail(from, to, route, next, end));
    EXPECT_EQ(next, &left);
    // Being registered is what makes a rail busy. This agent is never moved, and it is later
    // registered on both rails at once.
    TestAgent& other = MakeAgent(grid, {0, 0, 0});
    grid.RegisterOnRail(left, other);
    ASSERT_TRUE(grid.TryToGetNextRail(from, to, route, next, end));
    EXPECT_EQ(next, &right);
    grid.RegisterOnRail(right, other);
    ASSERT_TRUE(grid.TryToGetNextRail(from, to, route, next, end));
    EXPECT_EQ(next, &left) << "all busy: the first";
}

TEST_F(RailNavigationGridTest, ObstaclesAreOtherAgentsAheadWithinTheRadiusAndInFront) {
    Rail& rail = MakeRail({{0, 0, 0}, {20, 0, 0}}, 20.0f / 3.0f, "Road");
    RailNavigationGrid& grid = MakeGrid({&rail});
    TestAgent& asking = MakeAgent(grid, {5, 0, 0});
    asking.transform().SetRotation(Engine::Quaternion::Euler(0, 90, 0)); // facing +x
    TestAgent& other = MakeAgent(grid, {0, 0, 0});
    grid.RegisterOnRail(rail, asking);
    grid.RegisterOnRail(rail, other);
    // Gives the other agent a t and a position that need not match, so the cases can test the
    // limit on t apart from the limits on distance and direction. Movement is stopped before the
    // position is set, so that the controller no longer drives the agent. The loop ends after 1000
    // steps (10 seconds) even if t is not reached.
    auto placeOther = [&](float t, Vector3 at) {
        other.controller()->AssignRail(rail);
        other.controller()->GoToStart(true);
        // Move the controller's t by driving it with a zero-length step is not possible: place it.
        for (int i = 0; i < 1000 && other.GetCurrentT() < t; ++i) runtime.Step(0.01f);
        other.controller()->StopMovement();
        other.transform().SetPosition(at);
    };
    placeOther(0.4f, {8, 0, 0});
    // Read back rather than assumed to be 0.4: the drive stops at the first step that reaches 0.4,
    // which usually lies a little beyond it, and two cases need the exact value.
    const float t = other.GetCurrentT();
    struct Case {
        const char* name;
        float minT;
        Vector3 probe;
        float radius;
        bool want;
    };
    // The other agent stands at x = 8. From a probe at x = 7 it is 1 unit ahead, within the radius
    // of 3; from x = 4 it is 4 away; from x = 9 it lies behind. From (8, 0, -2) it is 2 away but
    // at a right angle to +x, and a limit of 90 degrees does not include 90 itself. The limit on t
    // does include its own value, as the last case shows.
    const Case cases[] = {
        {"ahead of the probe", 0.0f, {7, 0, 0}, 3.0f, true},
        {"out of the radius", 0.0f, {4, 0, 0}, 3.0f, false},
        {"beside the probe (90 degrees)", 0.0f, {8, 0, -2}, 3.0f, false},
        {"behind the probe", 0.0f, {9, 0, 0}, 3.0f, false},
        {"behind the asking agent's t", t + 0.01f, {7, 0, 0}, 3.0f, false},
        {"at the asking agent's t", t, {7, 0, 0}, 3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.IsObstacleOnRail(rail, asking, c.minT, c.probe, c.radius, 90.0f), c.want);
    }
    grid.UnregisterFromRail(rail, other);
    EXPECT_FALSE(grid.IsObstacleOnRail(rail, asking, 0.0f, {7, 0, 0}, 3.0f, 90.0f)) << "never its own obstacle";
}

// Three rails touch the node at x = 10: one arrives, one leaves, and the stub does both. An agent
// counts only if it passes the threshold along its rail as well as the radius around the probe.
TEST_F(RailNavigationGridTest, NearANodeAgentsCountWithinTheThresholdOnArrivingAndLeavingRails) {
    Rail& in = MakeRail({{0, 0, 0}, {10, 0, 0}}, 10.0f / 3.0f, "In");
    Rail& out = MakeRail({{10, 0, 0}, {20, 0, 0}}, 10.0f / 3.0f, "Out");
    Rail& stub = MakeRail({{10, 0, 0}, {10, 0, 0}}, 0, "Stub"); // a rail of length 0 at the node
    RailNavigationGrid& grid = MakeGrid({&in, &out, &stub});
    const RailNode& node = *grid.GetNearestRailNode({10, 0, 0});
    TestAgent& asking = MakeAgent(grid, {7, 0, 0});
    asking.transform().SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    TestAgent& other = MakeAgent(grid, {0, 0, 0});
    // Unlike placeOther above, this leaves the agent where the drive took it and registers it as
    // well, so each call needs a matching UnregisterFromRail before the next. The test on
    // CurveLength keeps the loop from running forever on a rail of length 0, where t does not
    // advance.
    auto put = [&](Rail& rail, float t) {
        other.controller()->AssignRail(rail);
        other.controller()->GoToStart(true);
        while (other.GetCurrentT() < t && rail.CurveLength() > 0.0f) runtime.Step(0.01f);
        other.controller()->StopMovement();
        grid.RegisterOnRail(rail, other);
    };
    // At t = 0.2 of a rail 10 long the agent stands at about x = 12. A threshold of 3 along the
    // rail admits it and one of 1 does not. From a probe at x = 10 it is about 2 away, inside
    // 2.25; from x = 9 it is about 3 away, outside.
    put(out, 0.2f); // 2 units after the node
    EXPECT_TRUE(grid.IsObstacleNearNode(node, asking, 3.0f, {10, 0, 0}, 3.0f, 2.25f, 90.0f));
    EXPECT_FALSE(grid.IsObstacleNearNode(node, asking, 1.0f, {10, 0, 0}, 3.0f, 2.25f, 90.0f)) << "beyond the threshold";
    EXPECT_FALSE(grid.IsObstacleNearNode(node, asking, 3.0f, {9, 0, 0}, 3.0f, 2.25f, 90.0f)) << "outside radiusOut";
    // Without this the agent would still be listed on the leaving rail, and a true result below
    // could come from there instead of from the stub.
    grid.UnregisterFromRail(out, other);
    put(stub, 0.0f);
    // Half a unit ahead of the probe, so that there is a clear direction to judge. The threshold
    // of 0 then leaves only the distance along the stub to decide.
    other.transform().SetPosition({10.5f, 0, 0});
    EXPECT_TRUE(grid.IsObstacleNearNode(node, asking, 0.0f, {10, 0, 0}, 3.0f, 2.25f, 90.0f))
        << "an agent on a rail of length 0 at the node is at the node";
}

// --- The fast forms against straightforward ones.

struct Reference {
    struct Node {
        Vector3 position;
        std::vector<int> inputs, outputs;
    };
    std::vector<Vector3> starts, ends;
    float tolerance;
    std::vector<Node> nodes;
    // forward gives the node at which a rail ends, backwards the node at which it starts. Each
    // rail may appear once in each, and a second entry is what makes a build fail.
    std::map<int, int> forward, backwards;
    bool threw = false;

    // The start of a rail comes before its end, and rails come in list order. This fixes the node
    // numbers, on which the tie rule of Nearest and the node by node comparison both rest.
    void Build() {
        for (std::size_t i = 0; i < starts.size() && !threw; ++i) {
            Create(starts[i]);
            if (!threw) Create(ends[i]);
        }
    }
    // A point closer than the tolerance to an existing node adds nothing, so the first point keeps
    // its position. A new node at once takes in all rail ends near it, later rails included. Since
    // distances are measured from the node and not from end to end, two nodes can want the same
    // end: with a tolerance of 0.1, nodes at 0 and 0.16 both reach a start at 0.08.
    void Create(Vector3 p) {
        for (const Node& n : nodes)
            if (Vector3::Distance(n.position, p) < tolerance) return;
        Node node{p, {}, {}};
        for (int i = 0; i < static_cast<int>(starts.size()); ++i) {
            if (Vector3::Distance(ends[static_cast<std::size_t>(i)], p) < tolerance) node.inputs.push_back(i);
            if (Vector3::Distance(starts[static_cast<std::size_t>(i)], p) < tolerance) node.outputs.push_back(i);
        }
        // Stored before its claims are checked, so a failed build counts the failing node, as the
        // grid does.
        nodes.push_back(node);
        const int id = static_cast<int>(nodes.size()) - 1;
        // emplace leaves an existing entry alone and reports false, which here means that another
        // node already took this rail's end.
        for (int i : node.inputs)
            if (!forward.emplace(i, id).second) { threw = true; return; }
        for (int i : node.outputs)
            if (!backwards.emplace(i, id).second) { threw = true; return; }
    }
    // The strict comparison keeps the earliest node when distances are equal. Without nodes the
    // result is -1.
    int Nearest(Vector3 p) const {
        int best = -1;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
            const float d = Vector3::Distance(nodes[static_cast<std::size_t>(i)].position, p);
            if (d < bestDistance) {
                best = i;
                bestDistance = d;
            }
        }
        return best;
    }
    // Walks back from the destination, depth first, adding each rail before those that lead to it.
    // The list is both the result and the record of visited rails, which is what ends the walk on
    // a loop. Reaching the source ends a branch, so the source's own inputs are not followed. The
    // recursion can go as deep as there are rails, which is fine for 70.
    void Route(int source, int destination, std::vector<int>& list) const {
        if (destination == source) return;
        for (int rail : nodes[static_cast<std::size_t>(destination)].inputs) {
            if (std::find(list.begin(), list.end(), rail) != list.end()) continue;
            list.push_back(rail);
            auto start = backwards.find(rail);
            if (start != backwards.end()) Route(source, start->second, list);
        }
    }
    // Candidates are outputs of the source that lie on the route, kept in route order and not in
    // output order. The first free one wins, or the first of all when every candidate is busy. No
    // value comes back at the destination, at a dead end, or when no output is on the route.
    std::optional<int> Next(int source, int destination, const std::vector<int>& route, const std::vector<bool>& busy) const {
        const Node& s = nodes[static_cast<std::size_t>(source)];
        if (source == destination || s.outputs.empty()) return std::nullopt;
        std::vector<int> candidates;
        for (int rail : route)
            if (std::find(s.outputs.begin(), s.outputs.end(), rail) != s.outputs.end() &&
                std::find(candidates.begin(), candidates.end(), rail) == candidates.end())
                candidates.push_back(rail);
        if (candidates.empty()) return std::nullopt;
        for (int rail : candidates)
            if (!busy[static_cast<std::size_t>(rail)]) return rail;
        return candidates.front();
    }
};

// Each network is compared in stages: first whether the build failed, then the nodes, then nearest
// nodes, and last routes and next rails. Later stages index both sides by the same numbers, so the
// checks are ASSERTs that stop at the first difference.
TEST_F(RailNavigationGridTest, TheFastFormsGiveTheAnswersOfTheStraightforwardOnesOnRandomNetworks) {
    std::mt19937 random(12345);
    // Count how often the hard cases really occurred; the checks at the end fail if the random
    // data stops producing them.
    int networksThatThrew = 0, nearestTies = 0;
    for (int network = 0; network < 40; ++network) {
        SCOPED_TRACE("network " + std::to_string(network));
        // Rail ends on a small lattice, so ends meet often; half the networks jitter them near
        // the tolerance (merges in doubt, some builds fail), the others sit exactly on it (ties).
        const float jitter = network % 2 ? 0.045f : 0.0f;
        std::uniform_int_distribution<int> cell(0, 6);
        std::uniform_real_distribution<float> shake(-jitter, jitter);
        auto point = [&] { return Vector3(static_cast<float>(cell(random)) + shake(random), 0, static_cast<float>(cell(random)) + shake(random)); };
        std::vector<Rail*> rails;
        for (int i = 0; i < 70; ++i) {
            Vector3 a = point(), b = point();
            while (Vector3::Distance(a, b) < 0.5f) b = point();
            // The name and the position in the list both follow i, so rail i here is also rail i
            // in the reference.
            rails.push_back(&MakeRail({a, b}, 0, "R" + std::to_string(i)));
        }
        auto& grid = Engine::GameObject::Create("Grid").AddComponent<RailNavigationGrid>();
        grid.tolerance = 0.1f;
        for (Rail* r : rails) grid.rails.emplace_back(r);
        bool threw = false;
        // A failed build is an expected outcome here. The part network it leaves is still
        // compared, nodes and nearest queries included.
        try {
            grid.Init();
        } catch (const std::runtime_error&) {
            threw = true;
        }
        Reference ref;
        ref.tolerance = 0.1f;
        for (Rail* r : rails) {
            // Read from the finished rail rather than kept from a and b, so the reference works on
            // the positions the rail itself reports.
            ref.starts.push_back(r->GetPosition(0));
            ref.ends.push_back(r->GetPosition(1));
        }
        ref.Build();
        ASSERT_EQ(threw, ref.threw);
        networksThatThrew += threw;
        ASSERT_EQ(grid.railNodes().size(), ref.nodes.size());
        for (std::size_t n = 0; n < ref.nodes.size(); ++n) {
            const RailNode& node = *grid.railNodes()[n];
            ASSERT_EQ(node.Position, ref.nodes[n].position);
            std::vector<Rail*> wantIn, wantOut;
            for (int i : ref.nodes[n].inputs) wantIn.push_back(rails[static_cast<std::size_t>(i)]);
            for (int i : ref.nodes[n].outputs) wantOut.push_back(rails[static_cast<std::size_t>(i)]);
            ASSERT_EQ(RailsOf(node.Inputs), wantIn) << "node " << n;
            ASSERT_EQ(RailsOf(node.Outputs), wantOut) << "node " << n;
        }
        // Turns a node pointer back into its creation number. The -1 for an unknown node matches
        // what Nearest gives when there are no nodes.
        auto indexOf = [&](const RailNode* node) {
            for (std::size_t n = 0; n < grid.railNodes().size(); ++n)
                if (grid.railNodes()[n].get() == node) return static_cast<int>(n);
            return -1;
        };
        // Nearest nodes, at random points and at lattice midpoints (equal distances).
        std::uniform_real_distribution<float> anywhere(-2.0f, 8.0f);
        for (int q = 0; q < 150; ++q) {
            const Vector3 p = q % 2 ? Vector3(anywhere(random), anywhere(random) * 0.1f, anywhere(random))
                                    : Vector3(static_cast<float>(cell(random)) + 0.5f, 0, static_cast<float>(cell(random)) + 0.5f);
            const int want = ref.Nearest(p);
            ASSERT_EQ(indexOf(grid.GetNearestRailNode(p).get()), want) << p.x << ", " << p.y << ", " << p.z;
            if (q % 2 == 0 && want >= 0) {
                const float d = Vector3::Distance(ref.nodes[static_cast<std::size_t>(want)].position, p);
                // Only later nodes need a look: Nearest takes the first of equals, so an earlier
                // node at the same distance would have been chosen itself.
                for (std::size_t n = static_cast<std::size_t>(want) + 1; n < ref.nodes.size(); ++n)
                    if (Vector3::Distance(ref.nodes[n].position, p) == d) {
                        ++nearestTies;
                        break;
                    }
            }
        }
        // Routes are compared on complete networks only.
        if (threw) continue;
        // Routes and next rails between random nodes, with random rails busy.
        TestAgent& someone = MakeAgent(grid, {});
        std::vector<bool> busy(rails.size(), false);
        for (std::size_t i = 0; i < rails.size(); ++i)
            if (random() % 4 == 0) {
                busy[i] = true;
                grid.RegisterOnRail(*rails[i], someone);
            }
        std::uniform_int_distribution<int> anyNode(0, static_cast<int>(ref.nodes.size()) - 1);
        for (int q = 0; q < 60; ++q) {
            const int source = anyNode(random), destination = anyNode(random);
            std::vector<int> want;
            ref.Route(source, destination, want);
            const RouteRails route = grid.GetRouteRails(grid.railNodes()[static_cast<std::size_t>(source)].get(),
                                                        grid.railNodes()[static_cast<std::size_t>(destination)].get());
            std::vector<Rail*> wantRails;
            for (int i : want) wantRails.push_back(rails[static_cast<std::size_t>(i)]);
            ASSERT_EQ(RailsOf(route.Rails()), wantRails) << source << " -> " << destination;
            // The next rail from every node towards this destination.
            for (int from = 0; from < static_cast<int>(ref.nodes.size()); ++from) {
                Rail* next = nullptr;
                bool end = false;
                const bool found = grid.TryToGetNextRail(grid.railNodes()[static_cast<std::size_t>(from)].get(),
                                                         grid.railNodes()[static_cast<std::size_t>(destination)].get(), route, next, end);
                const std::optional<int> wantNext = ref.Next(from, destination, want, busy);
                ASSERT_EQ(found, wantNext.has_value());
                ASSERT_EQ(end, !found);
                if (found) {
                    ASSERT_EQ(next, rails[static_cast<std::size_t>(*wantNext)]);
                }
            }
        }
        for (Rail* r : rails) r->gameObject().SetActive(false);
    }
    EXPECT_GT(networksThatThrew, 0) << "the random networks should also try failing builds";
    EXPECT_GT(nearestTies, 0) << "the random queries should also try ties";
}

// The rails form one chain, so a walk that recursed once per rail, as Reference::Route does, would
// be 20000 calls deep. The expected values are therefore written out instead of taken from the
// reference.
TEST_F(RailNavigationGridTest, ARouteAcrossTwentyThousandRailsNeedsNoDeepCallStack) {
    std::vector<Rail*> rails;
    for (int i = 0; i < 20000; ++i) {
        // Whole numbers of this size are exact in a float, so each rail ends precisely where the
        // next one starts and the chain has 20001 nodes.
        const float x = static_cast<float>(i);
        rails.push_back(&MakeRail({{x, 0, 0}, {x + 1, 0, 0}}));
    }
    RailNavigationGrid& grid = MakeGrid(rails);
    ASSERT_EQ(grid.railNodes().size(), 20001u);
    const RouteRails route = grid.GetRouteRails(grid.GetNearestRailNode({0, 0, 0}).get(), grid.GetNearestRailNode({20000, 0, 0}).get());
    ASSERT_EQ(route.size(), 20000u);
    // The route runs from the destination back, so the last rail of the chain comes first.
    EXPECT_EQ(route.Rails().front().get(), rails.back());
    EXPECT_EQ(route.Rails().back().get(), rails.front());
}

} // namespace
