// Animator parameters, state machines and pose writing.
#include "Engine/Animation/Animator.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Math/Quaternion.h"

namespace Engine {

namespace {

// The phrase carries its article so that Find can build warnings such as "parameter 'Speed' is a
// float, not a bool".
const char* KindName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "a float";
    case AnimatorParameterType::Int: return "an int";
    case AnimatorParameterType::Bool: return "a bool";
    case AnimatorParameterType::Trigger: return "a trigger";
    }
    return "?";
}

// The bit a property has in Pose::mask and Slot::mask. It follows the enumerator's position:
// LocalPositionX is bit 0, Active is bit 9.
constexpr uint32_t Bit(AnimatedProperty p) { return 1u << static_cast<int>(p); }
// Bits 0-2, 3-5 and 6-8. These masks and the indices v[0] to v[9] in ApplyPose both rest on the
// order of AnimatedProperty, so reordering its enumerators means changing them too.
constexpr uint32_t kPositionBits = 0x7u, kRotationBits = 0x38u, kScaleBits = 0x1C0u;
constexpr uint32_t kActiveBit = Bit(AnimatedProperty::Active);

// Exact comparison: a value is written whenever the animation moved it at all.
bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Calls fn(p) for each bit p set in `mask`, lowest first.
template <class Fn> void ForEachBit(uint32_t mask, Fn&& fn) {
    // mask & (mask - 1) clears the lowest set bit: 0b1010 calls fn(1), becomes 0b1000, calls fn(3)
    // and ends. An empty mask calls nothing.
    for (; mask != 0; mask &= mask - 1) fn(std::countr_zero(mask));
}

// Places `count` default values of T in `block` (null: only measures) at the next offset aligned
// for T, and advances the offset past them.
template <class T> T* Place(std::byte* block, std::size_t& offset, std::size_t count) {
    // The block is freed as plain bytes, so no destructor runs for what is placed in it. Offsets
    // are aligned only relative to the start of the block, hence the limit on T's alignment.
    static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    // Rounds up to a multiple of the alignment: offset 20 with alignment 8 becomes 27 / 8 * 8 =
    // 24, and 24 stays 24.
    offset = (offset + alignof(T) - 1) / alignof(T) * alignof(T);
    T* at = block ? reinterpret_cast<T*>(block + offset) : nullptr;
    // Default construction applies the structs' member initialisers (LayerState::next becomes -1)
    // but gives plain ints no value, which is why SetController fills _slotOf itself.
    if (at) std::uninitialized_default_construct_n(at, count);
    offset += sizeof(T) * count;
    return at;
}

// Whether the normalised time passing from `before` to `after` reaches the exit time: for a
// looping state with an exit time below 1, each crossing of exitTime + n counts.
bool ExitTimeReached(float exitTime, double before, double after, bool loop) {
    // The floor rises by one at each crossing. With exitTime 0.9, going from 0.8 to 0.95 gives
    // floor(0.05) = 0 > floor(-0.1) = -1, so it counts; 0.95 to 1.1 stays at 0 and does not; 1.85
    // to 1.95 goes from 0 to 1 and counts again. A transition whose conditions fail at a crossing
    // therefore waits for the next one.
    if (loop && exitTime < 1.0f) return std::floor(after - exitTime) > std::floor(before - exitTime);
    // Here the result stays true once the time is reached, so a transition still waiting for its
    // conditions can be taken in any later frame.
    return after >= exitTime;
}

} // namespace

// OnDestroy clears _system, so this removes the animator only if it woke and OnDestroy has not run
// since.
Animator::~Animator() {
    if (_system) _system->Remove(*this);
}

void Animator::Awake() {
    _system = &runtime().system<AnimationSystem>();
    _system->Add(*this);
}

void Animator::OnDestroy() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

void Animator::Warn(const std::string& what) const {
    Debug::LogWarning("Animator on '" + name() + "': " + what);
}

