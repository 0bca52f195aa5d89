// Tween advancing and completion.
#include "Engine/Tween/TweenSystem.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"

namespace Engine {

// Animates transforms through records shared by the system and the handles, so a change made
// through a handle is seen at the next advance. A record is added unstarted, takes its start
// position at its first advance or at completion, and is erased by AfterUpdate once marked
// finished. Handles without a record ignore calls.
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (_record) _record->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (_record) _record->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (!_record || _record->finished) return;
    if (complete) TweenSystem::Complete(*_record);
    _record->finished = true;
}

bool TweenHandle::IsActive() const { return _record && !_record->finished; }

// Binds a reference, so later reads see the current frame number.
TweenSystem::TweenSystem(Runtime& runtime) : _frameCount(runtime.time().frameCount) {}

TweenHandle TweenSystem::Add(Transform& target, TweenRecord::Property property, Vector3 to, float duration) {
    auto record = std::make_shared<TweenRecord>();
    record->target = &target;
    record->property = property;
    record->to = to;
    record->duration = duration;
    record->ease = defaultEase;
    record->createdInFrame = _frameCount;
    _tweens.push_back(record);
    return TweenHandle(record);
}

TweenHandle TweenSystem::LocalMove(Transform& target, Vector3 to, float duration) {
    return Add(target, TweenRecord::Property::LocalPosition, to, duration);
}

TweenHandle TweenSystem::LocalMoveZ(Transform& target, float z, float duration) {
    // Apply reads only z for this property, so the zeros never reach the transform.
    return Add(target, TweenRecord::Property::LocalZ, {0.0f, 0.0f, z}, duration);
}

void TweenSystem::Kill(const Transform& target, bool complete) {
    for (auto& record : _tweens) {
        if (record->finished || record->target.get() != &target) continue;
        if (complete) Complete(*record);
        record->finished = true;
    }
}

void TweenSystem::Apply(TweenRecord& record, float progress) {
    Transform* t = record.target.get();
    if (!t) return;
    float k = Evaluate(record.ease, progress);
    if (record.property == TweenRecord::Property::LocalPosition) {
        t->SetLocalPosition(Vector3::LerpUnclamped(record.from, record.to, k));
    } else {
        // Starts from the current position so x and y changes made elsewhere during the tween
        // survive.
        Vector3 p = t->localPosition();
        p.z = record.from.z + (record.to.z - record.from.z) * k;
        t->SetLocalPosition(p);
    }
}

void TweenSystem::Complete(TweenRecord& record) {
    if (record.finished) return;
    if (!record.started) {
        if (Transform* t = record.target.get()) record.from = t->localPosition();
        record.started = true;
    }
    Apply(record, 1.0f);
    // Set before the callback, so a callback that kills its own tween returns early instead of
    // completing it again.
    record.finished = true;
    if (record.onComplete) {
        // Moved to a local so the running function survives a callback that replaces onComplete.
        auto callback = std::move(record.onComplete);
        ComponentHooks::Guarded(callback);
    }
}

void TweenSystem::AfterUpdate(float deltaTime) {
    const std::size_t count = _tweens.size(); // tweens made by callbacks start next frame
    for (std::size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the record alive, and indexing stays valid, when a callback
        // adds tweens and the vector reallocates.
        std::shared_ptr<TweenRecord> record = _tweens[i];
        if (record->finished || record->createdInFrame >= _frameCount) continue;
        if (!record->target) {
            record->finished = true;
            continue;
        }
        if (!record->started) {
            record->from = record->target->localPosition();
            record->started = true;
        }
        record->elapsed += deltaTime;
        if (record->duration <= 0.0f || record->elapsed >= record->duration) {
            Complete(*record);
        } else {
            // With OutQuad, 0.25 s of a 1 s tween gives progress 0.4375.
            Apply(*record, record->elapsed / record->duration);
        }
    }
    // Erasing waits until the loop ends so indexes don't shift under it.
    std::erase_if(_tweens, [](const std::shared_ptr<TweenRecord>& r) { return r->finished; });
}

} // namespace Engine
