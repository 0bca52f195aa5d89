// The treasure book's stars on the screen, one per treasure found: each new star flies up into
// its place with the kit's pick-by-magnet animation (stretching, squashing, turning upright).
#pragma once

#include <memory>

#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/Indicator/AnimatedSegmentIndicator.h"
#include "Tessera/Scripts/ScriptedAnimation/PickByMagnetScriptedAnimation.h"

namespace GAME::Scenes {

// Each star rests at the origin of its own slot rectangle, where the animation ends.
class TreasureStars : public Tessera::Indicator::AnimatedSegmentIndicator<Tessera::ScriptedAnimation::PickByMagnetScriptedAnimation> {
public:
    Engine::Vector3 enterFrom{0.0f, -70.0f, 0.0f}; // canvas units below its place that a star starts from
    float enterTurn = 90.0f;                        // degrees it turns upright on the way

protected:
    std::shared_ptr<Tessera::ScriptedAnimation::PickByMagnetScriptedAnimation> GetEnterAnimation(Engine::Transform& targetTransform,
                                                                                                int segmentIndex) override {
        (void)segmentIndex;
        return std::make_shared<Tessera::ScriptedAnimation::PickByMagnetScriptedAnimation>(targetTransform, enterFrom,
                                                                                           Engine::Quaternion::Euler(0.0f, 0.0f, enterTurn));
    }
};

} // namespace GAME::Scenes
