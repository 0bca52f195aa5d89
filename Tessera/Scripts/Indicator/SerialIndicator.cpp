// The series of indicators.
#include "Tessera/Scripts/Indicator/SerialIndicator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tessera::Indicator {

namespace {

// Within the int range; the shares and parts are differences that can leave it for extreme
// values and maxima.
int ToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

void SerialIndicator::SetValue(int value, int max) {
    if (indicators.empty()) return;
    const auto count = static_cast<double>(indicators.size());
    int64_t previous = 0;
    for (std::size_t i = 0; i < indicators.size(); ++i) {
        // (i + 1) · max / n in double, rounded half to even: a float running sum drifts by more
        // than a half for large maxima, so the last indicator would never be full at the maximum.
        const auto boundary = static_cast<int64_t>(std::nearbyint(static_cast<double>(i + 1) * static_cast<double>(max) / count));
        const int64_t share = boundary - previous;
        const int64_t part = std::min(std::max(static_cast<int64_t>(value) - previous, int64_t{0}), share);
        if (IntIndicatorBase* indicator = indicators[i].get()) indicator->SetValue(ToInt(part), ToInt(share));
        previous = boundary;
    }
}

} // namespace Tessera::Indicator
