// Creation steps of the three injection containers.
#include <stdexcept>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Tessera/Scripts/ComponentInjection/PersistentComponentContainer.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"
#include "Tessera/Scripts/ComponentInjection/TemplateComponentContainer.h"

namespace Tessera::ComponentInjection {

// One locator per thread, as the runtime that is current is per thread: the containers of a
// runtime on another thread are none of this one's.
Basic::Storage<PersistentComponentContainer>& PersistentComponentContainer::Instance() {
    thread_local Basic::Storage<PersistentComponentContainer> instance;
    return instance;
}

Basic::Storage<SceneComponentContainer>& SceneComponentContainer::Instance() {
    thread_local Basic::Storage<SceneComponentContainer> instance;
    return instance;
}

void PersistentComponentContainer::Awake() {
    Engine::Runtime& rt = runtime();
    if (rt.FindObjectsOfType<PersistentComponentContainer>().size() > 1) {
        // At once: the copy's services must not wake, start or update even for one frame.
        rt.DestroyImmediate(gameObject());
        return;
    }
    rt.DontDestroyOnLoad(gameObject());
    RegisterServices();
    InjectServices(AllActiveScriptedComponents());
}

void SceneComponentContainer::Awake() {
    if (runtime().FindObjectsOfType<SceneComponentContainer>().size() >= 2)
        throw std::runtime_error("There are more than one ComponentContainer in scene!");
    SetParentContainer(PersistentComponentContainer::Container());
    RegisterServices();
    InjectServices(AllActiveScriptedComponents());
}

void TemplateComponentContainer::Awake() {
    if (debug) Engine::Debug::Log("inj");
    SetParentContainer(SceneComponentContainer::Container());
    InjectServices(ScriptedComponentsOn(gameObject()));
    InjectServices(ScriptedComponentsUnder(gameObject()));
}

} // namespace Tessera::ComponentInjection
