// Renderers join the drawn set while enabled.
#include "Engine/Rendering/Renderer.h"

#include "Engine/Rendering/Graphics.h"

namespace Engine {

void Renderer::OnEnable() { Graphics::Of(runtime()).drawables().Add(*this, *this); }
void Renderer::OnDisable() { Graphics::Of(runtime()).drawables().Remove(*this); }

} // namespace Engine
