// A lazy locator for the one scene object of a kind.
#pragma once

#include "Engine/Core/Handle.h"
#include "Engine/Core/Runtime.h"

namespace Tessera::Basic {

template <class T>
class Storage {
public:
    // The held object; when there is none yet, or the engine has destroyed it since, the first
    // active object of kind T in the loaded scenes (or null) is found and held.
    T* GetItem() {
        if (!_item) {
            Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
            _item = runtime ? runtime->FindObjectOfType<T>() : nullptr;
        }
        return _item.get();
    }
    operator T*() { return GetItem(); } // NOLINT: stands wherever a T is expected

private:
    Engine::Handle<T> _item;
};

} // namespace Tessera::Basic
