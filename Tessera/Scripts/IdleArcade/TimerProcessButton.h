// A stand-on pad that starts a process: after a character has stood in its trigger zone for one
// second the start action runs for it, then a process step repeats every tenth of a second for
// as long as the character stays and the step asks to go on.
//
// TCharacter marks a character (a collider whose object carries one counts); TProgressUI is the
// display kind, a component implementing IProgressUI; TTarget is what the start action returns
// and each step works on. Every frame:
//  1. While counting: t += delta time; at t >= 1 the start action runs (target = DoAction), t
//     returns to 0, the display shows 1 and the steps begin; below, the display shows t.
//  2. Then, while the steps run (also in the frame that began them): t += delta time; at
//     t >= 0.1, t returns to 0 and DoProcess(target) runs; false from it ends the steps.
// At most one step runs per frame, however long the frame. A character leaving stops both and
// drops the display to 0. A new entry while the steps run restarts the countdown and resets the
// shared timer; the steps go on.
#pragma once

#include <type_traits>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider.h"
#include "Tessera/Scripts/IdleArcade/IProgressUI.h"

namespace Tessera::IdleArcade {

template <class TCharacter, class TProgressUI, class TTarget>
class TimerProcessButton : public Engine::Behaviour {
    static_assert(std::is_base_of_v<Engine::Component, TCharacter>, "characters are marked by a component");
    static_assert(std::is_base_of_v<IProgressUI, TProgressUI> && std::is_base_of_v<Engine::Component, TProgressUI>,
                  "the progress display is a component implementing IProgressUI");

public:
    Engine::Handle<TProgressUI> progressUI; // may be empty: the pad then works without showing progress

    static constexpr float TimeToTrigger = 1.0f; // seconds of standing before the start action
    static constexpr float StepTime = 0.1f;      // seconds between process steps

    [[nodiscard]] bool counting() const { return _triggered; }
    [[nodiscard]] bool processStarted() const { return _processStarted; }

protected:
    // The start action for the character that stood long enough; its result goes to the steps.
    virtual TTarget DoAction(TCharacter& character) = 0;
    // One process step; true to go on.
    virtual bool DoProcess(TTarget& target) = 0;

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
        _processStarted = false;
        SetProgress(0.0f);
    }

    void Update() override {
        const float dt = Engine::Time::deltaTime();
        if (_triggered) {
            _t += dt;
            if (_t >= TimeToTrigger) {
                _triggered = false;
                _t = 0.0f;
                // A character destroyed while it stood here starts nothing.
                if (TCharacter* character = _characterTrigger.get()) {
                    _target = DoAction(*character);
                    SetProgress(1.0f);
                    _processStarted = true;
                }
            } else {
                SetProgress(_t);
            }
        }
        if (_processStarted) {
            _t += dt;
            if (_t >= StepTime) {
                _t = 0.0f;
                if (!DoProcess(_target)) _processStarted = false;
            }
        }
    }

    void SetProgress(float value) {
        if (TProgressUI* display = progressUI.get()) display->SetProgress(value);
    }

private:
    float _t = 0.0f;               // the running timer, shared by the countdown and the steps
    bool _triggered = false;       // a character is in the zone and the countdown runs
    bool _processStarted = false;  // the process steps run
    Engine::Handle<TCharacter> _characterTrigger; // the character that entered last
    TTarget _target{};             // result of the start action
};

} // namespace Tessera::IdleArcade
