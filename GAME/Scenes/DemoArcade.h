// The arcade demo: a small walkable world of two factions, whose mines earn on their timer, with
// the player character under the follow camera, a resource wallet kept in the data folder and a
// tutorial of progress steps; grown by the idle-arcade kit (ArcadeKit.h): a compass, a workshop
// bought on a pad that drops from the sky, crates, treasures and missions. Headless it plays a
// joystick script (the built-in walk unless one is given), prints each tutorial step as it is
// accomplished and the pieces' news as they come, and at the end the wallet, the factions, the
// treasure book, the missions and the indicators.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scenes/ArcadeKit.h"
#include "GAME/Scenes/ArcadeScript.h"
#include "GAME/Scenes/ArcadeWorld.h"

namespace Engine {
class Runtime;
}

namespace GAME::Scenes {

// A piece added to the demo's scene after the world is built (and before it wakes), with the
// world's parts to attach to: services go under world.services, panels under world.hud.
using ArcadePiece = std::function<void(ArcadeWorld& world)>;

struct DemoArcadeDef {
    ArcadeWorldDef world;
    // By default the idle-arcade kit: compass, workshop, crates, treasures, missions.
    std::vector<ArcadePiece> pieces = ArcadeKitPieces();
    // The joystick script to play; none: the live joystick only (in a window, a mouse drag).
    std::optional<ArcadeScript> script;
    // Seconds of game time after the script's end before the demo reports and quits; < 0: it
    // runs on until the window is closed.
    float quitAfterScript = 1.0f;
    std::FILE* report = stdout; // where the lines go; null: nowhere
};

// Plays the script through the recorder's joystick points and scripted pointer input, reports
// the tutorial's steps and the pieces' news as they come and, at the end, the wallet, the
// factions, the treasure book, the missions and the indicators.
class DemoArcade : public Engine::Behaviour {
public:
    DemoArcadeDef settings;
    ArcadeWorld world;

    [[nodiscard]] bool reported() const { return _reported; }
    // "wallet: 4 coins, 1 gem, 35 gold"
    [[nodiscard]] std::string WalletLine() const;

protected:
    // Listens to the tutorial before it starts its first step.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // A window closed before the script's end still gets the report.
    void OnApplicationQuit() override { Report(); }

private:
    void Print(const std::string& line) const;
    void ScheduleSlide(int frame);
    void ScheduleTap(int frame, const std::string& name);
    // The stick that walks the character towards the compass's target, along the navigation mesh.
    [[nodiscard]] Engine::Vector2 FollowStick() const;
    void Report();

    struct Span {
        int from = 0, to = 0; // frames [from, to)
    };
    std::vector<Span> _follows;                     // frames the stick follows the compass
    std::vector<std::pair<int, std::string>> _taps; // the frame a tap begins, and its object
    bool _following = false;
    int _endFrame = -1; // the frame the script ends in
    bool _reported = false;
};

// Registers the demo as build index 0.
void RegisterDemoArcade(Engine::Runtime& runtime, DemoArcadeDef settings);

} // namespace GAME::Scenes
