// One step of a linear progression (a tutorial, an onboarding sequence, a chain of goals).
#pragma once

namespace Tessera::GameProgress {

class IGameProgressStep {
public:
    virtual ~IGameProgressStep() = default;
    // Begins the step (shows its hint, say).
    virtual void Start() = 0;
    // Finishes the step.
    virtual void Accomplish() = 0;
    // Whether the step's goal has been met.
    [[nodiscard]] virtual bool Validate() = 0;
};

} // namespace Tessera::GameProgress
