// Shows an amount out of a maximum.
#pragma once

namespace Tessera::Indicator {

template <class T>
class IIndicator {
public:
    virtual ~IIndicator() = default;
    virtual void SetValue(T value, T max) = 0;
    // Whether the indicator wants its updates delayed; no indicator of the framework does.
    [[nodiscard]] virtual bool UseDelayedUpdate() = 0;
};

} // namespace Tessera::Indicator
