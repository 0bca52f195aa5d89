// The rail demo.
#include "GAME/Scenes/DemoRails.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Engine/Core/Runtime.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/Renderer.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/Rendering/Shapes.h"
#include "Engine/Rendering/SkinnedRenderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/Rendering/Screen.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "Tessera/Scripts/RailSystem/Rail.h"
#include "Tessera/Scripts/RailSystem/RailArrow.h"
#include "Tessera/Scripts/RailSystem/RailDynamicReaction.h"
#include "Tessera/Scripts/RailSystem/RailNavigationAgent.h"
#include "Tessera/Scripts/RailSystem/RailNavigationGrid.h"
#include "Tessera/Scripts/RailSystem/RailNode.h"
#include "Tessera/Scripts/RailSystem/RailPoint.h"
#include "Tessera/Scripts/RailSystem/RailPointController.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;
using namespace Tessera::RailSystem;

// Colours of the picture.
constexpr Color kGrass = Color::FromBytes(58, 92, 60);
constexpr Color kStreet = Color::FromBytes(64, 68, 78);
constexpr Color kSiding = Color::FromBytes(96, 84, 64);
constexpr Color kLoop = Color::FromBytes(62, 84, 96);
constexpr Color kMarking = Color::FromBytes(150, 156, 170);
constexpr Color kJunction = Color::FromBytes(80, 84, 96);
constexpr Color kFollowed = Color::FromBytes(255, 214, 40);
constexpr Color kWaiting = Color::FromBytes(235, 56, 48);
constexpr Color kArrow = Color::FromBytes(90, 230, 255);
constexpr Color kPalette[] = {Color::FromBytes(70, 130, 230), Color::FromBytes(60, 190, 150), Color::FromBytes(170, 120, 220),
                              Color::FromBytes(150, 170, 90), Color::FromBytes(220, 220, 230)};

// Draw orders within the camera: ground marks, shadows, arrows, bodies.
constexpr float kStreetWidth = 2.6f; // world units
constexpr int kStreetOrder = -10, kShadowOrder = -5, kArrowOrder = 5, kBodyOrder = 10;

// Poses a point in world space with its forward axis along the given direction. The object is a
// child of the rail, which is how the points stay with the rail they belong to.
GameObject& MakePoint(Transform& rail, Vector3 at, Vector3 forward, float tangentLength) {
    GameObject& p = GameObject::Create("Point", &rail);
    p.transform().SetPositionAndRotation(at, Quaternion::LookRotation(forward));
    p.AddComponent<RailPoint>().BezierTangentLength = tangentLength;
    return p;
}

// A rail through points with their forward axes and tangent lengths.
Rail& MakeRail(Transform& parent, const std::string& name, std::initializer_list<std::tuple<Vector3, Vector3, float>> points) {
    GameObject& go = GameObject::Create(name, &parent);
    // The points are created before the Rail component is added and in the order of travel. Rail
    // gets no list of its own here, so the children and their order are all that describes its
    // course.
    for (const auto& [at, forward, tangent] : points) MakePoint(go.transform(), at, forward, tangent);
    return go.AddComponent<Rail>();
}

// An agent of the demo's town.
class DemoVehicle : public RailNavigationAgent {
public:
    explicit DemoVehicle(RailNavigationGrid* grid) : _grid(grid) {}
    Handle<ShapeRenderer> body, cabin;
    // The colour while driving. DemoRails::Update paints the bodies red during a wait and comes
    // back to this one afterwards.
    Color colour;

protected:
    // Answers with the grid handed to the constructor, so the agent navigates on the town it was
    // made for.
    RailNavigationGrid* GetNavigationGrid() override { return _grid.get(); }

private:
    Handle<RailNavigationGrid> _grid;
};

// The network as the ground shows it: streets, junctions and a mark of each street's direction.
class RailNetworkView : public Renderer {
public:
    std::vector<std::pair<Handle<Rail>, Color>> rails;
    std::vector<Vector3> junctions;

