// A display of a pad's progress, from 0 (empty) to 1 (full).
#pragma once

namespace Tessera::IdleArcade {

class IProgressUI {
public:
    virtual ~IProgressUI() = default;
    virtual void SetProgress(float progress) = 0;
};

} // namespace Tessera::IdleArcade
