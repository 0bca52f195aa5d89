// What a game's draggable object offers to the code that drags it.
#pragma once

#include "Engine/Math/Vector3.h"

namespace Tessera::UI {

class IDragAndDropHandler {
public:
    virtual ~IDragAndDropHandler() = default;
    // The drag ended.
    virtual void Release() = 0;
    // A drag began from a world position.
    virtual void Drag(Engine::Vector3 initialPosition) = 0;
    // The offset of the dragged object from where the drag began.
    virtual void SetNewShift(Engine::Vector3 shift) = 0;
};

} // namespace Tessera::UI
