// Small rail scenes for the rail system's tests: rails through given points, a grid over them,
// agents that navigate it.
#pragma once

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/RailSystem/Rail.h"
#include "Tessera/Scripts/RailSystem/RailNavigationAgent.h"
#include "Tessera/Scripts/RailSystem/RailNavigationGrid.h"
#include "Tessera/Scripts/RailSystem/RailPoint.h"
#include "Tessera/Scripts/RailSystem/RailPointController.h"

namespace RailFixtures {

using Engine::Vector3;
using namespace Tessera::RailSystem;

// A rail through the points, each facing along the polyline, with the given tangent length.
inline Rail& MakeRail(const std::vector<Vector3>& points, float tangentLength = 0.0f, const std::string& name = "Rail") {
    Engine::GameObject& go = Engine::GameObject::Create(name);
    for (std::size_t i = 0; i < points.size(); ++i) {
        Engine::GameObject& p = Engine::GameObject::Create(name + ".p" + std::to_string(i), &go.transform());
        p.transform().SetPosition(points[i]);
        const Vector3 along = i + 1 < points.size() ? points[i + 1] - points[i] : (i > 0 ? points[i] - points[i - 1] : Vector3::forward());
        if (along.sqrMagnitude() > 0.0f) p.transform().SetRotation(Engine::Quaternion::LookRotation(along));
        p.AddComponent<RailPoint>().BezierTangentLength = tangentLength;
    }
    return go.AddComponent<Rail>();
}

inline RailNavigationGrid& MakeGrid(const std::vector<Rail*>& rails, float tolerance = 0.1f) {
    auto& grid = Engine::GameObject::Create("Grid").AddComponent<RailNavigationGrid>();
    grid.tolerance = tolerance;
    for (Rail* rail : rails) grid.rails.emplace_back(rail);
    grid.Init();
    return grid;
}

// An agent on the given grid.
class TestAgent : public RailNavigationAgent {
public:
    explicit TestAgent(RailNavigationGrid* grid) : _grid(grid) {}

protected:
    RailNavigationGrid* GetNavigationGrid() override { return _grid.get(); }

private:
    Engine::Handle<RailNavigationGrid> _grid;
};

// A vehicle object with a controller and an agent, at `at`.
inline TestAgent& MakeAgent(RailNavigationGrid& grid, Vector3 at, float speed = 2.0f, const std::string& name = "Agent") {
    Engine::GameObject& go = Engine::GameObject::Create(name);
    go.transform().SetPosition(at);
    auto& controller = go.AddComponent<RailPointController>();
    controller.speed = speed;
    controller.controlRotation = true;
    return go.AddComponent<TestAgent>(&grid);
}

} // namespace RailFixtures
