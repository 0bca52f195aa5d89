// The follow camera of a scene with a walking player character: it eases towards a fixed offset
// from the followed object, glides to a point of interest and back on request, and zooms by
// narrowing its field of view.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace GAME::Core::Camera {

// Every physics step (dt the fixed step), in this order:
//  1. The glide: after `delay` seconds the follow goal moves from the followed object towards
//     the temporary point along a smoothstep over `interval` seconds, stays there while the hold
//     timer counts down, then glides back over the same interval. A point set with a negative
//     hold and none pending is let go as soon as its glide ends.
//  2. The camera closes damping × dt (at most all) of the distance to the goal, the followed
//     object's position + offset + the glide's displacement, so it never overshoots.
//  3. The zoom: a transition eases the zoom factor along a smoothstep over its interval (the
//     field of view is the starting one over the zoom); once it has ended, a pending return
//     counts down and then eases the zoom back to 1 over the last interval given.
// The camera never turns; its orientation is set in the scene. The orthographic size is never
// changed. A new request restarts its activity from where things stand.
class CameraScript : public Engine::Behaviour {
public:
    float damping = 1.5f;           // share of the distance closed per second, >= 0
    Engine::Vector3 offset;         // camera position relative to the followed object, world units
    Engine::Handle<Engine::Transform> targetObject; // the followed object

    // Zooms to `zoom` (2 halves the field of view) over `interval` seconds (0: no transition);
    // a hold of 0 or more returns to zoom 1 that many seconds after the transition ends, a
    // negative one leaves a pending return as it is.
    void SetZoom(float zoom, float interval, float autoReturnTimer);
    // Glides to where tempTarget stands now (later moves of it are not followed) over `interval`
    // seconds after `delay` seconds; a hold of 0 or more glides back that long after arriving, a
    // negative one leaves a pending hold as it is.
    void SetTemporaryTarget(Engine::Transform& tempTarget, float interval, float delay, float autoReturnTimer);
    // Off restores the offset set in the scene; the mode is a flag that nothing else reads.
    void SetAdvShopCameraMode(bool value);

    [[nodiscard]] float zoom() const { return _zoom; }
    [[nodiscard]] bool hasTemporaryTarget() const { return static_cast<bool>(_temporaryTarget); }
    // The glide's displacement of the follow goal, world units.
    [[nodiscard]] Engine::Vector3 temporaryShift() const { return _addTempPos; }
    [[nodiscard]] bool shopCameraMode() const { return _lockZ; }

    // Smoothstep of t clamped to 0..1.
    [[nodiscard]] static float SmoothStep(float t);

protected:
    // Records the offset set in the scene.
    void Awake() override;
    // Takes the camera of its object with its starting field of view and orthographic size.
    void Start() override;
    void FixedUpdate() override;

private:
    void ReturnCameraToPlayer(float interval);
    void TemporaryTargetControl(Engine::Vector3 followed, Engine::Vector3 lockVector, float deltaTime);
    void ZoomControl(float deltaTime);

    float _lastZoom = 1.0f;
    float _zoom = 1.0f;
    float _targetZoom = 1.0f;
    float _targetZoomTimer = 0.0f;
    float _targetZoomInterval = 0.0f;
    float _targetZoomStore = 0.0f;
    float _initialOrthSize = 0.0f;
    float _initialFOV = 60.0f;
    float _autoReturnTimer = 0.0f;
    Engine::Vector3 _addTempPos;
    Engine::Vector3 _targetAbsolutePos;
    float _targetPosShift = 0.0f;
    float _targetPosIntervalStore = 0.0f;
    float _targetPosDelay = 0.0f;
    float _targetPosTimer = 0.0f;
    float _targetPosInterval = 0.0f;
    float _autoReturnPosTimer = -1.0f;
    Engine::Handle<Engine::Transform> _temporaryTarget;
    Engine::Handle<Engine::Camera> _camera;
    Engine::Vector3 _initialOffset;
    bool _lockZ = false;
};

} // namespace GAME::Core::Camera
