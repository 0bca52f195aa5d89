// Checking an animator controller definition and resolving its names.
#include "Engine/Animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Engine/Animation/AnimatorHash.h"

namespace Engine {

namespace {

// Turns an animator controller definition into tables that refer to each other by index. The
// constructor works in dependency order: parameters first, then for each layer its states, its
// transitions and lastly the list of transitions that may leave each state, because each step
// looks up what earlier ones stored. A broken rule throws out of the constructor, so no
// half-checked controller exists. The curve paths are collected in one list shared by all layers.
// The Find functions are linear searches that return -1 when nothing matches, and the constructor
// uses two of them itself.
bool FitsKind(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
        return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
        return type == AnimatorParameterType::Int;
    }
    return false;
}

// The finite test matters when max is INFINITY: there is then no upper limit, yet an infinite
// value is still refused, as is NaN.
bool InRange(float value, float min, float max) { return std::isfinite(value) && value >= min && value <= max; }

} // namespace

AnimatorController::AnimatorController(AnimatorControllerDef def) : _name(std::move(def.name)) {
    auto fail = [this](const std::string& what) {
        throw std::invalid_argument("AnimatorController '" + _name + "': " + what);
    };

    for (AnimatorParameterDef& p : def.parameters) {
        if (p.name.empty()) fail("a parameter has no name");
        int hash = AnimatorNameHash(p.name);
        // Both tests are needed: FindParameter sees only the hash, so two different names with one
        // hash would make the later parameter unreachable.
        for (const Parameter& other : _parameters) {
            if (other.name == p.name) fail("parameter '" + p.name + "' is declared twice");
            if (other.hash == hash) fail("parameters '" + other.name + "' and '" + p.name + "' have the same hash");
        }
        _parameters.push_back({std::move(p.name), hash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }

    if (def.layers.empty()) fail("it has no layers");
    for (AnimatorLayerDef& layerDef : def.layers) {
        Layer layer;
        layer.name = std::move(layerDef.name);
        const std::string where = " on layer '" + layer.name + "'";
        // The layer joins _layers only at the end of this loop, so the search meets earlier layers
        // and not this one.
        if (FindLayer(layer.name) >= 0) fail("layer '" + layer.name + "' is declared twice");
        if (!InRange(layerDef.defaultWeight, 0.0f, 1.0f)) fail("the default weight" + where + " is not within 0..1");
        layer.defaultWeight = layerDef.defaultWeight;
        if (layerDef.states.empty()) fail("there are no states" + where);

        for (AnimatorStateDef& s : layerDef.states) {
            State state;
            state.name = std::move(s.name);
            state.nameHash = AnimatorNameHash(state.name);
            state.fullPathHash = AnimatorNameHash(layer.name + "." + state.name);
            // Hashes are compared instead of names, so two different names that hash alike are
            // refused too and a name hash picks at most one state by name in a layer.
            for (const State& other : layer.states)
                if (other.nameHash == state.nameHash) fail("state '" + state.name + "' is declared twice" + where);
            // Zero and negative speeds pass; only infinities and NaN are refused.
            if (!std::isfinite(s.speed)) fail("state '" + state.name + "' has no finite speed");
            state.speed = s.speed;
            state.clip = std::move(s.clip);
            state.length = state.clip ? state.clip->length() : 1.0f;
            state.loop = state.clip && state.clip->loop();
            if (state.clip) {
                for (const AnimationBinding& binding : state.clip->curves()) {
                    // Paths are numbered by first appearance across the whole controller: clips
                    // animating "Arm", "Leg" and then "Leg" again get indices 0, 1 and 1. Entries
                    // are only appended, so indices already stored in channels stay valid.
                    auto it = std::find(_paths.begin(), _paths.end(), binding.path);
                    if (it == _paths.end()) it = _paths.insert(_paths.end(), binding.path);
                    state.channels.push_back({static_cast<int>(it - _paths.begin()), binding.property, &binding.curve});
                }
            }
            layer.states.push_back(std::move(state));
        }

        // Needs the layer's full state list, so it is used only after the loop above; a transition
        // may therefore name a state declared later. The final return only satisfies the return
        // type, since fail throws.
        auto stateIndex = [&](const std::string& name, const char* role) {
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == name) return static_cast<int>(i);
            fail(std::string(role) + " state '" + name + "' does not exist" + where);
            return -1;
        };
        // Index 0 is valid here because a layer without states was refused above.
        layer.defaultState = layerDef.defaultState.empty() ? 0 : stateIndex(layerDef.defaultState, "default");

        // Sorting into two lists puts any-state transitions first while each group keeps its
        // definition order. A->B, any->C, B->A ends up as any->C, A->B, B->A with indices 0, 1, 2.
        std::vector<Transition> fromAny, fromState;
        for (AnimatorTransitionDef& t : layerDef.transitions) {
            Transition transition;
            transition.from = t.from.empty() ? -1 : stateIndex(t.from, "source");
            transition.to = stateIndex(t.to, "target");
            const std::string which = " in the transition " + (t.from.empty() ? std::string("from any state") : t.from) +
                                      " -> " + t.to + where;
            for (const AnimatorConditionDef& c : t.conditions) {
                int index = FindParameter(AnimatorNameHash(c.parameter));
                // The name is compared as well, because an undeclared name could share its hash
                // with a declared parameter and silently bind to it.
                if (index < 0 || _parameters[index].name != c.parameter)
                    fail("parameter '" + c.parameter + "' does not exist" + which);
                if (!FitsKind(c.mode, _parameters[index].type))
                    fail("the condition on '" + c.parameter + "' does not fit its kind" + which);
                // Halves round away from zero, so a threshold of 2.5 gives the integer 3 and -2.5
                // gives -3.
                transition.conditions.push_back({c.mode, index, c.threshold, _parameters[index].type,
                                                 static_cast<int>(std::lround(c.threshold))});
            }
            if (t.exitTime && !InRange(*t.exitTime, 0.0f, INFINITY)) fail("the exit time is negative" + which);
            if (transition.conditions.empty() && !t.exitTime) fail("there is neither a condition nor an exit time" + which);
            if (!InRange(t.duration, 0.0f, INFINITY)) fail("the duration is negative" + which);
            if (!InRange(t.offset, 0.0f, 1.0f)) fail("the offset is not within 0..1" + which);
            transition.hasExitTime = t.exitTime.has_value();
            // An exit time of 0 and no exit time both store 0 here; hasExitTime tells them apart.
            transition.exitTime = t.exitTime.value_or(0.0f);
            transition.duration = t.duration;
            transition.offset = t.offset;
            transition.canTransitionToSelf = t.canTransitionToSelf;
            (transition.from < 0 ? fromAny : fromState).push_back(std::move(transition));
        }
        layer.transitions = std::move(fromAny);
        for (Transition& t : fromState) layer.transitions.push_back(std::move(t));
        // Runs once the combined order is final, since the states store positions in it. With
        // any->C, A->B, B->A, state A gets 0 and 1, B gets 0 and 2, and C gets none unless any->C
        // may restart it.
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            const int state = static_cast<int>(s);
            for (std::size_t i = 0; i < layer.transitions.size(); ++i) {
                const Transition& t = layer.transitions[i];
                // The self flag counts only for any-state transitions; one written explicitly from
                // a state to itself is kept whatever the flag says.
                const bool leaves = t.from < 0 ? t.to != state || t.canTransitionToSelf : t.from == state;
                if (leaves) layer.states[s].transitions.push_back(static_cast<int>(i));
            }
        }
        _layers.push_back(std::move(layer));
    }
}

int AnimatorController::FindParameter(int hash) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, int hash) const {
    // An invalid layer index gives the same -1 as an unknown state.
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const std::vector<State>& states = _layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace Engine