    void Draw(DrawList& list, const DrawContext& context) const override {
        (void)context;
        const Vector3 up = Vector3::up();
        for (const auto& [handle, colour] : rails) {
            const Rail* rail = handle.get();
            // The view holds handles, not ownership: a rail that is gone is skipped and the others
            // are still drawn.
            if (!rail) continue;
            // A rail of one segment, such as a straight street, is drawn as a single line. One
            // with more segments bends and is approximated by 16 chords.
            const int steps = rail->SegmentCount() > 1 ? 16 : 1;
            Vector3 previous = rail->GetPosition(0.0f);
            for (int i = 1; i <= steps; ++i) {
                const Vector3 p = rail->GetPosition(static_cast<float>(i) / static_cast<float>(steps));
                Shapes::Line(list, previous, p, up, kStreetWidth, colour);
                if (steps > 1 && i < steps) { // round joints keep a curve's band unbroken
                    // The disc lies flat on the ground with half the band's width, 1.3 units, as
                    // its radius, so it fills the wedge that opens between two chords meeting at
                    // an angle.
                    PlaneFrame joint{p, Vector3::right(), Vector3::forward()};
                    Shapes::Ellipse(list, joint, {}, {kStreetWidth * 0.5f, kStreetWidth * 0.5f}, 12, colour);
                }
                previous = p;
            }
            // A chevron at the middle, pointing the way of travel.
            const Vector3 mid = rail->GetPosition(0.5f) + Vector3{0, 0.01f, 0};
            // Normalized, because the length of the tangent depends on the rail's shape and would
            // otherwise scale the chevron.
            const Vector3 along = rail->GetTangent(0.5f).normalized();
            const Vector3 side = Vector3::Cross(up, along);
            // Two strokes meet in a tip 0.2 ahead of the middle and start 0.7 behind it and 0.7 to
            // either side. For travel along +z with the middle at the origin, the tip is at z =
            // 0.2 and the tails are at x = ±0.7, z = -0.7.
            Shapes::Line(list, mid - along * 0.7f + side * 0.7f, mid + along * 0.2f, up, 0.3f, kMarking);
            Shapes::Line(list, mid - along * 0.7f - side * 0.7f, mid + along * 0.2f, up, 0.3f, kMarking);
        }
        const PlaneFrame ground{{}, Vector3::right(), Vector3::forward()};
        for (Vector3 at : junctions) {
            PlaneFrame f = ground;
            // Lifted by 0.005, just above rails lying at height 0 and below the chevrons at 0.01,
            // so the three layers do not share a plane.
            f.origin = at + Vector3{0, 0.005f, 0};
            Shapes::Ellipse(list, f, {}, {1.9f, 1.9f}, 20, kJunction);
        }
    }
};

