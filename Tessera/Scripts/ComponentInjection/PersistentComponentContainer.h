// The root of the injection chain: one per run, its object survives scene loads.
#pragma once

#include "Tessera/Scripts/Basic/Storage.h"
#include "Tessera/Scripts/ComponentInjection/ComponentContainerBase.h"

namespace Tessera::ComponentInjection {

class PersistentComponentContainer : public ComponentContainerBase {
public:
    static Basic::Storage<PersistentComponentContainer>& Instance();
    // The persistent container, found on demand (null when there is none).
    static PersistentComponentContainer* Container() { return Instance().GetItem(); }
    // A service registered directly in the persistent container, or null.
    template <class T> static T* Service() {
        PersistentComponentContainer* container = Container();
        return container ? container->GetService<T>() : nullptr;
    }

    int ExecutionOrder() const override { return -1002; }

protected:
    // A second persistent container destroys its whole object at once, before the components
    // under it wake, and does nothing else; the first keeps its object across scene loads,
    // registers its services and injects every active component of the loaded scenes.
    void Awake() override;
};

} // namespace Tessera::ComponentInjection
