// The row of icons that shows the pulls left in the move-pin puzzle.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"

namespace Engine {
class RectTransform;
}

namespace GAME::MovePinMiniGame {

class PinUIItem;

class MovePinUIView : public Engine::Behaviour {
public:
    Engine::TemplateRef pinUIPrefab;                  // a PinUIItem template
    Engine::Handle<Engine::RectTransform> pinNumWrapper; // holds the icons

    // Creates `pinValue` icons inside pinNumWrapper, in order.
    void Init(int pinValue);
    // Marks the next icon used, from the first created onwards; past the last it does nothing.
    void UsePin();

    const std::vector<Engine::Handle<PinUIItem>>& pinList() const { return _pinList; }
    int pinCounter() const { return _pinCounter; }

private:
    std::vector<Engine::Handle<PinUIItem>> _pinList;
    int _pinCounter = 0; // icons shown as used
};

} // namespace GAME::MovePinMiniGame
