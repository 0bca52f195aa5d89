// A resource item that warehouses, carriers and platforms hand on; the flights are its own.
#pragma once

#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/ScriptedAnimation/ScriptedAnimationCallback.h"

namespace Tessera::Warehouse {

class IWarehouseItem {
public:
    virtual ~IWarehouseItem() = default;
    // Flies to a carrier: the new parent and the target pose.
    virtual void ThrowToPlayer(Engine::Transform& parentTransform, Engine::Vector3 targetPosition, Engine::Quaternion targetRotation) = 0;
    // Flies to a platform; destroyed at the end if destroyOnEnd; `callback` when it lands.
    virtual void ThrowToPlatform(Engine::Transform& parentTransform, Engine::Vector3 targetPosition, Engine::Quaternion targetRotation,
                                 bool destroyOnEnd, ScriptedAnimation::ScriptedAnimationCallback callback) = 0;
    // Flies into a warehouse slot: the new parent and the slot's world pose.
    virtual void ThrowToWarehouse(Engine::Transform& parentTransform, Engine::Vector3 targetPosition,
                                  Engine::Quaternion targetRotation) = 0;
    virtual Engine::Transform& GetTransform() = 0;
};

} // namespace Tessera::Warehouse
