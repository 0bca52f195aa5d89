// One coin of the move-pin puzzle: its kind, whether it scored and whether it multiplied.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
class SpriteRenderer;
}
namespace GAME::Audio {
class AudioManager;
}

namespace GAME::MovePinMiniGame {

class MovePinManager;

// Rides a 2D rigid body and collider on the same object. An active coin scores once when it
// enters the cup's trigger (tag kCupTag), multiplies once on a multiplier block and is destroyed
// by a hazard unless it has scored; an inactive coin does none of this, and turns active for
// good when an active coin touches it.
class CoinObject : public Engine::Behaviour {
public:
    static constexpr const char* kCupTag = "CupTriggerMiniGame";
    static constexpr float kMinMass = 0.15f; // kilograms, drawn per coin on its first frame
    static constexpr float kMaxMass = 0.4f;
    static constexpr int kCollisionSoundChance = 10; // percent of coin-on-coin contacts that clink

    Engine::Handle<Engine::SpriteRenderer> coinIcon;
    bool isActive = false;     // set per coin on the board; never turns back to false
    bool isCounted = false;    // entered the cup
    bool isMultiplied = false; // passed a multiplier, or was made by one

    // The picture of the coin's kind: coinsIconSprite[1] when active, [0] otherwise.
    void UpdateIcon();
    // Turns the coin active, with its effect and sound.
    void ChangeCoinType();

protected:
    void Start() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    Tessera::ComponentInjection::ComponentInject<Audio::AudioManager> _audioManager;
    Tessera::ComponentInjection::ComponentInject<MovePinManager> _movePinManager;
};

} // namespace GAME::MovePinMiniGame
