// The global events.
#include "Tessera/Scripts/Basic/GlobalEvents.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace Tessera::Basic {
namespace {

// Keeps one mutex-guarded list of callbacks, created on first use and shared by all threads.
// Subscribing appends a callback under a new id, and unsubscribing erases by that id. Raising
// copies the list under the lock, then runs the copy.
struct Subscribers {
    std::mutex mutex;
    std::vector<std::pair<Engine::ListenerId, GlobalVoidEvent>> list;
    Engine::ListenerId lastId = 0;
};

Subscribers& BackKeyPopUpEvent() {
    static Subscribers subscribers;
    return subscribers;
}

} // namespace

Engine::ListenerId GlobalEvents::SubscribeBackKeyPopUpEvent(GlobalVoidEvent callback) {
    Subscribers& event = BackKeyPopUpEvent();
    std::lock_guard lock(event.mutex);
    event.list.emplace_back(++event.lastId, std::move(callback));
    return event.lastId;
}

bool GlobalEvents::UnsubscribeBackKeyPopUpEvent(Engine::ListenerId id) {
    Subscribers& event = BackKeyPopUpEvent();
    std::lock_guard lock(event.mutex);
    return std::erase_if(event.list, [id](const auto& entry) { return entry.first == id; }) > 0;
}

void GlobalEvents::RaiseBackKeyPopUpEvent() {
    Subscribers& event = BackKeyPopUpEvent();
    std::vector<std::pair<Engine::ListenerId, GlobalVoidEvent>> snapshot;
    {
        std::lock_guard lock(event.mutex);
        // A callback unsubscribed after this copy still runs in this raise, so whatever it
        // captures must stay valid until the raise ends.
        snapshot = event.list;
    }
    // Called outside the lock, so that a subscriber may subscribe or unsubscribe.
    for (const auto& [id, callback] : snapshot)
        if (callback) callback();
}

} // namespace Tessera::Basic
