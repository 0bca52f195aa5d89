// Hides a building's roof while a character is inside it.
//
// The switcher's object carries a trigger collider around the building's inside; TCharacter
// marks a character (a collider whose object carries one counts). A character entering hides
// `roofObjects` and shows `objectsToDisable` (the inside's details, say); one leaving does the
// reverse. SetActive(false) hides the roof and ignores characters until SetActive(true); that in
// turn changes nothing until a character enters or leaves.
#pragma once

#include <type_traits>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Physics/Collider.h"

namespace Tessera::AdaptiveEnvironment {

template <class TCharacter>
class RoofSwitcher : public Engine::Behaviour {
    static_assert(std::is_base_of_v<Engine::Component, TCharacter>, "characters are marked by a component");

public:
    std::vector<Engine::Handle<Engine::GameObject>> roofObjects;
    std::vector<Engine::Handle<Engine::GameObject>> objectsToDisable; // shown while the roof is hidden

    void SetActive(bool value) {
        _active = value;
        if (!value) SetRoofStatus(false);
    }

    [[nodiscard]] bool active() const { return _active; }

protected:
    void OnTriggerEnter(Engine::Collider& other) override {
        if (_active && other.gameObject().template GetComponent<TCharacter>()) SetRoofStatus(false);
    }

    void OnTriggerExit(Engine::Collider& other) override {
        if (_active && other.gameObject().template GetComponent<TCharacter>()) SetRoofStatus(true);
    }

private:
    void SetRoofStatus(bool value) {
        for (const Engine::Handle<Engine::GameObject>& roof : roofObjects)
            if (Engine::GameObject* go = roof.get()) go->SetActive(value);
        for (const Engine::Handle<Engine::GameObject>& detail : objectsToDisable)
            if (Engine::GameObject* go = detail.get()) go->SetActive(!value);
    }

    bool _active = true;
};

} // namespace Tessera::AdaptiveEnvironment
