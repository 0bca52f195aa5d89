// An exponential progression: a base value grown by a rate per level.
#pragma once

#include <cmath>

namespace Tessera::Math {

class ExpPair {
public:
    ExpPair(float expBase, float expRate) : _expBase(expBase), _expRate(expRate) {}

    // expBase × expRate^level, in single precision; level 0 gives expBase.
    float GetValue(int level) const { return _expBase * std::pow(_expRate, static_cast<float>(level)); }

private:
    const float _expBase;
    const float _expRate;
};

} // namespace Tessera::Math
