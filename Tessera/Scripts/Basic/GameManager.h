// The per-scene service that fixes the frame rate and holds the scene's main camera.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class Camera;
}

namespace Tessera::Basic {

class GameManager : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Camera> mainCamera;
    int targetFrameRate = 60; // frames per second asked of the engine

    Engine::Camera* GetMainCamera() const { return mainCamera.get(); }

protected:
    // Asks the engine for targetFrameRate.
    void Awake() override;
};

} // namespace Tessera::Basic
