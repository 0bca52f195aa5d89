// A debugging aid for scripts that drive the window: prints each scene that loads and each
// button a tap can reach as it comes on screen, with its rectangle in window pixels.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class Button;
class Runtime;
} // namespace Engine

// Lives on an object that survives scene loads. Lines, flushed at once:
//   scene 1 Menu
//   button StartButton 115 630 310 75     (x y width height, from the window's top left)
// A button is printed again when it comes back after it went, or moved.
class ButtonReport : public Engine::Behaviour {
public:
    std::FILE* out = stdout;
    int everyFrames = 6; // how often it looks, >= 1

    // Puts a report on `runtime`, from its next frame on.
    static void AddTo(Engine::Runtime& runtime);

protected:
    void Update() override;

private:
    struct Shown {
        Engine::Handle<Engine::Button> button;
        std::string line;
    };
    const Engine::Scene* _scene = nullptr;
    std::vector<Shown> _shown;
    int _frame = 0;
};