// Keeps arrows on the followed vehicle's rails: the one it is on and the next few it would take.
class RouteArrows : public Behaviour {
public:
    Handle<RailNavigationGrid> grid;
    Handle<RailNavigationAgent> vehicle;
    // The limit counts the current rail and the next one too: with 6, at most four more are looked
    // up in the grid.
    int ahead = 6; // rails shown

protected:
    // Compares the wanted path with the arrows that exist, each frame: drops arrows whose rail has
    // left the path, adds the missing ones, then restarts those that have run out. An agent
    // without a current rail gives an empty path, which clears all arrows.
    void Update() override {
        RailNavigationAgent* agent = vehicle.get();
        RailNavigationGrid* network = grid.get();
        if (!agent || !network) return;
        const std::vector<Rail*> path = Path(*agent, *network);
        // Arrows of rails left behind fade out and go; new rails get one.
        std::vector<const Rail*> gone;
        // The rails to drop are collected first, because erasing from the map while this loop
        // walks it would invalidate its iterator.
        for (const auto& [rail, arrow] : _arrows)
            if (std::find(path.begin(), path.end(), rail) == path.end()) gone.push_back(rail);
        for (const Rail* rail : gone) {
            // Fading belongs to the arrow object; only the handle is forgotten here. If the rail
            // comes back into the path while its old arrow still fades, it gets a new one.
            if (RailArrow* arrow = _arrows[rail].get()) arrow->FadeOut(true);
            _arrows.erase(rail);
        }
        for (Rail* rail : path)
            if (!_arrows.count(rail)) _arrows[rail] = MakeArrow(*rail);
        // An arrow made in this frame may not have started yet, so it is left alone until it has.
        // After that it is sent off again whenever it is found inactive, which keeps the flow
        // going.
        for (const auto& [rail, handle] : _arrows)
            if (RailArrow* arrow = handle.get(); arrow && arrow->isStarted() && !arrow->active()) arrow->StartArrow();
    }

private:
    // Predicts the route: the rails the agent already knows come first, then the grid is asked at
    // each following node with the agent's own end node and route rails. The walk ends at the
    // limit, at the end node, where no next rail is found, or at a rail already listed.
    std::vector<Rail*> Path(const RailNavigationAgent& agent, const RailNavigationGrid& network) const {
        std::vector<Rail*> path;
        Rail* current = agent.currentRail();
        if (!current) return path;
        path.push_back(current);
        Rail* last = current;
        // If the next rail is the current one again, or is not chosen yet, neither branch adds
        // anything and the walk goes on from the end of the current rail. Only a missing next rail
        // at the end of the track stops it here.
        if (Rail* next = agent.nextRail(); next && next != current) {
            path.push_back(next);
            last = next;
        } else if (!next && agent.endOfTrack()) {
            return path;
        }
        std::shared_ptr<RailNode> node = network.GetNodeAtEndOfRail(*last);
        // Without an end node this is null and never equals a live node, so the other conditions
        // bound the walk.
        const RailNode* end = agent.endNode().get();
        while (static_cast<int>(path.size()) < ahead && node && node.get() != end) {
            Rail* next = nullptr;
            bool endOfTrack = false;
            if (!network.TryToGetNextRail(node.get(), end, agent.routeRails(), next, endOfTrack)) break;
            // A repeated rail means the route has closed on itself. Stopping keeps the entries
            // unique, as the arrows are stored one per rail.
            if (std::find(path.begin(), path.end(), next) != path.end()) break;
            path.push_back(next);
            node = network.GetNodeAtEndOfRail(*next);
        }
        return path;
    }

    Handle<RailArrow> MakeArrow(Rail& rail) {
        Runtime::BuildScope scope(runtime()); // the arrow wakes with its fields set
        GameObject& root = GameObject::Create("Arrow", &transform());
        // The head has its own controller and serves as the arrow's front point; the four bones
        // made below are plain transforms handed to the arrow as its further points.
        auto& head = GameObject::Create("Head", &root.transform()).AddComponent<RailPointController>();
        auto& mesh = root.AddComponent<SkinnedRenderer>();
        mesh.color = kArrow;
        mesh.order = kArrowOrder;
        mesh.bones.emplace_back(&head.transform());
        // One width per bone, from the head to the tail: the head is added first and the loop
        // below adds four more, which makes five. Changing the number of bones means changing this
        // list as well.
        mesh.widths = {1.6f, 1.25f, 0.9f, 0.6f, 0.35f};
        auto& arrow = root.AddComponent<RailArrow>();
        arrow.rail = &rail;
        arrow.meshRenderer = &mesh;
        arrow.frontPoint = &head;
        arrow.speed = 14.0f;
        for (int i = 0; i < 4; ++i) {
            Transform& bone = GameObject::Create("Bone", &root.transform()).transform();
            // Points and time offsets are parallel lists, so both grow together in each round.
            arrow.points.emplace_back(&bone);
            arrow.pointTimeOffset.push_back(0.07f);
            mesh.bones.emplace_back(&bone);
        }
        return &arrow;
    }

    // The arrow of each rail on the path. The keys serve only to identify a rail and are not
    // dereferenced, so an entry whose rail is gone can still be compared and erased.
    std::map<const Rail*, Handle<RailArrow>> _arrows;
};

// One decimal is kept, so 12.34 becomes "12.3 s".
std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", t);
    return text;
}

// With the box laid flat, size.x runs across the parent and size.y along its forward axis: {1.7,
// 3.0} is longer in the direction of travel. The order decides what covers what, for example the
// cabin over the chassis.
GameObject& Box(Transform& parent, const char* name, Vector3 localPosition, Vector2 size, Color colour, int order) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0)); // lying flat, its height along forward
    auto& shape = go.AddComponent<ShapeRenderer>();
    shape.shape = ShapeKind::Box;
    shape.size = size;
    shape.color = colour;
    shape.order = order;
    return go;
}

