// The start-up preview: a small scene of the engine's media (camera, shapes, world text, a canvas
// with a title, a typewriter line, a slider and a button), shown while no game scene is
// registered at build index 0.
#pragma once

namespace Engine {
class Runtime;
}

// Registers the preview at build index 0 unless a scene is registered there already.
void RegisterPreviewScene(Engine::Runtime& runtime);