// Drops all evaluation state and builds it anew for the controller. The raw array pointers point
// into _block, so they are cleared along with it. With a null controller the layer count stays 0
// and Evaluate returns at once. The speed and the registration with the animation system are kept.
void Animator::SetController(AnimatorControllerRef controller) {
    _controller = std::move(controller);
    _block.reset();
    _prefetchSize = 0;
    _layers = nullptr;
    _values = nullptr;
    _slotOf = nullptr;
    _slots = nullptr;
    _bindings = nullptr;
    _layerCount = _pathCount = _slotCount = 0;
    _retained.clear();
    // The next ApplyPose binds every path again, and takes as rest rotation whatever the
    // transforms hold then, including what the previous controller last wrote.
    _bound = false;
    _slotsValid = false;
    if (!_controller) return;
    const auto& layers = _controller->layers();
    const auto& parameters = _controller->parameters();
    _layerCount = static_cast<int>(layers.size());
    _pathCount = static_cast<int>(_controller->paths().size());
    const auto layerCount = static_cast<std::size_t>(_layerCount), pathCount = static_cast<std::size_t>(_pathCount);

    // Measured first, then placed: the same order both times.
    auto place = [&](std::byte* block) {
        std::size_t offset = 0;
        _layers = Place<LayerState>(block, offset, layerCount);
        _values = Place<ParameterValue>(block, offset, parameters.size());
        _slotOf = Place<int>(block, offset, pathCount);
        _bindings = Place<Binding>(block, offset, pathCount);
        _slots = Place<Slot>(block, offset, pathCount);
        return offset;
    };
    // The first call only yields the size and leaves the array pointers null; the second, on the
    // allocated block, sets them for use.
    const std::size_t size = place(nullptr);
    _block = std::make_unique<std::byte[]>(size);
    place(_block.get());
    constexpr std::size_t kMostPrefetched = 8 * 64; // past that, the rest waits for its turn
    _prefetchSize = std::min(size, kMostPrefetched);

    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorController::Parameter& p = parameters[i];
        // Only bools take a default for b; a trigger starts unset.
        _values[i] = {p.defaultFloat, p.defaultInt, p.type == AnimatorParameterType::Bool && p.defaultBool};
    }
    for (std::size_t l = 0; l < layerCount; ++l) {
        // Time 0 and "no cross-fade" come from LayerState's initialisers.
        _layers[l].state = layers[l].defaultState;
        _layers[l].weight = layers[l].defaultWeight;
    }
    // -1 means the path has no slot. RebuildSlots relies on this start, since it resets only the
    // paths of slots that were in use.
    for (std::size_t i = 0; i < pathCount; ++i) _slotOf[i] = -1;
    _retained.resize(pathCount);
}

// --- Parameters.

const Animator::ParameterValue* Animator::Find(ParameterKey key, AnimatorParameterType type) const {
    std::string label = key.name.empty() ? "hash " + std::to_string(key.hash) : "'" + std::string(key.name) + "'";
    if (!_controller) {
        Warn("no controller, so parameter " + label + " does not exist");
        return nullptr;
    }
    int index = _controller->FindParameter(key.hash);
    if (index < 0) {
        Warn("parameter " + label + " does not exist");
        return nullptr;
    }
    const AnimatorController::Parameter& p = _controller->parameters()[index];
    // Kinds must match exactly: a trigger is not accepted as a bool, although both are stored in
    // b.
    if (p.type != type) {
        Warn("parameter '" + p.name + "' is " + KindName(p.type) + ", not " + KindName(type));
        return nullptr;
    }
    // Values lie at the same index as their parameters in the controller. The pointer leads into
    // _block, so it is good only until the next SetController.
    return &_values[index];
}

