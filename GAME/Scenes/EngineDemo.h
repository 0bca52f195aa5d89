// The engine demo: agents walking round obstacles, coins falling on pins, a button that plays a
// sound, a slider and texts, all in one scene.
#pragma once

namespace Engine {
class Runtime;
}

namespace GAME::Scenes {

// Registers the demo as build index 0.
void RegisterEngineDemo(Engine::Runtime& runtime);

} // namespace GAME::Scenes
