// Filling triangles, spans and text pictures into memory.
#include "Engine/Rendering/SoftwareRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Engine/Rendering/FrameBuilder.h"

namespace Engine {
namespace {

// Corners are snapped to 1/16 pixel: fine enough that shapes move smoothly, coarse enough that
// edge functions of a 2^20-pixel range stay exact in 64-bit integers.
constexpr int kSubBits = 4;
constexpr int64_t kSub = int64_t{1} << kSubBits;
// Triangles reaching farther from the screen than this (pixels) are dropped: only degenerate
// projections (points next to the camera's plane) go so far.
constexpr float kMaxCoordinate = static_cast<float>(1 << 20);
// Rows of a triangle at most this many pixels wide are scanned pixel by pixel, wider ones have
// their spans found by division: three divisions cost about as much as testing 16 pixels.
constexpr int kScanWidth = 16;

// Pixels as 32-bit words: r in the lowest byte, then g, b, a (Pixel's layout, RGBA32).
uint32_t Word(Pixel p) {
    uint32_t w;
    std::memcpy(&w, &p, sizeof w);
    return w;
}

// A source colour of constant alpha laid over destination pixels. Two channels are worked at
// once in the halves of a word (red and blue, green and alpha); the alpha lane blends 255 so that
// alpha = a + dst alpha × (1 - a). Division by 255 is rounded: (x + 128 + (x + 128) / 256) / 256.
class Over {
public:
    explicit Over(uint32_t source) : _a(source >> 24), _ia(255 - _a) {
        _rb = (source & 0x00FF00FFu) * _a + 0x00800080u;
        _ga = (((source >> 8) & 0xFFu) | 0x00FF0000u) * _a + 0x00800080u;
    }
    uint32_t operator()(uint32_t dst) const {
        uint32_t rb = (dst & 0x00FF00FFu) * _ia + _rb;
        uint32_t ga = ((dst >> 8) & 0x00FF00FFu) * _ia + _ga;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        return rb | ga;
    }

private:
    uint32_t _a, _ia, _rb, _ga;
};

uint32_t Blend(uint32_t dst, uint32_t src) {
    const uint32_t a = src >> 24;
    if (a == 255) return src;
    if (a == 0) return dst;
    return Over(src)(dst);
}

// src × mod per channel, rounded (a vertex colour tinting a texel).
uint32_t Modulate(uint32_t src, uint32_t mod) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t x = ((src >> shift) & 0xFFu) * ((mod >> shift) & 0xFFu) + 128;
        out |= ((x + (x >> 8)) >> 8) << shift;
    }
    return out;
}

// Pixels [x0, x1) × [y0, y1) of the target.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Box Pixels(const Rect& r, const Box& bounds) {
    Box b{static_cast<int>(std::max(std::floor(r.xMin()), -1.0f)), static_cast<int>(std::max(std::floor(r.yMin()), -1.0f)),
          static_cast<int>(std::min(std::ceil(r.xMax()), kMaxCoordinate)), static_cast<int>(std::min(std::ceil(r.yMax()), kMaxCoordinate))};
    return {std::max(b.x0, bounds.x0), std::max(b.y0, bounds.y0), std::min(b.x1, bounds.x1), std::min(b.y1, bounds.y1)};
}

// On the 1/16-pixel grid, rounded to the nearest step (floor of x + 1/2 by truncating a value
// made positive: the maths library's rounding is a call, and this runs for every corner).
int64_t Snap(float v) {
    constexpr double kOffset = 1099511627776.0; // 2^40
    return static_cast<int64_t>(static_cast<double>(v) * static_cast<double>(kSub) + 0.5 + kOffset) -
           static_cast<int64_t>(kOffset);
}

// An edge function over pixel indices: e(px, py) = a·px + b·py + c is its value at the pixel's
// centre, >= 0 inside (the bias of the top-left rule folded into c).
struct Edge {
    int64_t a, b, c;
};