// Builds one vehicle at a junction. Its speed takes a draw from the shared generator, so the
// number and order of vehicles influence all later random choices. Index 0 is the followed
// vehicle, with its own colour, a larger body and a halo.
DemoVehicle& MakeVehicle(Transform& parent, int index, RailNavigationGrid& grid, Vector3 at, RandomGenerator& random) {
    GameObject& go = GameObject::Create("V" + std::to_string(index), &parent);
    go.transform().SetPosition(at);
    auto& controller = go.AddComponent<RailPointController>();
    controller.speed = random.Range(4.5f, 6.5f);
    controller.acceleration = 3.0f;
    controller.lookAhead = 4.0f;
    controller.controlRotation = true;
    controller.speedNoise = 0.8f;
    controller.noiseFreq = 0.6f;
    auto& vehicle = go.AddComponent<DemoVehicle>(&grid);
    // The body is a child of its own because the reaction below moves only this object. Shadow and
    // halo hang on the vehicle itself and so stay on the ground while the body leans.
    Transform& body = GameObject::Create("Body", &go.transform()).transform();
    // The palette repeats every five vehicles: index 1 takes entry 1, index 5 takes entry 0. Index
    // 0 does not use it.
    const Color colour = index == 0 ? kFollowed : kPalette[static_cast<std::size_t>(index) % std::size(kPalette)];
    const float scale = index == 0 ? 1.25f : 1.0f;
    Box(go.transform(), "Shadow", {0.3f, 0.02f, -0.25f}, Vector2{1.7f, 3.0f} * scale, Color(0, 0, 0, 0.35f), kShadowOrder);
    if (index == 0) { // a halo marks the followed vehicle also while it waits
        GameObject& halo = GameObject::Create("Halo", &go.transform());
        halo.transform().SetLocalPosition({0, 0.01f, 0});
        halo.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
        auto& ring = halo.AddComponent<ShapeRenderer>();
        ring.shape = ShapeKind::Circle;
        ring.size = {6.0f, 6.0f};
        ring.color = Color(1.0f, 0.84f, 0.16f, 0.35f);
        // One below the shadows, -6, which is still above the streets at -10.
        ring.order = kShadowOrder - 1;
    }
    // The renderers are kept in handles because DemoRails::Update recolours them every frame.
    vehicle.body = Box(body, "Chassis", {0, 0.6f, 0}, Vector2{1.7f, 3.0f} * scale, colour, kBodyOrder).GetComponent<ShapeRenderer>();
    vehicle.cabin =
        Box(body, "Cabin", {0, 1.3f, -0.2f}, Vector2{1.3f, 1.4f} * scale, Color::Lerp(colour, Color::white(), 0.45f), kBodyOrder + 1)
            .GetComponent<ShapeRenderer>();
    vehicle.colour = colour;
    auto& reaction = go.AddComponent<RailDynamicReaction>();
    reaction.innerObject = &body;
    // Livelier than the defaults, so the lean reads from above: a quick spring, a visible lift.
    reaction.reactionAmp = 0.03f;
    reaction.reactionLimit = 0.35f;
    reaction.springK = 40.0f;
    reaction.springMass = 0.3f;
    reaction.relaxTime = 0.6f;
    reaction.bodyLift = 1.5f;
    return vehicle;
}

} // namespace

RailTownDef RailTownFor(int vehicles) {
    RailTownDef def;
    // The square root of the wanted junction count, rounded up and then made even. For 24 vehicles
    // 28.8 gives 6, raised to 8; for 100, 120 gives 11 and then 12, which is 144 junctions. The
    // inner max keeps zero or negative counts out of the root.
    int side = static_cast<int>(std::ceil(std::sqrt(1.2 * std::max(1, vehicles))));
    side = std::max(8, side + side % 2);
    def.columns = def.rows = side;
    return def;
}

