// The registry of enabled drawables and their hierarchy order.
#include "Engine/Rendering/DrawableRegistry.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/IDrawable.h"

namespace Engine {
namespace {

uint32_t SceneRank(Runtime& runtime, const Scene& scene) { return &scene == &runtime.persistentScene() ? 1u : 0u; }

// Whether the owner is still at `place`: the component at its index, each object at its
// sibling index, the root at its index in the scene. O(depth), no searching.
bool StillAt(Runtime& runtime, const Component& owner, const std::vector<uint32_t>& place) {
    if (place.size() < 3) return false;
    const GameObject& go = owner.gameObject();
    std::size_t level = place.size() - 1;
    const auto& components = go.components();
    if (place[level] >= components.size() || components[place[level]].get() != &owner) return false;
    --level;
    const Transform* t = &go.transform();
    for (const Transform* parent = t->parent(); parent; t = parent, parent = t->parent(), --level) {
        if (level < 2) return false;
        const auto& siblings = parent->children();
        if (place[level] >= siblings.size() || siblings[place[level]] != t) return false;
    }
    if (level != 1) return false;
    const Scene& scene = t->gameObject().scene();
    const auto& roots = scene.rootObjects();
    return place[0] == SceneRank(runtime, scene) && place[1] < roots.size() && roots[place[1]] == &t->gameObject();
}

// Sibling indices for recomputing places: each list of siblings (or of a scene's roots) is
// indexed once, on first need, so recomputing many places costs the lists they touch rather
// than a search per entry and level.
class SiblingIndex {
public:
    uint32_t Of(const Transform& t) {
        auto found = _index.find(&t);
        if (found != _index.end()) return found->second;
        if (const Transform* parent = t.parent()) {
            const auto& siblings = parent->children();
            for (std::size_t i = 0; i < siblings.size(); ++i) _index.emplace(siblings[i], static_cast<uint32_t>(i));
        } else {
            const auto& roots = t.gameObject().scene().rootObjects();
            for (std::size_t i = 0; i < roots.size(); ++i) _index.emplace(&roots[i]->transform(), static_cast<uint32_t>(i));
        }
        found = _index.find(&t);
        assert(found != _index.end() && "an object is missing from its parent's children");
        return found->second;
    }

private:
    std::unordered_map<const Transform*, uint32_t> _index;
};

void FindPlace(Runtime& runtime, const Component& owner, SiblingIndex& siblings, std::vector<uint32_t>& place) {
    place.clear(); // built from the component up, then turned round
    const GameObject& go = owner.gameObject();
    const auto& components = go.components();
    auto at = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &owner; });
    assert(at != components.end() && "a drawable's owner is not on its object");
    place.push_back(static_cast<uint32_t>(at - components.begin()));
    const Transform* t = &go.transform();
    for (;; t = t->parent()) {
        place.push_back(siblings.Of(*t));
        if (!t->parent()) break;
    }
    place.push_back(SceneRank(runtime, t->gameObject().scene()));
    std::reverse(place.begin(), place.end());
}

// Hierarchy order of two places: by their objects' paths, where an ancestor (a proper prefix)
// comes before everything below it, then by the components' indices on one object.
bool Before(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    auto aObject = a.end() - 1, bObject = b.end() - 1;
    if (std::lexicographical_compare(a.begin(), aObject, b.begin(), bObject)) return true;
    if (std::lexicographical_compare(b.begin(), bObject, a.begin(), aObject)) return false;
    return a.back() < b.back();
}

} // namespace

void DrawableRegistry::Add(const Component& owner, const IDrawable& drawable) {
    if (drawable._registrySlot != IDrawable::kUnregistered) return;
    drawable._registrySlot = _entries.size();
    _entries.push_back({&owner, &drawable});
    _places.emplace_back();
    _ordered = false;
}

void DrawableRegistry::Remove(const IDrawable& drawable) {
    std::size_t slot = drawable._registrySlot;
    if (slot == IDrawable::kUnregistered) return;
    assert(slot < _entries.size() && _entries[slot].drawable == &drawable && "a drawable of another registry");
    _entries[slot] = {nullptr, nullptr};
    drawable._registrySlot = IDrawable::kUnregistered;
    ++_holes; // removing keeps the others in order; the hole goes at the next frame
}

void DrawableRegistry::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].drawable) continue;
        if (kept != i) {
            _entries[kept] = _entries[i];
            _places[kept] = std::move(_places[i]);
            _entries[kept].drawable->_registrySlot = kept;
        }
        ++kept;
    }
    _entries.resize(kept);
    _places.resize(kept);
    _holes = 0;
}

void DrawableRegistry::Reorder() {
    std::vector<std::size_t> order(_entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return Before(_places[a], _places[b]); });
    std::vector<Entry> entries;
    std::vector<Place> places;
    entries.reserve(order.size());
    places.reserve(order.size());
    for (std::size_t i : order) {
        _entries[i].drawable->_registrySlot = entries.size();
        entries.push_back(_entries[i]);
        places.push_back(std::move(_places[i]));
    }
    _entries.swap(entries);
    _places.swap(places);
}

std::span<const DrawableRegistry::Entry> DrawableRegistry::InHierarchyOrder(Runtime& runtime) {
    if (_holes > 0) Compact();
    std::optional<SiblingIndex> siblings; // only when a place must be found again
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (StillAt(runtime, *_entries[i].owner, _places[i])) continue;
        if (!siblings) siblings.emplace();
        FindPlace(runtime, *_entries[i].owner, *siblings, _places[i]);
        _ordered = false;
    }
    if (!_ordered) Reorder();
    _ordered = true;
    return _entries;
}

} // namespace Engine
