// Slider: a value between minValue and maxValue (optionally whole numbers), shown by a fill and a
// handle and set by pressing or dragging along it.
#pragma once

#include "Engine/Events/Event.h"
#include "Engine/UI/Selectable.h"

namespace Engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    Handle<RectTransform> fillRect;   // stretched from the start to the value
    Handle<RectTransform> handleRect; // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;      // raised once per change of value, with the new value

    float minValue() const { return _min; }
    float maxValue() const { return _max; }
    bool wholeNumbers() const { return _wholeNumbers; }
    float value() const { return _value; }
    // 0..1 from minValue to maxValue (0 when they are equal).
    [[nodiscard]] float normalizedValue() const;

    // Clamped to the range and, with whole numbers, rounded (half to even); raises
    // onValueChanged when the stored value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetNormalizedValue(float normalized);
    // Changing the range or whole numbers re-clamps the value (and raises the event if it moved).
    void SetMinValue(float min);
    void SetMaxValue(float max);
    void SetWholeNumbers(bool whole);

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void Start() override;

private:
    [[nodiscard]] float Constrain(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals() const;
    void SetFromPointer(const PointerEventData& data);

    float _min = 0.0f;
    float _max = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
};

} // namespace Engine
