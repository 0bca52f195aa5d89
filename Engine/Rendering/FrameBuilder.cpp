// Frame assembly: cameras, the registered drawables and the software cursor.
#include "Engine/Rendering/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/IDrawable.h"

namespace Engine {
namespace {

struct Item {
    const Component* owner;
    const IDrawable* drawable;
    int order;
    std::size_t index;               // hierarchy order
    float depth = 0.0f;
};

// The builder's lists, kept for their memory: a frame is built every frame.
struct Collected {
    std::vector<Item> world;
    std::vector<Item> screen;
    std::vector<Item> visible;        // the world items of one camera
    std::vector<Camera*> cameras;
};

// How far ahead of its use a drawable's memory is asked for, in drawables: enough to cover a
// fetch from memory, a stage at a time.
constexpr std::size_t kAhead = 8;

// Before drawing visible[i]: the drawable kAhead stages ahead is fetched, and the stages of
// those nearer are run, so that each read of Draw finds its memory fetched.
void PrefetchAhead(const std::vector<Item>& visible, std::size_t i) {
    constexpr std::size_t kStages = IDrawable::kPrefetchStages;
    constexpr std::size_t kStep = kAhead / 2;
    if (i + (kStages + 1) * kStep < visible.size()) __builtin_prefetch(visible[i + (kStages + 1) * kStep].drawable);
    for (std::size_t stage = 0; stage < kStages; ++stage)
        if (i + (kStages - stage) * kStep < visible.size())
            visible[i + (kStages - stage) * kStep].drawable->PrefetchForDraw(static_cast<int>(stage));
}

void Collect(Runtime& runtime, DrawableRegistry& drawables, Collected& c) {
    c.world.clear();
    c.screen.clear();
    std::size_t index = 0;
    const std::span<const DrawableRegistry::Entry> entries = drawables.InHierarchyOrder(runtime);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The owner and then its object, for the active flags, are asked for ahead.
        if (i + kAhead < entries.size()) __builtin_prefetch(entries[i + kAhead].owner);
        if (i + kAhead / 2 < entries.size()) __builtin_prefetch(&entries[i + kAhead / 2].owner->gameObject());
        const DrawableRegistry::Entry& entry = entries[i];
        if (!entry.owner->isActiveAndEnabled()) continue;
        switch (entry.drawable->drawSpace()) {
        case DrawSpace::World: c.world.push_back({entry.owner, entry.drawable, entry.drawable->drawOrder(), index++}); break;
        case DrawSpace::Screen: c.screen.push_back({entry.owner, entry.drawable, entry.drawable->drawOrder(), index++}); break;
        case DrawSpace::None: break;
        }
    }
}

} // namespace

Frame FrameBuilder::Build(Runtime& runtime) {
    Frame frame;
    Build(runtime, frame);
    return frame;
}

void FrameBuilder::Build(Runtime& runtime, Frame& frame) {
    Graphics& graphics = Graphics::Of(runtime);
    std::vector<RenderPass> spare;
    spare.swap(frame.passes);
    // The next pass, on the memory of an old one where there is one.
    auto nextPass = [&](std::optional<Color> clear, Rect viewport, Projection projection) -> RenderPass& {
        if (frame.passes.size() < spare.size()) {
            RenderPass& reused = spare[frame.passes.size()];
            reused.clear = clear;
            reused.viewport = viewport;
            reused.list.Reset(projection);
            frame.passes.push_back(std::move(reused));
        } else {
            frame.passes.push_back(RenderPass{clear, viewport, DrawList(projection)});
        }
        return frame.passes.back();
    };
    frame.width = graphics.screenWidth();
    frame.height = graphics.screenHeight();
    const float h = static_cast<float>(frame.height);
    const Rect full(0, 0, static_cast<float>(frame.width), h);
    thread_local Collected items;
    Collect(runtime, graphics.drawables(), items);

    std::vector<Camera*>& cameras = items.cameras;
    cameras.clear();
    for (Camera* cam : graphics.cameras())
        if (cam->isActiveAndEnabled()) cameras.push_back(cam);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->instanceId() < b->instanceId();
    });
    if (cameras.empty()) nextPass(Color::black(), full, Projection::Overlay(h));

    for (Camera* cam : cameras) {
        CameraView view = cam->view();
        Rect pixel = view.pixelRect;
        RenderPass& pass = nextPass(std::nullopt, Rect(pixel.x, h - pixel.yMax(), pixel.width, pixel.height), Projection::Through(view, h));
        if (cam->clearFlags == CameraClearFlags::SolidColor) pass.clear = cam->backgroundColor;
        pass.list.SetClip(pass.viewport);
        DrawContext context;
        context.camera = &view;
        context.viewRight = view.right();
        context.viewUp = view.up();
        context.viewForward = view.forward();
        context.screenSize = graphics.screenSize();

        std::vector<Item>& visible = items.visible;
        visible.clear();
        const Vector3 forward = view.forward();
        for (std::size_t i = 0; i < items.world.size(); ++i) {
            // The owners lie all over the heap: their objects, then transforms, are asked for ahead.
            if (i + kAhead < items.world.size()) __builtin_prefetch(&items.world[i + kAhead].owner->gameObject());
            if (i + kAhead / 2 < items.world.size()) __builtin_prefetch(&items.world[i + kAhead / 2].owner->gameObject().transform());
            Item item = items.world[i];
            if (!cam->DrawsLayer(item.owner->gameObject().layer())) continue;
            item.depth = Vector3::Dot(item.owner->transform().position() - view.position, forward);
            if (std::isnan(item.depth)) item.depth = 0.0f; // the sort needs an order
            visible.push_back(item);
        }
        // A total order (the index breaks every tie), so an unstable sort gives the one result;
        // it needs no buffer, unlike a stable one.
        std::sort(visible.begin(), visible.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.depth != b.depth) return a.depth > b.depth; // far first
            return a.index < b.index;
        });
        for (std::size_t i = 0; i < visible.size(); ++i) {
            PrefetchAhead(visible, i);
            ComponentHooks::Guarded([&] { visible[i].drawable->Draw(pass.list, context); });
            pass.list.SetClip(pass.viewport);
        }
    }

    std::stable_sort(items.screen.begin(), items.screen.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& item : items.screen) {
        RenderPass& pass = nextPass(std::nullopt, full, Projection::Overlay(h));
        DrawContext context;
        context.screenSize = graphics.screenSize();
        ComponentHooks::Guarded([&] { item.drawable->Draw(pass.list, context); });
    }

    const CursorState& cursor = graphics.cursor();
    if (cursor.mode == CursorMode::ForceSoftware && cursor.texture && cursor.visible) {
        RenderPass& pass = nextPass(std::nullopt, full, Projection::Overlay(h));
        Vector2 p = runtime.input().mousePosition();
        float w = static_cast<float>(cursor.texture->width()), th = static_cast<float>(cursor.texture->height());
        // The hot spot (from the picture's top-left) sits on the pointer.
        float left = p.x - cursor.hotSpot.x, top = p.y + cursor.hotSpot.y;
        pass.list.AddQuad({left, top - th, 0}, {left, top, 0}, {left + w, top, 0}, {left + w, top - th, 0}, Color::white(),
                          cursor.texture);
    }
}

} // namespace Engine
