// What a game's item list offers to mark some of its items.
#pragma once

namespace Engine {
class GameObject;
}

namespace Tessera::UI {

class IItemHighlight {
public:
    virtual ~IItemHighlight() = default;
    // Marks the item with the highlight object.
    virtual void SetHighlight(int itemId, Engine::GameObject& highlightObject) = 0;
    virtual void ClearHighlights() = 0;
};

} // namespace Tessera::UI
