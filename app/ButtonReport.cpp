// The button report.
#include "ButtonReport.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "GAME/Scenes/ScreenReader.h"

// Compares what can be tapped now with what the last look found and prints only the difference.
// The component sits in the persistent scene, so its state carries over from one game scene to the
// next. Update checks for a scene change on each call, but reads the buttons only on some frames.
void ButtonReport::AddTo(Engine::Runtime& runtime) {
    runtime.CreateObjectIn(runtime.persistentScene(), "ButtonReport").AddComponent<ButtonReport>();
}

void ButtonReport::Update() {
    Engine::Runtime& rt = runtime();
    if (&rt.activeScene() != _scene) {
        _scene = &rt.activeScene();
        // Forgetting the old buttons makes the new scene's print in full.
        _shown.clear();
        std::fprintf(out, "scene %d %s\n", _scene->buildIndex(), _scene->name().c_str());
        std::fflush(out);
    }
    // With everyFrames at 6 it looks on frames 6, 12, 18; the max prevents a remainder by zero.
    if (++_frame % std::max(1, everyFrames) != 0) return;
    GAME::Scenes::ScreenReader screen(rt);
    screen.Look();
    const float height = static_cast<float>(Engine::Graphics::Of(rt).screenHeight());
    std::vector<Shown> now;
    for (Engine::Button* button : screen.ButtonsStartingWith("")) {
        if (!screen.CanTap(*button)) continue;
        auto* rect = button->GetComponent<Engine::RectTransform>();
        const auto corners = rect->GetWorldCorners(); // screen pixels from the bottom left
        // Opposite corners can swap sides when a rectangle is mirrored, hence min and max.
        const float left = std::min(corners[0].x, corners[2].x), right = std::max(corners[0].x, corners[2].x);
        const float bottom = std::min(corners[0].y, corners[2].y), top = std::max(corners[0].y, corners[2].y);
        char line[256];
        // Flips y to count downwards: in a window 1280 high, a top edge at 650 prints as 630.
        std::snprintf(line, sizeof line, "button %s %ld %ld %ld %ld", button->gameObject().name().c_str(), std::lround(left),
                      std::lround(height - top), std::lround(right - left), std::lround(top - bottom));
        now.push_back({button, line});
    }
    for (const Shown& shown : now) {
        const bool known = std::any_of(_shown.begin(), _shown.end(), [&](const Shown& s) { return s.button == shown.button && s.line == shown.line; });
        if (!known) std::fprintf(out, "%s\n", shown.line.c_str());
    }
    std::fflush(out);
    _shown = std::move(now);
}
