// Chooses the move-pin board of a visit and builds it.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace GAME::MovePinMiniGame {

// On its first frame draws one of the boards at random and builds it under minigameParent.
// The index of the next board is shared by every instance and outlives scene loads, but each
// first frame draws it anew.
class MovePinMapManager : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Transform> minigameParent;
    std::vector<Engine::TemplateRef> movePinMaps; // at least one

    // Builds movePinMaps[current index] at the origin, makes it a child of minigameParent at
    // local (0, 0, 0), and moves the index on to the next board (round to the first).
    void ChangeMap();

    // The board built last, or null.
    Engine::GameObject* board() const { return _board.get(); }
    static int currentMap() { return _currentMap; }

protected:
    // Throws when there is no board to build.
    void Start() override;

private:
    static thread_local int _currentMap; // class-wide within a runtime, whose thread it follows
    Engine::Handle<Engine::GameObject> _board;
};

} // namespace GAME::MovePinMiniGame
