// Easing curves for tweens: t in 0..1 to progress (0 at 0, 1 at 1).
#pragma once

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    OutBounce,
};

float Evaluate(Ease ease, float t);

} // namespace Engine
