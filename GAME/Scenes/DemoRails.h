// The rail demo: a generated town of one-way streets with junctions, loops and sidings, vehicles
// that drive to random destinations and pick new ones on arrival, brake behind each other and
// wait out jams; arrows flow along the route of one followed vehicle, bodies lean as they speed
// up, brake and turn. Headless it prints once per 10 simulated seconds the trips completed, the
// vehicles waiting and the longest wait, and reports every jam that lasts too long.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class RandomGenerator;
class Runtime;
class Text;
class Transform;
} // namespace Engine
namespace Tessera::RailSystem {
class Rail;
class RailNavigationAgent;
class RailNavigationGrid;
} // namespace Tessera::RailSystem

namespace GAME::Scenes {

struct RailTownDef {
    int columns = 8;           // junctions across, even and >= 4 (the one-way pattern needs it)
    int rows = 8;              // junctions along, even and >= 4
    float spacing = 16.0f;     // between neighbouring junctions, world units
    float loopShare = 0.5f;    // share of the edge junctions with a one-way loop outside the town, 0..1
    float sidingShare = 0.15f; // share of the streets with a siding beside them, 0..1
};

// The town's rails under `parent`: one straight rail per street between neighbouring junctions
// (rows alternate east and west, columns south and north, the edge runs round: every junction
// reaches every other), loops that leave an edge junction and come back to it, and sidings that
// leave a junction and rejoin the street at the next one.
struct RailTown {
    std::vector<Tessera::RailSystem::Rail*> streets, loops, sidings;
    std::vector<Engine::Vector3> junctions;
    Engine::Vector3 centre;
    float width = 0.0f, depth = 0.0f; // extent of the junctions, world units
};
RailTown BuildRailTown(Engine::Transform& parent, const RailTownDef& def, Engine::RandomGenerator& random);
// The town for a number of vehicles: about 1.2 junctions per vehicle, at least 8 × 8.
RailTownDef RailTownFor(int vehicles);

struct DemoRailsDef {
    int vehicles = 24;               // 1..2000
    float duration = 120.0f;         // game seconds before the demo quits; <= 0 runs on
    float reportEvery = 10.0f;       // game seconds between status lines
    float jamReportAfter = 20.0f;    // a vehicle waiting longer than this is reported as jammed, seconds
    // A vehicle waiting longer than this gives up and is sent to a new destination, which puts it
    // at the start of a rail from its nearest junction: a gridlock does not stay for ever. <= 0: never.
    float rerouteAfter = 40.0f;
    std::FILE* report = stdout;      // where the lines go; null: nowhere
};

// Sends every vehicle on trips, counts them, watches the waits, reports, colours the bodies.
class DemoRails : public Engine::Behaviour {
public:
    DemoRailsDef settings;
    Engine::Handle<Tessera::RailSystem::RailNavigationGrid> grid;
    std::vector<Engine::Handle<Tessera::RailSystem::RailNavigationAgent>> vehicles; // the first is followed
    std::vector<Engine::Vector3> destinations; // the junctions trips go to
    Engine::Handle<Engine::Text> status;

    int trips() const { return _trips; }
    int waiting() const;
    // The longest current wait and the longest wait so far, seconds.
    float longestWait() const;
    float longestWaitEver() const { return _longestEver; }
    // Vehicles named in jam lines, and vehicles sent elsewhere after waiting too long.
    int jammedReports() const { return _jamReports; }
    int reroutes() const { return _reroutes; }

protected:
    void Start() override;
    void Update() override;

private:
    void Drive(std::size_t vehicle);
    void Report();
    void Print(const std::string& line) const;

    std::vector<double> _waitingSince; // per vehicle: when its current wait began, or < 0
    int _trips = 0;
    float _longestEver = 0.0f;
    int _jamReports = 0;
    int _reroutes = 0;
    double _nextReport = 0.0;
    bool _finished = false;
};

// Registers the demo as build index 0.
void RegisterDemoRails(Engine::Runtime& runtime, DemoRailsDef settings);

} // namespace GAME::Scenes
