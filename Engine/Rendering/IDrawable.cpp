// Draw context helpers.
#include "Engine/Rendering/IDrawable.h"

namespace Engine {

float DrawContext::PixelsPerUnitAt(Vector3 world) const {
    if (!camera) return 1.0f;
    return camera->PixelsPerUnitAt(Vector3::Dot(world - camera->position, camera->forward()));
}

} // namespace Engine
