// The slide-to-confirm control.
#include "Tessera/Scripts/UI/ConfirmationSliderUI.h"

#include <algorithm>

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/UI/RectTransform.h"

namespace Tessera::UI {

void ConfirmationSliderUI::Awake() {
    _transform = GetComponent<Engine::RectTransform>();
    _handleTransform = handle;
    // The track's width is measured only here, so a later resize does not change the knob's
    // travel. Without a knob or a parent rectangle it stays 0.
    if (Engine::RectTransform* knob = _handleTransform.get())
        if (Engine::RectTransform* track = knob->parentRect()) _spaceX = track->rect().width;
}

void ConfirmationSliderUI::Init(ConfirmationCallback successCallback, ConfirmationCallback pushCallback) {
    _callback = std::move(successCallback);
    _pushCallback = std::move(pushCallback);
}

float ConfirmationSliderUI::SliderValueAt(Engine::Vector2 screenPoint) const {
    const Engine::RectTransform* rect = _transform.get();
    if (!rect) return 0.0f;
    const float width = rect->rect().width;
    if (width <= 0.0f) return 0.0f;
    const Engine::Vector3 local = rect->transform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
    // With anchorMin.x 0 and width 200, a local x of 150 gives 0.75. The result may fall outside
    // 0..1; OnPointerMove clamps it.
    return rect->anchorMin().x + local.x / width;
}

void ConfirmationSliderUI::PlaceHandle() {
    if (Engine::RectTransform* knob = _handleTransform.get()) knob->SetAnchoredPosition({_currentValue * _spaceX, 0.0f});
}

void ConfirmationSliderUI::OnPointerDown(Engine::PointerEventData& data) {
    (void)data;
    // A press alone leaves the value as it is, but it stops the spring-back in Update.
    _started = true;
    if (_pushCallback) _pushCallback();
}

void ConfirmationSliderUI::OnPointerMove(Engine::PointerEventData& data) {
    if (!_started) return;
    _currentValue = Engine::Mathf::Clamp01(SliderValueAt(data.position));
    PlaceHandle();
    if (_currentValue > threshold) {
        // The drag ends before the callback runs, so the callback sees dragging() false and later
        // moves of the same press cannot confirm again. A value exactly at the threshold does not
        // confirm.
        _started = false;
        if (_callback) _callback();
    }
}

void ConfirmationSliderUI::OnPointerUp(Engine::PointerEventData& data) {
    (void)data;
    _started = false;
}

void ConfirmationSliderUI::Update() {
    if (_started || _currentValue <= 0.0f) return;
    // A knob let go at 0.6 is back after 0.2 s. Stopping at exactly 0 lets the check above end the
    // work.
    _currentValue = std::max(_currentValue - kSpringBack * Engine::Time::deltaTime(), 0.0f);
    PlaceHandle();
}

} // namespace Tessera::UI
