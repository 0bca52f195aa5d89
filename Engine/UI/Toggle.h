// Toggle: an on/off switch; a click flips it, and its graphic (a check mark) shows while on.
#pragma once

#include "Engine/Events/Event.h"
#include "Engine/UI/Selectable.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;          // enabled while on
    Event<bool> onValueChanged;       // raised once per change of isOn

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void Start() override;

private:
    void Show() const;
    bool _isOn = false;
};

} // namespace Engine
