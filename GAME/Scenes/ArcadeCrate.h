// A crate of the arcade demo's workshop: the item that the yard stacks, the character carries
// and the press takes. Its flights are the kit's scripted animations.
//
// Every animation of the kit ends at its target's local origin, so each flight first gives the
// crate a slot of its own: a small object made under the new parent at the target pose, which
// becomes the crate's parent; the animation starts from the crate's pose in that slot and
// carries it home. The crate's earlier slot goes when the crate leaves it. The player beside
// the crate disables itself at the end of every flight (it does not tick while the crate rests),
// so each flight enables it again before it plays.
#pragma once

#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/ScriptedAnimation/IScriptedAnimation.h"
#include "Tessera/Scripts/Warehouse/IWarehouseItem.h"

namespace GAME::Scenes {

class ArcadeCrate : public Engine::Behaviour, public Tessera::Warehouse::IWarehouseItem {
public:
    float flightTime = 0.45f;  // seconds of a flight onto a carrier or into a slot
    float throwTime = 0.6f;    // seconds of a throw onto a platform
    float pickHeight = 1.5f;   // world units the crate rises over half-way when picked up

    // Up in an arc onto the carrier, stretching and squashing (the pick-box animation).
    void ThrowToPlayer(Engine::Transform& parentTransform, Engine::Vector3 targetPosition, Engine::Quaternion targetRotation) override;
    // Up and over, tumbling and shrinking to half its size (the throw-to-shredder animation); the
    // callback comes when it lands, and with destroyOnEnd the crate goes with its slot.
    void ThrowToPlatform(Engine::Transform& parentTransform, Engine::Vector3 targetPosition, Engine::Quaternion targetRotation,
                         bool destroyOnEnd, Tessera::ScriptedAnimation::ScriptedAnimationCallback callback) override;
    // Over a low arc into the slot (the put-box animation).
    void ThrowToWarehouse(Engine::Transform& parentTransform, Engine::Vector3 targetPosition, Engine::Quaternion targetRotation) override;
    Engine::Transform& GetTransform() override { return transform(); }

    [[nodiscard]] bool flying() const;

protected:
    void OnDestroy() override;

private:
    // Makes the slot at the target pose under the parent and moves the crate into it, keeping
    // where it stands in the world.
    void MoveToSlot(Engine::Transform& parentTransform, Engine::Vector3 targetPosition, Engine::Quaternion targetRotation);
    void Fly(std::shared_ptr<Tessera::ScriptedAnimation::IScriptedAnimation> animation, float length,
             Tessera::ScriptedAnimation::ScriptedAnimationCallback callback);

    Engine::Handle<Engine::GameObject> _slot;
};

} // namespace GAME::Scenes
