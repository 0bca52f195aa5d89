// A stand-on pad: while a character stands in its trigger zone a progress display fills, and
// once it is full the pad's action is done for that character, once per visit.
//
// TCharacter marks a character: a collider whose object carries one counts. TProgressUI is the
// display kind, a component implementing IProgressUI. The pad's object needs a trigger collider;
// the character's object a collider with a body (a CharacterController or a Rigidbody).
//  - Enter: the countdown starts from 0 for the entering character (a second character entering
//    restarts it and becomes the one the action is for).
//  - Every frame while counting: t += delta time; at t >= timeToTrigger the display shows 1 and
//    DoAction runs; below, the display shows t / timeToTrigger.
//  - Leave (of any character): the countdown stops and the display drops to 0.
// The display stays full after the action until the character leaves; it must leave and enter
// again for the next action.
#pragma once

#include <type_traits>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider.h"
#include "Tessera/Scripts/IdleArcade/IProgressUI.h"

namespace Tessera::IdleArcade {

template <class TCharacter, class TProgressUI>
class TimerButton : public Engine::Behaviour {
    static_assert(std::is_base_of_v<Engine::Component, TCharacter>, "characters are marked by a component");
    static_assert(std::is_base_of_v<IProgressUI, TProgressUI> && std::is_base_of_v<Engine::Component, TProgressUI>,
                  "the progress display is a component implementing IProgressUI");

public:
    Engine::Handle<TProgressUI> progressUI; // may be empty: the pad then works without showing progress
    float timeToTrigger = 1.0f;              // seconds of standing before the action

    [[nodiscard]] bool counting() const { return _triggered; }

protected:
    // The pad's action for the character that stood long enough.
    virtual void DoAction(TCharacter& character) = 0;

    void OnTriggerEnter(Engine::Collider& other) override {
        TCharacter* character = other.gameObject().template GetComponent<TCharacter>();
        if (!character) return;
        _t = 0.0f;
        _characterTrigger = character;
        _triggered = true;
    }

    void OnTriggerExit(Engine::Collider& other) override {
        if (!other.gameObject().template GetComponent<TCharacter>()) return;
        _triggered = false;
        SetProgress(0.0f);
    }

    void Update() override {
        if (!_triggered) return;
        _t += Engine::Time::deltaTime();
        if (_t >= timeToTrigger) {
            _triggered = false;
            SetProgress(1.0f);
            // A character destroyed while it stood here gets no action.
            if (TCharacter* character = _characterTrigger.get()) DoAction(*character);
        } else {
            SetProgress(_t / timeToTrigger);
        }
    }

    void SetProgress(float value) {
        if (TProgressUI* display = progressUI.get()) display->SetProgress(value);
    }

private:
    float _t = 0.0f;          // seconds stood so far
    bool _triggered = false;  // a character is in the zone and the countdown runs
    Engine::Handle<TCharacter> _characterTrigger; // the character that entered last
};

} // namespace Tessera::IdleArcade
