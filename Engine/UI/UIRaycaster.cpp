// Hit testing of user-interface graphics.
#include "Engine/UI/UIRaycaster.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/DrawableRegistry.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/CanvasRegistry.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectMask2D.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {
namespace {

struct RootCanvas {
    Canvas* canvas;
    std::size_t index;                // hierarchy order
    float distance = 0.0f;            // world canvases: from the event camera
};

void CollectHits(const Transform& t, Vector2 point, const Camera* camera, std::vector<GameObject*>& hits) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>())
        if (g->isActiveAndEnabled() && !g->blocksRaycasts) return;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt) rt->Sync();
    if (RectMask2D* mask = go.GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled() && rt &&
                                                          !rt->ContainsScreenPoint(point, camera))
        return; // the mask hides everything below it here
    if (rt) {
        for (Graphic* g : go.GetComponents<Graphic>()) {
            if (g->raycastTarget && g->isActiveAndEnabled() && rt->ContainsScreenPoint(point, camera)) {
                hits.push_back(&go);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < t.children().size(); ++i) CollectHits(*t.children()[i], point, camera, hits);
}

} // namespace

std::vector<GameObject*> UIRaycaster::RaycastAll(Runtime& runtime, Vector2 point) {
    // The enabled canvases come from their registry, so no object is visited in vain.
    const std::vector<Canvas*>& canvases = CanvasRegistry::Of(runtime).canvases();
    if (canvases.empty()) return {};
    std::vector<RootCanvas> overlays, worlds;
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
            overlays.push_back({c, 0});
        } else if (Camera* cam = c->eventCamera()) {
            float d = Vector3::Dot(c->transform().position() - cam->transform().position(), cam->transform().forward());
            worlds.push_back({c, 0, d});
        }
    }
    // Overlays from the top (highest order, then the latest in the hierarchy), then world canvases
    // nearest first, equal distances in hierarchy order. The hierarchy order comes from the
    // frame's list of drawables (which holds every enabled canvas), asked only for a tie: it
    // costs a look at every drawable.
    auto overlayOrder = [](const RootCanvas& a, const RootCanvas& b) { return a.canvas->sortingOrder > b.canvas->sortingOrder; };
    auto worldOrder = [](const RootCanvas& a, const RootCanvas& b) { return a.distance < b.distance; };
    std::stable_sort(overlays.begin(), overlays.end(), overlayOrder);
    std::stable_sort(worlds.begin(), worlds.end(), worldOrder);
    auto tied = [](const std::vector<RootCanvas>& list, auto before) {
        for (std::size_t i = 1; i < list.size(); ++i)
            if (!before(list[i - 1], list[i])) return true;
        return false;
    };
    if (tied(overlays, overlayOrder) || tied(worlds, worldOrder)) {
        DrawableRegistry& drawables = Graphics::Of(runtime).drawables();
        (void)drawables.InHierarchyOrder(runtime);
        for (std::vector<RootCanvas>* list : {&overlays, &worlds})
            for (RootCanvas& root : *list) root.index = drawables.OrderOf(*root.canvas);
        std::stable_sort(overlays.begin(), overlays.end(), [&](const RootCanvas& a, const RootCanvas& b) {
            return overlayOrder(a, b) || (!overlayOrder(b, a) && a.index > b.index);
        });
        std::stable_sort(worlds.begin(), worlds.end(), [&](const RootCanvas& a, const RootCanvas& b) {
            return worldOrder(a, b) || (!worldOrder(b, a) && a.index < b.index);
        });
    }

    std::vector<GameObject*> result;
    auto collect = [&](const RootCanvas& root) {
        std::vector<GameObject*> hits;
        CollectHits(root.canvas->transform(), point, root.canvas->eventCamera(), hits);
        result.insert(result.end(), hits.rbegin(), hits.rend());
    };
    for (const RootCanvas& c : overlays) collect(c);
    for (const RootCanvas& c : worlds) collect(c);
    return result;
}

GameObject* UIRaycaster::Raycast(Runtime& runtime, Vector2 point) {
    std::vector<GameObject*> all = RaycastAll(runtime, point);
    return all.empty() ? nullptr : all.front();
}

} // namespace Engine
