// Who receives a physics callback: the Behaviours of a collider's object and of its body's object.
#pragma once

#include <vector>

namespace Engine {

class Behaviour;
class GameObject;

class CallbackTargets {
public:
    // The Behaviours of `colliderObject`, then those of `bodyObject` when that is another object
    // (null: none), that may receive a callback: awake, on an object active in the hierarchy and
    // not being destroyed. Enabled or not, so a callback can enable a script.
    static std::vector<Behaviour*> Collect(GameObject& colliderObject, GameObject* bodyObject);
    // True once Destroy was called on the object or one of its ancestors.
    static bool IsBeingDestroyed(const GameObject& object);
};

} // namespace Engine
