// Draw order of registered drawables: hierarchy order where order and distance tie, canvases by
// their sorting order, and the registry's order against a walk over every object.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/OffscreenRenderer.h"
#include "Engine/Rendering/ShapeRenderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UIFactory.h"

using namespace Engine;

namespace {

// Opaque, pure colours: the drawable on top replaces what is under it completely, and pixels can
// be compared exactly.
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// A 100 × 100 screen under an orthographic camera; every box lies at the same spot and depth,
// so only the order of the drawables decides which one shows at the centre.
struct Stage {
    // Each Stage has its own runtime, so no case inherits objects from another. The UIFactory
    // calls below name no runtime and count on this one being current.
    Runtime runtime;

    // The blue background differs from the colours of the cases, so a centre where nothing was
    // drawn cannot pass for a box.
    Stage() {
        Graphics::Of(runtime).SetScreenSize(100, 100);
        GameObject& go = runtime.CreateObject("Camera");
        go.transform().SetPosition({0, 0, -10});
        Camera& camera = go.AddComponent<Camera>();
        camera.orthographic = true;
        camera.backgroundColor = Color::blue();
    }

    // Only the colour is set. Position, size and order keep their defaults, which makes the boxes
    // tie on everything but their place in the hierarchy.
    GameObject& Box(const char* name, Color color, Transform* parent = nullptr) {
        GameObject& go = runtime.CreateObject(name, parent);
        go.AddComponent<ShapeRenderer>().color = color;
        return go;
    }

    // Centred and 40 units wide, so it covers pixels 30 to 70 both ways and with them the pixel
    // that Centre reads.
    Image& Panel(Canvas& canvas, Color color) {
        return UIFactory::CreateImage("Panel", canvas.transform(), {0, 0}, {40, 40}, color);
    }

    Canvas& OverlayCanvas(const char* name, int sortingOrder) {
        Canvas& canvas = UIFactory::CreateCanvas(name, sortingOrder);
        // Keeps one canvas unit equal to one pixel, so a panel's size does not depend on how the
        // canvas would scale to a 100 × 100 screen.
        canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
        return canvas;
    }

    // A canvas filling `outer`, inside it.
    Canvas& InnerCanvas(Canvas& outer, int sortingOrder) {
        Canvas& inner = UIFactory::CreateStretched("inner", outer.transform()).gameObject().AddComponent<Canvas>();
        inner.sortingOrder = sortingOrder;
        return inner;
    }

