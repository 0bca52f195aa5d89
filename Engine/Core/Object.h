// The base of everything a scene holds, and the liveness record that weak handles read.
#pragma once

#include <cstdint>

namespace Engine {

// Shared by an object and the handles to it; `alive` turns false when the object is destroyed,
// and the record itself goes when the last holder lets go. Plain counts: an object and its
// handles stay on the thread of their runtime.
struct Liveness {
    uint32_t refs = 1;
    bool alive = true;

    void Acquire() { ++refs; }
    // Out of line: inlined, GCC cannot see that other holders keep the record alive.
    void Release();
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Liveness* liveness() const { return _liveness; }
    // Unique for the process lifetime, increasing in creation order.
    uint64_t instanceId() const { return _instanceId; }

private:
    friend class Runtime;
    // Handles read empty from now on, while the memory stays until the runtime frees it.
    void MarkDestroyed() { _liveness->alive = false; }

    Liveness* _liveness;
    uint64_t _instanceId;
};

} // namespace Engine
