// The workshop's crates and their flights.
#include "GAME/Scenes/ArcadeCrate.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Transform.h"
#include "Tessera/Scripts/ScriptedAnimation/PickBoxScriptedAnimation.h"
#include "Tessera/Scripts/ScriptedAnimation/PutBoxScriptedAnimation.h"
#include "Tessera/Scripts/ScriptedAnimation/ScriptedAnimationPlayer.h"
#include "Tessera/Scripts/ScriptedAnimation/ThrowToShredderScriptedAnimation.h"

namespace GAME::Scenes {

using namespace Engine;
using namespace Tessera::ScriptedAnimation;

// The crate's pose in the world is the same before and after this call; only its parent changes.
// Callers read the local pose afterwards, since that offset from the new slot is where the flight
// starts.
void ArcadeCrate::MoveToSlot(Transform& parentTransform, Vector3 targetPosition, Quaternion targetRotation) {
    GameObject& slot = GameObject::Create(gameObject().name() + " slot", &parentTransform);
    slot.transform().SetPositionAndRotation(targetPosition, targetRotation);
    GameObject* previous = _slot.get();
    transform().SetParent(&slot.transform(), true);
    _slot = &slot;
    // The old slot goes last: while the crate was still its child, destroying it would have taken
    // the crate too. On the first move there is none.
    if (previous) runtime().Destroy(*previous);
}

void ArcadeCrate::Fly(std::shared_ptr<IScriptedAnimation> animation, float length, ScriptedAnimationCallback callback) {
    auto* player = GetComponent<ScriptedAnimationPlayer>();
    // Without a player the crate stays where it stands, already under its new slot, and the
    // callback is not called.
    if (!player) return;
    player->SetEnabled(true);
    player->Play(std::move(animation), length, true, false, std::move(callback));
}

void ArcadeCrate::ThrowToPlayer(Transform& parentTransform, Vector3 targetPosition, Quaternion targetRotation) {
    MoveToSlot(parentTransform, targetPosition, targetRotation);
    Transform& self = transform();
    // With an unrotated, unscaled slot at (2, 1, 0) and the crate at the world's origin, the
    // flight starts at local (-2, -1, 0) and ends at zero.
    Fly(std::make_shared<PickBoxScriptedAnimation>(self, self.localPosition(), self.localRotation(), pickHeight), flightTime, {});
}

void ArcadeCrate::ThrowToWarehouse(Transform& parentTransform, Vector3 targetPosition, Quaternion targetRotation) {
    MoveToSlot(parentTransform, targetPosition, targetRotation);
    Transform& self = transform();
    Fly(std::make_shared<PutBoxScriptedAnimation>(self, self.localPosition(), self.localRotation()), flightTime, {});
}

void ArcadeCrate::ThrowToPlatform(Transform& parentTransform, Vector3 targetPosition, Quaternion targetRotation, bool destroyOnEnd,
                                  ScriptedAnimationCallback callback) {
    MoveToSlot(parentTransform, targetPosition, targetRotation);
    Transform& self = transform();
    // The slot is the crate's parent: destroying the slot takes the crate with it, where the
    // player's own destroy-on-end flag would leave the empty slot behind.
    const Handle<GameObject> slot = _slot;
    // The lambda holds this flight's slot rather than reading _slot on landing, so if the callback
    // sends the crate on to another slot, that new one is not destroyed.
    Fly(std::make_shared<ThrowToShredderScriptedAnimation>(self, self.localPosition(), self.localRotation()), throwTime,
        [slot, destroyOnEnd, callback = std::move(callback)] {
            // The callback runs first, while the crate still exists; the handle is looked up only
            // afterwards, as the callback may have changed things.
            if (callback) callback();
            if (GameObject* s = slot.get(); s && destroyOnEnd) s->runtime().Destroy(*s);
        });
}

bool ArcadeCrate::flying() const {
    const auto* player = GetComponent<ScriptedAnimationPlayer>();
    return player && player->isPlaying();
}

void ArcadeCrate::OnDestroy() {
    // A crate destroyed on its own leaves no empty slot behind.
    const Transform* parent = transform().parent();
    // The slot goes only if the crate still hangs directly under it; once reparented elsewhere,
    // the crate leaves it alone.
    if (GameObject* slot = _slot.get(); slot && parent && &parent->gameObject() == slot) runtime().Destroy(*slot);
}

} // namespace GAME::Scenes
