// The base of the integer indicators, so that a series can mix kinds.
#pragma once

#include <cstdint>

#include "Engine/Core/Component.h"
#include "Tessera/Scripts/Indicator/IIndicator.h"

namespace Tessera::Indicator {

class IntIndicatorBase : public Engine::Behaviour, public IIndicator<int> {
public:
    void SetValue(int value, int max) override = 0;
    [[nodiscard]] bool UseDelayedUpdate() override { return false; }

protected:
    // How many of `count` segments show value out of max: ceiling(value / max · count), limited
    // to 0..count; a maximum of 0 or less shows none. Exact, in 64-bit integers: no rounding
    // error of a float ratio lights an extra segment, and no ratio reaches a conversion to int.
    [[nodiscard]] static int SegmentsLit(int value, int max, int count) {
        if (max <= 0 || count <= 0 || value <= 0) return 0;
        const int64_t scaled = static_cast<int64_t>(value) * count;
        const int64_t lit = (scaled + max - 1) / max;
        return lit >= count ? count : static_cast<int>(lit);
    }
};

} // namespace Tessera::Indicator
