// The base of the framework's pop-up windows and the one stack of open pop-ups that the back key
// closes from the top.
#pragma once

#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Tessera::UI {

// A pop-up opens and closes by setting the "Show" bool of the animator on its own object (the
// clips of that animator are the pop-up's look). Back-closable pop-ups (hideOnAndroidBack) go onto
// one stack per thread (that of the runtime current on it), oldest first, so that the game manager's back key can close
// the one opened last. The stack outlives scene loads: an entry whose object was destroyed stays
// until Hide() or ClearPopUpQueue() removes it, and reads as no pop-up.
//
// Derived classes put their own preparation into BeforeShow and BeforeHide and are opened and
// closed through Show and Hide; one that overrides Awake calls PopUpBase::Awake first.
class PopUpBase : public Engine::Behaviour {
public:
    static constexpr int ShowValue = Engine::Animator::StringToHash("Show");

    bool hideOnAndroidBack = true; // takes part in the stack, and so in back-key closing

protected:
    virtual void BeforeShow() = 0;
    virtual void BeforeHide() = 0;

public:
    // BeforeShow, the animator's Show to true, then (if back-closable) onto the top of the stack;
    // a pop-up shown twice is on the stack twice.
    virtual void Show();
    // Nothing while the back button is blocked; otherwise BeforeHide, Show to false, and (if
    // back-closable) the pop-up's first entry off the stack.
    virtual void Hide();
    // While blocked, Hide() does nothing, the back key's included.
    void BlockBackButton(bool value) { _blockedBackButton = value; }
    bool backButtonBlocked() const { return _blockedBackButton; }

    // The top of the stack, or null when it is empty or its pop-up has been destroyed.
    static PopUpBase* GetLastOpenedPopUp();
    // Forgets the order of every open pop-up; none is hidden.
    static void ClearPopUpQueue();
    // The number of entries, destroyed pop-ups' included.
    static std::size_t openedPopUpCount();

protected:
    // Takes the animator of this object; when there is none the engine adds one, and an animator
    // without a controller gets one that has the "Show" bool and nothing else.
    void Awake() override;
    // The pop-up's first entry off the stack (nothing if absent), whatever the block: for a
    // derived pop-up whose object was hidden by other means than Hide().
    void RemoveFromStack();
    Engine::Animator* animator() const { return _animator.get(); }

private:
    void SetShown(bool shown);
    // Created on first use and never replaced.
    static std::vector<Engine::Handle<PopUpBase>>& _popUpBootstrap();

    Engine::Handle<Engine::Animator> _animator;
    bool _blockedBackButton = false;
};

} // namespace Tessera::UI
