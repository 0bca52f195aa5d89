// Projecting drawables' geometry into a pass's draw list.
#include "Engine/Rendering/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Engine/Math/Mathf.h"

namespace Engine {

Projection Projection::Overlay(float screenHeight) {
    Projection p;
    p._screenHeight = screenHeight;
    return p;
}

Projection Projection::Through(const CameraView& view, float screenHeight) {
    Projection p;
    p._view = view;
    p._hasCamera = true;
    p._screenHeight = screenHeight;
    Quaternion inv = Quaternion::Inverse(view.rotation);
    Vector3 ax = inv * Vector3::right(), ay = inv * Vector3::up(), az = inv * Vector3::forward();
    // Columns are the images of the axes: camera = M * (world - position).
    const float m[9] = {ax.x, ay.x, az.x, ax.y, ay.y, az.y, ax.z, ay.z, az.z};
    std::copy(m, m + 9, p._m);
    float halfH = view.orthographic ? std::max(view.orthographicSize, 1e-6f)
                                    : std::tan(std::clamp(view.fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * view.aspect();
    p._scaleX = 0.5f * view.pixelRect.width / halfW;
    p._scaleY = 0.5f * view.pixelRect.height / halfH;
    return p;
}

std::optional<Vector2> Projection::ToScreen(Vector3 source) const {
    if (!_hasCamera) return Vector2{source.x, _screenHeight - source.y};
    // As CameraView::WorldToScreenPoint, with the per-view terms computed once.
    Vector3 d = source - _view.position;
    float cx = _m[0] * d.x + _m[1] * d.y + _m[2] * d.z;
    float cy = _m[3] * d.x + _m[4] * d.y + _m[5] * d.z;
    float cz = _m[6] * d.x + _m[7] * d.y + _m[8] * d.z;
    if (cz < _view.nearClipPlane || cz > _view.farClipPlane) return std::nullopt;
    float w = _view.orthographic ? 1.0f : cz;
    float sx = _view.pixelRect.x + 0.5f * _view.pixelRect.width + cx / w * _scaleX;
    float sy = _view.pixelRect.y + 0.5f * _view.pixelRect.height + cy / w * _scaleY;
    return Vector2{sx, _screenHeight - sy};
}

void DrawList::Reset(Projection projection) {
    _projection = projection;
    _clip.reset();
    _items.clear();
    _vertices.clear();
    _indices.clear();
    _texts.clear();
}

void DrawList::AddTriangles(const TextureRef& texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    // Project every vertex once; unprojectable ones are marked and their triangles skipped.
    const std::size_t base = _vertices.size();
    std::vector<char>& visible = _visible;
    visible.assign(vertices.size(), 0);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        std::optional<Vector2> p = _projection.ToScreen(vertices[i].position);
        visible[i] = p.has_value();
        Vector2 s = p.value_or(Vector2{});
        _vertices.push_back({s.x, s.y, Pixel::From(vertices[i].color), vertices[i].uv.x, vertices[i].uv.y});
    }
    const std::size_t firstIndex = _indices.size();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        auto valid = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < vertices.size() && visible[static_cast<std::size_t>(i)]; };
        if (!valid(a) || !valid(b) || !valid(c)) continue;
        _indices.push_back(static_cast<int>(base) + a);
        _indices.push_back(static_cast<int>(base) + b);
        _indices.push_back(static_cast<int>(base) + c);
    }
    const std::size_t added = _indices.size() - firstIndex;
    if (added == 0) {
        _vertices.resize(base);
        return;
    }
    // Consecutive triangles with the same texture and clip form one batch.
    if (!_items.empty()) {
        Item& last = _items.back();
        if (last.kind == Item::Kind::Triangles && last.texture == texture && last.clip == _clip &&
            last.first + last.count == firstIndex) {
            last.count += added;
            return;
        }
    }
    _items.push_back({Item::Kind::Triangles, texture, _clip, firstIndex, added});
}

void DrawList::AddQuad(Vector3 bottomLeft, Vector3 topLeft, Vector3 topRight, Vector3 bottomRight, Color color,
                       const TextureRef& texture, Rect uv) {
    const std::array<Vertex, 4> v{{
        {bottomLeft, color, {uv.xMin(), uv.yMax()}},
        {topLeft, color, {uv.xMin(), uv.yMin()}},
        {topRight, color, {uv.xMax(), uv.yMin()}},
        {bottomRight, color, {uv.xMax(), uv.yMax()}},
    }};
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    AddTriangles(texture, v, kIndices);
}

void DrawList::AddPolygon(std::span<const Vector3> points, Color color) {
    if (points.size() < 3) return;
    thread_local std::vector<Vertex> v;
    thread_local std::vector<int> indices;
    v.clear();
    indices.clear();
    for (const Vector3& p : points) v.push_back({p, color, {}});
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    AddTriangles(nullptr, v, indices);
}

void DrawList::AddText(TextBlock block, Vector3 origin, Vector3 alongX, Vector3 alongY) {
    if (block.text.empty() || block.maxVisibleCharacters == 0) return;
    std::optional<Vector2> o = _projection.ToScreen(origin);
    std::optional<Vector2> x = _projection.ToScreen(origin + alongX);
    std::optional<Vector2> y = _projection.ToScreen(origin + alongY);
    if (!o || !x || !y) return;
    block.originX = o->x;
    block.originY = o->y;
    block.axisXx = x->x - o->x;
    block.axisXy = x->y - o->y;
    block.axisYx = y->x - o->x;
    block.axisYy = y->y - o->y;
    _items.push_back({Item::Kind::Text, nullptr, _clip, _texts.size(), 0});
    _texts.push_back(std::move(block));
}

} // namespace Engine
