// Projecting drawables' geometry into a pass's draw list.
#include "Engine/Rendering/DrawList.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/Shapes.h"

namespace Engine {

// Leaves _hasCamera false, which makes ToScreen and Plane skip the camera matrix and depth range
// and only turn y over.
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
    // The inverse rotation takes world directions into camera space, where z is the distance along
    // the view.
    Quaternion inv = Quaternion::Inverse(view.rotation);
    Vector3 ax = inv * Vector3::right(), ay = inv * Vector3::up(), az = inv * Vector3::forward();
    // Columns are the images of the axes: camera = M * (world - position).
    const float m[9] = {ax.x, ay.x, az.x, ax.y, ay.y, az.y, ax.z, ay.z, az.z};
    std::copy(m, m + 9, p._m);
    // For perspective this is the half height at distance 1; ToScreen divides by the real distance
    // afterwards, so one scale serves every depth.
    float halfH = view.orthographic ? std::max(view.orthographicSize, 1e-6f)
                                    : std::tan(std::clamp(view.fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * view.aspect();
    // Pixels per camera-space unit, at distance 1 for perspective. An orthographic size of 5 in a
    // viewport 1080 pixels high gives 0.5 * 1080 / 5 = 108.
    p._scaleX = 0.5f * view.pixelRect.width / halfW;
    p._scaleY = 0.5f * view.pixelRect.height / halfH;
    return p;
}

std::optional<Vector2> Projection::ToScreen(Vector3 source) const {
    // Source y counts up from the bottom and the result counts down from the top: on a screen 1080
    // high, y = 100 becomes 980.
    if (!_hasCamera) return Vector2{source.x, _screenHeight - source.y};
    // As CameraView::WorldToScreenPoint, with the per-view terms computed once.
    Vector3 d = source - _view.position;
    float cx = _m[0] * d.x + _m[1] * d.y + _m[2] * d.z;
    float cy = _m[3] * d.x + _m[4] * d.y + _m[5] * d.z;
    float cz = _m[6] * d.x + _m[7] * d.y + _m[8] * d.z;
    // Tested before the division below: with a near plane above 0, whatever passes has a positive
    // cz. Points exactly on either plane are kept.
    if (cz < _view.nearClipPlane || cz > _view.farClipPlane) return std::nullopt;
    float w = _view.orthographic ? 1.0f : cz;
    float sx = _view.pixelRect.x + 0.5f * _view.pixelRect.width + cx / w * _scaleX;
    float sy = _view.pixelRect.y + 0.5f * _view.pixelRect.height + cy / w * _scaleY;
    // The viewport is measured from the bottom of the screen, so y is turned over last, against
    // the whole screen's height and not the viewport's.
    return Vector2{sx, _screenHeight - sy};
}

Projection::Planar Projection::Plane(const PlaneFrame& frame) const {
    Planar p;
    const Vector3 o = frame.origin, a = frame.axisX, b = frame.axisY;
    if (!_hasCamera) {
        p.x[0] = o.x, p.x[1] = a.x, p.x[2] = b.x;
        // Only the constant term takes the screen height; the axes are directions, so turning y
        // over just negates them.
        p.y[0] = _screenHeight - o.y, p.y[1] = -a.y, p.y[2] = -b.y;
        return p;
    }
    // Camera space is linear in (u, v): c = M·(o - position) + M·a·u + M·b·v.
    auto camera = [this](Vector3 v) {
        return Vector3{_m[0] * v.x + _m[1] * v.y + _m[2] * v.z, _m[3] * v.x + _m[4] * v.y + _m[5] * v.z,
                       _m[6] * v.x + _m[7] * v.y + _m[8] * v.z};
    };
    // The camera's position is subtracted from the origin alone. The axes are directions, and
    // shifting them too would count the position again for each unit of u and v.
    const Vector3 c[3] = {camera(o - _view.position), camera(a), camera(b)};
    const float offX = _view.pixelRect.x + 0.5f * _view.pixelRect.width;
    const float offY = _screenHeight - (_view.pixelRect.y + 0.5f * _view.pixelRect.height);
    p.perspective = !_view.orthographic;
    p.depthRange = true;
    p.nearPlane = _view.nearClipPlane;
    p.farPlane = _view.farClipPlane;
    for (int k = 0; k < 3; ++k) {
        // With perspective, screen x = offX + scaleX · cx / cz = (offX · cz + scaleX · cx) / cz.
        const float constant = k == 0 ? 1.0f : 0.0f;
        // Without perspective W has the terms 1, 0, 0, so the two lines below add the viewport's
        // centre to the constant term only. With perspective the centre is multiplied by cz in all
        // three terms, and the later division by W takes that out again.
        const float w = p.perspective ? c[k].z : constant;
        p.x[k] = offX * w + _scaleX * c[k].x;
        p.y[k] = offY * w - _scaleY * c[k].y;
        p.w[k] = w;
        p.z[k] = c[k].z;
    }
    return p;
}

float Projection::Planar::PixelsPerUnit(float u, float v) const {
    // The depth at (u, v) must not be 0 with perspective, which holds for points within the depth
    // range.
    const float inverse = perspective ? 1.0f / (w[0] + w[1] * u + w[2] * v) : 1.0f;
    const float sx = (x[0] + x[1] * u + x[2] * v) * inverse, sy = (y[0] + y[1] * u + y[2] * v) * inverse;
    // The derivatives of X / W and Y / W along u and along v.
    const float wu = perspective ? w[1] : 0.0f, wv = perspective ? w[2] : 0.0f;
    // Quotient rule: the derivative of X / W along u is (Xu - (X / W) * Wu) / W, and sx already
    // holds X / W. Without perspective wu is 0 and this is just the length of the axis on screen.
    const float xu = (x[1] - sx * wu) * inverse, yu = (y[1] - sy * wu) * inverse;
    const float xv = (x[2] - sx * wv) * inverse, yv = (y[2] - sy * wv) * inverse;
    return std::sqrt(std::max(xu * xu + yu * yu, xv * xv + yv * yv));
}

void DrawList::Reset(Projection projection) {
    _projection = projection;
    // The clip belongs to the pass that set it, so a new pass starts unclipped.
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
        // A vertex that can't be projected is still stored, at (0, 0), so that vertex i stays at
        // base + i and the triangles' indices need only an offset.
        _vertices.push_back({s.x, s.y, Pixel::From(vertices[i].color), vertices[i].uv.x, vertices[i].uv.y});
    }
    const std::size_t firstIndex = _indices.size();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // Indices outside the span count as invisible too, so their triangles are dropped like
        // those beyond the depth range.
        auto valid = [&](int i) { return i >= 0 && static_cast<std::size_t>(i) < vertices.size() && visible[static_cast<std::size_t>(i)]; };
        if (!valid(a) || !valid(b) || !valid(c)) continue;
        _indices.push_back(static_cast<int>(base) + a);
        _indices.push_back(static_cast<int>(base) + b);
        _indices.push_back(static_cast<int>(base) + c);
    }
    // With no triangle left the vertices just added are taken back, and no empty batch is made. If
    // even one triangle remains, all of them stay, used or not.
    if (_indices.size() == firstIndex) {
        _vertices.resize(base);
        return;
    }
    Batch(texture, firstIndex);
}

