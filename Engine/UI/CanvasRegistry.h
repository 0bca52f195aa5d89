// CanvasRegistry: the runtime's enabled canvases, so that hit testing finds the root canvases
// without walking every object and looking at each of its components.
#pragma once

#include <cstddef>
#include <vector>

#include "Engine/Core/EngineSystem.h"

namespace Engine {

class Canvas;
class Runtime;

class CanvasRegistry : public EngineSystem {
public:
    explicit CanvasRegistry(Runtime& runtime) { (void)runtime; }
    static CanvasRegistry& Of(Runtime& runtime);
    int StepOrder() const override { return StepOrder::Registry; }

    // The enabled canvases, nested ones too, in no particular order.
    [[nodiscard]] const std::vector<Canvas*>& canvases() const { return _canvases; }

private:
    friend class Canvas;
    // The canvas's OnEnable adds, its OnDisable (or its destruction) removes; both O(1).
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    std::vector<Canvas*> _canvases;
};

} // namespace Engine
