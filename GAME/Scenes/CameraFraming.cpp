// Camera framing.
#include "GAME/Scenes/CameraFraming.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Rendering/Camera.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Units/UnitMovement.h"

namespace GAME::Scenes {
namespace {

using Engine::Vector3;

// A unit that has not fallen: dead units leave the crowd (their agent is disabled).
bool Standing(const Units::UnitBase* unit) {
    if (!unit || !unit->gameObject().activeInHierarchy()) return false;
    const Engine::NavMeshAgent* agent = unit->movement ? unit->movement->agent() : nullptr;
    return agent && agent->enabled();
}

} // namespace

Vector3 CameraFraming::Fit(const Engine::CameraView& view, const WorldBox& box, Engine::Rect allowed) {
    const Vector3 forward = view.forward(), right = view.right(), up = view.up();
    const Vector3 centre = (box.min + box.max) * 0.5f;
    const std::array<Vector3, 8> corners{{{box.min.x, box.min.y, box.min.z}, {box.max.x, box.min.y, box.min.z},
                                          {box.min.x, box.max.y, box.min.z}, {box.max.x, box.max.y, box.min.z},
                                          {box.min.x, box.min.y, box.max.z}, {box.max.x, box.min.y, box.max.z},
                                          {box.min.x, box.max.y, box.max.z}, {box.max.x, box.max.y, box.max.z}}};
    const float tanHalf = view.orthographic ? 1.0f : std::tan(std::clamp(view.fieldOfView, 1.0f, 170.0f) * 0.5f * Engine::Mathf::Deg2Rad);
    const float aspect = view.aspect();
    const float size = (box.max - box.min).magnitude();
    Engine::CameraView probe = view;
    probe.position = centre - forward * std::max(size * 1.5f, 1.0f);
    // A few rounds of: scale the distance to the share of the allowed area the box fills, and
    // move across the view to centre it. Perspective makes each round an estimate; four bring
    // the box within a fraction of a percent of the allowed area.
    for (int round = 0; round < 5; ++round) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Vector3& corner : corners) {
            Vector3 v = probe.WorldToViewportPoint(corner);
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        const float depth = std::max(Vector3::Dot(centre - probe.position, forward), 0.1f);
        const float halfHeight = view.orthographic ? view.orthographicSize : depth * tanHalf;
        const float ex = (x0 + x1 - allowed.xMin() - allowed.xMax()) * 0.5f;
        const float ey = (y0 + y1 - allowed.yMin() - allowed.yMax()) * 0.5f;
        probe.position = probe.position + right * (ex * 2.0f * halfHeight * aspect) + up * (ey * 2.0f * halfHeight);
        const float scale = std::max((x1 - x0) / std::max(allowed.width, 1e-3f), (y1 - y0) / std::max(allowed.height, 1e-3f));
        if (!view.orthographic) probe.position = probe.position - forward * (depth * (scale - 1.0f));
    }
    return probe.position;
}

WorldBox CameraFraming::Subjects() const {
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    bool any = false;
    auto take = [&](const std::vector<Engine::Handle<Units::UnitBase>>& units) {
        for (const auto& handle : units) {
            const Units::UnitBase* unit = handle.get();
            if (!Standing(unit)) continue;
            const Vector3 p = unit->transform().position();
            lo = {std::min(lo.x, p.x), 0, std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), 0, std::max(hi.z, p.z)};
            any = true;
        }
    };
    if (const Player::PlayerArmyManager* players = _playerArmyManager.get()) {
        take(players->playerArmies());
        take(players->spawnedUnits());
        take({players->playerHeroUnitBase});
    }
    if (const Enemies::EnemyArmyManager* enemies = _enemyArmyManager.get()) take(enemies->enemies());
    if (!any) return {{field.xMin(), 0, field.yMin()}, {field.xMax(), figureHeight, field.yMax()}};
    lo = lo - Vector3{padding, 0, padding};
    hi = hi + Vector3{padding, 0, padding};
    const float widen = std::max(0.0f, minWidth - (hi.x - lo.x)) * 0.5f;
    const float deepen = std::max(0.0f, minWidth * 0.5f - (hi.z - lo.z)) * 0.5f;
    return {{lo.x - widen, 0, lo.z - deepen}, {hi.x + widen, figureHeight, hi.z + deepen}};
}

void CameraFraming::LateUpdate() {
    const Engine::Camera* camera = GetComponent<Engine::Camera>();
    if (!camera) return;
    bool raised = false;
    for (const auto& popup : raisedWhile) raised = raised || (popup && popup->activeInHierarchy());
    const float bottom = raised ? bottomCover : 0.0f;
    const Engine::Rect allowed(sideMargin, bottom, 1.0f - 2.0f * sideMargin, std::max(0.05f, 1.0f - topCover - bottom));
    Engine::CameraView view = camera->view();
    const Vector3 goal = Fit(view, Subjects(), allowed);
    const Vector3 now = transform().position();
    if (!_placed) {
        _placed = true;
        transform().SetPosition(goal);
        return;
    }
    // Farther from the ground is out: coming out to take in a unit is quicker than closing in.
    const bool out = Vector3::Dot(goal - now, view.forward()) < 0.0f;
    const float rate = followRate * (out ? 3.0f : 1.0f);
    const float share = 1.0f - std::exp(-rate * Engine::Time::deltaTime());
    const Vector3 next = Vector3::Distance(goal, now) < 0.01f ? goal : now + (goal - now) * share;
    if (next != now) transform().SetPosition(next);
}

} // namespace GAME::Scenes
