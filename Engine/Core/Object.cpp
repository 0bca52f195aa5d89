// Object identity and liveness.
#include "Engine/Core/Object.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<uint64_t> gNextInstanceId{1}; // runtimes on other threads make objects too
}

void Liveness::Release() {
    if (--refs == 0) delete this;
}

Object::Object() : _liveness(new Liveness), _instanceId(gNextInstanceId++) {}

Object::~Object() {
    _liveness->alive = false;
    _liveness->Release();
}

} // namespace Engine
