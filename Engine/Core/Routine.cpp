// Coroutine plumbing of timed routines and the scheduler that resumes them.
#include "Engine/Core/Routine.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/RoutineScheduler.h"
#include "Engine/Debug/Log.h"

namespace Engine {
namespace {

// Runs each started routine as a chain of coroutine frames described by one record, whose leaf is
// the frame to resume next. A co_await either stores a wait in the record and returns control to
// Resume, or enters a child routine directly. Tick tests the stored waits and resumes what is
// ready. End destroys the frames at once but leaves the record listed until Tick's closing sweep.
void LogRoutineError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
    } catch (...) {
        Debug::LogError("unknown error in a routine");
    }
}

} // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& promise = h.promise();
    if (promise.continuation) {
        // The leaf moves back to the parent before the parent runs, since this child is finished
        // and must not be resumed again. Without a continuation, control returns to Resume, which
        // then finds the root done.
        if (promise.record) promise.record->leaf = promise.continuation;
        return promise.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (continuation) {
        error = std::current_exception(); // the awaiting routine rethrows it
    } else {
        LogRoutineError(std::current_exception());
    }
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle h) noexcept {
    if (record) record->leaf = h;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
    if (record) {
        record->wait = RoutineRecord::Wait::Seconds;
        // At game time 10.0, a wait of 0.5 gives 10.5, and the first later frame at or past that
        // time resumes it. A wait of zero still lasts until the next frame.
        record->resumeTime = record->scheduler->gameTime() + wait.seconds;
        record->suspendedInFrame = record->scheduler->frameCount();
    }
    return WaitAwaiter{record};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    if (record) {
        record->wait = RoutineRecord::Wait::Frame;
        record->suspendedInFrame = record->scheduler->frameCount();
    }
    return WaitAwaiter{record};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    if (record) {
        record->wait = RoutineRecord::Wait::Until;
        record->until = std::move(wait.condition);
        record->suspendedInFrame = record->scheduler->frameCount();
    }
    return WaitAwaiter{record};
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = _handle.promise();
    // The child started suspended with no record; it needs the parent's before its body runs, or
    // its own waits would store nothing.
    child.record = parent.promise().record;
    child.continuation = parent;
    if (child.record) child.record->leaf = _handle;
    return _handle;
}

void Routine::await_resume() {
    if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
}

RoutineHandle::RoutineHandle(Liveness* life) : _life(life) {
    if (_life) _life->Acquire();
}
RoutineHandle::RoutineHandle(const RoutineHandle& other) : RoutineHandle(other._life) {}
RoutineHandle& RoutineHandle::operator=(const RoutineHandle& other) {
    // Acquiring first keeps the liveness record alive when both handles share it and this one
    // holds the last reference.
    if (other._life) other._life->Acquire();
    if (_life) _life->Release();
    _life = other._life;
    return *this;
}
RoutineHandle::~RoutineHandle() {
    if (_life) _life->Release();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& record : _records) End(*record);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine._handle) return {};
    auto record = std::make_unique<RoutineRecord>();
    record->root = routine.Release();
    record->leaf = record->root;
    record->owner = &owner;
    record->scheduler = this;
    record->life = new Liveness;
    record->root.promise().record = record.get();
    RoutineRecord& ref = *record;
    // Taken before the first resume: a routine that finishes at once gives up its record's
    // reference, and the caller still gets a handle that reads as ended.
    RoutineHandle handle(ref.life);
    _records.push_back(std::move(record));
    ++owner._runningRoutines;
    Resume(ref);
    return handle;
}

void RoutineScheduler::Resume(RoutineRecord& record) {
    record.running = true;
    record.wait = RoutineRecord::Wait::None;
    record.leaf.resume();
    record.running = false;
    if (record.root.done() || record.stopRequested) End(record);
}

void RoutineScheduler::End(RoutineRecord& record) {
    if (record.ended) return;
    // Set before the frame is destroyed, so a stop issued from a destructor in it finds the record
    // already ended.
    record.ended = true;
    record.life->alive = false;
    record.life->Release();
    record.life = nullptr;
    // Destroying the root also destroys the child routines held in its frame, and so the whole
    // chain.
    record.root.destroy();
    record.root = {};
    record.until = nullptr;
    if (record.owner) --record.owner->_runningRoutines;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.IsRunning()) return;
    for (auto& record : _records) {
        if (record->ended || record->life != handle._life) continue;
        // A coroutine may be destroyed only while suspended, so a running one is flagged and
        // Resume ends it once control comes back.
        if (record->running) record->stopRequested = true;
        else End(*record);
        return;
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner._runningRoutines == 0) return;
    for (auto& record : _records) {
        if (record->ended || record->owner != &owner) continue;
        if (record->running) record->stopRequested = true;
        else End(*record);
    }
}

bool RoutineScheduler::Ready(RoutineRecord& record) {
    if (record.wait == RoutineRecord::Wait::None) return true;
    // A wait stored in frame 7 is not tested before frame 8, whatever its kind.
    if (_frameCount <= record.suspendedInFrame) return false;
    switch (record.wait) {
    case RoutineRecord::Wait::Frame: return true;
    case RoutineRecord::Wait::Seconds: return _gameTime >= record.resumeTime;
    case RoutineRecord::Wait::Until:
        try {
            return !record.until || record.until();
        } catch (...) {
            LogRoutineError(std::current_exception());
            End(record);
            return false;
        }
    default: return true;
    }
}

void RoutineScheduler::Tick() {
    // Fixed before the loop: with 3 records, a routine started during the step lands at index 3
    // and is not visited.
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord& record = *_records[i];
        if (!record.ended && !record.running && Ready(record) && !record.ended) Resume(record);
    }
    std::erase_if(_records, [](const std::unique_ptr<RoutineRecord>& r) { return r->ended; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(_records.begin(), _records.end(), [](const auto& r) { return !r->ended; }));
}

} // namespace Engine
