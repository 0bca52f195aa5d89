// Hit testing of user-interface graphics.
#include "Engine/UI/UIRaycaster.h"

#include <algorithm>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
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
    std::vector<RootCanvas> overlays, worlds;
    std::size_t index = 0;
    runtime.ForEachObject([&](GameObject& go) {
        ++index;
        Canvas* c = go.GetComponent<Canvas>();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) return;
        if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay) {
            overlays.push_back({c, index});
        } else if (Camera* cam = c->eventCamera()) {
            float d = Vector3::Dot(go.transform().position() - cam->transform().position(), cam->transform().forward());
            worlds.push_back({c, index, d});
        }
    });
    std::stable_sort(overlays.begin(), overlays.end(), [](const RootCanvas& a, const RootCanvas& b) {
        return a.canvas->sortingOrder != b.canvas->sortingOrder ? a.canvas->sortingOrder > b.canvas->sortingOrder
                                                                : a.index > b.index;
    });
    std::stable_sort(worlds.begin(), worlds.end(), [](const RootCanvas& a, const RootCanvas& b) { return a.distance < b.distance; });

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
