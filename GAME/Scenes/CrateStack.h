// The crates the player character carries: a column over its head that crates fly onto and
// leave from the top.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Tessera::Indicator {
class IntIndicatorBase;
}

namespace GAME::Scenes {

class ArcadeCrate;

// On the character's object: the crates are its children (through their slots), so the stack
// walks and turns with it.
class CrateStack : public Engine::Behaviour {
public:
    int capacity = 6;                      // crates at most, >= 1
    Engine::Vector3 base{0.0f, 2.7f, 0.0f}; // local point of the lowest crate: over the head
    float spacing = 0.62f;                 // world units from one crate to the next, upwards
    Engine::Handle<Tessera::Indicator::IntIndicatorBase> indicator; // shows count of capacity; may be empty

    [[nodiscard]] int count() const { return static_cast<int>(_crates.size()); }
    [[nodiscard]] bool full() const { return count() >= capacity; }
    [[nodiscard]] bool empty() const { return _crates.empty(); }

    // Sends the crate flying onto the top; false (and the crate stays) when the stack is full.
    bool Push(ArcadeCrate& crate);
    // Takes the top crate off, to be sent on by the caller; null when the stack is empty.
    [[nodiscard]] ArcadeCrate* Pop();

protected:
    void Start() override;

private:
    void Show() const;

    std::vector<Engine::Handle<ArcadeCrate>> _crates; // bottom first
};

} // namespace GAME::Scenes
