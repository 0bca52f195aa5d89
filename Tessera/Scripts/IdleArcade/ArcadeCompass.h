// An arrow near the player character that points to the current objective and hides its
// visible part once the objective is close.
//
// The component sits on an object that stays active (the character, say); `compassObject` is
// the arrow, shown while a target is set, and `visibleObject` its visible part. After every
// other per-frame update (LateUpdate), while a target is set: farther than showOnDistance from
// the arrow, the arrow turns to look at the target and its visible part shows; at that distance
// or closer the visible part hides and the arrow keeps its direction.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::IdleArcade {

class ArcadeCompass : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Transform> compassObject;  // the arrow, turned towards the target
    Engine::Handle<Engine::GameObject> visibleObject; // the arrow's visible part
    float showOnDistance = 5.0f;                      // world units; at or below it the visible part hides

    // Points at where the target stands now (it is not followed later). An empty target keeps an
    // earlier one. Either way the arrow is shown exactly when a target is set.
    void SetTarget(Engine::Transform* target);
    // Points at the position at the arrow's own present height, so the arrow stays level.
    void SetTarget(Engine::Vector3 targetPosition);
    // Shows the arrow and its visible part, which keeps its last direction, and stops pointing.
    void RemoveTarget();

    [[nodiscard]] bool haveTarget() const { return _haveTarget; }
    [[nodiscard]] Engine::Vector3 targetPosition() const { return _targetPosition; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void SetArrowActive(bool active);

    Engine::Vector3 _targetPosition;
    bool _haveTarget = false;
};

} // namespace Tessera::IdleArcade
