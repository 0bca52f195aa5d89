// Spreads an amount over a series of indicators that fill one after another.
//
// With n indicators, indicator i covers the part of the maximum between the boundaries
// round(i · max / n) and round((i + 1) · max / n) (rounded half to even; the last boundary is the
// maximum itself): it gets its share as its maximum and the part of the value that falls into
// it. With max 5 and two indicators the shares are 2 and 3; value 4 gives (2 of 2) and (2 of 3).
#pragma once

#include <vector>

#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/Indicator/IntIndicatorBase.h"

namespace Tessera::Indicator {

class SerialIndicator : public IntIndicatorBase {
public:
    std::vector<Engine::Handle<IntIndicatorBase>> indicators;

    void SetValue(int value, int max) override;
};

} // namespace Tessera::Indicator
