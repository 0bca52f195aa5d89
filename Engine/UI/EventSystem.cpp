// Pointer event delivery.
#include "Engine/UI/EventSystem.h"

#include <algorithm>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/UI/PointerHandlers.h"
#include "Engine/UI/UIRaycaster.h"

namespace Engine {
namespace {

// Turns a frame's input events into calls on handler components. Update takes the events in order;
// a move, press or release first goes through ProcessMove, which raycasts, updates the hovered
// chain and advances drags, and only then does ProcessDown or ProcessUp change the button's state.
// That state lives in one Press per button, and MakeData copies it into the data the handlers
// receive. Handlers may change the scene, so targets are held as handles and resolved again just
// before use. Of the enabled event systems of a runtime, only the first in the list does this
// work.
constexpr float kDoubleClickSeconds = 0.3f;

// The enabled event systems of a runtime, in the order they were enabled.
struct EventSystems : EngineSystem {
    explicit EventSystems(Runtime&) {}
    int StepOrder() const override { return StepOrder::Registry; }
    // The front entry is the working one; when it is disabled and erased, the next takes over.
    std::vector<EventSystem*> enabled;
};

// A disabled or inactive handler does not count, so the search in FindHandler passes it and goes
// on to the parent.
template <class I> bool HasHandler(const GameObject& go) {
    for (const auto& c : go.components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// Returns the nearest object at or above the start that handles I, or null when there is none or
// the start is null.
template <class I> GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls fn on every enabled handler of kind I on the object; handlers may change the scene.
template <class I, class Fn> void Execute(GameObject* go, Fn&& fn) {
    if (!go) return;
    // The handlers are collected before the first call, because a handler may add or remove
    // components while the list is being walked. Each is then checked again just before its own
    // call, so one that an earlier handler destroyed or disabled is skipped.
    std::vector<Handle<Component>> handlers;
    for (const auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) handlers.emplace_back(c.get());
    for (const Handle<Component>& h : handlers) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        ComponentHooks::Guarded([&] { fn(*dynamic_cast<I*>(c)); });
    }
}

// Ordered from the object itself up to the root; UpdateHover relies on this order to find the
// deepest shared object.
std::vector<GameObject*> Chain(GameObject* from) {
    std::vector<GameObject*> chain;
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) chain.push_back(&t->gameObject());
    return chain;
}

} // namespace

EventSystem* EventSystem::current() {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return nullptr;
    auto* systems = runtime->findSystem<EventSystems>();
    return systems && !systems->enabled.empty() ? systems->enabled.front() : nullptr;
}

EventSystem& EventSystem::Ensure(Runtime& runtime) {
    if (auto* systems = runtime.findSystem<EventSystems>(); systems && !systems->enabled.empty()) return *systems->enabled.front();
    // Reached when no event system is enabled: one that is found is returned as it is, so that a
    // second is not made beside it.
    if (EventSystem* existing = runtime.FindObjectOfType<EventSystem>(true)) return *existing;
    GameObject& go = runtime.CreateObject("EventSystem");
    EventSystem& made = go.AddComponent<EventSystem>();
    runtime.DontDestroyOnLoad(go);
    return made;
}

void EventSystem::OnEnable() {
    auto& list = runtime().system<EventSystems>().enabled;
    // Appended at the back, so a system enabled later waits behind those already there; the search
    // keeps it from being listed twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(runtime().system<EventSystems>().enabled, this);
    // A disabled event system forgets its presses; the pointer is over nothing for it.
    _presses = {};
    _hovered.reset();
}

bool EventSystem::IsPointerOverGameObject() const {
    return UIRaycaster::Raycast(runtime(), runtime().input().mousePosition()) != nullptr;
}

bool EventSystem::IsPointerOverUI() {
    Runtime& runtime = Runtime::Current();
    return UIRaycaster::Raycast(runtime, runtime.input().mousePosition()) != nullptr;
}

// The button must be a valid index into _presses, which is not checked here. The result is a
// snapshot: later changes to the Press do not reach it.
PointerEventData EventSystem::MakeData(int button, Vector2 position, GameObject* hit) const {
    const Press& p = _presses[static_cast<std::size_t>(button)];
    PointerEventData data;
    data.button = button;
    data.position = position;
    data.pressPosition = p.pressPosition;
    data.pointerCurrentRaycast = hit;
    data.pointerEnter = _hovered.get();
    data.pointerPress = p.press.get();
    data.rawPointerPress = p.rawPress.get();
    data.pointerDrag = p.drag.get();
    data.dragging = p.dragging;
    data.eligibleForClick = p.eligibleForClick;
    data.clickCount = p.clickCount;
    return data;
}

void EventSystem::Update() {
    if (current() != this) return;
    // A copy, so the loop does not depend on the input's own list while handlers run.
    const std::vector<InputEvent> events = runtime().input().frameEvents();
    for (const InputEvent& e : events) {
        // Mouse0 gives 0 and the key two after it gives 2. A press or release of a key outside
        // 0..2 still updates the hover but changes no Press.
        int button = static_cast<int>(e.key) - static_cast<int>(KeyCode::Mouse0);
        switch (e.type) {
        case InputEvent::Type::PointerMove: ProcessMove(e.position); break;
        case InputEvent::Type::PointerDown:
            ProcessMove(e.position);
            if (button >= 0 && button < static_cast<int>(_presses.size())) ProcessDown(button, e.position);
            break;
        case InputEvent::Type::PointerUp:
            ProcessMove(e.position);
            if (button >= 0 && button < static_cast<int>(_presses.size())) ProcessUp(button, e.position);
            break;
        case InputEvent::Type::PointerLeave: ProcessLeave(e.position); break;
        default: break;
        }
    }
    // The interface may have moved under a still pointer (one on the screen: a lifted finger
    // hovers over nothing, and costs no raycast a frame).
    if (_hasPosition) {
        GameObject* hit = UIRaycaster::Raycast(runtime(), _position);
        PointerEventData data = MakeData(0, _position, hit);
        UpdateHover(hit, data);
    }
}

// Going from button A to button B in the same panel, the shared object is the panel: A gets exit,
// B gets enter, and the panel gets neither. With nothing shared, both whole chains are notified.
void EventSystem::UpdateHover(GameObject* target, PointerEventData& data) {
    GameObject* old = _hovered.get();
    if (old == target) return;
    std::vector<GameObject*> oldChain = Chain(old);
    std::vector<GameObject*> newChain = Chain(target);
    // The deepest object both chains share: nothing at or above it changes.
    GameObject* common = nullptr;
    for (GameObject* o : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) {
            common = o;
            break;
        }
    // Set before any handler runs, so exit handlers already see the new target in hoveredObject
    // and in pointerEnter.
    _hovered = Handle<GameObject>(target);
    data.pointerEnter = target;
    // Handles, because an exit handler may destroy an object that is still waiting for its call.
    std::vector<Handle<GameObject>> exits, enters;
    for (GameObject* o : oldChain) {
        if (o == common) break;
        exits.emplace_back(o);
    }
    for (GameObject* o : newChain) {
        if (o == common) break;
        enters.emplace_back(o);
    }
    for (const auto& o : exits) Execute<IPointerExitHandler>(o.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    for (const auto& o : enters) Execute<IPointerEnterHandler>(o.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::ProcessLeave(Vector2 position) {
    // Presses are left alone here, so a button held while the pointer leaves can still be released
    // by a later event.
    PointerEventData data = MakeData(0, position, nullptr);
    UpdateHover(nullptr, data);
    // The next move then starts with a zero delta instead of a jump from the old position, and
    // Update stops its raycast per frame.
    _hasPosition = false;
}

void EventSystem::ProcessMove(Vector2 position) {
    Vector2 delta = _hasPosition ? position - _position : Vector2{};
    _position = position;
    _hasPosition = true;
    GameObject* hit = UIRaycaster::Raycast(runtime(), position);
    PointerEventData data = MakeData(0, position, hit);
    data.delta = delta;
    UpdateHover(hit, data);
    // A press or release at the position already known has a zero delta and sends no move events.
    if (delta != Vector2::zero()) {
        std::vector<Handle<GameObject>> chain;
        for (GameObject* o : Chain(hit)) chain.emplace_back(o);
        for (const auto& o : chain) Execute<IPointerMoveHandler>(o.get(), [&](IPointerMoveHandler& h) { h.OnPointerMove(data); });
    }
    for (int b = 0; b < static_cast<int>(_presses.size()); ++b) {
        Press& p = _presses[static_cast<std::size_t>(b)];
        // The drag goes to the object found at the press, wherever the pointer is now.
        if (!p.down || !p.drag) continue;
        PointerEventData drag = MakeData(b, position, hit);
        drag.delta = delta;
        // The distance is measured straight from the press, not summed along the path: with a
        // threshold of 10, a press at (100, 100) becomes a drag at (106, 108).
        if (!p.dragging && Vector2::Distance(position, p.pressPosition) >= dragThreshold) {
            p.dragging = true;
            // The data was made before the drag began, so its flag has to be set as well.
            drag.dragging = true;
            Execute<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(drag); });
            // When one object handles both press and drag, it keeps its press, and a release over
            // it may still click.
            if (p.press && p.press.get() != p.drag.get()) {
                // The drag takes the press over: no click will follow.
                Execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(drag); });
                p.press.reset();
                p.eligibleForClick = false;
            }
        }
        // The move that begins the drag also sends its first OnDrag, right after OnBeginDrag.
        if (p.dragging && delta != Vector2::zero())
            Execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(drag); });
    }
}

