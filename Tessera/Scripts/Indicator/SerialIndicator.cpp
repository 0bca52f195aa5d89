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
    const float each = static_cast<float>(max) / static_cast<float>(indicators.size());
    float sum = 0.0f;
    int64_t previous = 0;
    for (const Engine::Handle<IntIndicatorBase>& handle : indicators) {
        sum += each;
        // A float of an int's magnitude always fits 64 bits, so the conversion is defined.
        const auto boundary = static_cast<int64_t>(std::nearbyint(sum));
        const int64_t share = boundary - previous;
        const int64_t part = std::min(std::max(static_cast<int64_t>(value) - previous, int64_t{0}), share);
        if (IntIndicatorBase* indicator = handle.get()) indicator->SetValue(ToInt(part), ToInt(share));
        previous = boundary;
    }
}

} // namespace Tessera::Indicator
