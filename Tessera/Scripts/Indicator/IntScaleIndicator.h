// Shows an amount by the local scale of one object: (1, 1, 1) - scaleVector · (1 - value / max).
// A scaleVector of (0, 1, 0) flattens the object to height 0 when empty and gives it its full
// height when full. The fraction is limited to 0..1, and a maximum of 0 or less shows empty.
#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/Indicator/IntIndicatorBase.h"

namespace Tessera::Indicator {

class IntScaleIndicator : public IntIndicatorBase {
public:
    Engine::Handle<Engine::Transform> towerObject; // the object scaled
    Engine::Vector3 scaleVector;                    // how much of each axis the empty state takes away, 0..1

    void SetValue(int value, int max) override;

    // The fraction last shown, 0..1.
    [[nodiscard]] float currentValue() const { return _currentValue; }

private:
    float _currentValue = 0.0f;
};

} // namespace Tessera::Indicator
