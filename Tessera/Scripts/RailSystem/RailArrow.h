// RailArrow: an animated arrow that flows along a rail to show the player a path. Its mesh's bones
// (`points`) are carried along the rail by one RailPointController each, started one after another
// with the delays of `pointTimeOffset`, behind a head driven by `frontPoint`. The arrow fades in
// once the last point is moving and fades out when the head reaches the end; then it starts
// again, or, after FadeOut(true), its object is destroyed. Each fade takes a quarter second.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Color32.h"
#include "Engine/Rendering/Renderer.h"

namespace Tessera::RailSystem {

class Rail;
class RailPointController;

class RailArrow : public Engine::Behaviour {
public:
    Engine::Handle<Rail> rail;                         // the rail the arrow flows along
    Engine::Handle<Engine::Renderer> meshRenderer;     // the arrow's mesh, whose bones are the points
    std::vector<Engine::Handle<Engine::Transform>> points; // the bones that follow the head, in order
    // Seconds before each point starts, counted from the start of the previous one (the first
    // from the arrow's start); at most one entry per point.
    std::vector<float> pointTimeOffset;
    Engine::Handle<RailPointController> frontPoint;    // the head
    float speed = 2.0f;                                // cruise speed of the head and every point, units/s

    // Hides the mesh and runs the arrow from the rail's start: the head at full speed at once,
    // the points after their delays.
    void StartArrow();
    void ShowArrow();
    void HideArrow();
    // Fades the arrow out; at the end it restarts, or with `destroy` its object is destroyed.
    void FadeOut(bool destroy);
    // Replaces the rail; controllers already set up keep theirs.
    void AssignRail(Rail* newRail);

    bool active() const { return _active; }
    bool arrowShown() const { return _arrowShown; }
    const std::vector<Engine::Handle<RailPointController>>& railPointControllers() const { return _railPointControllers; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetAlpha(uint8_t alpha);

    Engine::Handle<Engine::Renderer> _arrowMaterial; // the renderer's own colour instance
    std::vector<Engine::Handle<RailPointController>> _railPointControllers;
    bool _active = false;
    bool _arrowShown = false;
    int32_t _nextPointToActivate = 0;
    float _arrowTimer = 0.0f;
    float _fadeOutPhase = 0.0f; // 0: not fading out; else the fade's progress 0..1
    float _fadeInPhase = 0.0f;  // 0: not fading in; else the fade's progress 0..1
    bool _deleteAfterFadeOut = false;
    Engine::Color32 _initialColor;
};

} // namespace Tessera::RailSystem
