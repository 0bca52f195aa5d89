// Shows an amount by how many of a row of segment objects are active: the first
// ceiling(value / max · segments) of them (limited to the row; none for a maximum of 0).
// Nothing is switched while the count stays the same, so a first value that lights no segment
// leaves the segments as the scene set them.
#pragma once

#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/Indicator/IntIndicatorBase.h"

namespace Tessera::Indicator {

class SimpleSegmentIndicator : public IntIndicatorBase {
public:
    std::vector<Engine::Handle<Engine::GameObject>> segments;

    void SetValue(int value, int max) override;

    // Segments now on.
    [[nodiscard]] int CurrentValue() const { return _currentValue; }

protected:
    void Awake() override;

private:
    int _currentValue = 0;
    int _segmentCount = 0;
};

} // namespace Tessera::Indicator
