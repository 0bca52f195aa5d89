// The base of a scene component that walks a linear progression of steps: it builds each step
// from its data when first needed, starts the current one and moves on when it is accomplished.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Debug/Log.h"
#include "Tessera/Scripts/GameProgress/GameProgressStepBase.h"

namespace Tessera::GameProgress {

// The concrete handler stores the index of the current step (LoadCurrentStepId,
// SaveCurrentStepId), makes the step objects (ConstructStep) and calls
// TryToAccomplishCurrentStep whenever something happened that may have met the current goal.
//
// Lifecycle: when created, the step data is checked (empty: "No step data found!" is thrown and
// the handler does nothing from then on) and the stored index is loaded; on the first frame the
// current step starts. A step that validates is accomplished, the index moves on and is saved,
// and the next step starts; once the index equals the number of steps everything is done and
// further calls do nothing. A loaded index at or past the end starts nothing; a negative one
// (a damaged save) counts as 0, with one log line.
template <class TStepData, class TStep>
class GameProgressHandler : public Engine::Behaviour {
    static_assert(std::is_base_of_v<GameProgressStepBase<TStepData>, TStep>, "a step derives from GameProgressStepBase");

public:
    std::vector<TStepData> stepsData; // one entry per step, in order; must not be empty

    // The index of the current step; the number of steps once all are done.
    [[nodiscard]] int CurrentStep() const { return _currentStep; }

protected:
    [[nodiscard]] virtual int LoadCurrentStepId() = 0;
    virtual void SaveCurrentStepId(int stepId) = 0;
    [[nodiscard]] virtual std::unique_ptr<TStep> ConstructStep(const TStepData& stepData) = 0;

    // Accomplishes the current step if it validates.
    void TryToAccomplishCurrentStep() { AccomplishStep(_currentStep, false); }

    // A concrete handler that overrides Awake or Start calls these first.
    void Awake() override {
        if (stepsData.empty()) throw std::runtime_error("No step data found!");
        _steps.clear();
        _steps.resize(stepsData.size());
        _currentStep = LoadCurrentStepId();
        if (_currentStep < 0) {
            Engine::Debug::LogWarning("progress step " + std::to_string(_currentStep) + " is not a step; starting from the first");
            _currentStep = 0;
        }
    }
    void Start() override { StartStep(_currentStep); }

private:
    int StepCount() const { return static_cast<int>(_steps.size()); }

    // The step object, built on first use (at most once per handler).
    TStep& GetStep(int stepId) {
        std::unique_ptr<TStep>& slot = _steps[static_cast<std::size_t>(stepId)];
        if (!slot) slot = ConstructStep(stepsData[static_cast<std::size_t>(stepId)]);
        if (!slot) throw std::logic_error("ConstructStep made no step for step " + std::to_string(stepId));
        return *slot;
    }

    void StartStep(int stepId) {
        if (stepId < StepCount() && stepId == _currentStep) GetStep(stepId).Start();
    }

    void AccomplishStep(int stepId, bool force) {
        if (stepId >= StepCount()) return;
        if (stepId != _currentStep && !force) return;
        TStep& step = GetStep(stepId);
        if (!step.Validate() && !force) return;
        step.Accomplish();
        _currentStep += 1;
        SaveCurrentStepId(_currentStep);
        StartStep(_currentStep);
    }

    std::vector<std::unique_ptr<TStep>> _steps; // empty slots until built
    int _currentStep = 0;
};

} // namespace Tessera::GameProgress
