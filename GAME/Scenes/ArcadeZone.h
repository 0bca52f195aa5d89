// A trigger zone of the arcade demo that knows whether the player character stands in it, and
// can close a pop-up when the character walks out.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Events/Event.h"

namespace GAME::Scenes {

class ArcadeZone : public Engine::Behaviour {
public:
    Engine::Handle<Engine::GameObject> closeOnLeave; // hidden when the character leaves; may be empty
    Engine::Event<> OnEntered;

    [[nodiscard]] bool occupied() const { return _inside > 0; }
    [[nodiscard]] bool visited() const { return _visited; }

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    int _inside = 0; // the character's colliders inside
    bool _visited = false;
};

} // namespace GAME::Scenes
