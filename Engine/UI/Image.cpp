// Images: simple, sliced and filled.
#include "Engine/UI/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Math/Mathf.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {
namespace {

// Maps a local point of the rectangle to the sprite's texture coordinates.
Vector2 UvAt(const Rect& r, const Rect& uv, Vector2 p) {
    // A rectangle without width or height gives fraction 0 instead of a division by zero.
    float fx = r.width != 0 ? (p.x - r.xMin()) / r.width : 0.0f;
    float fy = r.height != 0 ? (p.y - r.yMin()) / r.height : 0.0f;
    // The v axis is flipped: the bottom edge (fy 0) maps to uv.yMax and the top edge to uv.yMin.
    return {uv.xMin() + uv.width * fx, uv.yMax() - uv.height * fy};
}

// The point where a ray from the rectangle's centre at `angle` radians leaves it.
Vector2 EdgePoint(const Rect& r, float angle) {
    Vector2 c = r.center();
    float dx = std::cos(angle), dy = std::sin(angle);
    // Distance along the ray to the left or right side. A ray nearly parallel to it gets a huge
    // value, so the minimum picks the other pair: in a 200 x 100 rectangle, angle 0 gives tx 100
    // and lands on the right edge.
    float tx = std::fabs(dx) > 1e-6f ? (r.width / 2.0f) / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? (r.height / 2.0f) / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

} // namespace

void Image::SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

// Each type takes its own path: one quad for Simple, up to nine for Sliced, and one quad or a
// triangle fan for Filled. A missing sprite leaves a null texture with the full 0..1 coordinates.
void Image::Populate(DrawList& list, const DrawContext&, float alpha) const {
    const RectTransform& rt = rectTransform();
    const Transform& t = transform();
    Rect r = rt.rect();
    const Color c = DrawColor(alpha);
    const TextureRef texture = sprite ? sprite->texture() : nullptr;
    const Rect uv = sprite ? sprite->uv() : Rect(0, 0, 1, 1);
    auto world = [&t](float x, float y) { return t.TransformPoint({x, y, 0}); };
    auto quad = [&](Rect part, Rect partUv) {
        // Corners go bottom-left, top-left, top-right, bottom-right.
        list.AddQuad(world(part.xMin(), part.yMin()), world(part.xMin(), part.yMax()), world(part.xMax(), part.yMax()),
                     world(part.xMax(), part.yMin()), c, texture, partUv);
    };

    // Sliced without a sprite has no borders to read and is drawn as one quad, so the Sliced
    // branch below can use the sprite without a check.
    if (type == ImageType::Simple || (!sprite && type == ImageType::Sliced)) {
        if (preserveAspect && sprite && sprite->rect().height > 0 && r.height > 0) {
            float spriteAspect = sprite->rect().width / sprite->rect().height;
            // The tighter side decides: a 200 x 100 sprite in a 300 x 100 rectangle becomes 200 x
            // 100, and in a 100 x 100 one 100 x 50, centred in both cases.
            Vector2 size = r.width / r.height > spriteAspect ? Vector2{r.height * spriteAspect, r.height}
                                                             : Vector2{r.width, r.width / spriteAspect};
            Vector2 centre = r.center();
            r = Rect(centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y);
        }
        quad(r, uv);
        return;
    }

    if (type == ImageType::Sliced) {
        // Borders in canvas units: one unit per sprite pixel at 100 pixels per unit.
        const Rect& b = sprite->border();
        float unit = 100.0f / sprite->pixelsPerUnit();
        // The border is stored in a Rect as left, bottom, right, top in x, y, width, height.
        float left = b.x * unit, bottom = b.y * unit, right = b.width * unit, top = b.height * unit;
        // Borders wider than the rectangle are scaled down together: 80 units of border in a width
        // of 40 give 0.5, so the corners meet in the middle instead of overlapping.
        float shrinkX = left + right > r.width && left + right > 0 ? r.width / (left + right) : 1.0f;
        float shrinkY = bottom + top > r.height && bottom + top > 0 ? r.height / (bottom + top) : 1.0f;
        left *= shrinkX, right *= shrinkX, bottom *= shrinkY, top *= shrinkY;
        const float tw = static_cast<float>(sprite->texture()->width());
        const float th = static_cast<float>(sprite->texture()->height());
        const std::array<float, 4> xs{r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
        const std::array<float, 4> ys{r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
        const Rect& px = sprite->rect();
        // These use the full borders in pixels, not the shrunken ones, so a small rectangle
        // squeezes its corners rather than cropping them.
        const std::array<float, 4> us{px.xMin() / tw, (px.xMin() + b.x) / tw, (px.xMax() - b.width) / tw, px.xMax() / tw};
        // Texture rows run top-down, local y bottom-up.
        const std::array<float, 4> vs{px.yMax() / th, (px.yMax() - b.y) / th, (px.yMin() + b.height) / th, px.yMin() / th};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                Rect part(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
                // Skips the empty strips left by a zero border or by borders that use up the whole
                // rectangle.
                if (part.width <= 0 || part.height <= 0) continue;
                // vs falls as j rises, so vs[j + 1] is the smaller value and the height comes out
                // positive.
                quad(part, Rect(us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]));
            }
        return;
    }

    // Filled.
    const float amount = _fillAmount;
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        if (fillMethod == FillMethod::Horizontal) {
            // At amount 0.25 a width of 200 leaves 50, at the left or, with origin 1, at the
            // right. The texture coordinates are cut to match, so the picture is revealed and not
            // squashed.
            part.width = r.width * amount;
            if (fillOrigin == 1) part.x = r.xMax() - part.width;
        } else {
            part.height = r.height * amount;
            if (fillOrigin == 1) part.y = r.yMax() - part.height;
        }
        Vector2 uvMin = UvAt(r, uv, {part.xMin(), part.yMax()}); // top-left of the part
        Vector2 uvMax = UvAt(r, uv, {part.xMax(), part.yMin()});
        quad(part, Rect(uvMin.x, uvMin.y, uvMax.x - uvMin.x, uvMax.y - uvMin.y));
        return;
    }
    // Radial: a fan from the centre sweeping amount × 360 degrees from the origin side.
    static constexpr std::array<float, 4> kStart{-Mathf::PI / 2, 0.0f, Mathf::PI / 2, Mathf::PI};
    // An origin outside 0..3 is clamped, which keeps the index within the table.
    const float start = kStart[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))];
    // Angles grow anticlockwise with y up, so a clockwise fill sweeps through negative ones.
    const float sweep = 2.0f * Mathf::PI * amount * (fillClockwise ? -1.0f : 1.0f);
    // A full circle takes 72 steps of 5 degrees and a quarter takes 18; a tiny amount still gets
    // 2.
    const int steps = std::max(2, static_cast<int>(std::ceil(amount * 72.0f)));
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    Vector2 centre = r.center();
    vertices.push_back({world(centre.x, centre.y), c, UvAt(r, uv, centre)});
    // One more edge point than steps. The centre is vertex 0, so edge point i is vertex i + 1 and
    // the first triangle, at i = 1, is 0, 1, 2.
    for (int i = 0; i <= steps; ++i) {
        Vector2 p = EdgePoint(r, start + sweep * static_cast<float>(i) / static_cast<float>(steps));
        vertices.push_back({world(p.x, p.y), c, UvAt(r, uv, p)});
        if (i > 0) {
            indices.push_back(0);
            indices.push_back(i);
            indices.push_back(i + 1);
        }
    }
    list.AddTriangles(texture, vertices, indices);
}

} // namespace Engine
