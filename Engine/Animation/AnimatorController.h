// A checked animator controller, shared by every animator (and template) that uses it: names
// resolved to indices and hashes, and each state's curves bound to the controller's paths.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimatorControllerDef.h"

namespace Engine {

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        int parameter = 0;       // index into parameters()
        float threshold = 0.0f;
        AnimatorParameterType type = AnimatorParameterType::Bool; // the parameter's
        int integerThreshold = 0; // the threshold rounded, for Equals / NotEqual
    };
    // One curve of a state's clip, on one of the controller's paths.
    struct Channel {
        int path = 0;            // index into paths()
        AnimatedProperty property = AnimatedProperty::LocalPositionX;
        const AnimationCurve* curve = nullptr; // owned by the state's clip
    };
    struct State {
        std::string name;
        int nameHash = 0;
        int fullPathHash = 0;    // hash of "Layer.State"
        AnimationClipRef clip;
        float speed = 1.0f;
        float length = 1.0f;     // seconds: the clip's length, 1 without a clip
        bool loop = false;
        std::vector<Channel> channels;
        // The layer's transitions that may leave this state, as indices into its transitions in
        // the order they are checked: the any-state ones (but one back to this state unless it
        // may), then this state's own.
        std::vector<int> transitions;
    };
    struct Transition {
        int from = -1;           // state index; -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0.0f;
        float duration = 0.0f;
        float offset = 0.0f;
        bool canTransitionToSelf = false;
    };
    struct Layer {
        std::string name;
        float defaultWeight = 0.0f;
        std::vector<State> states;
        int defaultState = 0;
        std::vector<Transition> transitions; // any-state transitions first, then in definition order
    };

    // Throws std::invalid_argument naming the controller and the fault: no layers, a layer
    // without states, duplicate names, a transition to an unknown state or on an unknown
    // parameter, a condition mode that does not fit the parameter's kind, a transition with
    // neither condition nor exit time, or a value out of range.
    explicit AnimatorController(AnimatorControllerDef def);
    static std::shared_ptr<const AnimatorController> Create(AnimatorControllerDef def) {
        return std::make_shared<const AnimatorController>(std::move(def));
    }

    const std::string& name() const { return _name; }
    const std::vector<Parameter>& parameters() const { return _parameters; }
    const std::vector<Layer>& layers() const { return _layers; }
    // The distinct child paths the clips animate; "" is the animator's own object.
    const std::vector<std::string>& paths() const { return _paths; }

    // Index of the parameter with this hash, or -1.
    int FindParameter(int hash) const;
    // Index of the state with this name hash (or full path hash) on the layer, or -1.
    int FindState(int layer, int hash) const;
    int FindLayer(std::string_view name) const;

private:
    std::string _name;
    std::vector<Parameter> _parameters;
    std::vector<Layer> _layers;
    std::vector<std::string> _paths;
};

using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

} // namespace Engine
