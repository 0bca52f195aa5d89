// Small maps and agents for the navigation tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "Engine/Core/Runtime.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSource.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavigationSystem.h"

namespace Engine {
inline void PrintTo(Vector3 v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
} // namespace Engine

namespace NavigationFixture {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

// A map root with a surface and a ground box of size × 1 × size whose top is at y = 0.
inline NavMeshSurface& MakeMap(Runtime& runtime, float size) {
    GameObject& root = runtime.CreateObject("map");
    NavMeshSurface& surface = root.AddComponent<NavMeshSurface>();
    GameObject& ground = runtime.CreateObject("ground", &root.transform());
    ground.transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Walkable, Vector3{size, 1.0f, size});
    return surface;
}

// An obstacle box standing on the ground (bottom at y = 0), turned by yaw degrees.
inline GameObject& AddObstacle(NavMeshSurface& map, Vector3 centre, Vector3 size, float yaw = 0.0f) {
    GameObject& box = GameObject::Create("obstacle", &map.transform());
    box.transform().SetPosition({centre.x, size.y * 0.5f, centre.z});
    box.transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    box.AddComponent<NavMeshSource>(NavMeshSourceShape::Box, NavMeshArea::Obstacle, size);
    return box;
}

inline NavMeshAgent& MakeAgent(Runtime& runtime, Vector3 position, const char* name = "agent") {
    GameObject& go = runtime.CreateObject(name);
    go.transform().SetPosition(position);
    return go.AddComponent<NavMeshAgent>();
}

inline bool Walkable(Runtime& runtime, Vector3 point, float within = 0.2f) {
    NavMeshHit hit;
    return runtime.system<NavigationSystem>().SamplePosition(point, within, hit);
}

// Steps frames until `done` holds or `seconds` of game time pass; true if it held.
inline bool StepUntil(Runtime& runtime, const std::function<bool()>& done, float seconds,
                      const std::function<void()>& eachFrame = {}) {
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
        if (done()) return true;
        if (eachFrame) eachFrame();
        runtime.Step(kFrame);
    }
    return done();
}

inline bool Arrived(const NavMeshAgent& agent) {
    return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance() + 0.1f &&
           agent.velocity().magnitude() < 0.05f;
}

inline float FlatDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z}); }

} // namespace NavigationFixture
