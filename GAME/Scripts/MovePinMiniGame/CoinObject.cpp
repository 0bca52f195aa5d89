// A coin of the move-pin puzzle.
#include "GAME/Scripts/MovePinMiniGame/CoinObject.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Random/Random.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/MovePinMiniGame/DestroyerObjectMiniGame.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinManager.h"
#include "GAME/Scripts/MovePinMiniGame/MultipleObjectMiniGame.h"

namespace GAME::MovePinMiniGame {

// Runs a coin's rules from its physics contacts. Solid contacts and trigger zones arrive in
// separate callbacks that share the coin's flags, so it multiplies once whichever way it meets a
// block, and hazards spare it once it has been counted. The coin keeps only its own state; the
// manager holds the score, creates new coins and plays the particle effects.
void CoinObject::Start() {
    if (auto* body = GetComponent<Engine::Rigidbody2D>()) body->SetMass(Engine::Random::Range(kMinMass, kMaxMass));
    UpdateIcon();
}

void CoinObject::UpdateIcon() {
    Engine::SpriteRenderer* icon = coinIcon.get();
    if (!icon) return;
    const auto& sprites = _movePinManager->coinsIconSprite;
    const std::size_t kind = isActive ? 1 : 0;
    // With fewer than two pictures an active coin keeps the sprite it has.
    if (kind < sprites.size()) icon->sprite = sprites[kind];
}

void CoinObject::ChangeCoinType() {
    // Set before UpdateIcon reads it, which then picks picture 1.
    isActive = true;
    _movePinManager->CheckCoin(transform().localPosition());
    _audioManager->PlayLongSound(Audio::SoundClip::PopCoin, true, false);
    UpdateIcon();
}

void CoinObject::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    Engine::GameObject& other = collision.gameObject();
    CoinObject* otherCoin = other.GetComponent<CoinObject>();
    // Each coin of a contact rolls for itself.
    if (otherCoin && Engine::Random::Range(0, 100) < kCollisionSoundChance)
        _audioManager->PlayLongSound(Audio::SoundClip::CoinCollision, true, false);
    if (isActive) {
        if (!isCounted && other.GetComponent<DestroyerObjectMiniGame>()) {
            _movePinManager->DestroyCoinParticle(transform().localPosition());
            runtime().Destroy(gameObject()); // at the end of the frame; the multiplier below still runs
        }
        if (!isMultiplied) {
            if (auto* block = other.GetComponent<MultipleObjectMiniGame>()) {
                // Marked before the spawn, so touching this block again, or another one, creates
                // nothing more.
                isMultiplied = true;
                _movePinManager->SpawnCoin(transform().position(), block->multipleValue);
            }
        }
        return;
    }
    // Only an inactive coin gets here. It reads its partner's state as the contact begins and
    // activates itself; the active partner returns earlier in its own callback.
    if (otherCoin && otherCoin->isActive) ChangeCoinType();
}

void CoinObject::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (!isActive) return;
    if (other.CompareTag(kCupTag)) {
        // A repeated entry ends here, while the first one goes on to the multiplier check below.
        if (isCounted) return;
        isCounted = true;
        _movePinManager->AddCoin();
    }
    if (!isMultiplied) {
        if (auto* block = other.GetComponent<MultipleObjectMiniGame>()) {
            isMultiplied = true;
            _movePinManager->SpawnCoin(transform().position(), block->multipleValue);
        }
    }
}

} // namespace GAME::MovePinMiniGame