Edge MakeEdge(int64_t px, int64_t py, int64_t qx, int64_t qy) {
    const int64_t dx = qx - px, dy = qy - py;
    // Inside lies left of p → q on a screen whose y runs down. A centre exactly on the edge is
    // inside for a left edge (going up) or a top edge (horizontal, going right).
    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    const int64_t half = kSub / 2;
    return {-dy * kSub, dx * kSub, dx * (half - py) - dy * (half - px) - (topLeft ? 0 : 1)};
}

// Calls span(y, x0, x1) for every row y of the triangle's pixels within `clip`, with the
// covered pixels [x0, x1) of that row.
template <class Span>
void Cover(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const Box& clip, Span&& span) {
    for (const ScreenVertex* v : {&v0, &v1, &v2})
        if (!(std::fabs(v->x) <= kMaxCoordinate && std::fabs(v->y) <= kMaxCoordinate)) return; // NaN too
    int64_t x0 = Snap(v0.x), y0 = Snap(v0.y), x1 = Snap(v1.x), y1 = Snap(v1.y), x2 = Snap(v2.x), y2 = Snap(v2.y);
    // The pixels whose centres (16·p + 8) lie in the triangle's box.
    const int64_t half = kSub / 2;
    int minX = static_cast<int>(-((half - std::min({x0, x1, x2})) >> kSubBits));
    int maxX = static_cast<int>((std::max({x0, x1, x2}) - half) >> kSubBits);
    int minY = static_cast<int>(-((half - std::min({y0, y1, y2})) >> kSubBits));
    int maxY = static_cast<int>((std::max({y0, y1, y2}) - half) >> kSubBits);
    minX = std::max(minX, clip.x0);
    maxX = std::min(maxX, clip.x1 - 1);
    minY = std::max(minY, clip.y0);
    maxY = std::min(maxY, clip.y1 - 1);
    if (minX > maxX || minY > maxY) return; // most slivers of small shapes end here
    const int64_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (area == 0) return;
    if (area < 0) { // either winding is drawn
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const Edge e[3] = {MakeEdge(x0, y0, x1, y1), MakeEdge(x1, y1, x2, y2), MakeEdge(x2, y2, x0, y0)};
    int64_t row[3];
    for (int i = 0; i < 3; ++i) row[i] = e[i].a * minX + e[i].b * minY + e[i].c;
    const int width = maxX - minX + 1;
    for (int y = minY; y <= maxY; ++y) {
        if (width <= kScanWidth) {
            int64_t w0 = row[0], w1 = row[1], w2 = row[2];
            int x = minX;
            while (x <= maxX && (w0 | w1 | w2) < 0) ++x, w0 += e[0].a, w1 += e[1].a, w2 += e[2].a;
            const int start = x;
            while (x <= maxX && (w0 | w1 | w2) >= 0) ++x, w0 += e[0].a, w1 += e[1].a, w2 += e[2].a;
            if (x > start) span(y, start, x);
        } else {
            // Steps k from minX where each edge holds: w + a·k >= 0.
            int64_t lo = 0, hi = width;
            for (int i = 0; i < 3 && lo < hi; ++i) {
                const int64_t w = row[i], a = e[i].a;
                if (a > 0) {
                    if (w < 0) lo = std::max(lo, (-w + a - 1) / a);
                } else if (a < 0) {
                    hi = w < 0 ? 0 : std::min(hi, w / -a + 1);
                } else if (w < 0) {
                    hi = 0;
                }
            }
            if (lo < hi) span(y, minX + static_cast<int>(lo), minX + static_cast<int>(hi));
        }
        for (int i = 0; i < 3; ++i) row[i] += e[i].b;
    }
}

// Plain-colour triangles whose box is at most kSmall pixels a side and whose corners lie within
// kSmallReach pixels of the screen's origin (a crowd's are nearly all so) are covered in 32-bit
// integers relative to their box: every pixel of a row of the box is tested without a branch, so
// the compiler works several at once, where a span's ends would cost mispredicted branches.
constexpr int kSmall = 64;
constexpr float kSmallReach = 16384.0f;

// Snap() in single precision: within kSmallReach, v · 16 + 1/2 is exact in a float.
int32_t SnapSmall(float v) {
    const float s = v * static_cast<float>(kSub) + 0.5f;
    const int32_t i = static_cast<int32_t>(s);
    return i - (s < static_cast<float>(i) ? 1 : 0);
}

// Calls row(y, x0, count, w0, w1, w2) for every row of the triangle's box within `clip`: the
// edge values at its first pixel (>= 0 inside each) and, in a[], their steps per pixel to the
// right. Returns false where the triangle is not small (Cover() then draws it).
template <class Row>
bool CoverSmall(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const Box& clip, Row&& row) {
    for (const ScreenVertex* v : {&v0, &v1, &v2})
        if (!(std::fabs(v->x) < kSmallReach && std::fabs(v->y) < kSmallReach)) return false; // NaN too
    int32_t x0 = SnapSmall(v0.x), y0 = SnapSmall(v0.y), x1 = SnapSmall(v1.x), y1 = SnapSmall(v1.y), x2 = SnapSmall(v2.x),
            y2 = SnapSmall(v2.y);
    const int32_t loX = std::min({x0, x1, x2}), hiX = std::max({x0, x1, x2});
    const int32_t loY = std::min({y0, y1, y2}), hiY = std::max({y0, y1, y2});
    if (hiX - loX >= kSmall * kSub || hiY - loY >= kSmall * kSub) return false;
    const int32_t half = kSub / 2;
    const int minX = std::max(static_cast<int>(-((half - loX) >> kSubBits)), clip.x0);
    const int maxX = std::min(static_cast<int>((hiX - half) >> kSubBits), clip.x1 - 1);
    const int minY = std::max(static_cast<int>(-((half - loY) >> kSubBits)), clip.y0);
    const int maxY = std::min(static_cast<int>((hiY - half) >> kSubBits), clip.y1 - 1);
    if (minX > maxX || minY > maxY) return true; // most slivers of small shapes end here
    const int32_t area = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0);
    if (area == 0) return true;
    if (area < 0) { // either winding is drawn
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Relative to the box's first pixel, values stay within ±2^22 over the box.
    const int32_t ox = minX * static_cast<int32_t>(kSub), oy = minY * static_cast<int32_t>(kSub);
    const int32_t px[3] = {x0 - ox, x1 - ox, x2 - ox}, py[3] = {y0 - oy, y1 - oy, y2 - oy};
    int32_t a[3], b[3], w[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int32_t dx = px[j] - px[i], dy = py[j] - py[i];
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0); // as in MakeEdge
        a[i] = -dy * static_cast<int32_t>(kSub);
        b[i] = dx * static_cast<int32_t>(kSub);
        w[i] = dx * (half - py[i]) - dy * (half - px[i]) - (topLeft ? 0 : 1);
    }
    const int count = maxX - minX + 1;
    for (int y = minY; y <= maxY; ++y) {
        row(y, minX, count, w, a);
        for (int i = 0; i < 3; ++i) w[i] += b[i];
    }
    return true;
}

