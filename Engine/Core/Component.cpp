// Component members, the guarded hook calls and error logging.
#include "Engine/Core/Component.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"

namespace Engine {

// Forwards a component's identity, enabled flag and routines to its object and runtime, and wraps
// hook calls so that an exception is logged instead of reaching the caller. The accessors
// dereference the owner that GameObject::Attach sets after construction, so a component's
// constructor cannot use them.
Transform& Component::transform() const { return _gameObject->transform(); }
Runtime& Component::runtime() const { return _gameObject->runtime(); }
const std::string& Component::name() const { return _gameObject->name(); }
const std::string& Component::tag() const { return _gameObject->tag(); }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Written before the runtime is told, so OnEnabledChanged already reads the new flag; setting
    // the same value again never gets here.
    _enabled = enabled;
    runtime().OnEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's state counts: a disabled component on an active object may still start a
    // routine.
    if (!_gameObject->activeInHierarchy()) {
        Debug::LogError("a routine cannot start on the inactive object " + _gameObject->name());
        return {};
    }
    return runtime().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) { runtime().routines().Stop(routine); }
void Component::StopAllRoutines() { runtime().routines().StopAll(*this); }

const FieldTable& Component::declaredFields() const {
    // One empty table serves all components without fields of their own, so the returned reference
    // stays valid.
    static const FieldTable empty;
    return _fields ? *_fields : empty;
}

void LogException(std::exception_ptr error) {
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again to sort it by type;
        // a thrown int, say, ends in the last handler.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
    } catch (...) {
        Debug::LogError("unknown error");
    }
}

// The hooks are protected, and this class reaches them as a friend of Component. Guarded's result
// is dropped in these wrappers, so callers cannot tell that a hook threw.
void ComponentHooks::TriggerEnter(Component& c, Collider& o) { Guarded([&] { c.OnTriggerEnter(o); }); }
void ComponentHooks::TriggerStay(Component& c, Collider& o) { Guarded([&] { c.OnTriggerStay(o); }); }
void ComponentHooks::TriggerExit(Component& c, Collider& o) { Guarded([&] { c.OnTriggerExit(o); }); }
void ComponentHooks::CollisionEnter(Component& c, const Collision& o) { Guarded([&] { c.OnCollisionEnter(o); }); }
void ComponentHooks::CollisionExit(Component& c, const Collision& o) { Guarded([&] { c.OnCollisionExit(o); }); }
void ComponentHooks::TriggerEnter2D(Component& c, Collider2D& o) { Guarded([&] { c.OnTriggerEnter2D(o); }); }
void ComponentHooks::TriggerStay2D(Component& c, Collider2D& o) { Guarded([&] { c.OnTriggerStay2D(o); }); }
void ComponentHooks::TriggerExit2D(Component& c, Collider2D& o) { Guarded([&] { c.OnTriggerExit2D(o); }); }
void ComponentHooks::CollisionEnter2D(Component& c, const Collision2D& o) { Guarded([&] { c.OnCollisionEnter2D(o); }); }
void ComponentHooks::CollisionStay2D(Component& c, const Collision2D& o) { Guarded([&] { c.OnCollisionStay2D(o); }); }
void ComponentHooks::CollisionExit2D(Component& c, const Collision2D& o) { Guarded([&] { c.OnCollisionExit2D(o); }); }
void ComponentHooks::ApplicationFocus(Component& c, bool focused) { Guarded([&] { c.OnApplicationFocus(focused); }); }
void ComponentHooks::ApplicationQuit(Component& c) { Guarded([&] { c.OnApplicationQuit(); }); }

} // namespace Engine