RailTown BuildRailTown(Transform& parent, const RailTownDef& def, RandomGenerator& random) {
    RailTown town;
    // Enforced here as well, since the definition may come from any caller: 7 becomes 8 and 2
    // becomes 4. The one-way pattern below depends on even counts.
    const int columns = std::max(4, def.columns + def.columns % 2), rows = std::max(4, def.rows + def.rows % 2);
    const float s = def.spacing;
    auto junction = [&](int i, int j) { return Vector3{static_cast<float>(i) * s, 0, static_cast<float>(j) * s}; };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) town.junctions.push_back(junction(i, j));
    // Eight columns have seven gaps, so with a spacing of 16 the town is 112 wide and its centre
    // lies at 56.
    town.width = static_cast<float>(columns - 1) * s;
    town.depth = static_cast<float>(rows - 1) * s;
    town.centre = {town.width * 0.5f, 0, town.depth * 0.5f};

    // A straight street from a to b; its points face along it with a third of its length as
    // tangent, so that the curve is uniform in its raw parameter too.
    auto street = [&](Vector3 a, Vector3 b, const std::string& name) {
        const Vector3 along = (b - a).normalized();
        const float third = Vector3::Distance(a, b) / 3.0f;
        Rail& rail = MakeRail(parent, name, {{a, along, third}, {b, along, third}});
        town.streets.push_back(&rail);
        // The siding comes in addition to the street, which is built in any case. One number is
        // drawn per street whatever the outcome; a share of 0 gives no sidings.
        if (random.value() < def.sidingShare) {
            // A siding: leaves a, runs 3.5 units to the side, rejoins the street at b.
            const Vector3 side = Vector3::Cross(Vector3::up(), along) * 3.5f;
            // The two middle points lie 35 % of the spacing in from either end. On a 16-unit
            // street they are at 5.6 and 10.4, so the siding runs beside the street for 4.8 units.
            // Sharing the street's end points is what joins it to the same junctions.
            Rail& siding = MakeRail(parent, name + " siding",
                                    {{a, along, 2.0f}, {a + along * (s * 0.35f) + side, along, 2.0f},
                                     {b - along * (s * 0.35f) + side, along, 2.0f}, {b, along, 2.0f}});
            town.sidings.push_back(&siding);
        }
    };
    // Rows: even ones run east (+x), odd ones west; columns: odd ones run north (+z), even ones
    // south. With even counts the edge runs round the town, so every junction reaches every other.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i + 1 < columns; ++i) {
            const bool east = j % 2 == 0;
            // The end points are swapped for westward rows: in row 1, i = 0 makes a street from
            // junction (1, 1) to (0, 1). The name keeps the lower index either way.
            street(junction(east ? i : i + 1, j), junction(east ? i + 1 : i, j), "Row " + std::to_string(j) + "." + std::to_string(i));
        }
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j + 1 < rows; ++j) {
            const bool north = i % 2 == 1;
            // In a town of 8 × 8, row 0 runs east, column 7 north, row 7 west and column 0 south,
            // which closes the ring round the edge. An odd count would turn one side of it against
            // the others.
            street(junction(i, north ? j : j + 1), junction(i, north ? j + 1 : j), "Column " + std::to_string(i) + "." + std::to_string(j));
        }
    // One-way loops outside the town at edge junctions: out, round and back to the junction.
    auto loop = [&](Vector3 at, Vector3 out, const std::string& name) {
        // One draw per candidate junction; with a share of 0 no loop is built.
        if (random.value() >= def.loopShare) return;
        const Vector3 side = Vector3::Cross(Vector3::up(), out);
        const float r = s * 0.3f;
        // First and last point coincide at the junction, leaving outward and returning inward.
        // With a spacing of 16, r is 4.8: the loop reaches 2.2 r, about 10.6 units, beyond the
        // edge and its shoulders lie 4.8 to either side.
        Rail& rail = MakeRail(parent, name,
                              {{at, out, r * 0.6f}, {at + out * (r * 1.2f) + side * r, out, r * 0.55f},
                               {at + out * (r * 2.2f), -side, r * 0.55f}, {at + out * (r * 1.2f) - side * r, -out, r * 0.55f},
                               {at, -out, r * 0.6f}});
        town.loops.push_back(&rail);
    };
    // Takes every second edge junction and leaves the corners out: with 8 columns i is 1, 3 and 5.
    for (int i = 1; i + 1 < columns; i += 2) {
        loop(junction(i, 0), Vector3::back(), "Loop S" + std::to_string(i));
        loop(junction(i, rows - 1), Vector3::forward(), "Loop N" + std::to_string(i));
    }
    for (int j = 1; j + 1 < rows; j += 2) {
        loop(junction(0, j), Vector3::left(), "Loop W" + std::to_string(j));
        loop(junction(columns - 1, j), Vector3::right(), "Loop E" + std::to_string(j));
    }
    return town;
}

