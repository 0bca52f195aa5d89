// The registry of enabled canvases.
#include "Engine/UI/CanvasRegistry.h"

#include <cassert>

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Canvas.h"

namespace Engine {

// Keeps an unordered list of canvases in which each canvas stores its own slot, so Add appends and
// Remove fills the gap without a search.
CanvasRegistry& CanvasRegistry::Of(Runtime& runtime) { return runtime.system<CanvasRegistry>(); }

void CanvasRegistry::Add(Canvas& canvas) {
    if (canvas._canvasRegistry) return;
    canvas._canvasRegistry = this;
    canvas._canvasSlot = _canvases.size();
    _canvases.push_back(&canvas);
}

void CanvasRegistry::Remove(Canvas& canvas) {
    if (canvas._canvasRegistry != this) return;
    const std::size_t slot = canvas._canvasSlot;
    assert(slot < _canvases.size() && _canvases[slot] == &canvas && "the canvas registry lost track of a canvas");
    // The last one takes the freed place.
    _canvases[slot] = _canvases.back();
    // Removing A from A, B, C moves C to slot 0. If the removed canvas is last, it just gets its
    // own slot back.
    _canvases[slot]->_canvasSlot = slot;
    _canvases.pop_back();
    canvas._canvasRegistry = nullptr;
}

} // namespace Engine
