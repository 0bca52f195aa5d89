// Templates (prefabs): named factories that build a fresh object tree on every Instantiate.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class GameObject;

class Template {
public:
    // Fills `root`, a new object already placed where the instance goes: adds its components,
    // sets their fields and creates its children (GameObject::Create(name, &root.transform())).
    using Factory = std::function<void(GameObject& root)>;

    Template(std::string name, Factory factory) : _name(std::move(name)), _factory(std::move(factory)) {}

    const std::string& name() const { return _name; }
    void Build(GameObject& root) const { _factory(root); }

private:
    std::string _name;
    Factory _factory;
};

// Templates are shared by the data and scene fields that refer to them.
using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, Template::Factory factory) {
    return std::make_shared<const Template>(std::move(name), std::move(factory));
}

} // namespace Engine
