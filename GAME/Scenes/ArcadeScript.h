// A joystick script for the arcade demo: the stick held in directions for given times, with
// slides of the confirmation slider between, in a small text format:
//
//   # a comment
//   stick X Y SECONDS   hold the stick at (X, Y), each -1..1 (up is (0, 1)), for SECONDS
//   release SECONDS     let go of the stick for SECONDS
//   slide               drag the confirmation slider's knob to the end of its track (0.5 s)
//   follow SECONDS      walk to what the compass points at, along the navigation mesh, and
//                       wait there; with nothing to point at, stand
//   tap NAME            press and release the screen over the first shown object named NAME
//                       (a button's label may differ from its name: "tap Close book") (0.2 s)
//
// Times are in game seconds of 60 frames each, as the recorder counts frames.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math/Vector2.h"

namespace GAME::Scenes {

struct ArcadeScriptCommand {
    enum class Kind { Stick, Slide, Follow, Tap };
    Kind kind = Kind::Stick;
    Engine::Vector2 stick; // Stick: the direction held (zero for release)
    int frames = 0;        // how long the command lasts
    std::string name = {}; // Tap: the object pressed
};

struct ArcadeScript {
    static constexpr int kFramesPerSecond = 60;
    static constexpr int kSlideFrames = 30; // the slide's press, drag and release
    static constexpr int kTapFrames = 12;   // the tap's move, press and release, and a pause

    std::vector<ArcadeScriptCommand> commands;

    [[nodiscard]] int frames() const;

    // The script of a text; on a bad line, nothing and `error` names the line and what is wrong.
    [[nodiscard]] static std::optional<ArcadeScript> Parse(std::string_view text, std::string& error);
    // The walk the demo plays when no script is given.
    [[nodiscard]] static std::string_view Default();
};

} // namespace GAME::Scenes
