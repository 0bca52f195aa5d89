// The segment indicator.
#include "Tessera/Scripts/Indicator/SimpleSegmentIndicator.h"

#include <algorithm>

namespace Tessera::Indicator {

void SimpleSegmentIndicator::Awake() { _segmentCount = static_cast<int>(segments.size()); }

void SimpleSegmentIndicator::SetValue(int value, int max) {
    const int count = SegmentsLit(value, max, _segmentCount);
    if (count == _currentValue) return;
    // The row as it was when the indicator woke, and no farther than it reaches now.
    const std::size_t known = std::min(static_cast<std::size_t>(_segmentCount), segments.size());
    for (std::size_t i = 0; i < known; ++i)
        if (Engine::GameObject* segment = segments[i].get()) segment->SetActive(static_cast<int>(i) < count);
    _currentValue = count;
}

} // namespace Tessera::Indicator
