// DrawableRegistry: the drawables of a runtime that are enabled now, kept in hierarchy order —
// the order in which they draw when nothing else tells them apart.
//
// Hierarchy order is that of Runtime::ForEachObject: the objects of the active scene, then those
// that survive loads; a root before its children, siblings in sibling order; the components of
// one object in the order they were added. Each entry remembers its place as a path from its
// scene down to its component. A frame in which no hierarchy changed (HierarchyVersion) and no
// drawable was enabled costs nothing; one after a change confirms the places (a few pointer
// comparisons per entry) instead of walking every object, and a drawable enabled later, or one
// whose object was reparented or reordered, finds its place again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class Component;
class IDrawable;
class Runtime;
class Transform;

class DrawableRegistry {
public:
    struct Entry {
        const Component* owner;      // places it: its object's layer, position, hierarchy order
        const IDrawable* drawable;
    };

    // The owner's OnEnable adds, its OnDisable removes (the runtime pairs them); both O(1).
    // A drawable is in one registry at most: adding it again changes nothing, and removing it
    // from a registry that does not hold it neither.
    void Add(const Component& owner, const IDrawable& drawable);
    void Remove(const IDrawable& drawable);

    // The registered drawables of `runtime`, in hierarchy order; valid until the registry next
    // changes. Costs a check of each entry's place once a hierarchy changed or a drawable was
    // added (nothing otherwise); after the places changed,
    // finding the places that moved (near where they were, else by a search or an index of
    // their siblings) and merging the runs that are still in order.
    [[nodiscard]] std::span<const Entry> InHierarchyOrder(Runtime& runtime);
    // Where a registered drawable stands in the list InHierarchyOrder last returned; valid until
    // the registry next changes (O(1)).
    [[nodiscard]] std::size_t OrderOf(const IDrawable& drawable) const;

private:
    // Scene (0 active, 1 surviving), index among the scene's roots, the sibling index of each
    // object down to the owner's, then the component's index on its object; empty until found.
    using Place = std::vector<uint32_t>;
    struct Slot {
        Entry entry;
        Place place;
    };

    void Compact();
    void CheckPlaces(Runtime& runtime); // finds again the places that changed
    void Reorder();

    std::vector<Slot> _slots;        // in hierarchy order while _ordered; removed ones are null
    std::vector<Slot> _merged;       // scratch of Reorder, kept for its memory
    std::vector<Entry> _entries;     // the entries of _slots for callers, refreshed on change
    std::size_t _holes = 0;          // removed entries not yet compacted away
    bool _ordered = true;
    bool _changed = false;           // _entries lags behind _slots
    bool _unplaced = false;          // an entry added since the places were last checked
    uint64_t _checkedVersion = 0;    // the HierarchyVersion the places were last checked at
    // Scratch of finding places again: an owner's objects up to its root, and its old place.
    std::vector<const Transform*> _chain;
    Place _previous;
};

} // namespace Engine
