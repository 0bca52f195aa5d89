// The bookkeeping of touching collider pairs that the 2D and 3D physics worlds share: the pair map, the queued enter/stay/exit events and their delivery.
//
// A world records what its step found (Touch and QueueEnter/QueueStay, End for pairs that part)
// and what left between steps (EndAllOf), then calls Deliver. The contract:
//  1. A pair is keyed by its colliders' instance ids, lower (older) first; pairs are walked in
//     key order, so stays and removals are queued in creation order, never in memory order.
//  2. Events go out in the order they were queued. Callbacks may disable, destroy and create
//     colliders: the events that queues (a collider leaving mid-delivery) go out after those
//     already queued, in the same pass; a Deliver called from inside a callback returns at once.
//  3. An enter goes out only while both colliders are alive; a stay and an exit only after the
//     pair's enter went out, and an exit once. So each enter heard is followed by one exit (while
//     both colliders live), and a pair whose collider died before its enter went out is heard of
//     by no one.
//  4. Each event reaches the first collider's side, then the second's; if the first side's
//     callbacks destroy either collider, the second side hears nothing.
// Cost: a map lookup per recorded change, a hash lookup per delivered event.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "Engine/Core/Handle.h"

namespace Engine {

enum class ContactPhase { Enter, Stay, Exit };

// Collider: the world's collider class (an Object). PairState: what the world keeps per pair
// (counts, flags); each event carries a copy taken when it was queued. Payload: what an event
// alone carries (contact points, say).
template <class Collider, class PairState = std::monostate, class Payload = std::monostate>
class ContactLedger {
public:
    using Key = std::pair<uint64_t, uint64_t>; // instance ids, lower first

    struct Pair {
        Handle<Collider> first, second; // first: the lower instance id
        uint64_t id = 0;                // never reused, so events of an ended pair match no later one
        PairState state{};
    };

    // Called once per side of a delivered event: `self` hears about `other`; `selfIsFirst` tells
    // which side of the pair `self` is.
    using Notify = std::function<void(ContactPhase phase, Collider& self, Collider& other, bool selfIsFirst,
                                      const PairState& state, const Payload& payload)>;

    explicit ContactLedger(Notify notify) : _notify(std::move(notify)) {}

    [[nodiscard]] static Key KeyOf(const Collider& a, const Collider& b) {
        const uint64_t x = a.instanceId(), y = b.instanceId();
        return x < y ? Key{x, y} : Key{y, x};
    }

    struct Touched {
        Pair& pair;
        bool made; // the pair is new: nothing is queued for it yet
    };
    // The pair of a and b (either order), made if they had none.
    [[nodiscard]] Touched Touch(Collider& a, Collider& b) {
        auto [it, made] = _pairs.try_emplace(KeyOf(a, b));
        if (made) {
            const bool aFirst = a.instanceId() < b.instanceId();
            it->second.first = aFirst ? &a : &b;
            it->second.second = aFirst ? &b : &a;
            it->second.id = _nextPairId++;
        }
        return {it->second, made};
    }

    // The pair of a and b (either order), or null.
    [[nodiscard]] Pair* Find(const Collider& a, const Collider& b) {
        auto it = _pairs.find(KeyOf(a, b));
        return it == _pairs.end() ? nullptr : &it->second;
    }

    void QueueEnter(const Pair& pair, Payload payload = {}) { Queue(ContactPhase::Enter, pair, std::move(payload)); }
    void QueueStay(const Pair& pair, Payload payload = {}) { Queue(ContactPhase::Stay, pair, std::move(payload)); }

    // Queues the pair's exit and forgets it; no pair under `key`: nothing.
    void End(const Key& key) {
        auto it = _pairs.find(key);
        if (it == _pairs.end()) return;
        Queue(ContactPhase::Exit, it->second, {});
        _pairs.erase(it);
    }
    // Ends, in key order, every pair for which which(key, pair) is true.
    template <class Which> void EndIf(Which&& which) {
        for (auto it = _pairs.begin(); it != _pairs.end();) {
            if (which(it->first, it->second)) {
                Queue(ContactPhase::Exit, it->second, {});
                it = _pairs.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Ends every pair of a collider that leaves (disabled, deactivated or destroyed).
    void EndAllOf(const Collider& collider) {
        const uint64_t id = collider.instanceId();
        EndIf([id](const Key& key, const Pair&) { return key.first == id || key.second == id; });
    }

    // Every pair in key order, as fn(key, pair); fn may change the pair's state, not the map.
    template <class Fn> void ForEachPair(Fn&& fn) {
        for (auto& [key, pair] : _pairs) fn(key, pair);
    }
    [[nodiscard]] int pairCount() const { return static_cast<int>(_pairs.size()); }

    // Delivers every queued event, and those queued meanwhile, as the contract above says.
    void Deliver() {
        if (_delivering) return;
        _delivering = true;
        struct Done { // also when a callback's error escapes the notify function
            ContactLedger& ledger;
            ~Done() {
                ledger._queue.clear();
                ledger._delivering = false;
            }
        } done{*this};
        // By index: callbacks may append to the queue.
        for (std::size_t i = 0; i < _queue.size(); ++i) {
            Event event = std::move(_queue[i]);
            DeliverEvent(event);
        }
    }
    [[nodiscard]] bool delivering() const { return _delivering; }
    [[nodiscard]] std::size_t queuedCount() const { return _queue.size(); }

private:
    struct Event {
        ContactPhase phase;
        uint64_t pairId;
        Handle<Collider> first, second;
        PairState state;
        Payload payload;
    };

    void Queue(ContactPhase phase, const Pair& pair, Payload payload) {
        _queue.push_back(Event{phase, pair.id, pair.first, pair.second, pair.state, std::move(payload)});
    }

    void DeliverEvent(const Event& e) {
        switch (e.phase) {
        case ContactPhase::Enter:
            if (!e.first || !e.second) return;
            _entered.insert(e.pairId);
            break;
        case ContactPhase::Stay:
            if (!e.first || !e.second || !_entered.contains(e.pairId)) return;
            break;
        case ContactPhase::Exit:
            if (!_entered.erase(e.pairId) || !e.first || !e.second) return;
            break;
        }
        for (bool selfIsFirst : {true, false}) {
            Collider* self = selfIsFirst ? e.first.get() : e.second.get();
            Collider* other = selfIsFirst ? e.second.get() : e.first.get();
            if (!self || !other) return; // gone during the first side's callbacks
            _notify(e.phase, *self, *other, selfIsFirst, e.state, e.payload);
        }
    }

    Notify _notify;
    std::map<Key, Pair> _pairs;            // touching now
    std::vector<Event> _queue;             // waiting for delivery
    std::unordered_set<uint64_t> _entered; // pairs whose enter went out and whose exit did not yet
    uint64_t _nextPairId = 1;
    bool _delivering = false;
};

} // namespace Engine
