// Points the player's compass at the current objective: the place of the tutorial's step under
// way, else a treasure lying in the world; with neither, the arrow hides.
#pragma once

#include <optional>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::IdleArcade {
class ArcadeCompass;
}

namespace GAME::Scenes {

class ArcadeLog;
class ArcadeTutorial;
class TreasureHunt;

class ObjectiveCompass : public Engine::Behaviour {
public:
    Engine::Handle<Tessera::IdleArcade::ArcadeCompass> compass;
    Engine::Handle<ArcadeTutorial> tutorial;
    Engine::Handle<TreasureHunt> hunt;
    Engine::Handle<ArcadeLog> log;

    // The objective now, with its name for the news.
    struct Objective {
        Engine::Vector3 position;
        std::string name;
    };
    [[nodiscard]] std::optional<Objective> Current() const;

protected:
    // Before the compass turns in LateUpdate.
    void Update() override;

private:
    std::optional<Objective> _shown;
    bool _arrowSeen = false; // the arrow's visible part was on at the last look
};

} // namespace GAME::Scenes
