// The pads' progress display.
#include "GAME/Scenes/PadFill.h"

#include <algorithm>

#include "Engine/UI/Image.h"

namespace GAME::Scenes {

void PadFill::SetProgress(float progress) {
    _progress = std::clamp(progress, 0.0f, 1.0f);
    if (Engine::Image* image = fill.get()) image->SetFillAmount(_progress);
}

} // namespace GAME::Scenes
