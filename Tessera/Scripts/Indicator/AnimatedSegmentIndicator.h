// Shows an amount by active segments, each entering with a scripted animation.
//
// Segments are ScriptedAnimationPlayers; a derived class supplies each one's entry animation
// (GetEnterAnimation), made once when the indicator wakes and replayed every time that segment
// enters again. SetValue lights the first ceiling(value / max · segments) segments (limited to
// the row; none for a maximum of 0): going up, each newly lit segment is activated and plays its
// entry over animationLength seconds; going down, segments switch off at once.
#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Tessera/Scripts/Indicator/IntIndicatorBase.h"
#include "Tessera/Scripts/ScriptedAnimation/IScriptedAnimation.h"
#include "Tessera/Scripts/ScriptedAnimation/ScriptedAnimationPlayer.h"

namespace Tessera::Indicator {

template <class T>
class AnimatedSegmentIndicator : public IntIndicatorBase {
    static_assert(std::is_base_of_v<ScriptedAnimation::IScriptedAnimation, T>, "entry animations implement IScriptedAnimation");

public:
    std::vector<Engine::Handle<ScriptedAnimation::ScriptedAnimationPlayer>> segments;
    float animationLength = 0.0f; // seconds of each segment's entry

    void SetValue(int value, int max) override {
        const int end = SegmentsLit(value, max, _segmentCount);
        if (end == _currentValue) return;
        const int known = std::min(_segmentCount, static_cast<int>(segments.size()));
        if (end > _currentValue) {
            for (int i = _currentValue; i < std::min(end, known); ++i) {
                ScriptedAnimation::ScriptedAnimationPlayer* player = segments[static_cast<std::size_t>(i)].get();
                if (!player) continue;
                player->gameObject().SetActive(true);
                player->Play(_enterAnimations[static_cast<std::size_t>(i)], animationLength, false, false);
            }
        } else {
            for (int j = 0; j < known; ++j)
                if (ScriptedAnimation::ScriptedAnimationPlayer* player = segments[static_cast<std::size_t>(j)].get())
                    player->gameObject().SetActive(j < end);
        }
        _currentValue = end;
    }

    // Segments now on.
    [[nodiscard]] int CurrentValue() const { return _currentValue; }

protected:
    // The entry animation of segment `segmentIndex`, whose transform is targetTransform.
    virtual std::shared_ptr<T> GetEnterAnimation(Engine::Transform& targetTransform, int segmentIndex) = 0;

    void Awake() override {
        _segmentCount = static_cast<int>(segments.size());
        _enterAnimations.clear();
        for (int i = 0; i < _segmentCount; ++i) {
            ScriptedAnimation::ScriptedAnimationPlayer* player = segments[static_cast<std::size_t>(i)].get();
            _enterAnimations.push_back(player ? GetEnterAnimation(player->transform(), i) : nullptr);
        }
    }

private:
    int _currentValue = 0;
    int _segmentCount = 0;
    std::vector<std::shared_ptr<ScriptedAnimation::IScriptedAnimation>> _enterAnimations;
};

} // namespace Tessera::Indicator