bool Animator::GetBoolOf(ParameterKey key) const {
    const ParameterValue* v = Find(key, AnimatorParameterType::Bool);
    return v && v->b;
}
void Animator::SetBoolOf(ParameterKey key, bool value) {
    if (ParameterValue* v = Find(key, AnimatorParameterType::Bool)) v->b = value;
}
float Animator::GetFloatOf(ParameterKey key) const {
    const ParameterValue* v = Find(key, AnimatorParameterType::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetFloatOf(ParameterKey key, float value) {
    if (ParameterValue* v = Find(key, AnimatorParameterType::Float)) v->f = value;
}
int Animator::GetIntegerOf(ParameterKey key) const {
    const ParameterValue* v = Find(key, AnimatorParameterType::Int);
    return v ? v->i : 0;
}
void Animator::SetIntegerOf(ParameterKey key, int value) {
    if (ParameterValue* v = Find(key, AnimatorParameterType::Int)) v->i = value;
}
// Sets or resets by the same field bools use; AdvanceLayer clears it when a transition that tests
// the trigger is taken.
void Animator::SetTriggerOf(ParameterKey key, bool set) {
    if (ParameterValue* v = Find(key, AnimatorParameterType::Trigger)) v->b = set;
}
// Looks the parameter up itself rather than through Find, so an unknown name or another kind gives
// false without a warning.
bool Animator::IsTriggerSet(std::string_view name) const {
    if (!_controller) return false;
    int index = _controller->FindParameter(StringToHash(name));
    return index >= 0 && _controller->parameters()[index].type == AnimatorParameterType::Trigger && _values[index].b;
}

// --- States, layers, speed.

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!_controller) {
        Warn("Play without a controller");
        return;
    }
    if (layer >= layerCount()) {
        Warn("Play on layer " + std::to_string(layer) + ", which does not exist");
        return;
    }
    int state = -1;
    if (layer < 0) {
        // The search stops at the first layer that has the state and makes it the layer to play
        // on; if none has it, state is still negative afterwards.
        for (int l = 0; l < layerCount() && state < 0; ++l)
            if ((state = _controller->FindState(l, stateHash)) >= 0) layer = l;
    } else {
        state = _controller->FindState(layer, stateHash);
    }
    if (state < 0) {
        Warn("Play: state with hash " + std::to_string(stateHash) + " could not be found");
        return;
    }
    LayerState& ls = _layers[layer];
    // Stays 0 for a NaN or +infinity normalizedTime, and for kKeepTime when the layer is not in
    // the state.
    double time = 0.0;
    if (normalizedTime == kKeepTime) {
        // If the state is the target of a running cross-fade, it goes on from where the fade had
        // brought it. Asking for the state being faded out matches neither case, so that one
        // restarts at 0.
        if (ls.next == state) time = ls.nextTime;
        else if (ls.next < 0 && ls.state == state) time = ls.time;
    } else if (std::isfinite(normalizedTime)) {
        // A fraction of the state's length turned into seconds: 0.5 of a 2 second state is 1.0.
        // Negative values start at 0.
        time = std::max(0.0, static_cast<double>(normalizedTime) * StateLength(layer, state));
    }
    ls.state = state;
    ls.time = time;
    ls.next = -1;
    _slotsValid = false;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Warn("layer " + std::to_string(layer) + " does not exist");
        return 0.0f;
    }
    return _layers[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        Warn("layer " + std::to_string(layer) + " does not exist");
        return;
    }
    float& current = _layers[layer].weight;
    // NaN is caught before clamping and counts as no weight. Only a change between zero and
    // non-zero needs new slots: 0.3 to 0.7 keeps them, 0 to 0.3 does not.
    const float clamped = std::isnan(weight) ? 0.0f : Mathf::Clamp01(weight);
    if ((current > 0.0f) != (clamped > 0.0f)) _slotsValid = false; // the layer joins or leaves the pose
    current = clamped;
}

// A non-finite speed would spread into every layer's time, so it becomes 0. Negative speeds are
// accepted: AdvanceLayer then runs states backwards until they stop at time 0.
void Animator::SetSpeed(float speed) { _speed = std::isfinite(speed) ? speed : 0.0f; }

// Needs a controller and valid indices; the callers check the layer and take the state from the
// controller.
double Animator::StateLength(int layer, int state) const {
    return _controller->layers()[layer].states[state].length;
}

AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
    const AnimatorController::State& s = _controller->layers()[layer].states[state];
    AnimatorStateInfo info;
    info.name = s.name;
    info.nameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.length = s.length;
    // Not wrapped for looping states: 5 seconds into a 2 second loop gives 2.5, that is two full
    // loops and a half.
    info.normalizedTime = static_cast<float>(time / s.length);
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Warn("layer " + std::to_string(layer) + " does not exist");
        return {};
    }
    return Info(layer, _layers[layer].state, _layers[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Warn("layer " + std::to_string(layer) + " does not exist");
        return {};
    }
    const LayerState& ls = _layers[layer];
    return ls.next < 0 ? AnimatorStateInfo{} : Info(layer, ls.next, ls.nextTime);
}

// Unlike the state info getters, a layer that does not exist gives false without a warning.
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && _layers[layer].next >= 0;
}

// --- Evaluation.

bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const {
    // All conditions must hold. A transition without any passes, so one with an exit time and no
    // conditions depends on its time alone.
    for (const AnimatorController::Condition& c : transition.conditions) {
        const ParameterValue& v = _values[c.parameter];
        // Greater and Less compare as floats for both kinds of number, while Equals and NotEqual
        // compare the int value exactly.
        const float number = c.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: holds = v.b; break;
        case AnimatorConditionMode::IfNot: holds = !v.b; break;
        case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
        case AnimatorConditionMode::Less: holds = number < c.threshold; break;
        case AnimatorConditionMode::Equals: holds = v.i == c.integerThreshold; break;
        case AnimatorConditionMode::NotEqual: holds = v.i != c.integerThreshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Enter(int layer, const AnimatorController::Transition& transition) {
    LayerState& ls = _layers[layer];
    // The offset is a fraction of the target's length: 0.25 into a 2 second state starts it at 0.5
    // seconds.
    const double start = transition.offset * StateLength(layer, transition.to);
    if (transition.duration <= 0.0f) {
        ls.state = transition.to;
        ls.time = start;
        ls.next = -1;
    } else {
        // The old state stays in ls.state and goes on playing until AdvanceLayer ends the fade.
        // The fade starts at 0 elapsed, so the pose written in this evaluation is still wholly
        // that of the old state; the new one begins to show in the next.
        ls.next = transition.to;
        ls.nextTime = start;
        ls.fadeElapsed = 0.0f;
        ls.fadeDuration = transition.duration;
    }
    _slotsValid = false;
}

void Animator::AdvanceLayer(int layer, float deltaTime) {
    const AnimatorController::Layer& def = _controller->layers()[layer];
    LayerState& ls = _layers[layer];
    const double scaled = static_cast<double>(deltaTime) * _speed;

    if (ls.next >= 0) { // a cross-fade runs to its end before the next transition is taken
        // Both states keep playing at their own speeds during the fade; a negative speed holds at
        // 0 rather than giving a negative time.
        ls.time = std::max(0.0, ls.time + scaled * def.states[ls.state].speed);
        ls.nextTime = std::max(0.0, ls.nextTime + scaled * def.states[ls.next].speed);
        // The fade follows the animator's speed but not the states' speeds: at speed 2 a fade of
        // 0.5 takes 0.25 seconds of game time. Playing backwards does not undo it.
        ls.fadeElapsed += static_cast<float>(std::max(0.0, scaled));
        if (ls.fadeElapsed >= ls.fadeDuration) {
            // The target takes over with the time it has already played, so it does not start
            // again when the fade ends.
            ls.state = ls.next;
            ls.time = ls.nextTime;
            ls.next = -1;
            _slotsValid = false;
        }
        return;
    }

    const AnimatorController::State& current = def.states[ls.state];
    // Kept from before the advance, because an exit time on a looping state is found by comparing
    // the times on both sides of it.
    const double previous = ls.time;
    ls.time = std::max(0.0, ls.time + scaled * current.speed);

    // The order of the list is the priority: the first transition that qualifies is taken and the
    // rest are not looked at in this evaluation.
    for (int index : current.transitions) {
        const AnimatorController::Transition& t = def.transitions[static_cast<std::size_t>(index)];
        if (t.hasExitTime &&
            !ExitTimeReached(t.exitTime, previous / current.length, ls.time / current.length, current.loop))
            continue;
        if (!ConditionsHold(t)) continue;
        for (const AnimatorController::Condition& c : t.conditions)
            if (c.type == AnimatorParameterType::Trigger) _values[c.parameter].b = false;
        // The tested triggers are cleared before entering. Parameters are shared by all layers and
        // layers advance in order, so a trigger used up by layer 0 is already unset when layer 1
        // tests it in the same evaluation.
        Enter(layer, t);
        break;
    }
}

Transform* Animator::Bind(int path) {
    const Binding& binding = _bindings[path];
    // The record is asked before the pointer is used, since the transform may be gone. A path that
    // named no object has a null pointer and is searched for again on every call, so a child that
    // appears later is picked up.
    if (binding.transform && binding.life->alive) return binding.transform;
    return Rebind(path);
}

Transform* Animator::Rebind(int path) {
    Binding& binding = _bindings[path];
    const std::string& name = _controller->paths()[static_cast<std::size_t>(path)];
    Transform* found = name.empty() ? &transform() : transform().Find(name);
    if (found) {
        binding.transform = found;
        binding.life = found->liveness();
        // Whatever rotation the object has at this moment becomes the rest rotation, so a first
        // binding must come before the first pose is written.
        binding.restEuler = found->localEulerAngles();
    } else {
        binding.transform = nullptr;
        binding.life = nullptr;
    }
    // Done after binding.life has moved on to the new record, as replacing the handle gives up the
    // hold on the old one.
    _retained[static_cast<std::size_t>(path)] = found;
    return found;
}

Animator::Scratch& Animator::scratch() {
    thread_local Scratch shared; // per thread: runtimes may run side by side
    return shared;
}

void Animator::Sample(const AnimatorController::State& state, double time, Pose* into) const {
    // A state without a clip sets no mask bits, so it leaves the pose below it unchanged.
    if (!state.clip) return;
    const float clipTime = state.clip->ClipTime(time);
    for (const AnimatorController::Channel& channel : state.channels) {
        assert(_slotOf[channel.path] >= 0 && "the slots are those of the states playing");
        // `into` is indexed by slot, not by path. The caller clears the masks first; bits are only
        // added here.
        Pose& pose = into[_slotOf[channel.path]];
        pose.values[static_cast<int>(channel.property)] = channel.curve->Evaluate(clipTime);
        pose.mask |= Bit(channel.property);
    }
}

void Animator::SampleLayer(int layer, const Pose* base, Pose* into) const {
    const AnimatorController::Layer& def = _controller->layers()[layer];
    const LayerState& ls = _layers[layer];
    const auto slots = static_cast<std::size_t>(_slotCount);
    // Clearing the masks is enough: the values may be left over from another animator, but they
    // are read only where a bit is set.
    for (std::size_t i = 0; i < slots; ++i) into[i].mask = 0;
    if (ls.next < 0) {
        Sample(def.states[ls.state], ls.time, into);
        return;
    }
    // A cross-fade: a property only one of the two states animates fades from or to the value
    // it has below this layer.
    Pose* from = scratch().fromPose.data();
    Pose* to = scratch().toPose.data();
    for (std::size_t i = 0; i < slots; ++i) from[i].mask = to[i].mask = 0;
    Sample(def.states[ls.state], ls.time, from);
    Sample(def.states[ls.next], ls.nextTime, to);
    // 0.1 elapsed of a 0.4 fade gives t = 0.25.
    const float t = ls.fadeDuration > 0.0f ? Mathf::Clamp01(ls.fadeElapsed / ls.fadeDuration) : 1.0f;
    for (std::size_t i = 0; i < slots; ++i) {
        into[i].mask = from[i].mask | to[i].mask;
        ForEachBit(into[i].mask, [&, i](int p) {
            // If only the old state drives a property, with 4 over a base of 0, then at t = 0.25
            // the result is 4 + (0 - 4) * 0.25 = 3, and it reaches the base value as the fade
            // ends.
            const float a = from[i].mask & (1u << p) ? from[i].values[p] : base[i].values[p];
            const float b = to[i].mask & (1u << p) ? to[i].values[p] : base[i].values[p];
            into[i].values[p] = Mathf::LerpUnclamped(a, b, t);
        });
    }
}

void Animator::AddSlots(const AnimatorController::State& state) {
    for (const AnimatorController::Channel& channel : state.channels) {
        int& slot = _slotOf[channel.path];
        // Several states and layers may animate one path; they share its slot, and the mask
        // gathers every property any of them writes.
        if (slot < 0) {
            slot = _slotCount++;
            _slots[slot] = {channel.path, 0};
        }
        _slots[slot].mask |= Bit(channel.property);
    }
}

void Animator::RebuildSlots() {
    // Only the paths that the states playing now animate can change: each gets a slot, in the
    // order the layers and their states first name it. Higher layers without weight play no part.
    for (int i = 0; i < _slotCount; ++i) _slotOf[_slots[i].path] = -1;
    _slotCount = 0;
    for (int layer = 0; layer < _layerCount; ++layer) {
        const LayerState& ls = _layers[layer];
        // ApplyPose skips layers by the same test. The two must agree, or Sample would meet a path
        // whose slot is -1.
        if (layer > 0 && ls.weight <= 0.0f) continue;
        const AnimatorController::Layer& def = _controller->layers()[layer];
        AddSlots(def.states[ls.state]);
        if (ls.next >= 0) AddSlots(def.states[ls.next]);
    }
    _slotsValid = true;
}

void Animator::PrefetchState() const {
    const char* at = reinterpret_cast<const char*>(_block.get());
    // Without a controller _prefetchSize is 0, so the null block is not touched.
    for (std::size_t offset = 0; offset < _prefetchSize; offset += 64) __builtin_prefetch(at + offset);
}

void Animator::PrefetchTargets() const {
    // A transform destroyed since it was bound is only fetched here, never read: Bind looks at
    // its record first.
    for (int i = 0; i < _slotCount; ++i) {
        const Binding& binding = _bindings[_slots[i].path];
        if (!binding.transform) continue;
        __builtin_prefetch(binding.life);
        const char* at = reinterpret_cast<const char*>(binding.transform);
        for (std::size_t offset = 0; offset < sizeof(Transform); offset += 64) __builtin_prefetch(at + offset);
    }
}

void Animator::ApplyPose() {
    if (_pathCount == 0) return;
    // Every path is bound once, so that each keeps the rest rotation it had before the first pose.
    if (!_bound) {
        for (int i = 0; i < _pathCount; ++i) (void)Rebind(i);
        _bound = true;
    }
    if (!_slotsValid) RebuildSlots();
    const auto slots = static_cast<std::size_t>(_slotCount);
    if (slots == 0) return;

    // Each slot starts from the values its transform has now, for the properties the layers write
    // there: what a layer leaves out, or blends in by less than all of its weight, keeps them.
    Scratch& work = scratch();
    // The buffers only grow, up to the most slots an animator on this thread has needed, so later
    // evaluations seldom allocate.
    if (work.pose.size() < slots) {
        work.pose.resize(slots);
        work.layerPose.resize(slots);
        work.fromPose.resize(slots);
        work.toPose.resize(slots);
        work.targets.resize(slots);
    }
    Pose* pose = work.pose.data();
    Pose* layerPose = work.layerPose.data();
    Transform** targets = work.targets.data();
    for (std::size_t i = 0; i < slots; ++i) {
        const Slot& slot = _slots[i];
        pose[i].mask = 0;
        // The result is kept in targets so that the writing loop below uses the same transform. A
        // slot without one stays in the arrays, to keep the indices aligned, and is skipped when
        // writing.
        Transform* t = targets[i] = Bind(slot.path);
        if (!t) continue;
        float* v = pose[i].values;
        if (slot.mask & kPositionBits) {
            const Vector3 position = t->localPosition();
            v[0] = position.x, v[1] = position.y, v[2] = position.z;
        }
        if (slot.mask & kRotationBits) {
            // Angles come from the binding rather than from the present rotation: a quaternion can
            // read back as other angles for the same rotation, and the axes no clip drives could
            // then jump.
            const Vector3 euler = _bindings[slot.path].restEuler;
            v[3] = euler.x, v[4] = euler.y, v[5] = euler.z;
        }
        if (slot.mask & kScaleBits) {
            const Vector3 scale = t->localScale();
            v[6] = scale.x, v[7] = scale.y, v[8] = scale.z;
        }
        // Activity blends as a number: an active object starts at 1, and a higher layer that says
        // 0 with weight 0.4 brings it to 0.6, which still counts as active below.
        if (slot.mask & kActiveBit) v[9] = t->gameObject().activeSelf() ? 1.0f : 0.0f;
    }

    for (int layer = 0; layer < _layerCount; ++layer) {
        const float weight = layer == 0 ? 1.0f : _layers[layer].weight;
        if (weight <= 0.0f) continue;
        // `pose` already holds the result of the lower layers, so a cross-fade here falls back to
        // those values and not to the transform's own.
        SampleLayer(layer, pose, layerPose);
        for (std::size_t i = 0; i < slots; ++i) {
            float* values = pose[i].values;
            const float* layered = layerPose[i].values;
            // Only properties this layer drives are mixed: 2 below, 10 in the layer and weight
            // 0.25 give 4.
            ForEachBit(layerPose[i].mask, [&](int p) { values[p] = Mathf::LerpUnclamped(values[p], layered[p], weight); });
            // Collects what was really sampled; the writing loop touches only these properties.
            pose[i].mask |= layerPose[i].mask;
        }
    }

    // Activation runs other components' hooks, so it waits until every transform is written.
    std::vector<std::pair<Handle<GameObject>, bool>> activations;
    for (std::size_t i = 0; i < slots; ++i) {
        Transform* t = targets[i];
        const Pose& written = pose[i];
        if (!t || written.mask == 0) continue;
        const float* v = written.values;
        if (written.mask & kPositionBits) {
            Vector3 p{v[0], v[1], v[2]};
            if (!SameVector(p, t->localPosition())) t->SetLocalPosition(p);
        }
        if (written.mask & kRotationBits) {
            Quaternion q = Quaternion::Euler(v[3], v[4], v[5]);
            Quaternion c = t->localRotation();
            // Compared as quaternions because that is what the transform stores here; an unchanged
            // rotation causes no write.
            if (q.x != c.x || q.y != c.y || q.z != c.z || q.w != c.w) t->SetLocalRotation(q);
        }
        if (written.mask & kScaleBits) {
            Vector3 s{v[6], v[7], v[8]};
            if (!SameVector(s, t->localScale())) t->SetLocalScale(s);
        }
        if (written.mask & kActiveBit) {
            bool active = v[9] >= 0.5f;
            // A handle rather than a pointer, since the hooks run by one activation may destroy an
            // object further down the list.
            if (active != t->gameObject().activeSelf()) activations.emplace_back(&t->gameObject(), active);
        }
    }
    // From here on only the local list is used. The shared scratch buffers are no longer read, so
    // a hook that evaluates another animator on this thread can overwrite them.
    for (auto& [object, active] : activations)
        if (GameObject* go = object.get()) go->SetActive(active);
}

void Animator::Evaluate(float deltaTime) {
    if (!_controller) return;
    // Every layer advances before any pose is sampled, so the slots are rebuilt at most once for
    // all the changes of state. With a speed or deltaTime of 0 the times stand still, but
    // transitions are still tested and can be taken.
    for (int layer = 0; layer < _layerCount; ++layer) AdvanceLayer(layer, deltaTime);
    ApplyPose();
}

} // namespace Engine
