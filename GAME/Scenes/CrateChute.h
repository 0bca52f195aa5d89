// The workshop's crate chute: once started it stands `startCrates` in the yard at once, then
// makes a crate every `interval` seconds and sends it flying into the yard, until the yard is
// full. It is started when the yard stands in its place: the block's slots are where the yard's
// start point is at that moment, and a yard still falling from the sky would leave them in the air.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"

namespace GAME::Scenes {

class CrateYard;

class CrateChute : public Engine::Behaviour {
public:
    Engine::TemplateRef crate;       // carries an ArcadeCrate
    Engine::Handle<CrateYard> yard;
    float interval = 0.8f;           // seconds between crates
    int startCrates = 6;             // stood in the yard, without flights, when the chute starts

    void Run();
    [[nodiscard]] bool running() const { return _running; }

protected:
    void Update() override;

private:
    [[nodiscard]] class ArcadeCrate* Make();

    float _t = 0.0f;
    bool _running = false;
};

} // namespace GAME::Scenes