// An attribute's plane over the screen, from its values at the corners: value at the centre of
// pixel (px, py).
struct Plane {
    float atOrigin = 0, dx = 0, dy = 0;
    float At(int px, int py) const { return atOrigin + dx * static_cast<float>(px) + dy * static_cast<float>(py); }
};

class Interpolator {
public:
    Interpolator(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2) : _x0(v0.x), _y0(v0.y) {
        _ex1 = v1.x - v0.x, _ey1 = v1.y - v0.y, _ex2 = v2.x - v0.x, _ey2 = v2.y - v0.y;
        const float det = _ex1 * _ey2 - _ex2 * _ey1;
        _inverse = det != 0.0f ? 1.0f / det : 0.0f;
    }
    Plane Of(float f0, float f1, float f2) const {
        const float d1 = f1 - f0, d2 = f2 - f0;
        Plane p;
        p.dx = (d1 * _ey2 - d2 * _ey1) * _inverse;
        p.dy = (d2 * _ex1 - d1 * _ex2) * _inverse;
        p.atOrigin = f0 + p.dx * (0.5f - _x0) + p.dy * (0.5f - _y0);
        return p;
    }

private:
    float _x0, _y0;
    float _ex1, _ey1, _ex2, _ey2, _inverse;
};

float Channel(Pixel p, int c) { return static_cast<float>(c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : p.a); }

