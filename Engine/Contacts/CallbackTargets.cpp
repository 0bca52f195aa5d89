// Who receives a physics callback.
#include "Engine/Contacts/CallbackTargets.h"

#include "Engine/Core/GameObject.h"

namespace Engine {

// Picks the awake Behaviours that hear a physics callback, skipping objects that are inactive or
// about to go. The check climbs the parent chain, since destroying an ancestor takes its subtree
// too.
bool CallbackTargets::IsBeingDestroyed(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().isDestroyRequested()) return true;
    return false;
}

std::vector<Behaviour*> CallbackTargets::Collect(GameObject& colliderObject, GameObject* bodyObject) {
    std::vector<Behaviour*> targets;
    auto add = [&targets](GameObject& object) {
        if (!object.activeInHierarchy() || IsBeingDestroyed(object)) return;
        for (Behaviour* b : object.GetComponents<Behaviour>())
            if (b->isAwake()) targets.push_back(b);
    };
    add(colliderObject);
    // Without this test a collider on its body's own object would hear each callback twice.
    if (bodyObject && bodyObject != &colliderObject) add(*bodyObject);
    return targets;
}

} // namespace Engine
