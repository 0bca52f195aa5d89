// The compass's objective.
#include "GAME/Scenes/ObjectiveCompass.h"

#include <cmath>

#include "Engine/Core/GameObject.h"
#include "GAME/Scenes/ArcadeLog.h"
#include "GAME/Scenes/ArcadeTutorial.h"
#include "GAME/Scenes/TreasureHunt.h"
#include "Tessera/Scripts/IdleArcade/ArcadeCompass.h"

namespace GAME::Scenes {

std::optional<ObjectiveCompass::Objective> ObjectiveCompass::Current() const {
    if (const ArcadeTutorial* t = tutorial.get(); t && !t->finished()) {
        const ArcadeStepData* step = t->currentStepData();
        if (!step || !step->place) return std::nullopt;
        const std::optional<Engine::Vector3> at = step->place();
        if (!at) return std::nullopt;
        return Objective{*at, step->placeName};
    }
    if (const TreasureHunt* h = hunt.get())
        if (const std::optional<Engine::Vector3> at = h->treasurePosition()) return Objective{*at, "the treasure"};
    return std::nullopt;
}

void ObjectiveCompass::Update() {
    Tessera::IdleArcade::ArcadeCompass* arrow = compass.get();
    if (!arrow) return;
    ArcadeLog* news = log.get();
    const std::optional<Objective> now = Current();
    const bool moved = now.has_value() != _shown.has_value() ||
                       (now && (now->name != _shown->name || Engine::Vector3::Distance(now->position, _shown->position) > 0.05f));
    if (moved) {
        if (now) {
            arrow->SetTarget(now->position);
            const float away = Engine::Vector3::Distance(now->position, arrow->transform().position());
            if (news && (!_shown || now->name != _shown->name))
                news->Say("compass: points at " + now->name + ", " + std::to_string(static_cast<int>(std::lround(away))) + " m away");
        } else {
            // No objective: the compass stops pointing and its arrow goes.
            arrow->RemoveTarget();
            arrow->SetTarget(static_cast<Engine::Transform*>(nullptr));
        }
        _shown = now;
        // The compass turns to the new objective after this update: look at its arrow next time.
        _arrowSeen = now.has_value();
        return;
    }
    // What the compass did in its last LateUpdate: the visible part hides near the objective.
    const Engine::GameObject* visible = arrow->visibleObject.get();
    const bool seen = now && visible && visible->activeInHierarchy();
    if (now && seen != _arrowSeen && news) news->Say(seen ? "compass: arrow back" : "compass: arrow hidden, " + now->name + " is close");
    _arrowSeen = seen;
}

} // namespace GAME::Scenes
