// Puts the scenes' screens and pop-ups on the back key's stack, each with its way out.
#pragma once

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/UI/BackKeyPopUp.h"

namespace GAME::Scenes {

// The back key closes `screen` (while it is the one opened last) by calling `handler` of
// `target`, the handler its own button runs.
template <class T>
UI::BackKeyPopUp& CloseOnBack(const Engine::Handle<Engine::GameObject>& screen, T& target, void (T::*handler)()) {
    auto& popUp = screen->AddComponent<UI::BackKeyPopUp>();
    Engine::Handle<T> handle(&target);
    popUp.onBack.AddListener(popUp, [handle, handler] {
        if (T* t = handle.get()) (t->*handler)();
    });
    return popUp;
}

// A step the back key cannot skip: while `screen` is the one opened last the back key does
// nothing (it neither closes it nor quits).
inline UI::BackKeyPopUp& BlockBack(const Engine::Handle<Engine::GameObject>& screen) {
    auto& popUp = screen->AddComponent<UI::BackKeyPopUp>();
    popUp.BlockBackButton(true);
    return popUp;
}

} // namespace GAME::Scenes
