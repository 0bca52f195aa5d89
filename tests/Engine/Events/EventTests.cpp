// Multicast events: order, changes during an invoke, listeners tied to their owner's life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Runtime.h"
#include "Engine/Events/Event.h"

using namespace Engine;

namespace {

// Attaches lambdas to events and reads back what each invoke called and in which order.
// AddListener returns an id, which is the key for removing that listener later. Changes made from
// inside an invoke differ in when they count: a removal takes effect at once, while an addition
// waits for the next invoke. A listener added with an owner also goes when the owner does, at the
// end of the frame that destroys it.
TEST(Event, CallsListenersInOrderWithTheArgumentsAndStopsAfterRemoval) {
    Event<int, const std::string&> changed;
    std::vector<std::string> calls;
    ListenerId first = changed.AddListener([&](int v, const std::string& s) { calls.push_back("a" + std::to_string(v) + s); });
    changed.AddListener([&](int v, const std::string& s) { calls.push_back("b" + std::to_string(v) + s); });
    changed.Invoke(1, "x");
    EXPECT_TRUE(changed.RemoveListener(first));
    EXPECT_FALSE(changed.RemoveListener(first)) << "removing twice reports it";
    changed.Invoke(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
    EXPECT_EQ(changed.listenerCount(), 1u);
}

TEST(Event, ListenersAddedDuringAnInvokeWaitAndRemovedOnesAreNotCalled) {
    Event<> fired;
    std::vector<std::string> calls;
    // Captured by reference, because the first listener is added before the id it removes exists.
    ListenerId second = 0;
    fired.AddListener([&] {
        calls.push_back("first");
        fired.RemoveListener(second);
        fired.AddListener([&] { calls.push_back("added"); });
    });
    second = fired.AddListener([&] { calls.push_back("second"); });
    fired.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // The listener added by the first invoke now runs. This invoke adds another, which has to wait
    // in its turn, so "added" appears once.
    fired.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(Event, ListenerOwnedByADestroyedComponentIsNeverCalledAgain) {
    Runtime runtime;
    GameObject& go = runtime.CreateObject("Listener");
    struct Probe : Component {};
    Probe& owner = go.AddComponent<Probe>();
    Event<int> changed;
    int calls = 0;
    changed.AddListener(owner, [&](int) { ++calls; });
    changed.Invoke(1);
    runtime.Destroy(go);
    changed.Invoke(2);
    EXPECT_EQ(calls, 2) << "alive until the end of the frame";
    runtime.Step(1.0f / 60.0f);
    changed.Invoke(3);
    EXPECT_EQ(calls, 2);
    // The owner's end also took the listener off the list, without any call to RemoveListener.
    EXPECT_EQ(changed.listenerCount(), 0u);
}

} // namespace