// Call this after the new indices are appended, since their number is taken from the list's end.
// If the last batch has first 0 and count 6, then three indices added from 6 extend it to 9.
void DrawList::Batch(const TextureRef& texture, std::size_t firstIndex) {
    const std::size_t added = _indices.size() - firstIndex;
    // Consecutive triangles with the same texture and clip form one batch.
    if (!_items.empty()) {
        Item& last = _items.back();
        // Only the last item may grow. Joining an earlier one would draw the new triangles before
        // whatever was added in between, such as a text.
        if (last.kind == Item::Kind::Triangles && last.texture == texture && last.clip == _clip &&
            last.first + last.count == firstIndex) {
            last.count += added;
            return;
        }
    }
    _items.push_back({Item::Kind::Triangles, texture, _clip, firstIndex, added});
}

void DrawList::AddPlanar(const Projection::Planar& map, std::span<const Vector2> points, std::span<const Pixel> colors,
                         std::span<const int> indices, const Rect& bounds) {
    assert(colors.size() == points.size() && "a colour per point");
    if (points.empty() || indices.size() < 3) return;
    // The depth is linear over the plane, so the bounds' corners decide for every point inside.
    const Vector2 corners[4] = {{bounds.xMin(), bounds.yMin()}, {bounds.xMax(), bounds.yMin()},
                                {bounds.xMax(), bounds.yMax()}, {bounds.xMin(), bounds.yMax()}};
    int nearer = 0, farther = 0;
    for (Vector2 c : corners) {
        // Over the screen there is no depth range: both counts stay 0 and the drawing goes on to
        // the clip test.
        if (!map.depthRange) break;
        const float d = map.Depth(c.x, c.y);
        nearer += d < map.nearPlane;
        farther += d > map.farPlane;
    }
    // Dropped only if all four corners lie beyond the same plane. With two nearer and two farther,
    // the middle of the drawing may still be in view.
    if (nearer == 4 || farther == 4) return;
    if (nearer + farther > 0) {
        // Across the near or far plane: the triangles with a point beyond it are left out.
        const std::size_t base = _vertices.size(), firstIndex = _indices.size();
        _visible.assign(points.size(), 0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector2 p = points[i];
            _visible[i] = map.InDepthRange(p.x, p.y);
            // Points beyond the range get a placeholder, which avoids dividing by a depth near 0
            // and keeps the indices aligned with base.
            const Vector2 s = _visible[i] ? map.At(p.x, p.y) : Vector2{};
            _vertices.push_back({s.x, s.y, colors[i], 0.0f, 0.0f});
        }
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
            // The indices are used unchecked here, so the caller must keep them within the points.
            auto seen = [&](int i) { return _visible[static_cast<std::size_t>(i)] != 0; };
            if (!seen(a) || !seen(b) || !seen(c)) continue;
            _indices.insert(_indices.end(), {static_cast<int>(base) + a, static_cast<int>(base) + b, static_cast<int>(base) + c});
        }
        if (_indices.size() == firstIndex) _vertices.resize(base);
        else Batch(nullptr, firstIndex);
        return;
    }
    if (_clip) {
        // In front of the camera the corners' projection holds every point's: cull by its box.
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (Vector2 c : corners) {
            const Vector2 s = map.At(c.x, c.y);
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
        // Compared strictly, so a drawing that only touches the clip's edge is kept. The box may
        // be larger than the drawing, so this can keep something invisible but not drop something
        // visible.
        if (x1 < _clip->xMin() || x0 > _clip->xMax() || y1 < _clip->yMin() || y0 > _clip->yMax()) return;
    }
    // Appended one by one: resizing first would clear the memory only to overwrite it.
    const std::size_t base = _vertices.size();
    // The same mapping as Planar::At, with the perspective test made once instead of for each
    // point.
    if (map.perspective) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float u = points[i].x, v = points[i].y;
            const float inverse = 1.0f / (map.w[0] + map.w[1] * u + map.w[2] * v);
            _vertices.push_back({(map.x[0] + map.x[1] * u + map.x[2] * v) * inverse, (map.y[0] + map.y[1] * u + map.y[2] * v) * inverse,
                                 colors[i], 0.0f, 0.0f});
        }
    } else {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const float u = points[i].x, v = points[i].y;
            _vertices.push_back({map.x[0] + map.x[1] * u + map.x[2] * v, map.y[0] + map.y[1] * u + map.y[2] * v, colors[i], 0.0f, 0.0f});
        }
    }
    // Rounds down to whole triangles: 8 indices give 6, and the last two are ignored.
    const std::size_t count = indices.size() / 3 * 3, firstIndex = _indices.size();
    const int offset = static_cast<int>(base);
    for (std::size_t i = 0; i < count; ++i) {
        assert(indices[i] >= 0 && static_cast<std::size_t>(indices[i]) < points.size() && "an index past the points");
        _indices.push_back(indices[i] + offset);
    }
    Batch(nullptr, firstIndex);
}