    // Draws a whole frame, so a case that calls it midway has an order worked out before its last
    // change. A failed capture is reported and gives a default pixel; ASSERT_TRUE cannot be used
    // in a function that returns a value.
    Pixel Centre() {
        auto frame = OffscreenRenderer::Capture(runtime);
        EXPECT_TRUE(frame);
        return frame ? frame->GetPixel(50, 50) : Pixel{};
    }
};

TEST(DrawOrder, TiesDrawInHierarchyOrderWhateverTheOrderOfEnabling) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> arrange;
        Pixel top;
    };
    // Several cases draw once and then change the hierarchy. They check that an order settled for
    // an earlier frame is brought up to date, which a single draw at the end would not show.
    const Case cases[] = {
        {"the later sibling draws on top",
         [](Stage& s) {
             s.Box("first", Color::red());
             s.Box("second", Color::green());
         },
         kGreen},
        {"a sibling moved first draws below",
         [](Stage& s) {
             s.Box("first", Color::red());
             GameObject& second = s.Box("second", Color::green());
             s.Centre(); // drawn once before the move
             // The order becomes second, first, so the red box is drawn last and covers the green
             // one.
             second.transform().SetAsFirstSibling();
         },
         kRed},
        {"an object activated later keeps its place",
         [](Stage& s) {
             GameObject& first = s.Box("first", Color::red());
             first.SetActive(false);
             s.Box("second", Color::green());
             s.Centre(); // drawn once without it
             // Its renderer becomes active after the second one's, but its place is still before
             // it. Drawing by time of activation would show red.
             first.SetActive(true);
         },
         kGreen},
        {"a renderer enabled later keeps its place",
         [](Stage& s) {
             auto& first = *s.Box("first", Color::red()).GetComponent<ShapeRenderer>();
             first.SetEnabled(false);
             s.Box("second", Color::green());
             s.Centre();
             first.SetEnabled(true);
         },
         kGreen},
        {"a child draws over its parent, even with the parent's renderer added last",
         [](Stage& s) {
             GameObject& parent = s.runtime.CreateObject("parent");
             s.Box("child", Color::green(), &parent.transform());
             s.Centre();
             // The parent's renderer is added last of the two, yet it must draw first, because a
             // parent comes before its children in the hierarchy.
             parent.AddComponent<ShapeRenderer>().color = Color::red();
         },
         kGreen},
        {"a subtree drawn before a later root",
         [](Stage& s) {
             GameObject& parent = s.Box("parent", Color::red());
             s.Box("root", Color::green());
             s.Centre();
             // The order is parent, child, root, so green stays on top. Appending the newest
             // drawable at the end would show white.
             s.Box("child", Color::white(), &parent.transform());
         },
         kGreen},
        {"a reparented object follows its new parent",
         [](Stage& s) {
             GameObject& moved = s.Box("moved", Color::red());
             GameObject& parent = s.Box("parent", Color::green());
             s.Centre();
             // The object leaves its place before the parent and comes after it as its child, so
             // red now covers green.
             moved.transform().SetParent(&parent.transform());
         },
         kRed},
        {"a renderer disabled is not drawn",
         [](Stage& s) {
             s.Box("first", Color::red());
             s.Box("second", Color::green()).GetComponent<ShapeRenderer>()->SetEnabled(false);
         },
         kRed},
        {"objects that survive loads draw after the active scene's",
         [](Stage& s) {
             GameObject& kept = s.Box("kept", Color::green());
             s.Box("scene", Color::red());
             // It was created first and would lie under the red box. Surviving loads moves it
             // behind the active scene's objects in the order, so it is drawn last.
             s.runtime.DontDestroyOnLoad(kept);
         },
         kGreen},
        {"a higher order draws on top of a later sibling",
         [](Stage& s) {
             // The default order of the second box is lower than 1, so being the later sibling
             // does not help it.
             s.Box("first", Color::red()).GetComponent<ShapeRenderer>()->order = 1;
             s.Box("second", Color::green());
         },
         kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Stage for each case, so the arrangements stay apart.
        Stage s;
        c.arrange(s);
        EXPECT_EQ(s.Centre(), c.top);
    }
}

TEST(DrawOrder, OverlayCanvasesDrawBySortingOrderThenHierarchy) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> arrange;
        Pixel top;
    };
    const Case cases[] = {
        {"a higher sorting order draws on top of a later canvas",
         [](Stage& s) {
             // The higher canvas is created first. Hierarchy order alone would put the green one
             // on top.
             s.Panel(s.OverlayCanvas("high", 1), Color::red());
             s.Panel(s.OverlayCanvas("low", 0), Color::green());
         },
         kRed},
        {"equal orders draw in hierarchy order",
         [](Stage& s) {
             s.Panel(s.OverlayCanvas("first", 0), Color::red());
             s.Panel(s.OverlayCanvas("second", 0), Color::green());
         },
         kGreen},
        {"a canvas enabled later keeps its place",
         [](Stage& s) {
             Canvas& first = s.OverlayCanvas("first", 0);
             s.Panel(first, Color::red());
             s.Panel(s.OverlayCanvas("second", 0), Color::green());
             // The canvas is disabled for one frame and comes back with its old place, below the
             // second one.
             first.SetEnabled(false);
             s.Centre();
             first.SetEnabled(true);
         },
         kGreen},
        {"a canvas inside another is drawn",
         [](Stage& s) { s.Panel(s.InnerCanvas(s.OverlayCanvas("outer", 0), 0), Color::red()); },
         kRed},
        {"a canvas inside another draws with it, whatever its own order",
         [](Stage& s) {
             // The inner order of 5 counts for nothing against other root canvases. The outer
             // canvas has 0 and the later one 1, so green covers red.
             s.Panel(s.InnerCanvas(s.OverlayCanvas("outer", 0), 5), Color::red());
             s.Panel(s.OverlayCanvas("later", 1), Color::green());
         },
         kGreen},
        {"every overlay draws over the world",
         [](Stage& s) {
             // Sorting order and renderer order are not compared with each other: -5 on an overlay
             // still beats 100 in the world.
             s.Panel(s.OverlayCanvas("canvas", -5), Color::red());
             s.Box("box", Color::green()).GetComponent<ShapeRenderer>()->order = 100;
         },
         kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s;
        c.arrange(s);
        EXPECT_EQ(s.Centre(), c.top);
    }
}

