// The arcade demo's tutorial.
#include "GAME/Scenes/ArcadeTutorial.h"

#include "Engine/Storage/PlayerPrefs.h"
#include "Engine/UI/Text.h"

namespace GAME::Scenes {

// Runs the tutorial's steps and keeps their texts on the screen. Beginning a step calls its own
// begin function and then raises OnStepStarted; meeting its goal raises OnStepAccomplished, both
// with the index the handler gives at that moment. The step index is read from and written to the
// key-value store under one key, and is 0 when nothing is stored.
void ArcadeStep::Start() {
    if (StepData().begin) StepData().begin();
    if (ArcadeTutorial* tutorial = _tutorial.get()) tutorial->OnStepStarted.Invoke(tutorial->CurrentStep());
}

void ArcadeStep::Accomplish() {
    if (ArcadeTutorial* tutorial = _tutorial.get()) tutorial->OnStepAccomplished.Invoke(tutorial->CurrentStep());
}

int ArcadeTutorial::LoadCurrentStepId() { return Engine::PlayerPrefs::GetInt(kStepKey, 0); }

void ArcadeTutorial::SaveCurrentStepId(int stepId) { Engine::PlayerPrefs::SetInt(kStepKey, stepId); }

std::unique_ptr<ArcadeStep> ArcadeTutorial::ConstructStep(const ArcadeStepData& stepData) {
    return std::make_unique<ArcadeStep>(stepData, *this);
}

const ArcadeStepData* ArcadeTutorial::currentStepData() const {
    const int current = CurrentStep();
    if (current < 0 || current >= StepCount()) return nullptr;
    return &stepsData[static_cast<std::size_t>(current)];
}

void ArcadeTutorial::Update() {
    // The goal is checked before the texts are written, so they show the index as it stands after
    // the check.
    TryToAccomplishCurrentStep();
    Show();
}

void ArcadeTutorial::Show() {
    const int current = CurrentStep();
    if (finished()) {
        if (Engine::Text* text = stepText.get()) text->text = "Tutorial complete";
        if (Engine::Text* text = titleText.get()) text->text = "Well done! Your mines keep earning";
        return;
    }
    // Before the first step begins the index is negative and must not reach stepsData.
    if (current < 0) return;
    const ArcadeStepData& step = stepsData[static_cast<std::size_t>(current)];
    if (Engine::Text* text = stepText.get()) text->text = "Step " + std::to_string(current + 1) + " of " + std::to_string(StepCount());
    if (Engine::Text* text = titleText.get()) {
        const std::string progress = step.progress ? step.progress() : std::string();
        // An empty progress leaves out the coloured part together with the spaces before it.
        text->text = step.title + (progress.empty() ? "" : "  <color=#FFD54A>" + progress + "</color>");
    }
}

} // namespace GAME::Scenes
