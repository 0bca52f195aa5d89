// The base of a progression step made from one entry of step data.
#pragma once

#include <utility>

#include "Tessera/Scripts/GameProgress/IGameProgressStep.h"

namespace Tessera::GameProgress {

template <class TStepData>
class GameProgressStepBase : public IGameProgressStep {
public:
    explicit GameProgressStepBase(TStepData stepData) : _stepData(std::move(stepData)) {}

    [[nodiscard]] const TStepData& StepData() const { return _stepData; }

private:
    const TStepData _stepData;
};

} // namespace Tessera::GameProgress