// A renderer whose OnDisable forgets the base's, so it never leaves the drawables itself.
class ForgetfulBox : public ShapeRenderer {
protected:
    void OnDisable() override {}
};

TEST(DrawOrder, ADrawableDestroyedWithoutLeavingIsDroppedNotRead) {
    Stage s;
    GameObject& go = s.runtime.CreateObject("forgetful");
    go.AddComponent<ForgetfulBox>().color = Color::red();
    // Draws once while the object lives, so the registry is known to have held its entry before
    // the object goes.
    EXPECT_EQ(s.Centre(), kRed);
    s.runtime.Destroy(go);
    s.runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(s.Centre(), (Pixel{0, 0, 255, 255})) << "the background";
    // The background alone would also show if the entry were merely skipped. This checks that it
    // is gone from the list.
    EXPECT_TRUE(Graphics::Of(s.runtime).drawables().InHierarchyOrder(s.runtime).empty());
}

// A component that draws nothing, between drawables on one object.
class Plain : public Component {};

// The drawables a walk over every active object finds, in the walk's order.
std::vector<const IDrawable*> Walked(Runtime& runtime) {
    std::vector<const IDrawable*> found;
    // Builds the expected order without the registry: objects as the walk meets them and, within
    // one object, components in the order they were added.
    runtime.ForEachObject([&](GameObject& go) {
        for (const auto& c : go.components())
            if (auto* d = dynamic_cast<const IDrawable*>(c.get()); d && c->isActiveAndEnabled()) found.push_back(d);
    });
    return found;
}

std::vector<const IDrawable*> Registered(Runtime& runtime) {
    // Inactive owners are filtered out as in Walked, so an entry the registry may keep for a
    // disabled renderer is not counted as a difference.
    std::vector<const IDrawable*> found;
    for (const DrawableRegistry::Entry& e : Graphics::Of(runtime).drawables().InHierarchyOrder(runtime))
        if (e.owner->isActiveAndEnabled()) found.push_back(e.drawable);
    return found;
}

