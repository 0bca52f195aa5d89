// The pop-up stack.
#include "Tessera/Scripts/UI/PopUpBase.h"

#include <algorithm>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/GameObject.h"

namespace Tessera::UI {
namespace {

// Two motionless states switched by "Show"; scenes give pop-ups controllers with their clips.
const Engine::AnimatorControllerRef& ShowOnlyController() {
    // Built once and shared by every pop-up whose animator came without a controller.
    static const Engine::AnimatorControllerRef controller = Engine::AnimatorController::Create({
        .name = "PopUp",
        .parameters = {{.name = "Show", .type = Engine::AnimatorParameterType::Bool}},
        .layers = {{.name = "Base",
                    .states = {{.name = "Hidden"}, {.name = "Shown"}},
                    .transitions = {{.from = "Hidden", .to = "Shown", .conditions = {{.mode = Engine::AnimatorConditionMode::If, .parameter = "Show"}}},
                                    {.from = "Shown", .to = "Hidden", .conditions = {{.mode = Engine::AnimatorConditionMode::IfNot, .parameter = "Show"}}}}}},
    });
    return controller;
}

} // namespace

// The stack of the calling thread: pop-ups belong to the runtime current on it.
std::vector<Engine::Handle<PopUpBase>>& PopUpBase::_popUpBootstrap() {
    thread_local std::vector<Engine::Handle<PopUpBase>> stack;
    return stack;
}

void PopUpBase::Awake() {
    Engine::Animator* animator = GetComponent<Engine::Animator>();
    if (!animator) animator = &gameObject().AddComponent<Engine::Animator>();
    // A controller already set is kept; it needs a "Show" bool, because SetShown drives nothing
    // else.
    if (!animator->controller()) animator->SetController(ShowOnlyController());
    _animator = animator;
}

void PopUpBase::Show() {
    // The hook runs before the animator changes, so a derived pop-up can fill in its content
    // before the opening starts.
    BeforeShow();
    SetShown(true);
    if (hideOnAndroidBack) _popUpBootstrap().emplace_back(this);
}

void PopUpBase::Hide() {
    // Returning here skips the hook and the stack as well, so a blocked pop-up keeps its place and
    // stays the back key's target if it is on top.
    if (_blockedBackButton) return;
    BeforeHide();
    SetShown(false);
    // The flag is read both here and in Show, so keep it unchanged while the pop-up is open;
    // clearing it in between would leave the entry on the stack.
    if (hideOnAndroidBack) RemoveFromStack();
}

void PopUpBase::RemoveFromStack() {
    auto& stack = _popUpBootstrap();
    // The search runs from the oldest entry: with A, B, A on the stack, removing A leaves B, A,
    // and A is still on top.
    auto it = std::find_if(stack.begin(), stack.end(), [this](const Engine::Handle<PopUpBase>& entry) { return entry == this; });
    if (it != stack.end()) stack.erase(it);
}

void PopUpBase::SetShown(bool shown) {
    if (Engine::Animator* a = _animator.get()) a->SetBool(ShowValue, shown);
}

PopUpBase* PopUpBase::GetLastOpenedPopUp() {
    const auto& stack = _popUpBootstrap();
    // Only the top entry is looked at, so a destroyed pop-up there gives null even when live ones
    // lie beneath it.
    return stack.empty() ? nullptr : stack.back().get();
}

void PopUpBase::ClearPopUpQueue() { _popUpBootstrap().clear(); }

std::size_t PopUpBase::openedPopUpCount() { return _popUpBootstrap().size(); }

} // namespace Tessera::UI
