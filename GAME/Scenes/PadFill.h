// A stand-on pad's progress display: a filled image (a ring on the pad) from empty to full.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Tessera/Scripts/IdleArcade/IProgressUI.h"

namespace Engine {
class Image;
}

namespace GAME::Scenes {

class PadFill : public Engine::Behaviour, public Tessera::IdleArcade::IProgressUI {
public:
    Engine::Handle<Engine::Image> fill; // an image of the Filled kind

    // 0 (empty) .. 1 (full), shown as the image's fill amount.
    void SetProgress(float progress) override;
    [[nodiscard]] float progress() const { return _progress; }

private:
    float _progress = 0.0f;
};

} // namespace GAME::Scenes
