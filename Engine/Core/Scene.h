// A loaded scene: its build index and its root objects in hierarchy order.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, int buildIndex, std::string name)
        : _runtime(&runtime), _buildIndex(buildIndex), _name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The build index the scene was loaded from; -1 for the scene of objects that survive loads.
    int buildIndex() const { return _buildIndex; }
    const std::string& name() const { return _name; }
    Runtime& runtime() const { return *_runtime; }
    const std::vector<GameObject*>& rootObjects() const { return _roots; }

    // A new object at the root of this scene (or under parent, which must lie in it).
    GameObject& CreateObject(std::string name = "GameObject");

    // Calls fn(GameObject&) for every object of the scene in hierarchy order.
    template <class Fn> void ForEachObject(Fn&& fn, bool includeInactive = true) const;

private:
    friend class Transform;
    friend class GameObject;
    friend class Runtime;

    void AddRoot(GameObject& object, int index = -1);
    void RemoveRoot(GameObject& object);
    void MoveRoot(GameObject& object, int index);

    Runtime* _runtime;
    int _buildIndex;
    std::string _name;
    std::vector<GameObject*> _roots;
    bool _unloading = false; // being destroyed whole: no new roots (see Runtime::DestroyScene)
};

} // namespace Engine

#include "Engine/Core/GameObject.h"

namespace Engine {

template <class Fn> void Scene::ForEachObject(Fn&& fn, bool includeInactive) const {
    for (std::size_t i = 0; i < _roots.size(); ++i) _roots[i]->ForEachInHierarchy(fn, includeInactive);
}

} // namespace Engine
