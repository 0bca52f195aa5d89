// The injection container on the root of an instantiated template; it registers nothing.
#pragma once

#include "Tessera/Scripts/ComponentInjection/ComponentContainerBase.h"

namespace Tessera::ComponentInjection {

class TemplateComponentContainer : public ComponentContainerBase {
public:
    // Logs "inj" on every instantiation when set.
    bool debug = false;

    int ExecutionOrder() const override { return -1000; }

protected:
    // Injects the template's active components from the scene container's chain before their
    // own creation steps run.
    void Awake() override;
};

} // namespace Tessera::ComponentInjection