// uv runs down from the texture's top, so the bottom corners take yMax and the top corners yMin.
// This keeps the picture upright.
void DrawList::AddQuad(Vector3 bottomLeft, Vector3 topLeft, Vector3 topRight, Vector3 bottomRight, Color color,
                       const TextureRef& texture, Rect uv) {
    const std::array<Vertex, 4> v{{
        {bottomLeft, color, {uv.xMin(), uv.yMax()}},
        {topLeft, color, {uv.xMin(), uv.yMin()}},
        {topRight, color, {uv.xMax(), uv.yMin()}},
        {bottomRight, color, {uv.xMax(), uv.yMax()}},
    }};
    // Two triangles sharing the diagonal from bottom left to top right.
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    AddTriangles(texture, v, kIndices);
}

void DrawList::AddPolygon(std::span<const Vector3> points, Color color) {
    if (points.size() < 3) return;
    // Kept between calls to reuse their memory; AddTriangles copies what it needs, so the next
    // call may overwrite them.
    thread_local std::vector<Vertex> v;
    thread_local std::vector<int> indices;
    v.clear();
    indices.clear();
    for (const Vector3& p : points) v.push_back({p, color, {}});
    // A fan around point 0: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4). The fan stays
    // inside the outline because the polygon is convex.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    AddTriangles(nullptr, v, indices);
}

// Projects the frame's origin and the tips of its two unit axes; the differences become the
// block's axes on screen. The frame is therefore linear: under perspective the scale found at the
// origin holds for the whole text.
void DrawList::AddText(TextBlock block, Vector3 origin, Vector3 alongX, Vector3 alongY) {
    if (block.text.empty() || block.maxVisibleCharacters == 0) return;
    std::optional<Vector2> o = _projection.ToScreen(origin);
    std::optional<Vector2> x = _projection.ToScreen(origin + alongX);
    std::optional<Vector2> y = _projection.ToScreen(origin + alongY);
    // One of the three points outside the depth range drops the whole text, as its frame can't be
    // built without it.
    if (!o || !x || !y) return;
    block.originX = o->x;
    block.originY = o->y;
    block.axisXx = x->x - o->x;
    block.axisXy = x->y - o->y;
    block.axisYx = y->x - o->x;
    // Screen y grows downwards, so for upright text this is negative.
    block.axisYy = y->y - o->y;
    // The item refers to its text by index, so it is added while the size of _texts is still the
    // index the block is about to take.
    _items.push_back({Item::Kind::Text, nullptr, _clip, _texts.size(), 0});
    _texts.push_back(std::move(block));
}

} // namespace Engine
