// Sliders: value constraints, visuals and pointer input.
#include "Engine/UI/Slider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Mathf.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

// Holds a value within a range and shows it by moving the anchors of the fill and handle. A press
// or drag becomes a fraction in SetFromPointer, then a value in SetNormalizedValue, and ends in
// Set, as do the value and range setters. Set constrains, stores, redraws and then notifies, so
// listeners see the finished state.
void Slider::Start() { UpdateVisuals(); }

float Slider::normalizedValue() const {
    if (Mathf::Approximately(_min, _max)) return 0.0f;
    return Mathf::InverseLerp(_min, _max, _value);
}

float Slider::Constrain(float value) const {
    // Sorting the ends lets a range run backwards: a minimum of 10 and a maximum of 0 still clamp
    // to 0..10.
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    float v = Mathf::Clamp(value, lo, hi);
    return _wholeNumbers ? Mathf::Round(v) : v;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return; // not a value: keep the current one
    float v = Constrain(value);
    // Compared after constraining: with whole numbers and a value of 4, a drag to 4.2 rounds to 4
    // and raises nothing.
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }
void Slider::SetNormalizedValue(float normalized) { SetValue(Mathf::LerpUnclamped(_min, _max, Mathf::Clamp01(normalized))); }

void Slider::SetMinValue(float min) {
    _min = min;
    Set(_value, true);
    // Set redraws only if the value moved, but a new range shifts the fraction anyway: 5 in 0..10
    // sits at 0.5, in 0..20 at 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float max) {
    _max = max;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

void Slider::UpdateVisuals() const {
    float n = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    bool horizontalAxis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 min{0, 0}, max{1, 1};
        // The references pick the axis to change; the other keeps its full 0..1 stretch.
        float& lo = horizontalAxis ? min.x : min.y;
        float& hi = horizontalAxis ? max.x : max.y;
        // A reversed fill grows from the far edge: 0.3 covers 0.7..1 instead of 0..0.3.
        if (reverse) lo = 1.0f - n;
        else hi = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reverse ? 1.0f - n : n;
        Vector2 min{0, 0}, max{1, 1};
        if (horizontalAxis) min.x = max.x = at;
        else min.y = max.y = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    // The area the handle or fill moves in: their parent's rectangle, else the slider's own.
    RectTransform* area = nullptr;
    // The parent is measured because the handle itself moves with the value.
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Canvas* canvas = area->rootCanvas();
    Vector2 local;
    if (!area->ScreenPointToLocalPoint(data.position, canvas ? canvas->eventCamera() : nullptr, local)) return;
    Rect r = area->rect();
    bool horizontalAxis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // Local space has its origin at the pivot, so the lower edge is subtracted: 200 wide with a
    // centred pivot starts at -100, and a point at 50 gives 0.75.
    float along = horizontalAxis ? (r.width > 0 ? (local.x - r.xMin()) / r.width : 0.0f)
                                 : (r.height > 0 ? (local.y - r.yMin()) / r.height : 0.0f);
    along = Mathf::Clamp01(along);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) along = 1.0f - along;
    SetNormalizedValue(along);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button != 0 || !IsInteractable()) return;
    SetFromPointer(data);
}

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    SetFromPointer(data);
}

} // namespace Engine
