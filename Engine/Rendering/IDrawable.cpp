// Draw context helpers, and a drawable's leaving its registry.
#include "Engine/Rendering/IDrawable.h"

#include "Engine/Rendering/DrawableRegistry.h"

namespace Engine {

IDrawable::~IDrawable() {
    if (_registry) _registry->Remove(*this);
}

float DrawContext::PixelsPerUnitAt(Vector3 world) const {
    if (!camera) return 1.0f;
    return camera->PixelsPerUnitAt(Vector3::Dot(world - camera->position, camera->forward()));
}

} // namespace Engine
