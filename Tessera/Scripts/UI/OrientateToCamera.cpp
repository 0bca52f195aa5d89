// The billboard.
#include "Tessera/Scripts/UI/OrientateToCamera.h"

#include "Engine/Core/Transform.h"
#include "Engine/Rendering/Camera.h"
#include "Tessera/Scripts/Basic/GameManager.h"

namespace Tessera::UI {

void OrientateToCamera::Start() {
    // A camera that is already linked is kept; the manager is asked only when there is none.
    if (!linkedCamera)
        if (Basic::GameManager* manager = _gameManager.get()) linkedCamera = manager->GetMainCamera();
    _hasRotation = TakeRotation();
}

bool OrientateToCamera::TakeRotation() {
    const Engine::Camera* camera = linkedCamera.get();
    if (!camera) return false;
    _rotation = camera->transform().rotation();
    return true;
}

void OrientateToCamera::LateUpdate() {
    // TakeRotation must stay left of the ||, or it would no longer be called once a rotation is
    // held. If the camera goes away, the last rotation stays in use.
    if (constantlyUpdateRotation) _hasRotation = TakeRotation() || _hasRotation;
    if (_hasRotation) transform().SetRotation(_rotation);
}

} // namespace Tessera::UI