uint32_t ToWord(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

class Target {
public:
    explicit Target(const RasterTarget& t) : _t(t) {}
    uint32_t* Row(int y) const { return reinterpret_cast<uint32_t*>(_t.pixels + static_cast<std::ptrdiff_t>(y) * _t.stride); }
    Box bounds() const { return {0, 0, _t.width, _t.height}; }

    void Fill(const Box& box, uint32_t color) const {
        for (int y = box.y0; y < box.y1; ++y) std::fill(Row(y) + box.x0, Row(y) + box.x1, color);
    }

    void Triangle(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const Box& clip, const Texture* texture) const {
        const uint32_t c0 = Word(v0.color);
        if (!texture && c0 == Word(v1.color) && c0 == Word(v2.color)) {
            const uint32_t alpha = c0 >> 24;
            if (alpha == 0) return;
            if (alpha == 255) {
                // All ones where every edge value is >= 0.
                const bool small = CoverSmall(v0, v1, v2, clip, [&](int y, int x0, int count, const int32_t* w, const int32_t* a) {
                    uint32_t* row = Row(y) + x0;
                    int32_t w0 = w[0], w1 = w[1], w2 = w[2];
                    for (int k = 0; k < count; ++k) {
                        const uint32_t inside = ~static_cast<uint32_t>((w0 | w1 | w2) >> 31);
                        row[k] = (c0 & inside) | (row[k] & ~inside);
                        w0 += a[0], w1 += a[1], w2 += a[2];
                    }
                });
                if (small) return;
                Cover(v0, v1, v2, clip, [&](int y, int x0, int x1) {
                    uint32_t* row = Row(y);
                    for (int x = x0; x < x1; ++x) row[x] = c0;
                });
            } else {
                const Over over(c0);
                const bool small = CoverSmall(v0, v1, v2, clip, [&](int y, int x0, int count, const int32_t* w, const int32_t* a) {
                    uint32_t* row = Row(y) + x0;
                    int32_t w0 = w[0], w1 = w[1], w2 = w[2];
                    for (int k = 0; k < count; ++k) {
                        const uint32_t inside = ~static_cast<uint32_t>((w0 | w1 | w2) >> 31);
                        row[k] = (over(row[k]) & inside) | (row[k] & ~inside);
                        w0 += a[0], w1 += a[1], w2 += a[2];
                    }
                });
                if (small) return;
                Cover(v0, v1, v2, clip, [&](int y, int x0, int x1) {
                    uint32_t* row = Row(y);
                    for (int x = x0; x < x1; ++x) row[x] = over(row[x]);
                });
            }
            return;
        }
        const Interpolator lerp(v0, v1, v2);
        Plane color[4];
        for (int c = 0; c < 4; ++c) color[c] = lerp.Of(Channel(v0.color, c), Channel(v1.color, c), Channel(v2.color, c));
        if (!texture) {
            Cover(v0, v1, v2, clip, [&](int y, int x0, int x1) {
                uint32_t* row = Row(y);
                for (int x = x0; x < x1; ++x)
                    row[x] = Blend(row[x], ToWord(color[0].At(x, y), color[1].At(x, y), color[2].At(x, y), color[3].At(x, y)));
            });
            return;
        }
        const int tw = texture->width(), th = texture->height();
        const Pixel* texels = texture->pixels().data();
        const Plane u = lerp.Of(v0.u * static_cast<float>(tw), v1.u * static_cast<float>(tw), v2.u * static_cast<float>(tw));
        const Plane v = lerp.Of(v0.v * static_cast<float>(th), v1.v * static_cast<float>(th), v2.v * static_cast<float>(th));
        const bool uniform = c0 == Word(v1.color) && c0 == Word(v2.color);
        const float maxU = static_cast<float>(tw - 1), maxV = static_cast<float>(th - 1);
        Cover(v0, v1, v2, clip, [&](int y, int x0, int x1) {
            uint32_t* row = Row(y);
            for (int x = x0; x < x1; ++x) {
                // The nearest texel, as SDL's software renderer takes it; edges clamp.
                const int tx = static_cast<int>(std::clamp(u.At(x, y), 0.0f, maxU));
                const int ty = static_cast<int>(std::clamp(v.At(x, y), 0.0f, maxV));
                uint32_t texel = Word(texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(tx)]);
                if ((texel >> 24) == 0) continue;
                const uint32_t tint = uniform ? c0 : ToWord(color[0].At(x, y), color[1].At(x, y), color[2].At(x, y), color[3].At(x, y));
                if (tint != 0xFFFFFFFFu) texel = Modulate(texel, tint);
                row[x] = Blend(row[x], texel);
            }
        });
    }

private:
    RasterTarget _t;
};

} // namespace

