// Reveals a group of scene objects at once, or through an effect of a derived activator.
#pragma once

#include <functional>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"

namespace Tessera::AdaptiveEnvironment {

class EnvironmentActivator : public Engine::Behaviour {
public:
    using ShowCallback = std::function<void()>;

    std::vector<Engine::Handle<Engine::GameObject>> objectsToShow;

    // Unless silent, a derived effect may take over (and call back itself when it is done);
    // otherwise every object is activated in place and the callback, if any, runs at once.
    void Show(bool silent, ShowCallback callback = {});
    // Deactivates every object.
    void Hide();

protected:
    // Starts the reveal effect; false when there is none (the base has none).
    virtual bool StartShowEffect(const std::vector<Engine::Handle<Engine::GameObject>>& objects, ShowCallback callback);
};

} // namespace Tessera::AdaptiveEnvironment