TEST(DrawOrder, RegistryFollowsTheHierarchyThroughEveryKindOfChange) {
    Runtime runtime;
    // A fixed seed, so that a failing frame can be reached again by running the test again.
    std::mt19937 random(7);
    // Gives an index from 0 to n - 1. n must be at least 1, because 0 - 1 wraps around to the
    // largest size.
    auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    // Handles and not pointers: destroying an object can take its children with it, and their
    // handles then read as null.
    std::vector<Handle<GameObject>> objects;
    // Drops the handles of destroyed objects and returns how many are left. It runs at the start
    // of each change, so the indexing that follows meets living objects.
    auto live = [&objects] {
        std::erase_if(objects, [](const Handle<GameObject>& h) { return !h.get(); });
        return objects.size();
    };
    // kChanges stands last and so equals the number of changes before it: pick(kChanges) gives 0
    // to 9, Create to DestroyOne.
    enum Change { Create, AddRenderer, Reparent, ToRoot, Reorder, Shuffle, Toggle, ToggleRenderer, Survive, DestroyOne, kChanges };
    // Frames with a few changes each, so that several entries move at once, some far.
    for (int frame = 0; frame < 300; ++frame) {
        for (std::size_t changes = 1 + pick(6); changes > 0; --changes) {
            // live() has to be evaluated first, since it clears out dead handles before
            // objects.size() is read. Below 4 objects a creation is forced; below 60 it has an
            // extra chance of one in three. 60 is no hard limit, as Create can also be drawn from
            // the list of changes.
            const bool grow = live() < 4 || (objects.size() < 60 && pick(3) == 0);
            const auto change = grow ? Create : static_cast<Change>(pick(kChanges));
            // Null only when there are no objects. In that case `grow` is true and Create, which
            // copes with null, is the change made.
            GameObject* object = objects.empty() ? nullptr : objects[pick(objects.size())].get();
            switch (change) {
            case Create: {
                // A third at the root, a third under the first object (a long list of siblings).
                GameObject* parent = !object || pick(3) == 0 ? nullptr : pick(2) ? objects[0].get() : object;
                GameObject& go = runtime.CreateObject("o", parent ? &parent->transform() : nullptr);
                go.AddComponent<ShapeRenderer>();
                // Puts a component that draws nothing between two renderers on some objects, so
                // positions within an object are tested with gaps.
                if (pick(2)) go.AddComponent<Plain>();
                if (pick(2)) go.AddComponent<ShapeRenderer>();
                objects.emplace_back(&go);
                break;
            }
            case AddRenderer: object->AddComponent<ShapeRenderer>(); break;
            case Reparent: {
                GameObject* parent = objects[pick(objects.size())].get();
                // Skips a parent that lies under the object, because the move would close a loop
                // in the hierarchy.
                if (!parent->transform().IsChildOf(object->transform())) object->transform().SetParent(&parent->transform());
                break;
            }
            case ToRoot: object->transform().SetParent(nullptr); break;
            // The index is drawn from the number of all objects, so it can lie past the last
            // sibling.
            case Reorder: object->transform().SetSiblingIndex(static_cast<int>(pick(objects.size()))); break;
            case Shuffle: { // every sibling of the object moves somewhere, most of them far
                Transform* parent = object->transform().parent();
                // Moving siblings does not change their number, so n is read once. With no roots
                // in the active scene it is 0, the loop does not run and pick is not called with
                // 0.
                const std::size_t n = parent ? parent->children().size() : runtime.activeScene().rootObjects().size();
                for (std::size_t i = 0; i < n; ++i) {
                    // Picked anew each time, so one sibling can be moved twice while another is
                    // only pushed along.
                    Transform& moved = parent ? *parent->children()[pick(n)] : runtime.activeScene().rootObjects()[pick(n)]->transform();
                    moved.SetSiblingIndex(static_cast<int>(pick(n)));
                }
                break;
            }
            case Toggle: object->SetActive(!object->activeSelf()); break;
            case ToggleRenderer: {
                auto renderers = object->GetComponents<ShapeRenderer>();
                // The list is not empty: objects are created with a ShapeRenderer and no change
                // removes one.
                ShapeRenderer* r = renderers[pick(renderers.size())];
                r->SetEnabled(!r->enabled());
                break;
            }
            case Survive: runtime.DontDestroyOnLoad(*object); break;
            case DestroyOne:
                runtime.Destroy(*object);
                // Steps at once, so the destroyed objects are gone before the next change picks
                // from the list.
                runtime.Step(1.0f / 60.0f);
                break;
            case kChanges: break;
            }
        }
        // Compared once per frame, after the whole batch of changes. It stops at the first
        // difference, since later frames build on the same hierarchy.
        ASSERT_EQ(Registered(runtime), Walked(runtime)) << "after frame " << frame;
    }
}

} // namespace
