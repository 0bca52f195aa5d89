// Canvases: the scaler over the screen and the drawing of their graphics.
#include "Engine/UI/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Engine/Core/GameObject.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasRegistry.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectMask2D.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {
namespace {

// Draws a canvas by walking its transforms depth first, carrying opacity and a clip rectangle
// down, and fits root overlays to the screen. Enabling a canvas registers it for drawing and with
// the canvas registry; Draw then refits an overlay before DrawNode visits the hierarchy. The scale
// factor is cached on the canvas and shared by layout and drawing. The group queries walk the
// other way, from an object up through its ancestors.
std::optional<Rect> Intersect(std::optional<Rect> a, Rect b) {
    if (!a) return b;
    float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    // Disjoint rectangles give a zero size, not a negative one: spans 0..10 and 20..30 give 10 -
    // 20, raised to 0.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Alpha and clip are passed by value, so what one branch changes never reaches its siblings. Each
// early return drops the whole subtree, not just this node.
void DrawNode(const Transform& t, DrawList& list, const DrawContext& context, float alpha, std::optional<Rect> clip) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (CanvasGroup* group : go.GetComponents<CanvasGroup>())
        if (group->isActiveAndEnabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f) return;
    if (RectTransform* rt = go.GetComponent<RectTransform>()) rt->Sync();
    if (RectMask2D* mask = go.GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
        clip = Intersect(clip, mask->ScreenClip(list.projection()));
        if (clip->width <= 0 || clip->height <= 0) return; // nothing below can show
    }
    // Set again for every node, because a sibling's subtree visited earlier may have left its own
    // clip on the list.
    list.SetClip(clip);
    for (const auto& c : go.components()) {
        auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (!graphic || !graphic->isActiveAndEnabled()) continue;
        ComponentHooks::Guarded([&] { graphic->Populate(list, context, alpha); });
    }
    // Children follow the node's own graphics, so they land on top of them.
    for (std::size_t i = 0; i < t.children().size(); ++i) DrawNode(*t.children()[i], list, context, alpha, clip);
}

} // namespace

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    EventSystem::Ensure(runtime());
}

Canvas::~Canvas() {
    if (_canvasRegistry) _canvasRegistry->Remove(*this);
}

void Canvas::OnEnable() {
    Graphics::Of(runtime()).drawables().Add(*this, *this);
    CanvasRegistry::Of(runtime()).Add(*this);
}

void Canvas::OnDisable() {
    Graphics::Of(runtime()).drawables().Remove(*this);
    CanvasRegistry::Of(runtime()).Remove(*this);
}

DrawSpace Canvas::drawSpace() const {
    // The root's walk already reaches the graphics of a nested canvas; a draw space of its own
    // would draw them twice.
    if (!isRootCanvas()) return DrawSpace::None;
    return renderMode == CanvasRenderMode::ScreenSpaceOverlay ? DrawSpace::Screen : DrawSpace::World;
}

RectTransform& Canvas::rectTransform() const {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    return *rt;
}

// The search starts at the parent, so the canvas doesn't find itself. A disabled canvas above
// still counts.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    const Graphics& g = Graphics::Of(runtime());
    const ScaleInputs inputs{g.screenWidth(), g.screenHeight(), referenceResolution, matchWidthOrHeight};
    // The cached size starts at -1 by -1, so the first call with a real screen size computes the
    // factor.
    if (inputs == _scaleInputs) return _scale;
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1.0f;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1.0f;
    float logW = std::log2(static_cast<float>(inputs.width) / rw);
    float logH = std::log2(static_cast<float>(inputs.height) / rh);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes doubling and halving cancel out. For a 1080 x 1920 reference on a
    // 2160 x 1920 screen with match 0.5, the logs are 1 and 0, giving 2^0.5, about 1.41.
    _scale = std::exp2(logW * (1.0f - m) + logH * m);
    _scaleInputs = inputs;
    return _scale;
}

Camera* Canvas::eventCamera() const {
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = worldCamera.get()) return c;
    return Camera::main();
}

void Canvas::ApplyScreen() {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay) return;
    if (RectTransform* rt = GetComponent<RectTransform>()) ApplyScreen(*rt);
}

void Canvas::ApplyScreen(RectTransform& rt) {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    const Graphics& g = Graphics::Of(runtime());
    float s = scaleFactor();
    Vector2 screen = g.screenSize();
    rt._anchorMin = rt._anchorMax = Vector2{0.5f, 0.5f};
    rt._pivot = Vector2{0.5f, 0.5f};
    // Dividing by the scale gives the size in canvas units: a 2160 x 3840 screen at scale 2
    // becomes 1080 x 1920, and the local scale below brings it back to screen pixels.
    rt._sizeDelta = screen / s;
    Transform& t = transform();
    // Layout calls come here often, so the transform is written only when a value differs.
    if (t.localScale() != Vector3{s, s, 1.0f}) t.SetLocalScale({s, s, 1.0f});
    Vector3 centre{screen.x / 2.0f, screen.y / 2.0f, 0.0f};
    if (t.position() != centre) t.SetPosition(centre);
    if (t.rotation() != Quaternion::identity()) t.SetRotation(Quaternion::identity());
}

void Canvas::Draw(DrawList& list, const DrawContext& context) const {
    if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) const_cast<Canvas*>(this)->ApplyScreen();
    DrawNode(transform(), list, context, 1.0f, std::nullopt);
    // Leaves no clip behind for whatever is added to the list next.
    list.SetClip(std::nullopt);
}

// Nested groups multiply: two enabled groups at 0.5 give 0.25. Without groups the result is 1.
float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->isActiveAndEnabled()) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    return alpha;
}

// One enabled group that is not interactable, on the object or above it, decides the answer; an
// inner group can't turn interaction back on.
bool CanvasGroup::InteractableAt(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->isActiveAndEnabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->isActiveAndEnabled() && !g->blocksRaycasts) return false;
    return true;
}

// The clip is the upright box around the projected corners, so a rotated mask also lets through
// the areas between its edges and that box.
Rect RectMask2D::ScreenClip(const Projection& projection) const {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return Rect();
    // The bounds start inside out so that the first corner replaces all four.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& corner : rt->GetWorldCorners()) {
        std::optional<Vector2> p = projection.ToScreen(corner);
        // One corner without a screen position abandons the box, as bounds from the remaining
        // corners would be wrong.
        if (!p) return Rect();
        x0 = std::min(x0, p->x);
        y0 = std::min(y0, p->y);
        x1 = std::max(x1, p->x);
        y1 = std::max(y1, p->y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace Engine
