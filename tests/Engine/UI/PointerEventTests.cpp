// The event system: which object gets the pointer events, enter and exit, drags, and timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/PointerHandlers.h"
#include "Engine/UI/RectMask2D.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScrollRect.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "Engine/UI/UIRaycaster.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Notes every pointer event it receives as "<id>.<event>".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Holds the journal by reference, so the journal must outlive every event delivered here.
    // Recorders that share one journal write into a single list, which lets a test check the order
    // of events across objects.
    Recorder(Journal& journal, std::string id) : _journal(journal), _id(std::move(id)) {}
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& data) override {
        Note("drag");
        // Overwritten by each drag event, so a test reads the delta of the latest one.
        lastDelta = data.delta;
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    Vector2 lastDelta;

private:
    void Note(const char* what) { _journal.push_back(_id + "." + what); }
    Journal& _journal;
    std::string _id;
};

// A 200 × 200 screen with an overlay canvas of one unit per pixel (its centre at (100, 100)).
struct Pointer : ::testing::Test {
    Runtime runtime;
    Canvas* canvas = nullptr;
    Journal journal;

    void SetUp() override {
        Graphics::Of(runtime).SetScreenSize(200, 200);
        canvas = &UIFactory::CreateCanvas();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    }
    // Adds an image with a recorder on the same object, using one string as both name and journal
    // id. Under the canvas the position counts from the screen's centre: (-20, 0) with size 100 ×
    // 100 covers x from 30 to 130 and y from 50 to 150.
    Image& Target(const std::string& id, Transform& parent, Vector2 position, Vector2 size) {
        Image& image = UIFactory::CreateImage(id, parent, position, size);
        image.gameObject().AddComponent<Recorder>(journal, id);
        return image;
    }
    void Step() { runtime.Step(1.0f / 60.0f); }
    void Move(Vector2 p) {
        // Queued before the step, because the frame that follows is the one that turns input into
        // events.
        runtime.input().QueuePointerMove(p);
        Step();
    }
    void Down(Vector2 p) {
        runtime.input().QueuePointerDown(0, p);
        Step();
    }
    void Up(Vector2 p) {
        runtime.input().QueuePointerUp(0, p);
        Step();
    }
    // Two frames run after the click is queued, so that the press, the release and the click
    // itself are all in the journal when a test takes it.
    void Click(Vector2 p) {
        runtime.input().QueueClick(p);
        Step();
        Step();
    }
    // Swapping with an empty list also clears the shared journal, so each call returns just the
    // events since the previous one.
    Journal Take() {
        Journal j;
        j.swap(journal);
        return j;
    }
};

// Here a covers x from 30 to 130 and b from 80 to 180, so a click at 110 lies on both and goes to
// b, the later sibling. The label sits at x 35 to 65 inside a and has no recorder, so a hit on it
// climbs to its parent a.
TEST_F(Pointer, AClickGoesToTheTopmostTargetOrUpToTheFirstHandlerAbove) {
    Image& a = Target("a", canvas->transform(), {-20, 0}, {100, 100});
    Image& b = Target("b", canvas->transform(), {30, 0}, {100, 100}); // later sibling: on top
    Text& label = UIFactory::CreateText("label", a.transform(), "A", {-30, 0}, {30, 30}); // no handler of its own
    Click({110, 100}); // where both overlap
    EXPECT_EQ(Take(), (Journal{"b.enter", "b.down", "b.up", "b.click"}));
    Click({55, 100}); // on a's label
    EXPECT_EQ(Take(), (Journal{"b.exit", "a.enter", "a.down", "a.up", "a.click"}));
    // The pointer was last over a and the next click lands on a as well, now that b is skipped.
    // That is why no enter or exit appears in the journal.
    b.raycastTarget = false;
    Click({110, 100});
    EXPECT_EQ(Take(), (Journal{"a.down", "a.up", "a.click"})) << "b no longer catches the pointer";
    label.gameObject().SetActive(false);
    b.gameObject().SetActive(false);
    // The image a is still active, but y = 190 is above its top edge at 150, so the pointer leaves
    // it and the press finds no target.
    Click({190, 190});
    EXPECT_EQ(Take(), (Journal{"a.exit"})) << "nothing under the pointer, nothing clicked";
}

