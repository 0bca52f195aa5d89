// A slide-to-confirm control: the knob follows a drag along its track and confirms past a
// threshold, then springs back to the start.
#pragma once

#include <functional>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/PointerHandlers.h"

namespace Engine {
class RectTransform;
}

namespace Tessera::UI {

// The component's rectangle is where a pointer is read: the slider value at a screen point is
// this rectangle's anchorMin.x plus the point's x in the rectangle's local space over its
// width, so with the pivot and anchors at the left edge it runs 0..1 across the rectangle. The
// knob (a child of the track) sits at value × track width. Pointer down starts a drag (and
// calls the push callback); moves while dragging set the value, and one past `threshold`
// calls the success callback and ends the drag, so a new drag needs a new press. Values are
// held within 0..1, so the knob never leaves its track. While no drag runs the knob springs
// back at 3 track widths per second.
class ConfirmationSliderUI : public Engine::Behaviour,
                             public Engine::IPointerDownHandler,
                             public Engine::IPointerUpHandler,
                             public Engine::IPointerMoveHandler {
public:
    using ConfirmationCallback = std::function<void()>;

    Engine::Handle<Engine::RectTransform> handle; // the knob, a child of the track
    float threshold = 0.9f;                       // slider value past which the action is confirmed, 0..1

    // Both callbacks are set before the slider is first touched; an empty one is skipped.
    void Init(ConfirmationCallback successCallback, ConfirmationCallback pushCallback);

    [[nodiscard]] float value() const { return _currentValue; }
    [[nodiscard]] bool dragging() const { return _started; }

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerMove(Engine::PointerEventData& data) override;

protected:
    // Takes its own rectangle, the knob's and the track's width.
    void Awake() override;
    void Update() override;

private:
    float SliderValueAt(Engine::Vector2 screenPoint) const;
    void PlaceHandle();

    static constexpr float kSpringBack = 3.0f; // track widths per second

    float _currentValue = 0.0f;
    float _spaceX = 0.0f;
    bool _started = false;
    ConfirmationCallback _callback;
    ConfirmationCallback _pushCallback;
    Engine::Handle<Engine::RectTransform> _transform;
    Engine::Handle<Engine::RectTransform> _handleTransform;
};

} // namespace Tessera::UI
