// Tweens: move a transform's local position (or its local z) over a duration with an easing
// curve, then call back. Advanced once per frame in game time, in the systems' AfterUpdate
// step (before every other system's, see Runtime.h), starting the frame after they are made;
// the start value is taken at that first advance. A tween whose transform is destroyed ends
// silently.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Engine/Core/EngineSystem.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Ease.h"

namespace Engine {

class Runtime;
struct TweenRecord;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenRecord> record) : _record(std::move(record)) {}

    TweenHandle& SetEase(Ease ease);
    // Called once, when the tween reaches its end (not when killed).
    TweenHandle& OnComplete(std::function<void()> callback);
    // Stops the tween where it is; with complete, jumps to the end and calls back first.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::shared_ptr<TweenRecord> _record;
};

struct TweenRecord {
    enum class Property { LocalPosition, LocalZ };
    Handle<Transform> target;
    Property property = Property::LocalPosition;
    Vector3 from, to;
    float duration = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;
    int createdInFrame = 0;
    bool started = false;
    bool finished = false;
};

// One per runtime: runtime.system<TweenSystem>().
class TweenSystem : public EngineSystem {
public:
    // The easing a tween gets when none is given.
    Ease defaultEase = Ease::OutQuad;

    explicit TweenSystem(Runtime& runtime);
    int StepOrder() const override { return StepOrder::Tween; }

    TweenHandle LocalMove(Transform& target, Vector3 to, float duration);
    TweenHandle LocalMoveZ(Transform& target, float z, float duration);
    // Kills every tween of the transform.
    void Kill(const Transform& target, bool complete = false);
    // Advances every tween made before this frame by the frame's game time; tweens made by
    // completion callbacks start next frame.
    void AfterUpdate(float deltaTime) override;
    [[nodiscard]] std::size_t ActiveCount() const { return _tweens.size(); }

    static void Complete(TweenRecord& record);

private:
    TweenHandle Add(Transform& target, TweenRecord::Property property, Vector3 to, float duration);
    static void Apply(TweenRecord& record, float progress);

    const int& _frameCount;
    std::vector<std::shared_ptr<TweenRecord>> _tweens;
};

} // namespace Engine
