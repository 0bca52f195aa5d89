// Revealing and hiding a group of objects.
#include "Tessera/Scripts/AdaptiveEnvironment/EnvironmentActivator.h"

#include <utility>

namespace Tessera::AdaptiveEnvironment {

// Switches the listed objects on or off, skipping those whose handle yields nothing. Show first
// offers the reveal to StartShowEffect and activates the objects itself when that declines.
void EnvironmentActivator::Show(bool silent, ShowCallback callback) {
    // The callback is passed as a copy, so it can still run below if the effect declines.
    if (!silent && StartShowEffect(objectsToShow, callback)) return;
    for (const Engine::Handle<Engine::GameObject>& object : objectsToShow)
        if (Engine::GameObject* go = object.get()) go->SetActive(true);
    if (callback) callback();
}

void EnvironmentActivator::Hide() {
    for (const Engine::Handle<Engine::GameObject>& object : objectsToShow)
        if (Engine::GameObject* go = object.get()) go->SetActive(false);
}

bool EnvironmentActivator::StartShowEffect(const std::vector<Engine::Handle<Engine::GameObject>>& objects, ShowCallback callback) {
    (void)objects;
    (void)callback;
    return false;
}

} // namespace Tessera::AdaptiveEnvironment