// --- The director.

int DemoRails::waiting() const {
    // Asks the vehicles themselves, so the count is right even before Update has recorded when a
    // wait began. Dead handles are not counted.
    return static_cast<int>(std::count_if(vehicles.begin(), vehicles.end(), [](const auto& v) { return v && v->InJam(); }));
}

// A negative entry means the vehicle is not waiting; if all are negative the result is 0.
float DemoRails::longestWait() const {
    double longest = 0.0;
    for (double since : _waitingSince)
        if (since >= 0.0) longest = std::max(longest, runtime().time().time - since);
    return static_cast<float>(longest);
}

void DemoRails::Print(const std::string& line) const {
    if (!settings.report) return;
    std::fprintf(settings.report, "%s\n", line.c_str());
    // Flushed line by line, so a reader of a pipe or log file sees each line at once.
    std::fflush(settings.report);
}

void DemoRails::Start() {
    // One entry per vehicle, sharing its index. The vehicles must therefore be in the list before
    // Start runs and must not be added or removed later.
    _waitingSince.assign(vehicles.size(), -1.0);
    _nextReport = settings.reportEvery;
    Print("rails: " + std::to_string(vehicles.size()) + " vehicles on " + std::to_string(grid ? grid->rails.size() : 0) +
          " rails, " + std::to_string(grid ? grid->railNodes().size() : 0) + " nodes");
    for (std::size_t i = 0; i < vehicles.size(); ++i) Drive(i);
}

// Sends one vehicle to a random junction and does it again from the arrival callback, so a single
// call keeps the vehicle on trips. Update calls it too, to give a stuck vehicle a new goal.
void DemoRails::Drive(std::size_t index) {
    RailNavigationAgent* vehicle = vehicles[index].get();
    if (!vehicle || destinations.size() < 2) return;
    // Any junction but the one it stands at.
    const Vector3 here = vehicle->transform().position();
    Vector3 destination = here;
    // The destination starts out as the present place, so at least one junction is drawn. Draws
    // nearer than 1 unit are rejected, but after eight attempts the last one is taken as it is,
    // which bounds the loop.
    for (int attempt = 0; attempt < 8 && Vector3::Distance(destination, here) < 1.0f; ++attempt)
        destination = destinations[static_cast<std::size_t>(runtime().random().Range(0, static_cast<int>(destinations.size())))];
    // The callback may run after this component is gone. It therefore holds a handle and checks it
    // instead of capturing this.
    const Handle<DemoRails> self(this);
    vehicle->SetDestination(destination, true, [self, index] {
        if (DemoRails* demo = self.get()) {
            ++demo->_trips;
            demo->Drive(index);
        }
    });
}

