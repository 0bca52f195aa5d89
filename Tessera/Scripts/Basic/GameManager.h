// The per-scene service that fixes the frame rate, holds the main camera and turns the back key
// into closing the top pop-up, or quitting when none is open.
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
    // On the frame the back key (Escape, which the phone's back button sends) goes down: the
    // pop-up opened last is hidden (which does nothing while it blocks the back button); with no
    // pop-up open, or a destroyed one on top, the application quits.
    void Update() override;
};

} // namespace Tessera::Basic