// The images cover x from 10 to 90 and from 110 to 190. The release also moves the pointer 100
// pixels, far past the drag threshold, so begin and drag arrive in the same frame, ahead of up and
// end. Those go to a, which took the press, while b just gets the enter.
TEST_F(Pointer, ReleasingElsewhereIsNoClick) {
    Target("a", canvas->transform(), {-50, 0}, {80, 80});
    Target("b", canvas->transform(), {50, 0}, {80, 80});
    Down({50, 100});
    Up({150, 100});
    EXPECT_EQ(Take(), (Journal{"a.enter", "a.down", "a.exit", "b.enter", "a.begin", "a.drag", "a.up", "a.end"}))
        << "the press ends on a, where it began, with no click";
}

TEST_F(Pointer, HigherCanvasesCoverLowerOnesUnlessTheirGroupLetsThePointerThrough) {
    Target("low", canvas->transform(), {0, 0}, {100, 100});
    Canvas& top = UIFactory::CreateCanvas("Top", 5);
    top.scaleMode = CanvasScaleMode::ConstantPixelSize;
    // Covers 80 to 120 on both axes, in front of the larger image on the lower canvas. It has no
    // handler and nor does its canvas, so the press ends there instead of falling through to the
    // canvas below.
    UIFactory::CreateImage("cover", top.transform(), {0, 0}, {40, 40});
    Click({100, 100});
    EXPECT_EQ(Take(), Journal{}) << "the cover has no handler, but it blocks";
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    CanvasGroup& group = top.gameObject().AddComponent<CanvasGroup>();
    // The group sits on the canvas object, so this one switch lets the pointer through to the
    // image on the canvas underneath.
    group.blocksRaycasts = false;
    Click({100, 100});
    EXPECT_EQ(Take(), (Journal{"low.enter", "low.down", "low.up", "low.click"}));
    // Both images are centred and the larger one starts at 50, so (5, 5) is over neither. An empty
    // part of a canvas does not count as interface.
    Move({5, 5});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(Pointer, CanvasesAreHitAsTheyComeAndGoLaterOnesOfAnOrderOnTop) {
    Image& low = UIFactory::CreateImage("low", canvas->transform(), {0, 0}, {40, 40});
    Canvas& later = UIFactory::CreateCanvas("Later"); // the same order, later in the hierarchy
    later.scaleMode = CanvasScaleMode::ConstantPixelSize;
    Image& high = UIFactory::CreateImage("high", later.transform(), {0, 0}, {40, 40});
    // A canvas inside another is hit as part of the one above it, not as a root of its own.
    GameObject& inner = runtime.CreateObject("Inner", &canvas->transform());
    // Centred and as large as the screen, so the child at offset 60 has its centre at x = 160 and
    // covers 145 to 175, clear of the two centre images that end at 120.
    inner.AddComponent<RectTransform>().SetSizeDelta({200, 200});
    inner.AddComponent<Canvas>();
    Image& side = UIFactory::CreateImage("side", inner.transform(), {60, 0}, {30, 30});
    Step();
    const Vector2 centre{100, 100};
    // Hits come back topmost first, so the later canvas leads although both canvases have the same
    // order.
    EXPECT_EQ(UIRaycaster::RaycastAll(runtime, centre), (std::vector<GameObject*>{&high.gameObject(), &low.gameObject()}));
    EXPECT_EQ(UIRaycaster::Raycast(runtime, {160, 100}), &side.gameObject());
    later.SetEnabled(false);
    EXPECT_EQ(UIRaycaster::Raycast(runtime, centre), &low.gameObject()) << "a disabled canvas is not hit";
    later.SetEnabled(true);
    EXPECT_EQ(UIRaycaster::Raycast(runtime, centre), &high.gameObject());
    // Takes effect at once: the raycast below runs with no frame in between and must not meet the
    // destroyed canvas.
    runtime.DestroyImmediate(later.gameObject());
    EXPECT_EQ(UIRaycaster::Raycast(runtime, centre), &low.gameObject()) << "nor a destroyed one";
}

// The viewport covers x from 50 to 150 and the second target from 140 to 180. At 165 the pointer
// is on the target but outside the mask, while 145 is inside both.
TEST_F(Pointer, AMaskHidesWhatLiesOutsideIt) {
    Image& viewport = UIFactory::CreateImage("viewport", canvas->transform(), {0, 0}, {100, 100});
    viewport.gameObject().AddComponent<RectMask2D>();
    // The viewport takes no hits of its own here, yet its mask still cuts off hits on its
    // children.
    viewport.raycastTarget = false;
    Target("inside", viewport.transform(), {0, 0}, {40, 40});
    Target("poking out", viewport.transform(), {60, 0}, {40, 40}); // half outside, to the right
    Click({165, 100});
    EXPECT_EQ(Take(), Journal{}) << "outside the mask";
    Click({145, 100});
    EXPECT_EQ(Take(), (Journal{"poking out.enter", "poking out.down", "poking out.up", "poking out.click"}));
}

// An object counts as hovered while the pointer is over it or over one of its children, so moving
// from outer onto inner adds an enter without an exit for outer.
TEST_F(Pointer, EnterAndExitFireOncePerObjectAsThePointerMoves) {
    Image& outer = Target("outer", canvas->transform(), {0, 0}, {120, 120});
    Target("inner", outer.transform(), {0, 0}, {40, 40});
    Move({40, 100});
    Move({45, 105});
    EXPECT_EQ(Take(), (Journal{"outer.enter"}));
    Move({100, 100});
    EXPECT_EQ(Take(), (Journal{"inner.enter"})) << "still over outer: no exit for it";
    Move({45, 100});
    EXPECT_EQ(Take(), (Journal{"inner.exit"}));
    Move({100, 100});
    // Jumps from inner to a point outside both, so one move leaves two objects. The child's exit
    // comes before its parent's.
    Move({195, 195});
    EXPECT_EQ(Take(), (Journal{"inner.enter", "inner.exit", "outer.exit"}));
}

TEST_F(Pointer, HoverFollowsTheInterfaceMovingUnderAStillPointer) {
    Image& a = Target("a", canvas->transform(), {0, 0}, {40, 40});
    Move({100, 100});
    EXPECT_EQ(Take(), (Journal{"a.enter"}));
    // Moves the image to 160 to 200 on both axes, away from the pointer at (100, 100). The step
    // after it has no input queued, so the exit shows that hover is worked out again each frame
    // and not just on a move.
    a.rectTransform().SetAnchoredPosition({80, 80});
    Step();
    EXPECT_EQ(Take(), (Journal{"a.exit"}));
}

TEST_F(Pointer, ATapClicksThenTheLiftedFingerHoversOverNothing) {
    Image& a = Target("a", canvas->transform(), {0, 0}, {40, 40});
    runtime.input().QueueTap({100, 100});
    Step();
    Step();
    EXPECT_EQ(Take(), (Journal{"a.enter", "a.down", "a.up", "a.click", "a.exit"}));
    // Covers x from 90 to 130 after this, so the place of the tap is still inside the image. No
    // enter follows, because a lifted finger leaves no pointer to hover with.
    a.rectTransform().SetAnchoredPosition({10, 0});
    Step();
    EXPECT_EQ(Take(), Journal{}) << "a still pointer would have entered a again";
    Move({100, 100});
    EXPECT_EQ(Take(), (Journal{"a.enter"})) << "the pointer back on the screen hovers again";
}

TEST_F(Pointer, ADragBeginsPastTheThresholdMovesAndEnds) {
    Image& knob = Target("knob", canvas->transform(), {0, 0}, {150, 150});
    Recorder& recorder = *knob.GetComponent<Recorder>();
    Down({100, 100});
    Move({106, 100}); // within the 10-pixel threshold
    EXPECT_EQ(Take(), (Journal{"knob.enter", "knob.down"}));
    // Now 15 pixels from the press, so the drag begins, and the same frame already delivers the
    // first drag event.
    Move({115, 100});
    EXPECT_EQ(Take(), (Journal{"knob.begin", "knob.drag"}));
    Move({130, 110});
    // Measured from the previous pointer position, not from the press: (130, 110) - (115, 100) =
    // (15, 10).
    EXPECT_EQ(recorder.lastDelta, (Vector2{15, 10}));
    Up({130, 110});
    EXPECT_EQ(Take(), (Journal{"knob.drag", "knob.up", "knob.click", "knob.end"}))
        << "dragging its own press still clicks when released over it";
}

// The button takes the press, but the drag is handled by the scroll view above it. Once the drag
// begins, the button loses its press and the release makes no click. An object that handles both
// the press and the drag keeps its click.
TEST_F(Pointer, ADragOnAScrollViewTakesThePressFromTheButtonInside) {
    ScrollRect& scroll = UIFactory::CreateScrollView("scroll", canvas->transform(), {0, 0}, {100, 100}, {100, 400});
    scroll.horizontal = false;
    // With inertia the content could go on moving after the release, and the exact position
    // checked below would not hold.
    scroll.inertia = false;
    RectTransform& content = *scroll.content.get();
    // Anchored to the content's top-left corner, at (50, 150) on the screen, so the offset (50,
    // -50) puts the button's centre at (100, 100), where the test presses.
    Button& button = UIFactory::CreateButton("button", content.transform(), "Go", {50, -50}, {80, 60}, Color::white(), {0, 1});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Click({100, 100});
    EXPECT_EQ(clicks, 1) << "a tap clicks";
    Down({100, 100});
    // 15 pixels is past the threshold and starts the drag. The content still ends at 130 - 100 =
    // 30, so the pixels travelled before the drag began are not lost.
    Move({100, 115});
    Move({100, 130});
    Up({100, 130});
    EXPECT_EQ(clicks, 1) << "the drag scrolled instead";
    EXPECT_EQ(content.anchoredPosition(), (Vector2{0, 30})) << "content follows the finger";
    // The content is 400 high in a view of 100, which leaves 300 to scroll. The value is 1 at the
    // top, so 30 units down gives 0.9.
    EXPECT_NEAR(scroll.normalizedPosition().y, 1.0f - 30.0f / 300.0f, 1e-4f);
}

TEST(EventTiming, ClicksAreDeliveredBeforeAnyOtherUpdateOfTheFrame) {
    struct Watcher : Behaviour {
        const bool* clicked = nullptr;
        int seenAtFrame = -1;
        void Update() override {
            // Keeps the first frame in which the flag is seen; later frames leave it alone.
            if (*clicked && seenAtFrame < 0) seenAtFrame = runtime().time().frameCount;
        }
    };
    Runtime runtime;
    Graphics::Of(runtime).SetScreenSize(200, 200);
    bool clicked = false;
    // Made before the interface and its event system, so creation order alone would update it first.
    Watcher& watcher = runtime.CreateObject("watcher").AddComponent<Watcher>();
    watcher.clicked = &clicked;
    Canvas& canvas = UIFactory::CreateCanvas();
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    Button& button = UIFactory::CreateButton("button", canvas.transform(), "Go", {0, 0}, {100, 100});
    button.onClick.AddListener([&] { clicked = true; });
    runtime.Step(1.0f / 60.0f);
    runtime.input().QueuePointerDown(0, {100, 100});
    runtime.Step(1.0f / 60.0f);
    runtime.input().QueuePointerUp(0, {100, 100});
    runtime.Step(1.0f / 60.0f);
    EXPECT_TRUE(clicked);
    // If the watcher updated before the click was delivered, it would not have seen the flag yet
    // and would still hold -1.
    EXPECT_EQ(watcher.seenAtFrame, runtime.time().frameCount) << "the click's frame, not the next";
}

TEST(EventSystemSetUp, ACanvasMakesOneEventSystemThatSurvivesSceneLoads) {
    Runtime runtime;
    // The scene's builder runs on each load, so the second load makes a canvas again while an
    // event system already exists.
    runtime.RegisterScene(0, "ui", [](Scene&) { UIFactory::CreateCanvas(); });
    runtime.LoadScene(0);
    EventSystem* first = EventSystem::current();
    ASSERT_NE(first, nullptr);
    runtime.LoadScene(0);
    EXPECT_EQ(EventSystem::current(), first);
    // The current pointer alone would not reveal a second event system made by the new canvas, so
    // the count is checked too.
    EXPECT_EQ(runtime.FindObjectsOfType<EventSystem>().size(), 1u);
}

} // namespace