void DemoRails::Update() {
    const double now = runtime().time().time;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        // The cast relies on RegisterDemoRails filling the list with DemoVehicle objects only.
        // Another kind of agent in it would make this undefined behaviour.
        auto* vehicle = static_cast<DemoVehicle*>(vehicles[i].get());
        if (!vehicle) continue;
        const bool jammed = vehicle->InJam();
        if (jammed && _waitingSince[i] < 0.0) _waitingSince[i] = now;
        // The line above has set the start of the wait, so the difference is valid here. With a
        // limit of 40, a wait that began at 100 s is given up in the first frame after 140 s.
        if (jammed && settings.rerouteAfter > 0.0f && now - _waitingSince[i] > settings.rerouteAfter) {
            Print("  reroute: " + vehicle->gameObject().name() + " gives up after " + Seconds(now - _waitingSince[i]) + " of waiting");
            ++_reroutes;
            // Recorded before the start time is overwritten, or the wait just given up would be
            // missing from the record.
            _longestEver = std::max(_longestEver, static_cast<float>(now - _waitingSince[i]));
            _waitingSince[i] = now; // its wait starts again where it is put
            Drive(i);
        }
        // Uses the state read at the top of the loop, so a vehicle rerouted in this frame has its
        // new wait closed in a later frame, once it no longer reports a jam.
        if (!jammed && _waitingSince[i] >= 0.0) {
            _longestEver = std::max(_longestEver, static_cast<float>(now - _waitingSince[i]));
            _waitingSince[i] = -1.0;
        }
        // Waiting bodies turn red (the followed one keeps its halo).
        const Color colour = jammed ? kWaiting : vehicle->colour;
        if (ShapeRenderer* body = vehicle->body.get()) body->color = colour;
        if (ShapeRenderer* cabin = vehicle->cabin.get()) cabin->color = Color::Lerp(colour, Color::white(), 0.45f);
    }
    // Includes waits still running, which have not passed through either of the two places above.
    _longestEver = std::max(_longestEver, longestWait());
    if (Text* text = status.get()) {
        text->text = "Trips " + std::to_string(_trips) + "   Waiting " + std::to_string(waiting()) + "   Longest wait " +
                     Seconds(longestWait());
    }
    // The small tolerance accepts a clock that lands just short of the mark through rounding.
    // Adding the interval to the old mark, not to the present time, keeps reports at 10, 20, 30 s
    // without drift.
    if (now + 1e-6 >= _nextReport) {
        _nextReport += settings.reportEvery;
        Report();
    }
    // The flag keeps the summary to a single line, should Update run again after the quit request.
    if (!_finished && settings.duration > 0.0f && now + 1e-6 >= settings.duration) {
        _finished = true;
        Print("summary: " + Seconds(now) + ", " + std::to_string(vehicles.size()) + " vehicles, " + std::to_string(_trips) +
              " trips, longest wait " + Seconds(_longestEver) + ", jammed vehicles reported " + std::to_string(_jamReports) +
              ", reroutes " + std::to_string(_reroutes));
        runtime().RequestQuit();
    }
}

void DemoRails::Report() {
    const double now = runtime().time().time;
    Print(Seconds(now) + "  trips " + std::to_string(_trips) + "  waiting " + std::to_string(waiting()) + "  longest wait " +
          Seconds(longestWait()));
    // A wait past the limit is a jam worth naming, with the vehicles in it and where they stand.
    std::string jam;
    int count = 0;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const RailNavigationAgent* vehicle = vehicles[i].get();
        // A vehicle is named in every report while its wait lasts. With the default limits, one
        // stuck since 5 s is not named at 20 s (15 s of waiting) but is at 30 s and at 40 s, and
        // so adds two to the jam counter.
        if (!vehicle || _waitingSince[i] < 0.0 || now - _waitingSince[i] <= settings.jamReportAfter) continue;
        const Vector3 at = vehicle->transform().position();
        char place[96];
        std::snprintf(place, sizeof place, " (%.0f s at %.0f, %.0f)", now - _waitingSince[i], static_cast<double>(at.x),
                      static_cast<double>(at.z));
        // The postfix increment counts the vehicle and also leaves the separator out before the
        // first name.
        jam += (count++ ? ", " : "") + vehicle->gameObject().name() + place;
    }
    if (count > 0) {
        _jamReports += count;
        Print("  jam: " + std::to_string(count) + " vehicles waiting over " + Seconds(settings.jamReportAfter) + ": " + jam);
    }
}

