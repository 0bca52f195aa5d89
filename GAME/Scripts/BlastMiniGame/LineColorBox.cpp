// Building and stepping the blast line.
#include "GAME/Scripts/BlastMiniGame/LineColorBox.h"

#include <stdexcept>

#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Engine/Tween/TweenSystem.h"
#include "GAME/Scripts/BlastMiniGame/ColorBox.h"

namespace GAME::BlastMiniGame {

// Builds a row of boxes under one carrier and moves the whole row by tweening that carrier. Start
// fills the row through Spawn, placing ten boxes at local z 0 to 3.69. After that, each press of
// space in Update calls MoveWrapper, and the boxes keep their places relative to the carrier.
void LineColorBox::Start() {
    for (int i = 0; i < kStartBoxes; ++i) Spawn();
}

void LineColorBox::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space)) MoveWrapper();
}

void LineColorBox::Spawn() {
    // Both checks come before anything is created, so a failed call leaves the list and the
    // counter unchanged.
    if (!boxPrefab) throw std::logic_error("LineColorBox on '" + name() + "' has no box template");
    Engine::Transform* carrier = innerWrapper.get();
    if (!carrier) throw std::logic_error("LineColorBox on '" + name() + "' has no carrier for its boxes");
    ColorBox& box = Engine::Instantiate<ColorBox>(boxPrefab, {}, {}, carrier);
    // The counter still holds the number of earlier boxes here, so the third box gets 2 × 0.41 =
    // 0.82.
    box.transform().SetLocalPositionAndRotation({0.0f, 0.0f, static_cast<float>(_counterBox) * kBoxSpacing}, {});
    colorBoxes.emplace_back(&box);
    ++_counterBox;
}

void LineColorBox::MoveWrapper() {
    Engine::Transform& carrier = *innerWrapper;
    Engine::TweenSystem& tweens = runtime().system<Engine::TweenSystem>();
    // With the carrier at rest at z 0, the stages run to -0.41, back out to -0.31 and in again to
    // -0.41.
    const float targetZ = carrier.localPosition().z - kBoxSpacing;
    // The callbacks run in later frames, so they keep a handle they can test instead of the
    // reference above.
    Engine::Handle<Engine::Transform> held(&carrier);
    // Each stage is made when the one before completes; a carrier destroyed meanwhile ends the chain.
    tweens.LocalMoveZ(carrier, targetZ, kStepInSeconds).SetEase(Engine::Ease::InQuad).OnComplete([&tweens, held, targetZ] {
        Engine::Transform* t = held.get();
        if (!t) return;
        // The recoil is measured from the fixed target, not from the current position, so the last
        // stage lands exactly on targetZ.
        tweens.LocalMoveZ(*t, targetZ + kRecoilDistance, kRecoilSeconds).SetEase(Engine::Ease::OutQuad).OnComplete([&tweens, held, targetZ] {
            if (Engine::Transform* back = held.get())
                tweens.LocalMoveZ(*back, targetZ, kSettleSeconds).SetEase(Engine::Ease::InOutQuad);
        });
    });
}

} // namespace GAME::BlastMiniGame
