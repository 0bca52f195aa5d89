// The follow camera.
#include "GAME/Scripts/Core/Camera/CameraScript.h"

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Camera.h"

namespace GAME::Core::Camera {

// Each physics step combines two timed activities with the follow movement: the glide writes a
// displacement that the follow goal adds, and the zoom sets the field of view. The public requests
// only load timers and targets, which FixedUpdate then plays out. In both activities a transition
// runs first and its interval drops to 0 at the end, which lets the hold timer start counting.
float CameraScript::SmoothStep(float t) {
    t = Engine::Mathf::Clamp01(t);
    return 3.0f * t * t - 2.0f * t * t * t;
}

void CameraScript::Awake() { _initialOffset = offset; }

void CameraScript::Start() {
    _camera = GetComponent<Engine::Camera>();
    if (const Engine::Camera* camera = _camera.get()) {
        _initialOrthSize = camera->orthographicSize;
        _initialFOV = camera->fieldOfView;
    }
}

void CameraScript::SetZoom(float zoom, float interval, float autoReturnTimer) {
    // Starting from the current zoom keeps a request made in mid-transition from jumping.
    _lastZoom = _zoom;
    _targetZoom = zoom;
    _targetZoomTimer = 0.0f;
    // The running interval is zeroed when the transition ends, so the copy keeps its length for
    // the return.
    _targetZoomInterval = _targetZoomStore = interval;
    if (autoReturnTimer >= 0.0f) _autoReturnTimer = autoReturnTimer;
}

void CameraScript::SetTemporaryTarget(Engine::Transform& tempTarget, float interval, float delay, float autoReturnTimer) {
    _temporaryTarget = &tempTarget;
    _targetAbsolutePos = tempTarget.position();
    _targetPosTimer = 0.0f;
    _targetPosInterval = _targetPosIntervalStore = interval;
    _targetPosDelay = delay;
    // The displacement starts again from 0, even when another glide was under way.
    _targetPosShift = 0.0f;
    if (autoReturnTimer >= 0.0f) _autoReturnPosTimer = autoReturnTimer;
}

void CameraScript::ReturnCameraToPlayer(float interval) {
    _temporaryTarget = nullptr;
    _targetPosDelay = 0.0f;
    _targetPosTimer = 0.0f;
    _targetPosInterval = _targetPosIntervalStore = interval;
    _targetPosShift = 0.0f;
    _autoReturnPosTimer = -1.0f;
}

void CameraScript::SetAdvShopCameraMode(bool value) {
    if (!value) offset = _initialOffset;
    _lockZ = value;
}

void CameraScript::FixedUpdate() {
    const float deltaTime = Engine::Time::deltaTime();
    const Engine::Transform* target = targetObject.get();
    // Without a target this makes the goal the camera's own position plus the glide, so it stands
    // still when none runs.
    const Engine::Vector3 followed = target ? target->position() : transform().position() - offset;
    TemporaryTargetControl(followed, {}, deltaTime);
    const Engine::Vector3 goal = followed + offset + _addTempPos;
    // With damping 1.5 and a step of 0.02 s, k is 0.03, or 3% of the remaining distance.
    const float k = Engine::Mathf::Clamp01(damping * deltaTime);
    const Engine::Vector3 position = transform().position();
    transform().SetPosition(position + (goal - position) * k);
    ZoomControl(deltaTime);
}

void CameraScript::TemporaryTargetControl(Engine::Vector3 followed, Engine::Vector3 lockVector, float deltaTime) {
    if (_targetPosInterval + _targetPosDelay > 0.0f) {
        _targetPosTimer += deltaTime;
        if (_targetPosTimer >= _targetPosDelay) {
            // With delay 1 and interval 2, a timer of 2 gives SmoothStep(0.5) = 0.5; a zero
            // interval arrives at once.
            _targetPosShift = _targetPosInterval > 0.0f ? SmoothStep((_targetPosTimer - _targetPosDelay) / _targetPosInterval) : 1.0f;
            if (_targetPosTimer >= _targetPosDelay + _targetPosInterval) {
                _targetPosInterval = 0.0f;
                _targetPosDelay = 0.0f;
                _targetPosShift = 1.0f;
            }
        } else {
            _targetPosShift = 0.0f;
        }
    } else if (_autoReturnPosTimer >= 0.0f) {
        _autoReturnPosTimer -= deltaTime;
        if (_autoReturnPosTimer <= 0.0f) ReturnCameraToPlayer(_targetPosIntervalStore);
    }
    if (_targetPosInterval + _targetPosDelay > 0.0f || _autoReturnPosTimer >= 0.0f) {
        // With no temporary target the shift runs backwards, so a return starts at the full
        // displacement and ends at none.
        const float c = _temporaryTarget ? _targetPosShift : 1.0f - _targetPosShift;
        // Measured from the followed object's present position, so at c = 1 the goal stays on the
        // stored point even while that object moves.
        _addTempPos = (_targetAbsolutePos - followed - lockVector) * c;
    } else {
        _addTempPos = {};
    }
}

void CameraScript::ZoomControl(float deltaTime) {
    if (_targetZoomInterval > 0.0f) {
        _targetZoomTimer += deltaTime;
        const float s = SmoothStep(_targetZoomTimer / _targetZoomInterval);
        _zoom = _targetZoom * s + _lastZoom * (1.0f - s);
        // Halfway from zoom 1 to 2 the factor is 1.5, turning a starting 60 degrees into 40; zero
        // is skipped to avoid the division.
        if (Engine::Camera* camera = _camera.get(); camera && _zoom != 0.0f) camera->fieldOfView = _initialFOV / _zoom;
        if (_targetZoomTimer >= _targetZoomInterval) _targetZoomInterval = 0.0f;
    } else if (_autoReturnTimer >= 0.0f) {
        _autoReturnTimer -= deltaTime;
        if (_autoReturnTimer <= 0.0f) {
            _lastZoom = _zoom;
            _targetZoom = 1.0f;
            _targetZoomTimer = 0.0f;
            _targetZoomInterval = _targetZoomStore;
        }
    }
}

} // namespace GAME::Core::Camera
