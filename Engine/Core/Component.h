// Components: the pieces of behaviour attached to scene objects, and their lifecycle.
//
// The lifecycle contract (the runtime keeps it; see Runtime.h for the frame order):
//  1. Creation. A component is constructed by GameObject::AddComponent (scene builders and
//     template factories do this). Awake runs once, then OnEnable, when the component first
//     finds itself on an active object: at once for AddComponent on an active object outside
//     a build; at the end of the build for objects built by a scene load or Instantiate; on
//     first activation for objects built inactive. Within one build, all Awake/OnEnable pairs
//     run sorted by ExecutionOrder(), then hierarchy order (object first, then its children
//     depth-first), so components with a negative order are created before all others.
//  2. Start runs once, before the component's first FixedUpdate or Update, in the frame's
//     start step, sorted the same way. A component created before the start step starts in
//     the same frame; one created later (in Update, say) starts in the next frame.
//  3. Every frame, while the component is enabled and its object active in the hierarchy:
//     FixedUpdate (zero or more times, once per fixed step of 0.02 s game time), Update,
//     LateUpdate, and OnGUI once per input event of the frame and once to repaint.
//     Only classes that override a per-frame hook are scheduled for it.
//  4. OnEnable/OnDisable follow the component's enabled flag and its object's active state.
//  5. Destruction (GameObject destroyed, component destroyed, scene unloaded) happens at the
//     end of the frame: OnDisable (if enabled), then OnDestroy (if it was awoken); its routines
//     stop; handles to it read as empty afterwards. Until then it is fully alive.
//     An object goes with its subtree as it stands when the destroy pass takes it: first every
//     OnDisable, then every OnDestroy, parents first. From then on that subtree is frozen (a
//     scene being unloaded is frozen whole): making an object under it (Create, Instantiate)
//     or in the unloading scene's root, or adding a component to it, throws std::logic_error,
//     which ends the hook that tried with its message logged; moving an object into or out of
//     it (SetParent, DontDestroyOnLoad) logs an error and changes nothing. What a dying object
//     leaves behind (an effect, a drop) is made under a live parent or at the root of a scene
//     that stays. Runtime::DestroyImmediate runs the same hooks at once, for an object that
//     must be gone before its siblings in a build wake.
//  6. An exception thrown by a hook ends that hook only: the runtime logs its message and goes
//     on with the next component. Errors meant for the caller are return values, not throws.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Object.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Runtime;
class Collider;
class Collider2D;
struct Collision;
struct Collision2D;
struct InputEvent;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Runtime& runtime() const;
    const std::string& name() const;
    const std::string& tag() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const;

    // The enabled flag of this component; per-frame hooks run only while it is set and the
    // object is active in the hierarchy.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;

    template <class T> [[nodiscard]] T* GetComponent() const;
    template <class T> [[nodiscard]] std::vector<T*> GetComponents() const;
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> [[nodiscard]] T* GetComponentInParent() const;

    // Lower runs first; the default is 0. Evaluated once, when the component is scheduled.
    virtual int ExecutionOrder() const { return 0; }

    // Starts a timed routine owned by this component; its first part runs at once. Logs an
    // error and starts nothing when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // The marked fields of this component's class (see Reflection.h).
    const FieldTable& declaredFields() const;
    // The component's concrete class.
    TypeKey typeKey() const { return _typeKey; }

    bool isAwake() const { return _awoken; }
    bool isStarted() const { return _started; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { _overrides &= ~kUpdate; }
    virtual void FixedUpdate() { _overrides &= ~kFixedUpdate; }
    virtual void LateUpdate() { _overrides &= ~kLateUpdate; }
    virtual void OnGUI(const InputEvent& event) {
        (void)event;
        _overrides &= ~kOnGUI;
    }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionStay2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;
    friend class ComponentHooks;
    template <class T> friend T* CastComponent(Component* component);

    enum : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kOnGUI = 8 };

    // Ordered by use: what a frame's pass checks before calling a hook comes first, beside the
    // object's header and the table of its hooks.
    GameObject* _gameObject = nullptr;
    unsigned _overrides = kUpdate | kFixedUpdate | kLateUpdate | kOnGUI; // cleared on first default call
    bool _enabled = true;
    bool _destroyed = false;         // OnDestroy ran; memory goes at the end of the frame
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;      // OnEnable ran and OnDisable has not
    bool _startQueued = false;       // waiting in the runtime's start list
    bool _destroyRequested = false;
    // Per-frame hooks (kFixedUpdate, kUpdate, kLateUpdate) whose list this inactive or disabled
    // component leaves at the end of the current pass (_parking), or has left (_parked); waking
    // brings it back (see Runtime::RunPass).
    unsigned char _parking = 0;
    unsigned char _parked = 0;
    uint16_t _typeIndex = 0;         // the concrete class's dense number (see CastComponent)
    int _order = 0;                  // ExecutionOrder(), cached when scheduled
    int _runningRoutines = 0;
    uint64_t _sequence = 0;          // creation order, the tie-break after ExecutionOrder
    const FieldTable* _fields = nullptr;
    TypeKey _typeKey = nullptr;
};

// The scripted components of the game and the framework derive from Behaviour; engine
// components (colliders, agents, renderers, widgets) derive from Component directly.
class Behaviour : public Component {};

// Calls one hook of a component the way the runtime does: an exception ends the hook, its
// message is logged, and the caller goes on. For engine systems that deliver callbacks.
class ComponentHooks {
public:
    static void TriggerEnter(Component& c, Collider& other);
    static void TriggerStay(Component& c, Collider& other);
    static void TriggerExit(Component& c, Collider& other);
    static void CollisionEnter(Component& c, const Collision& collision);
    static void CollisionExit(Component& c, const Collision& collision);
    static void TriggerEnter2D(Component& c, Collider2D& other);
    static void TriggerStay2D(Component& c, Collider2D& other);
    static void TriggerExit2D(Component& c, Collider2D& other);
    static void CollisionEnter2D(Component& c, const Collision2D& collision);
    static void CollisionStay2D(Component& c, const Collision2D& collision);
    static void CollisionExit2D(Component& c, const Collision2D& collision);
    static void ApplicationFocus(Component& c, bool focused);
    static void ApplicationQuit(Component& c);

    // Runs fn(), logging instead of propagating an exception; false if one was thrown.
    template <class Fn> static bool Guarded(Fn&& fn);
};

void LogException(std::exception_ptr error);

template <class Fn> bool ComponentHooks::Guarded(Fn&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        LogException(std::current_exception());
        return false;
    }
}

} // namespace Engine

// GameObject.h completes the component templates above.
#include "Engine/Core/GameObject.h"
