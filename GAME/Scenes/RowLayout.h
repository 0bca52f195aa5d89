// Lays the rectangles under its object out in one centred row (the puzzle's pulls left).
#pragma once

#include "Engine/Core/Component.h"

namespace GAME::Scenes {

// Children are placed `spacing` reference units apart, centre to centre, in hierarchy order;
// the row is redone only when the number of children changes.
class RowLayout : public Engine::Behaviour {
public:
    float spacing = 80.0f;

protected:
    void LateUpdate() override;

private:
    std::size_t _laidOut = 0;
};

} // namespace GAME::Scenes
