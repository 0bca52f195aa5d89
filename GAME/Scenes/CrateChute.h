// The workshop's crate chute: it makes a crate every `interval` seconds and sends it flying into
// the yard, until the yard is full; the yard starts with `startCrates` already stacked.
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

protected:
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] class ArcadeCrate* Make();

    float _t = 0.0f;
};

} // namespace GAME::Scenes