void EventSystem::ProcessDown(int button, Vector2 position) {
    GameObject* hit = UIRaycaster::Raycast(runtime(), position);
    Press& p = _presses[static_cast<std::size_t>(button)];
    GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // A down handler wins over a click handler, even one nearer to the hit object.
    GameObject* pressed = downTarget ? downTarget : clickTarget;
    float now = static_cast<float>(runtime().time().unscaledTime);
    // The time runs from the last completed click to this press: a click at 1.0 s and a press on
    // the same object at 1.2 s count 2, while a press at 1.4 s starts again at 1.
    p.clickCount = pressed && p.lastClicked.get() == pressed && now - p.lastClickTime < kDoubleClickSeconds ? p.clickCount + 1 : 1;
    p.down = true;
    p.press = Handle<GameObject>(pressed);
    p.rawPress = Handle<GameObject>(hit);
    p.drag = Handle<GameObject>(FindHandler<IDragHandler>(hit));
    p.pressPosition = position;
    p.dragging = false;
    p.eligibleForClick = true;
    // Made after the Press is filled in, so the down handler sees the new press and not the
    // previous one.
    PointerEventData data = MakeData(button, position, hit);
    Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::ProcessUp(int button, Vector2 position) {
    Press& p = _presses[static_cast<std::size_t>(button)];
    if (!p.down) return;
    GameObject* hit = UIRaycaster::Raycast(runtime(), position);
    // Made before the Press is cleared, so the up, click and end drag handlers still see what was
    // pressed and dragged.
    PointerEventData data = MakeData(button, position, hit);
    Handle<GameObject> pressed = p.press;
    Handle<GameObject> dragged = p.dragging ? p.drag : Handle<GameObject>{};
    // The nearest click handler above the release point must be the pressed object itself; the two
    // hit objects may differ, such as a button's label and its background.
    bool click = pressed && p.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == pressed.get();
    // The Press is cleared before any handler runs, and the handlers work from the local copies
    // above.
    p.down = false;
    p.press.reset();
    p.rawPress.reset();
    p.drag.reset();
    p.dragging = false;
    p.eligibleForClick = false;
    Execute<IPointerUpHandler>(pressed.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (click) {
        p.lastClicked = pressed;
        p.lastClickTime = static_cast<float>(runtime().time().unscaledTime);
        Execute<IPointerClickHandler>(pressed.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (dragged) Execute<IEndDragHandler>(dragged.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

} // namespace Engine
