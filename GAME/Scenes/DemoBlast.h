// The blast demo: the line of coloured boxes on its own, stepped towards the player with Space
// or by the demo, with a line of text after each step.
#pragma once

#include <cstdio>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/Template.h"

namespace Engine {
class Runtime;
class Scene;
class Text;
} // namespace Engine
namespace GAME::BlastMiniGame {
class LineColorBox;
}

namespace GAME::Scenes {

struct DemoBlastDef {
    int steps = 0;               // made by the demo, which then quits; 0: the player steps with Space
    float interval = 0.6f;       // game seconds between the demo's presses, > 0.35 to see each step settle
    std::FILE* report = stdout;  // where the lines go; null: nowhere
};

// The colours a box can have, by colour index; their names head each box in the report.
inline constexpr int kBoxColors = 4;
const char* BoxColorName(int colorIndex);

// A box: a cube in one of the colours, the index drawn from the runtime's random numbers, so a
// seed fixes the line.
Engine::TemplateRef MakeColorBoxTemplate();

// Builds the lane, the player at its near end, the camera, and the line with its carrier.
BlastMiniGame::LineColorBox& BuildBlastScene(Engine::Scene& scene);

// Reports the line after it is built and after every step: where the carrier went on the way
// (the step, the recoil, where it settled and how long it took) and every box by colour and z.
class DemoBlast : public Engine::Behaviour {
public:
    DemoBlastDef settings;
    Engine::Handle<BlastMiniGame::LineColorBox> line;
    Engine::Handle<Engine::Text> status; // "Steps: N"

    [[nodiscard]] int steps() const { return _steps; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Routine Press();
    Engine::Routine Follow();
    // The boxes, front first, as "colour z" with z in the line's own space.
    std::string Boxes() const;
    float CarrierZ() const;
    void Report(const std::string& text);

    Engine::RoutineHandle _following;
    int _steps = 0;
    int _reported = 0;
};

// Registers the demo as build index 0.
void RegisterDemoBlast(Engine::Runtime& runtime, DemoBlastDef settings);

} // namespace GAME::Scenes
