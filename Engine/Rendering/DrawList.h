// DrawList: one pass of a frame as triangles and text blocks in screen pixels (top-left origin),
// in draw order. Drawables add geometry in their own space (world or canvas); the list projects
// it at once through the pass's projection, so the back-end only rasterises.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Engine/Math/Color.h"
#include "Engine/Math/Rect.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Rendering/CameraView.h"
#include "Engine/Rendering/TextAnchor.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

struct PlaneFrame;

// A point of a drawable's geometry in its pass's source space.
struct Vertex {
    Vector3 position;
    Color color = Color::white();
    Vector2 uv;                   // texture coordinates 0..1 from the texture's top-left
};

// A projected point: screen pixels from the top-left, with an 8-bit colour (the layout the
// back-end hands to SDL).
struct ScreenVertex {
    float x = 0, y = 0;
    Pixel color;
    float u = 0, v = 0;
};

// A text block to lay out and rasterise. Its frame maps layout units to the screen: a point
// (a, b) of the block (a to the right, b up, from the box's bottom-left or from the anchor point)
// lies at origin + axisX * a + axisY * b screen pixels.
struct TextBlock {
    std::string text;
    bool richText = true;
    float fontSize = 14.0f;       // layout units per em
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    Vector2 box;                  // layout units; 0 × 0 means around an anchor point, no wrapping
    bool wrap = true;             // break lines at the box's width
    int maxVisibleCharacters = -1; // letters shown (tags excluded); -1 all
    float lineSpacing = 1.0f;     // multiple of the font's line height
    // A band of this colour round every glyph, `outlineWidth` layout units wide (0: none); it
    // keeps a text readable over any picture. Rasterised once with the text, up to 8 pixels.
    Color outlineColor = Color::clear();
    float outlineWidth = 0.0f;
    // Filled by the list:
    float originX = 0, originY = 0, axisXx = 0, axisXy = 0, axisYx = 0, axisYy = 0;
};

// Where the source space of a pass lies on the screen: a canvas over the screen (source = screen
// pixels from the bottom-left) or a camera's view of the world.
class Projection {
public:
    [[nodiscard]] static Projection Overlay(float screenHeight);
    [[nodiscard]] static Projection Through(const CameraView& view, float screenHeight);

    // Screen pixels from the top-left, or nothing for a point outside the view's depth range.
    [[nodiscard]] std::optional<Vector2> ToScreen(Vector3 source) const;

    // The projection of a plane of source space (the point (u, v) at frame.At(u, v)) as ratios
    // of functions linear in u and v, so that a point of it costs a few multiply-adds and one
    // division: screen x = X(u, v) / W(u, v), screen y = Y(u, v) / W(u, v), and its distance
    // along the view is Z(u, v) (W is 1 without perspective).
    struct Planar {
        float x[3], y[3], w[3], z[3];     // constant, u and v terms
        bool perspective = false;
        bool depthRange = false;          // false over the screen: every point is in view
        float nearPlane = 0, farPlane = 0;

        [[nodiscard]] float Depth(float u, float v) const { return z[0] + z[1] * u + z[2] * v; }
        [[nodiscard]] bool InDepthRange(float u, float v) const {
            const float d = Depth(u, v);
            return !depthRange || (d >= nearPlane && d <= farPlane);
        }
        [[nodiscard]] Vector2 At(float u, float v) const {
            const float sx = x[0] + x[1] * u + x[2] * v, sy = y[0] + y[1] * u + y[2] * v;
            if (!perspective) return {sx, sy};
            const float inverse = 1.0f / (w[0] + w[1] * u + w[2] * v);
            return {sx * inverse, sy * inverse};
        }
        // Screen pixels per unit of the plane at (u, v), along whichever axis gives more (a
        // point in the depth range).
        [[nodiscard]] float PixelsPerUnit(float u, float v) const;
    };
    [[nodiscard]] Planar Plane(const PlaneFrame& frame) const;
    const CameraView* camera() const { return _hasCamera ? &_view : nullptr; }
    float screenHeight() const { return _screenHeight; }

private:
    CameraView _view;
    bool _hasCamera = false;
    float _screenHeight = 0;
    // The view's rotation inverted as a matrix, and the lens's scale, kept so that a point costs
    // a matrix product and a division.
    float _m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float _scaleX = 1, _scaleY = 1;
};

class DrawList {
public:
    struct Item {
        enum class Kind { Triangles, Text };
        Kind kind;
        TextureRef texture;            // Triangles: null draws plain colour
        std::optional<Rect> clip;      // screen pixels from the top-left
        std::size_t first = 0;         // Triangles: first index; Text: block index
        std::size_t count = 0;         // Triangles: index count
    };

    explicit DrawList(Projection projection) : _projection(projection) {}

    // Empties the list for a new pass, keeping its memory (frames are rebuilt every frame).
    void Reset(Projection projection);

    const Projection& projection() const { return _projection; }
    // Clips what is added next to a screen rectangle (pixels from the top-left), or not at all.
    void SetClip(std::optional<Rect> clip) { _clip = clip; }

    // Triangles as index triples into `vertices`; a triangle with a point outside the view's
    // depth range is left out.
    void AddTriangles(const TextureRef& texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // A quadrilateral by its corners; uv is the texture region (0..1 from the top-left).
    void AddQuad(Vector3 bottomLeft, Vector3 topLeft, Vector3 topRight, Vector3 bottomRight, Color color,
                 const TextureRef& texture = nullptr, Rect uv = Rect(0, 0, 1, 1));
    // A convex polygon in order around its edge, in one colour.
    void AddPolygon(std::span<const Vector3> points, Color color);
    // Plain-colour triangles of points in a plane of source space, projected by `plane` (this
    // list's Projection::Plane of it), a colour per point; `bounds` holds every point and the
    // indices index `points`. All of it is added, or none when its bounds lie outside the clip or
    // beyond the view's depth range; only a drawing that crosses the depth range has its
    // triangles checked one by one (as AddTriangles does).
    void AddPlanar(const Projection::Planar& plane, std::span<const Vector2> points, std::span<const Pixel> colors,
                   std::span<const int> indices, const Rect& bounds);
    // A text block whose layout frame starts at `origin` with one layout unit along `alongX`
    // (rightwards) and `alongY` (upwards), both in source space.
    void AddText(TextBlock block, Vector3 origin, Vector3 alongX, Vector3 alongY);

    const std::vector<Item>& items() const { return _items; }
    const std::vector<ScreenVertex>& vertices() const { return _vertices; }
    const std::vector<int>& indices() const { return _indices; }
    const std::vector<TextBlock>& texts() const { return _texts; }
    bool empty() const { return _items.empty(); }

private:
    // Counts indices added from `firstIndex` into the last batch where they continue it.
    void Batch(const TextureRef& texture, std::size_t firstIndex);

    Projection _projection;
    std::optional<Rect> _clip;
    std::vector<Item> _items;
    std::vector<ScreenVertex> _vertices;
    std::vector<int> _indices;
    std::vector<TextBlock> _texts;
    std::vector<char> _visible;   // scratch of AddTriangles
};

} // namespace Engine