SoftwareRasterizer::SoftwareRasterizer(int threads) {
    if (threads <= 0) threads = static_cast<int>(std::min(std::thread::hardware_concurrency(), static_cast<unsigned>(kMaxThreads)));
    _threads = std::clamp(threads, 1, kMaxThreads);
}

SoftwareRasterizer::~SoftwareRasterizer() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
}

void SoftwareRasterizer::Prepare(const Frame& frame, int width, int height) {
    _owners.resize(static_cast<std::size_t>((height + kStripRows - 1) / kStripRows));
    for (std::size_t strip = 0; strip < _owners.size(); ++strip) _owners[strip] = static_cast<uint8_t>(strip % static_cast<std::size_t>(_threads));
    _work.clear();
    _quads.clear();
    const Rect screen(0, 0, static_cast<float>(width), static_cast<float>(height));
    for (const RenderPass& pass : frame.passes) {
        if (pass.clear) _work.push_back({Work::Kind::Clear, nullptr, nullptr, 0, nullptr, pass.viewport, Word(Pixel::From(*pass.clear))});
        const DrawList& list = pass.list;
        for (const DrawList::Item& item : list.items()) {
            const Rect clip = item.clip ? *item.clip : screen;
            if (clip.width <= 0 || clip.height <= 0) continue;
            if (item.kind == DrawList::Item::Kind::Triangles) {
                _work.push_back({Work::Kind::Triangles, list.vertices().data(), list.indices().data() + item.first, item.count,
                                 item.texture.get(), clip, 0});
                continue;
            }
            // Text: its picture is found (or made) here, on one thread, and drawn as a quad.
            const TextBlock& block = list.texts()[item.first];
            const float pixelsPerUnit = std::hypot(block.axisYx, block.axisYy);
            if (block.fontSize * pixelsPerUnit < 2.0f) continue; // too small to read
            const std::optional<RasterizedText>& raster = _texts.Get(block, pixelsPerUnit);
            if (!raster) continue;
            auto corner = [&](float a, float b, float u, float v) {
                return ScreenVertex{block.originX + block.axisXx * a + block.axisYx * b, block.originY + block.axisXy * a + block.axisYy * b,
                                    Pixel::From(Color(1, 1, 1, block.color.a)), u, v};
            };
            const ScreenVertex quad[4] = {corner(raster->left, raster->top, 0, 0), corner(raster->right, raster->top, 1, 0),
                                          corner(raster->right, raster->bottom, 1, 1), corner(raster->left, raster->bottom, 0, 1)};
            _quads.insert(_quads.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
            _work.push_back({Work::Kind::Text, nullptr, nullptr, 6, raster->texture.get(), clip, static_cast<uint32_t>(_quads.size() - 6)});
        }
    }
}

void SoftwareRasterizer::DrawShare(int share) const {
    const Target target(_target);
    const Box screen = target.bounds();
    const int strips = (screen.y1 + kStripRows - 1) / kStripRows;
    // The rows of strip s, within `clip`.
    auto rows = [&](const Box& clip, int strip) {
        return Box{clip.x0, std::max(clip.y0, strip * kStripRows), clip.x1, std::min(clip.y1, (strip + 1) * kStripRows)};
    };
    // Strip s is share s mod threads' (read from a table: a division per triangle would cost
    // as much as the test it serves).
    const uint8_t* owner = _owners.data();
    // Each triangle is drawn into the strips of this share that its rows reach, clipped to them.
    auto triangle = [&](const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const Box& clip, const Texture* texture) {
        const float top = std::min({v0.y, v1.y, v2.y}), bottom = std::max({v0.y, v1.y, v2.y});
        // A row's centre is half a pixel below its top; a row more on each side takes the snap's rounding.
        if (!(top < static_cast<float>(clip.y1) + 1.0f && bottom > static_cast<float>(clip.y0) - 1.0f)) return; // NaN too
        const int s0 = std::max(static_cast<int>(top) - 1, clip.y0) / kStripRows;
        const int s1 = std::min(static_cast<int>(bottom) + 1, clip.y1 - 1) / kStripRows;
        for (int strip = s0; strip <= s1; ++strip) {
            if (owner[strip] != share) continue;
            const Box part = rows(clip, strip);
            if (!part.empty()) target.Triangle(v0, v1, v2, part, texture);
        }
    };
    for (const Work& work : _work) {
        const Box clip = Pixels(work.clip, screen);
        if (clip.empty()) continue;
        switch (work.kind) {
        case Work::Kind::Clear:
            for (int strip = clip.y0 / kStripRows; strip < strips; ++strip) {
                if (owner[strip] != share) continue;
                const Box part = rows(clip, strip);
                if (!part.empty()) target.Fill(part, work.value);
            }
            break;
        case Work::Kind::Triangles:
            for (std::size_t t = 0; t + 2 < work.count; t += 3)
                triangle(work.vertices[work.indices[t]], work.vertices[work.indices[t + 1]], work.vertices[work.indices[t + 2]], clip,
                         work.texture);
            break;
        case Work::Kind::Text: {
            const ScreenVertex* quad = _quads.data() + work.value;
            triangle(quad[0], quad[1], quad[2], clip, work.texture);
            triangle(quad[3], quad[4], quad[5], clip, work.texture);
            break;
        }
        }
    }
}

void SoftwareRasterizer::Serve(int share) {
    uint64_t seen = 0;
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stop || _generation != seen; });
        if (_stop) return;
        seen = _generation;
        lock.unlock();
        DrawShare(share);
        lock.lock();
        if (--_busy == 0) _done.notify_one();
    }
}

void SoftwareRasterizer::Draw(const Frame& frame, const RasterTarget& target) {
    Prepare(frame, target.width, target.height);
    _target = target;
    if (_threads > 1) {
        if (_workers.empty())
            for (int share = 1; share < _threads; ++share) _workers.emplace_back([this, share] { Serve(share); });
        {
            std::lock_guard lock(_mutex);
            _busy = static_cast<int>(_workers.size());
            ++_generation;
        }
        _wake.notify_all();
        DrawShare(0);
        std::unique_lock lock(_mutex);
        _done.wait(lock, [this] { return _busy == 0; });
    } else {
        DrawShare(0);
    }
    _texts.EndFrame();
}

} // namespace Engine
