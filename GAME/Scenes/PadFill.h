// A stand-on pad's progress display: a disc on the pad that grows from nothing to the pad's full
// ring as the pad fills.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/IdleArcade/IProgressUI.h"

namespace Engine {
class Transform;
}

namespace GAME::Scenes {

class PadFill : public Engine::Behaviour, public Tessera::IdleArcade::IProgressUI {
public:
    Engine::Handle<Engine::Transform> fill; // the disc, lying in its local XY plane; scaled in that plane

    // 0 (empty) .. 1 (full).
    void SetProgress(float progress) override;
    [[nodiscard]] float progress() const { return _progress; }

private:
    float _progress = 0.0f;
};

} // namespace GAME::Scenes
