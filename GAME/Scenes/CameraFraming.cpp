// Camera framing.
#include "GAME/Scenes/CameraFraming.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Camera.h"
#include "GAME/Scenes/StandingUnits.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/Units/UnitBase.h"

namespace GAME::Scenes {
namespace {

using Engine::Vector3;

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
    thread_local std::vector<float> xs, zs; // reused: the framing is found every frame
    thread_local std::vector<const Units::UnitBase*> standing;
    xs.clear();
    zs.clear();
    standing.clear();
    if (const Player::PlayerArmyManager* players = _playerArmyManager.get()) {
        CollectStanding(players->playerArmies(), standing);
        CollectStanding(players->spawnedUnits(), standing);
        if (IsStanding(players->playerHeroUnitBase.get())) standing.push_back(players->playerHeroUnitBase.get());
    }
    if (const Enemies::EnemyArmyManager* enemies = _enemyArmyManager.get()) CollectStanding(enemies->enemies(), standing);
    for (std::size_t i = 0; i < standing.size(); ++i) {
        // A few units ahead, the transform's first line (the pose) is fetched meanwhile.
        if (i + 4 < standing.size()) __builtin_prefetch(&standing[i + 4]->transform());
        const Vector3 p = standing[i]->transform().position();
        xs.push_back(p.x);
        zs.push_back(p.z);
    }
    if (xs.empty()) return {{field.xMin(), 0, field.yMin()}, {field.xMax(), figureHeight, field.yMax()}};
    // The fighting, not its stragglers: past a few dozen units, the outermost share on each side
    // of each axis may fall outside the frame.
    const std::size_t n = xs.size();
    const std::size_t skip = n >= 40 ? static_cast<std::size_t>(static_cast<float>(n) * std::clamp(stragglers, 0.0f, 0.25f)) : 0;
    auto range = [skip, n](std::vector<float>& values) {
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(skip), values.end());
        const float lo = values[skip];
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n - 1 - skip), values.end());
        return std::pair{lo, values[n - 1 - skip]};
    };
    auto [x0, x1] = range(xs);
    auto [z0, z1] = range(zs);
    x0 -= padding, x1 += padding, z0 -= padding, z1 += padding;
    const float widen = std::max(0.0f, minWidth - (x1 - x0)) * 0.5f;
    const float deepen = std::max(0.0f, minWidth * 0.5f - (z1 - z0)) * 0.5f;
    return {{x0 - widen, 0, z0 - deepen}, {x1 + widen, figureHeight, z1 + deepen}};
}

void CameraFraming::LateUpdate() {
    const Engine::Camera* camera = GetComponent<Engine::Camera>();
    if (!camera) return;
    bool raised = false;
    for (const auto& popup : raisedWhile) raised = raised || (popup && popup->activeInHierarchy());
    const float bottom = raised ? bottomCover : 0.0f;
    const Engine::Rect allowed(sideMargin, bottom, 1.0f - 2.0f * sideMargin, std::max(0.05f, 1.0f - topCover - bottom));
    Engine::CameraView view = camera->view();
    // The framing is found again a few times a second (units move little in between), and the
    // camera eases toward it every frame.
    _sinceFit += Engine::Time::deltaTime();
    if (!_placed || _sinceFit >= refitSeconds || raised != _raised) {
        view.position = transform().position();
        _goal = Fit(view, Subjects(), allowed);
        _sinceFit = 0.0f;
        _raised = raised;
    }
    const Vector3 goal = _goal;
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
