// The animator component: parameters, per-layer state machines, layer weights and speed, and
// the poses of its clips written to the object's transforms.
//
// Each frame, in the engine's AfterUpdate step (AnimationSystem; after Update, routines and
// tweens, before LateUpdate), an active and enabled animator with a controller:
//  1. advances every layer by the frame's game time × speed × the state's speed;
//  2. takes at most one transition per layer whose conditions hold (any-state transitions
//     first; none while a cross-fade runs), consuming the triggers it tests;
//  3. samples each layer's state (blending the two states of a cross-fade) and writes the
//     animated values: layer 0 fully, each higher layer mixed over the result by its weight.
// Values no clip animates are left as they are. Parameter and Play calls take effect at once;
// the pose follows in the next evaluation. Disabling the animator keeps its states and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Animation/AnimatorHash.h"
#include "Engine/Animation/AnimatorStateInfo.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class AnimationSystem;

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(AnimatorControllerRef controller) { SetController(std::move(controller)); }
    ~Animator() override;

    static constexpr int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    // Replaces the controller: parameters take their defaults, layers their default states
    // and weights, at time 0.
    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& controller() const { return _controller; }

    // Parameters, by name or hash. An unknown parameter, or one of another kind, changes
    // nothing and logs one warning per call; getters then return false / 0.
    bool GetBool(std::string_view name) const { return GetBoolOf({StringToHash(name), name}); }
    bool GetBool(int hash) const { return GetBoolOf({hash, {}}); }
    void SetBool(std::string_view name, bool value) { SetBoolOf({StringToHash(name), name}, value); }
    void SetBool(int hash, bool value) { SetBoolOf({hash, {}}, value); }
    float GetFloat(std::string_view name) const { return GetFloatOf({StringToHash(name), name}); }
    float GetFloat(int hash) const { return GetFloatOf({hash, {}}); }
    void SetFloat(std::string_view name, float value) { SetFloatOf({StringToHash(name), name}, value); }
    void SetFloat(int hash, float value) { SetFloatOf({hash, {}}, value); }
    int GetInteger(std::string_view name) const { return GetIntegerOf({StringToHash(name), name}); }
    int GetInteger(int hash) const { return GetIntegerOf({hash, {}}); }
    void SetInteger(std::string_view name, int value) { SetIntegerOf({StringToHash(name), name}, value); }
    void SetInteger(int hash, int value) { SetIntegerOf({hash, {}}, value); }
    // A trigger stays set until a transition that tests it fires, or until it is reset.
    void SetTrigger(std::string_view name) { SetTriggerOf({StringToHash(name), name}, true); }
    void SetTrigger(int hash) { SetTriggerOf({hash, {}}, true); }
    void ResetTrigger(std::string_view name) { SetTriggerOf({StringToHash(name), name}, false); }
    void ResetTrigger(int hash) { SetTriggerOf({hash, {}}, false); }
    // True while the trigger is set and not yet consumed (false for anything else).
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return _controller && _controller->FindParameter(StringToHash(name)) >= 0; }

    // Switches a layer to a state at once, ending any cross-fade. layer -1: the first layer
    // that has the state. normalizedTime -infinity: keep the time if the layer is already in
    // that state, else start at 0. An unknown state or layer logs a warning and does nothing.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);

    int layerCount() const { return _layerCount; }
    int GetLayerIndex(std::string_view layerName) const { return _controller ? _controller->FindLayer(layerName) : -1; }
    // Weights are clamped to 0..1; layer 0 applies fully whatever its weight says.
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Playback speed, a factor on game time; 0 holds every layer (and the pose) where it is.
    float speed() const { return _speed; }
    void SetSpeed(float speed);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state a cross-fade leads to; an empty info when the layer is not in one.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const { return _controller && _controller->FindState(layer, stateHash) >= 0; }

    // One evaluation (the three steps above) over `deltaTime` seconds before speed. The
    // animation system calls it every frame.
    void Evaluate(float deltaTime);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;

    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;          // bools and triggers
    };
    struct LayerState {
        int state = 0;
        int next = -1;           // target of a running cross-fade, or -1
        double time = 0.0;       // seconds into the state (already scaled by speeds)
        double nextTime = 0.0;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 0.0f;
    };
    // The animated values of one path; bit p of mask set when property p is written.
    struct Pose {
        float values[kAnimatedPropertyCount] = {};
        uint32_t mask = 0;
    };
    // The transform a path names. The pointer is good while the record says the transform is
    // alive (the record itself is kept by `_retained`).
    struct Binding {
        Transform* transform = nullptr; // null while the path names no object
        const Liveness* life = nullptr;
        Vector3 restEuler;       // rotation axes no clip drives keep these values
    };
    // A path that the states playing now animate, with every property they write on it.
    struct Slot {
        int path = 0;
        uint32_t mask = 0;
    };

    struct ParameterKey {
        int hash = 0;
        std::string_view name; // for warnings; empty when the caller gave a hash
    };
    const ParameterValue* Find(ParameterKey key, AnimatorParameterType type) const;
    ParameterValue* Find(ParameterKey key, AnimatorParameterType type) {
        return const_cast<ParameterValue*>(static_cast<const Animator*>(this)->Find(key, type));
    }
    bool GetBoolOf(ParameterKey key) const;
    void SetBoolOf(ParameterKey key, bool value);
    float GetFloatOf(ParameterKey key) const;
    void SetFloatOf(ParameterKey key, float value);
    int GetIntegerOf(ParameterKey key) const;
    void SetIntegerOf(ParameterKey key, int value);
    void SetTriggerOf(ParameterKey key, bool set);
    void Warn(const std::string& what) const;
    bool ConditionsHold(const AnimatorController::Transition& transition) const;
    void AdvanceLayer(int layer, float deltaTime);
    void Enter(int layer, const AnimatorController::Transition& transition);
    AnimatorStateInfo Info(int layer, int state, double time) const;
    double StateLength(int layer, int state) const;
    // The bound transform of a path, found again (with its rest rotation) once it is destroyed;
    // null while the path names no object.
    Transform* Bind(int path);
    Transform* Rebind(int path);
    // Samples into the poses of the slots (by this evaluation's slot of each path).
    void Sample(const AnimatorController::State& state, double time, Pose* into) const;
    // What a layer makes of the slots over `base`, the poses below it.
    void SampleLayer(int layer, const Pose* base, Pose* into) const;
    // Gives a slot to each path the states playing now animate. Whatever changes which states
    // play, or whether a layer plays, marks the slots for this.
    void RebuildSlots();
    void AddSlots(const AnimatorController::State& state);
    void ApplyPose();
    // Hints for the animation system, which works a few animators ahead: the evaluation state,
    // then the transforms the slots write.
    void PrefetchState() const;
    void PrefetchTargets() const;

    // The arrays an evaluation works in lie in one allocation, in this order, so that an
    // evaluation reads a few consecutive cache lines: per layer its state, per parameter its
    // value, per path its slot or -1 and its binding, and the slots.
    AnimatorControllerRef _controller;
    std::unique_ptr<std::byte[]> _block;
    std::size_t _prefetchSize = 0; // bytes of the block fetched ahead
    LayerState* _layers = nullptr;
    ParameterValue* _values = nullptr;
    int* _slotOf = nullptr;
    Slot* _slots = nullptr;      // as many as paths; the first _slotCount are in use
    Binding* _bindings = nullptr;
    int _layerCount = 0;
    int _pathCount = 0;
    int _slotCount = 0;
    float _speed = 1.0f;
    bool _bound = false;         // every path was bound once (its rest rotation taken)
    bool _slotsValid = false;    // the slots are those of the states playing now
    AnimationSystem* _system = nullptr;
    std::vector<Handle<Transform>> _retained; // per path: keeps its binding's liveness record

    // The poses one evaluation works in, shared by the thread's animators (one evaluates at a
    // time), so that thousands of animators do not each bring their own into the cache.
    struct Scratch {
        std::vector<Pose> pose, layerPose, fromPose, toPose;
        std::vector<Transform*> targets;
    };
    static Scratch& scratch();
};

} // namespace Engine