void RegisterDemoRails(Runtime& runtime, DemoRailsDef settings) {
    // The builder runs when the scene is loaded, after this function has returned, so it keeps its
    // own copy of the settings.
    runtime.RegisterScene(0, "DemoRails", [settings](Scene& scene) {
        Runtime& rt = scene.runtime();
        Screen::SetResolution(1200, 960);
        RandomGenerator& random = rt.random();
        // At least one vehicle is needed, since the arrows below follow the first one.
        const int count = std::clamp(settings.vehicles, 1, 2000);

        GameObject& network = scene.CreateObject("Town");
        // The rails are built before the grid component is added, so they are there for it to
        // detect.
        const RailTown town = BuildRailTown(network.transform(), RailTownFor(count), random);
        auto& grid = network.AddComponent<RailNavigationGrid>();
        grid.autoDetectRails = true;
        auto& view = network.AddComponent<RailNetworkView>();
        view.order = kStreetOrder;
        for (Rail* r : town.streets) view.rails.emplace_back(r, kStreet);
        for (Rail* r : town.sidings) view.rails.emplace_back(r, kSiding);
        for (Rail* r : town.loops) view.rails.emplace_back(r, kLoop);
        view.junctions = town.junctions;

        // Vehicles start at distinct junctions while there are enough.
        GameObject& fleet = scene.CreateObject("Vehicles");
        std::vector<Vector3> starts = town.junctions;
        // A Fisher-Yates shuffle of a copy; the town's own list keeps its order. RailTownFor
        // provides more junctions than vehicles, so the modulo below does not wrap and no two
        // vehicles share a start.
        for (std::size_t i = starts.size(); i > 1; --i)
            std::swap(starts[i - 1], starts[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
        auto& demo = scene.CreateObject("DemoRails").AddComponent<DemoRails>();
        demo.settings = settings;
        demo.grid = &grid;
        demo.destinations = town.junctions;
        for (int i = 0; i < count; ++i)
            demo.vehicles.emplace_back(&MakeVehicle(fleet.transform(), i, grid, starts[static_cast<std::size_t>(i) % starts.size()], random));

        auto& arrows = scene.CreateObject("Route Arrows").AddComponent<RouteArrows>();
        arrows.grid = &grid;
        arrows.vehicle = demo.vehicles.front();

        // An orthographic camera tilted over the town, so leaning bodies and their lift show.
        GameObject& cameraObject = scene.CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        const float pitch = 62.0f;
        // Half the longer side plus a margin of 14, which covers the loops: they reach about 10.6
        // units out at the default spacing.
        const float extent = std::max(town.width, town.depth) * 0.5f + 14.0f;
        cameraObject.transform().SetRotation(Quaternion::Euler(pitch, 0, 0));
        // Steps back along the view direction from a point just above the centre. In an
        // orthographic view the distance does not change the scale; it only has to keep the town
        // within the clip planes.
        cameraObject.transform().SetPosition(town.centre + Vector3{0, 2.0f, 0} - cameraObject.transform().forward() * 300.0f);
        auto& camera = cameraObject.AddComponent<Camera>();
        camera.orthographic = true;
        // Ground seen at a pitch is foreshortened by its sine. For a town 112 wide the extent is
        // 70, times 0.883 is 61.8, plus 8 % is 66.8, and with 6 more the half height is about
        // 72.8.
        camera.orthographicSize = extent * std::sin(pitch * Mathf::Deg2Rad) * 1.08f + 6.0f; // room for the texts
        camera.farClipPlane = 1000.0f;
        camera.backgroundColor = kGrass;

        Canvas& canvas = UIFactory::CreateCanvas("Canvas", 0, {1200.0f, 960.0f});
        Text& status = UIFactory::CreateText("Status", canvas.transform(), "", {0, -28}, {1160, 50}, 30, Color::white(),
                                             TextAnchor::MiddleCenter, {0.5f, 1.0f});
        demo.status = &status;
        // The colour codes repeat kFollowed, kArrow and kWaiting in hexadecimal and have to be
        // changed along with them.
        UIFactory::CreateText("Legend", canvas.transform(),
                              "<color=#FFD628>yellow with a halo</color>: the followed vehicle, <color=#5AE6FF>arrows</color>: its route, "
                              "<color=#EB3830>red</color>: waiting",
                              {0, 24}, {1160, 40}, 22, Color::FromBytes(220, 225, 235), TextAnchor::MiddleCenter, {0.5f, 0.0f});
    });
}

} // namespace GAME::Scenes
