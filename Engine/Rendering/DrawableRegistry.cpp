// The registry of enabled drawables and their hierarchy order.
#include "Engine/Rendering/DrawableRegistry.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "Engine/Core/HierarchyVersion.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/IDrawable.h"

namespace Engine {
namespace {

// Siblings looked at on each side of an object's old index before its whole list is indexed.
constexpr std::size_t kProbe = 4;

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

// The index of `item` in `list` if it lies within kProbe of `hint`: an object usually moves by
// a place or two when a sibling before it comes or goes.
template <class T> std::optional<uint32_t> Near(const std::vector<T*>& list, const T* item, uint32_t hint) {
    const std::size_t n = list.size();
    for (std::size_t d = 0; d <= kProbe; ++d) {
        if (hint >= d && hint - d < n && list[hint - d] == item) return static_cast<uint32_t>(hint - d);
        if (d > 0 && hint + d < n && list[hint + d] == item) return static_cast<uint32_t>(hint + d);
    }
    return std::nullopt;
}

// Sibling indices where probing fails. The first few such lookups of a pass search their list
// (an object or two moved far costs a scan, not an index); past kSearches, each list of siblings
// (or of a scene's roots) is indexed once on first need, so many far moves cost the lists they
// touch rather than a search each.
class SiblingFinder {
public:
    template <class T> uint32_t Of(const std::vector<T*>& list, const T* item, const Transform& t) {
        if (_searches < kSearches) {
            ++_searches;
            auto at = std::find(list.begin(), list.end(), item);
            assert(at != list.end() && "an object is missing from its parent's children");
            return static_cast<uint32_t>(at - list.begin());
        }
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
    static constexpr int kSearches = 16;
    int _searches = 0;
    std::unordered_map<const Transform*, uint32_t> _index;
};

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
    if (drawable._registry) return;
    drawable._registry = this;
    drawable._registrySlot = _slots.size();
    _slots.push_back({{&owner, &drawable}, {}});
    _ordered = false;
    _unplaced = true;
    _changed = true;
}

void DrawableRegistry::Remove(const IDrawable& drawable) {
    if (drawable._registry != this) return;
    const std::size_t slot = drawable._registrySlot;
    assert(slot < _slots.size() && _slots[slot].entry.drawable == &drawable && "a registry lost track of a drawable");
    _slots[slot].entry = {nullptr, nullptr};
    drawable._registry = nullptr;
    ++_holes; // the others keep their order; the hole goes at the next frame
    _changed = true;
}

void DrawableRegistry::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i].entry.drawable) continue;
        if (kept != i) {
            _slots[kept] = std::move(_slots[i]);
            _slots[kept].entry.drawable->_registrySlot = kept;
        }
        ++kept;
    }
    _slots.resize(kept);
    _holes = 0;
}

void DrawableRegistry::Reorder() {
    // A natural merge sort: the runs still in order (often all but a few moved entries) are
    // merged pairwise into the scratch list, O(n log runs), on memory kept from earlier frames.
    auto before = [](const Slot& a, const Slot& b) { return Before(a.place, b.place); };
    std::vector<std::size_t> bounds{0};
    for (std::size_t i = 1; i < _slots.size(); ++i)
        if (before(_slots[i], _slots[i - 1])) bounds.push_back(i);
    bounds.push_back(_slots.size());
    auto at = [this](std::size_t i) { return std::make_move_iterator(_slots.begin() + static_cast<std::ptrdiff_t>(i)); };
    while (bounds.size() > 2) {
        _merged.clear();
        std::vector<std::size_t> next{0};
        std::size_t r = 0;
        for (; r + 2 < bounds.size(); r += 2) {
            std::merge(at(bounds[r]), at(bounds[r + 1]), at(bounds[r + 1]), at(bounds[r + 2]), std::back_inserter(_merged), before);
            next.push_back(bounds[r + 2]);
        }
        if (r + 1 < bounds.size()) { // the odd run out, merged in the next pass
            std::copy(at(bounds[r]), at(bounds[r + 1]), std::back_inserter(_merged));
            next.push_back(bounds.back());
        }
        _slots.swap(_merged);
        bounds.swap(next);
    }
    for (std::size_t i = 0; i < _slots.size(); ++i) _slots[i].entry.drawable->_registrySlot = i;
}

std::span<const DrawableRegistry::Entry> DrawableRegistry::InHierarchyOrder(Runtime& runtime) {
    if (_holes > 0) Compact();
    const uint64_t version = HierarchyVersion::Current();
    if (version != _checkedVersion || _unplaced) {
        CheckPlaces(runtime);
        _checkedVersion = version;
        _unplaced = false;
    }
    if (!_ordered) {
        Reorder();
        _ordered = true;
        _changed = true;
    }
    if (_changed) {
        _entries.resize(_slots.size());
        for (std::size_t i = 0; i < _slots.size(); ++i) _entries[i] = _slots[i].entry;
        _changed = false;
    }
    return _entries;
}

void DrawableRegistry::CheckPlaces(Runtime& runtime) {
    std::optional<SiblingFinder> finder; // made when probing near an old place fails
    auto find = [&finder](const auto& list, const auto* item, const Transform& t) {
        if (!finder) finder.emplace();
        return finder->Of(list, item, t);
    };
    for (Slot& slot : _slots) {
        const Component& owner = *slot.entry.owner;
        if (StillAt(runtime, owner, slot.place)) continue;
        // Found again from the root down, each level first near its old index.
        _previous.swap(slot.place);
        Place& place = slot.place;
        place.clear();
        auto hint = [this](std::size_t at) { return at + 1 < _previous.size() ? _previous[at] : 0u; };
        _chain.clear();
        for (const Transform* t = &owner.transform(); t; t = t->parent()) _chain.push_back(t);
        const Transform& root = *_chain.back();
        const Scene& scene = root.gameObject().scene();
        place.push_back(SceneRank(runtime, scene));
        std::optional<uint32_t> near = Near(scene.rootObjects(), &root.gameObject(), hint(1));
        place.push_back(near ? *near : find(scene.rootObjects(), &root.gameObject(), root));
        for (std::size_t k = _chain.size() - 1; k-- > 0;) {
            const Transform& t = *_chain[k];
            const auto& siblings = t.parent()->children();
            near = Near(siblings, &t, hint(place.size()));
            place.push_back(near ? *near : find(siblings, &t, t));
        }
        const auto& components = owner.gameObject().components();
        auto at = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &owner; });
        assert(at != components.end() && "a drawable's owner is not on its object");
        place.push_back(static_cast<uint32_t>(at - components.begin()));
        _ordered = false;
    }
}

std::size_t DrawableRegistry::OrderOf(const IDrawable& drawable) const {
    assert(drawable._registry == this && !_changed && "the order of a drawable asked before the registry was ordered");
    return drawable._registrySlot;
}

} // namespace Engine
