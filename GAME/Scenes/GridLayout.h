// Lays the rectangles under its object out in a grid of `columns`, row by row from the top, in
// hierarchy order: the list panels' entries, which their managers make without a layout.
#pragma once

#include <cstddef>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector2.h"

namespace GAME::Scenes {

// Cell centres are `cell` reference units apart; the grid is centred on the object. It is redone
// when the number of children changes (also before the first frame it is shown).
class GridLayout : public Engine::Behaviour {
public:
    int columns = 1;                 // >= 1
    Engine::Vector2 cell{300, 200};  // reference units from one cell's centre to the next

protected:
    void Start() override { Layout(); }
    void LateUpdate() override;

private:
    void Layout();

    std::size_t _laidOut = 0;
};

} // namespace GAME::Scenes
