// Taps on buttons.
#include "GAME/Scenes/ButtonClick.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"

namespace GAME::Scenes {

// Finds buttons by their object's name and taps them through the input queue. Both searches keep
// the first match and pass over objects of that name without a Button.
Engine::Button* FindButton(Engine::GameObject& root, std::string_view name) {
    Engine::Button* found = nullptr;
    root.ForEachInHierarchy(
        [&](Engine::GameObject& go) {
            if (!found && go.name() == name) found = go.GetComponent<Engine::Button>();
        },
        false);
    return found;
}

Engine::Button* FindButton(Engine::Runtime& runtime, std::string_view name) {
    Engine::Button* found = nullptr;
    runtime.ForEachObject([&](Engine::GameObject& go) {
        if (!found && go.name() == name) found = go.GetComponent<Engine::Button>();
    });
    return found;
}

bool ClickButton(Engine::Runtime& runtime, Engine::Button& button) {
    if (!button.IsInteractable()) return false;
    auto* rect = button.GetComponent<Engine::RectTransform>();
    if (!rect) return false;
    // Brings the rectangle up to date first, so the tap does not use corners from an older layout.
    rect->Sync();
    // Under a canvas over the screen the rectangle's corners are screen pixels.
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are opposite, so their average is the middle.
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    runtime.input().QueueClick({centre.x, centre.y});
    return true;
}

} // namespace GAME::Scenes
