// The injection container of a loaded scene; its parent is the persistent container.
#pragma once

#include "Tessera/Scripts/Basic/Storage.h"
#include "Tessera/Scripts/ComponentInjection/ComponentContainerBase.h"

namespace Tessera::ComponentInjection {

class SceneComponentContainer : public ComponentContainerBase {
public:
    static Basic::Storage<SceneComponentContainer>& Instance();
    static SceneComponentContainer* Container() { return Instance().GetItem(); }
    // A service registered directly in the scene container, or null; the persistent container
    // is not consulted.
    template <class T> static T* Service() {
        SceneComponentContainer* container = Container();
        return container ? container->GetService<T>() : nullptr;
    }

    int ExecutionOrder() const override { return -1001; }

protected:
    // Throws "There are more than one ComponentContainer in scene!" when the loaded scenes hold
    // two; otherwise registers its services and injects every active component of the loaded
    // scenes, the surviving ones included.
    void Awake() override;
};

} // namespace Tessera::ComponentInjection
