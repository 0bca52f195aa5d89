// Definition of an animator controller: parameters, layers of states, and the transitions
// between states. AnimatorController checks it and resolves its names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationClip.h"

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
    std::string name = {};
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;   // for Bool; a trigger always starts unset
};

// If / IfNot test a bool or a trigger (a trigger passes If while it is set); Greater / Less
// compare an int or a float with the threshold; Equals / NotEqual compare an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorConditionDef {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter = {};
    float threshold = 0.0f;
};

struct AnimatorStateDef {
    std::string name = {};
    AnimationClipRef clip = {};       // null: a state without motion that lasts 1 s
    float speed = 1.0f;          // multiplies the animator's speed in this state; may be 0
};

// Fires when all its conditions hold (and, with an exit time, once the source state's
// normalised time reaches it); at most one transition per layer and frame. A trigger among
// the conditions is consumed when the transition fires.
struct AnimatorTransitionDef {
    std::string from = {};            // source state; empty: from any state (checked before the others)
    std::string to = {};
    std::vector<AnimatorConditionDef> conditions = {};
    std::optional<float> exitTime = {}; // normalised time of the source state, >= 0; for looping
                                   // states below 1 it passes each time the loop crosses it
    float duration = 0.0f;       // seconds of cross-fade, >= 0; 0 switches at once
    float offset = 0.0f;         // normalised time at which the target state starts, 0..1
    bool canTransitionToSelf = false; // for any-state transitions: may restart the current state
};

struct AnimatorLayerDef {
    std::string name = {};
    float defaultWeight = 0.0f;  // 0..1; layer 0 always applies fully
    std::vector<AnimatorStateDef> states = {}; // at least one
    std::string defaultState = {};    // the state the layer starts in; empty: the first
    std::vector<AnimatorTransitionDef> transitions = {};
};

struct AnimatorControllerDef {
    std::string name = {};
    std::vector<AnimatorParameterDef> parameters = {};
    std::vector<AnimatorLayerDef> layers = {}; // at least one
};

} // namespace Engine
