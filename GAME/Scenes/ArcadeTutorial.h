// The arcade demo's tutorial: a chain of progress steps ("Walk to the mine", "Collect 3 coins"
// ...) whose goals are set by the scene, with the current step stored in the key-value store.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Core/Handle.h"
#include "Engine/Events/Event.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/GameProgress/GameProgressHandler.h"
#include "Tessera/Scripts/GameProgress/GameProgressStepBase.h"

namespace Engine {
class Text;
}

namespace GAME::Scenes {

// One step as the scene sets it: what it asks, what happens when it begins (a camera glide, a
// baseline taken), whether its goal is met, and how far along it is.
struct ArcadeStepData {
    std::string title = {};                     // "Collect 3 coins"
    std::function<void()> begin = {};           // may be empty
    std::function<bool()> goal = {};            // empty: the step is met at once
    std::function<std::string()> progress = {}; // "1/3", shown beside the title; may be empty
    // Where the step's objective is, in the world, for the compass; empty or nothing: no arrow.
    std::function<std::optional<Engine::Vector3>()> place = {};
    std::string placeName = {};                 // "the blue mine", for the news
};

class ArcadeTutorial;

class ArcadeStep : public Tessera::GameProgress::GameProgressStepBase<ArcadeStepData> {
public:
    ArcadeStep(ArcadeStepData data, ArcadeTutorial& tutorial) : GameProgressStepBase(std::move(data)), _tutorial(&tutorial) {}

    void Start() override;
    void Accomplish() override;
    bool Validate() override { return !StepData().goal || StepData().goal(); }

private:
    Engine::Handle<ArcadeTutorial> _tutorial;
};

// Checks the current step's goal every frame and moves on when it is met. The step index is
// stored under kStepKey, so a later run goes on where this one stopped.
class ArcadeTutorial : public Tessera::GameProgress::GameProgressHandler<ArcadeStepData, ArcadeStep> {
public:
    static constexpr const char* kStepKey = "ArcadeTutorialStep";

    Engine::Handle<Engine::Text> stepText;     // "Step 2 of 6"
    Engine::Handle<Engine::Text> titleText;    // the current step's title and progress
    Engine::Event<int> OnStepStarted;          // the step's index
    Engine::Event<int> OnStepAccomplished;

    [[nodiscard]] int StepCount() const { return static_cast<int>(stepsData.size()); }
    [[nodiscard]] bool finished() const { return CurrentStep() >= StepCount(); }
    // The step under way, or null before the first frame and once the tutorial is finished.
    [[nodiscard]] const ArcadeStepData* currentStepData() const;

protected:
    int LoadCurrentStepId() override;
    void SaveCurrentStepId(int stepId) override;
    std::unique_ptr<ArcadeStep> ConstructStep(const ArcadeStepData& stepData) override;
    void Update() override;

private:
    friend class ArcadeStep;
    void Show();
};

} // namespace GAME::Scenes
