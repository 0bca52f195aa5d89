// The global back-key event: subscribers in order, unsubscription, and subscription from threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Tessera/Scripts/Basic/GlobalEvents.h"

using Tessera::Basic::GlobalEvents;

namespace {

TEST(GlobalEvents, RaisingCallsTheSubscribersInOrderUntilTheyUnsubscribe) {
    std::vector<int> calls;
    const auto first = GlobalEvents::SubscribeBackKeyPopUpEvent([&] { calls.push_back(1); });
    // Declared before the subscription because the lambda captures it by reference and reads the
    // id only when the event is raised, after the assignment.
    Engine::ListenerId second = 0;
    second = GlobalEvents::SubscribeBackKeyPopUpEvent([&] {
        calls.push_back(2);
        // Unsubscribes from inside its own call, so the raise must survive its list changing under
        // it.
        EXPECT_TRUE(GlobalEvents::UnsubscribeBackKeyPopUpEvent(second)); // once only
    });
    GlobalEvents::RaiseBackKeyPopUpEvent();
    GlobalEvents::RaiseBackKeyPopUpEvent();
    // The first raise adds 1 and 2, the second only 1.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(GlobalEvents::UnsubscribeBackKeyPopUpEvent(first));
    EXPECT_FALSE(GlobalEvents::UnsubscribeBackKeyPopUpEvent(first));
    GlobalEvents::RaiseBackKeyPopUpEvent(); // no subscribers: nothing happens
    EXPECT_EQ(calls.size(), 3u);
}

TEST(GlobalEvents, SubscriptionsFromSeveralThreadsAreAllKept) {
    constexpr int kThreads = 4, kEach = 500;
    std::atomic<int> calls = 0;
    std::vector<std::vector<Engine::ListenerId>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread touches only its own inner vector, and the outer one already has its
            // full size, so the ids need no lock.
            for (int i = 0; i < kEach; ++i) ids[static_cast<std::size_t>(t)].push_back(GlobalEvents::SubscribeBackKeyPopUpEvent([&] { ++calls; }));
            // Half go again, while the other threads still subscribe.
            for (int i = 0; i < kEach / 2; ++i) GlobalEvents::UnsubscribeBackKeyPopUpEvent(ids[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)]);
        });
    for (std::thread& thread : threads) thread.join();
    GlobalEvents::RaiseBackKeyPopUpEvent();
    // Each of 4 threads keeps 250 of its 500 subscriptions, so one raise makes 1000 calls.
    EXPECT_EQ(calls, kThreads * kEach / 2);
    // The event outlives this test and its subscribers refer to the local counter, so they must go
    // before it does. Ids already removed are simply tried again.
    for (const auto& list : ids)
        for (Engine::ListenerId id : list) GlobalEvents::UnsubscribeBackKeyPopUpEvent(id);
}

} // namespace
