// Event<Args...>: a multicast callback that game, framework and engine code subscribe to.
//
//   Event<int> onChanged;
//   ListenerId id = onChanged.AddListener([](int v) { ... });
//   onChanged.AddListener(*this, [this](int v) { ... });   // dropped once *this is destroyed
//   onChanged.Invoke(3);
//   onChanged.RemoveListener(id);
//
// Invoke calls the listeners in the order they were added. A listener added during an Invoke
// is first called by the next Invoke; one removed during an Invoke is not called afterwards,
// also not later in that same Invoke. An exception thrown by a listener ends the Invoke and
// reaches its caller (inside a hook, the runtime logs it). Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/Core/Handle.h"

namespace Engine {

// Names one subscription of one event; 0 is never issued.
using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    // Copying an event would duplicate subscriptions that their owners cannot remove.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    ListenerId AddListener(Callback callback) { return Add(std::move(callback), Handle<Object>{}, false); }
    // A listener that lives as long as `owner`: once the owner is destroyed it is skipped and
    // removed, so a destroyed component is never called back.
    ListenerId AddListener(Object& owner, Callback callback) { return Add(std::move(callback), Handle<Object>(&owner), true); }

    // False when no such listener is subscribed.
    bool RemoveListener(ListenerId id) {
        auto it = std::find_if(_listeners.begin(), _listeners.end(), [id](const auto& l) { return l->id == id; });
        if (it == _listeners.end()) return false;
        (*it)->removed = true;
        _listeners.erase(it);
        return true;
    }
    void RemoveAllListeners() {
        for (auto& l : _listeners) l->removed = true;
        _listeners.clear();
    }

    // Listeners whose owner is gone are not counted.
    std::size_t listenerCount() const {
        return static_cast<std::size_t>(std::count_if(_listeners.begin(), _listeners.end(), [](const auto& l) { return l->Live(); }));
    }

    void Invoke(Args... args) {
        if (_listeners.empty()) return;
        // Walk a copy, so that listeners may add and remove listeners.
        std::vector<std::shared_ptr<Listener>> snapshot = _listeners;
        bool ownerGone = false;
        for (const auto& l : snapshot) {
            if (l->removed) continue;
            if (!l->Live()) {
                ownerGone = true;
                continue;
            }
            l->callback(args...);
        }
        if (ownerGone) std::erase_if(_listeners, [](const auto& l) { return !l->Live(); });
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
        Handle<Object> owner;
        bool owned;
        bool removed = false;
        bool Live() const { return !removed && (!owned || owner); }
    };

    ListenerId Add(Callback callback, Handle<Object> owner, bool owned) {
        auto l = std::make_shared<Listener>(Listener{++_lastId, std::move(callback), std::move(owner), owned});
        _listeners.push_back(l);
        return l->id;
    }

    std::vector<std::shared_ptr<Listener>> _listeners;
    ListenerId _lastId = 0;
};

} // namespace Engine
