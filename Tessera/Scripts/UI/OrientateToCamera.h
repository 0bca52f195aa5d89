// A billboard: holds its object at the world rotation of a camera.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Quaternion.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class Camera;
}
namespace Tessera::Basic {
class GameManager;
}

namespace Tessera::UI {

// On the first frame a missing linkedCamera becomes the game manager's main camera, and the
// camera's rotation is taken; every frame after the other per-frame updates the object is set
// to it (taken afresh each frame with constantlyUpdateRotation). Without a camera it holds still.
class OrientateToCamera : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Camera> linkedCamera;
    bool constantlyUpdateRotation = false;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool TakeRotation();

    ComponentInjection::ComponentInject<Basic::GameManager> _gameManager;
    Engine::Quaternion _rotation;
    bool _hasRotation = false;
};

} // namespace Tessera::UI
