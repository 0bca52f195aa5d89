// Frames the fighting: moves the battle camera (its direction and lens kept) so that every unit
// still standing fits the part of the screen that the top bar and the shown pop-ups leave free,
// near enough that the figures read; it eases toward that framing as the armies move and thin.
#pragma once

#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector3.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

namespace Engine {
struct CameraView;
}
namespace GAME::Enemies {
class EnemyArmyManager;
}
namespace GAME::Player {
class PlayerArmyManager;
}

namespace GAME::Scenes {

// A box in the world: min and max corners.
struct WorldBox {
    Engine::Vector3 min;
    Engine::Vector3 max;
};

class CameraFraming : public Engine::Behaviour {
public:
    // While one of these is shown, the bottom `bottomCover` of the screen is kept free too (the
    // shop's sheet, the fight button).
    std::vector<Engine::Handle<Engine::GameObject>> raisedWhile;
    float topCover = 0.17f;     // share of the screen's height under the top bar, 0..1
    float bottomCover = 0.34f;  // share kept free while a pop-up of raisedWhile shows, 0..1
    float sideMargin = 0.03f;   // share of the width left free at either side, 0..0.5
    float padding = 0.8f;       // world units of ground kept round the outermost units, >= 0
    float minWidth = 8.0f;      // the narrowest strip framed across, world units, > 0
    // Of 40 units or more, this share of the outermost on each side of each axis may be left out
    // of the frame, so that a few stragglers do not hold the camera off the fighting, 0..0.25.
    float stragglers = 0.04f;
    float figureHeight = 1.6f;  // world units over the ground a figure may reach, >= 0
    float followRate = 1.6f;    // 1/s: the share of the way to the framing covered per second;
                                // moving out to take in a unit comes three times as fast
    float refitSeconds = 0.1f;  // game time between two findings of the framing, >= 0
    // The ground framed while no unit stands (a scene before its armies are placed).
    Engine::Rect field{-15, -20, 30, 40}; // x, z, width, depth in world units

    // The camera position from which `view` (its rotation, lens and viewport) sees all of `box`
    // within `allowed` (a viewport rectangle, 0..1 from the bottom-left), centred in it.
    [[nodiscard]] static Engine::Vector3 Fit(const Engine::CameraView& view, const WorldBox& box, Engine::Rect allowed);

    // The box of the standing units of both armies (but the stragglers), padded and widened to
    // minWidth; the field when none stands.
    [[nodiscard]] WorldBox Subjects() const;

protected:
    void LateUpdate() override;

private:
    Tessera::ComponentInjection::ComponentInject<Player::PlayerArmyManager> _playerArmyManager;
    Tessera::ComponentInjection::ComponentInject<Enemies::EnemyArmyManager> _enemyArmyManager;
    bool _placed = false;
    bool _raised = false;
    float _sinceFit = 0.0f;
    Engine::Vector3 _goal;
};

} // namespace GAME::Scenes
