// The scale indicator.
#include "Tessera/Scripts/Indicator/IntScaleIndicator.h"

#include <algorithm>

namespace Tessera::Indicator {

// Stores the clamped fraction, then scales the object by it if the handle yields one.
void IntScaleIndicator::SetValue(int value, int max) {
    // Divided as doubles, since 3 / 4 in ints would be 0.
    const double fraction = max > 0 ? static_cast<double>(value) / static_cast<double>(max) : 0.0;
    _currentValue = static_cast<float>(std::clamp(fraction, 0.0, 1.0));
    if (Engine::Transform* tower = towerObject.get()) tower->SetLocalScale(Engine::Vector3::one() - scaleVector * (1.0f - _currentValue));
}

} // namespace Tessera::Indicator
