// The pads' progress display.
#include "GAME/Scenes/PadFill.h"

#include <algorithm>

#include "Engine/Core/Transform.h"

namespace GAME::Scenes {

void PadFill::SetProgress(float progress) {
    // Clamping comes first, so 1.25 is kept as 1 and progress() always agrees with the disc's
    // scale.
    _progress = std::clamp(progress, 0.0f, 1.0f);
    if (Engine::Transform* disc = fill.get()) disc->SetLocalScale({_progress, _progress, 1.0f});
}

} // namespace GAME::Scenes
