// The blast line: a row of coloured boxes on a carrier that steps one box towards the player,
// with a short recoil, each time the space key goes down.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"

namespace Engine {
class Transform;
}

namespace GAME::BlastMiniGame {

class ColorBox;

class LineColorBox : public Engine::Behaviour {
public:
    static constexpr float kBoxSpacing = 0.41f;   // units along the carrier's local z between neighbours
    static constexpr int kStartBoxes = 10;        // boxes built on the first frame
    // A step: in to one spacing nearer, out by the recoil, back in; 0.35 s in all.
    static constexpr float kStepInSeconds = 0.15f;
    static constexpr float kRecoilDistance = 0.1f; // units back towards the line's far end
    static constexpr float kRecoilSeconds = 0.1f;
    static constexpr float kSettleSeconds = 0.1f;

    int32_t currentBoxColor = 0;                    // the colour in play; the line itself does not read it
    Engine::TemplateRef boxPrefab;                  // a ColorBox on its root
    Engine::Handle<Engine::Transform> innerWrapper; // the moving carrier of the boxes
    std::vector<Engine::Handle<ColorBox>> colorBoxes; // the boxes of the line, front (first built) first

    // Adds one box at the back of the line: box n stands at local (0, 0, 0.41 × n) in the carrier.
    // Throws std::logic_error when the line has no box template or no carrier.
    void Spawn();
    // Advances the line by one box: three chained tweens of the carrier's local z, the target one
    // spacing nearer than where the carrier is now (also in the middle of a running step).
    void MoveWrapper();
    // Has no effect.
    void KillBox() {}

    [[nodiscard]] int32_t counterBox() const { return _counterBox; }

protected:
    void Start() override;
    void Update() override;

private:
    int32_t _counterBox = 0; // boxes created so far
};

} // namespace GAME::BlastMiniGame
