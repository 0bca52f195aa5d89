// Floating battle numbers and spell icons over units, placed on the screen through the main
// camera.
#pragma once

#include <memory>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"

namespace Engine {
class Camera;
class RectTransform;
class Sprite;
class Transform;
} // namespace Engine

namespace GAME::UI {

class BattleTextManager : public Engine::Behaviour {
public:
    Engine::Handle<Engine::RectTransform> viewTextParent; // screen-space rectangle holding the texts
    Engine::TemplateRef damageTextPrefab;                 // a text in a child
    Engine::TemplateRef healTextPrefab;                   // a text in a child
    Engine::TemplateRef spellPrefab;                      // carries a SpellItemUI

    // At a random scale 0.6..1.1, for 1.1 s.
    void ShowDamageText(Engine::Transform& targetTransform, float value);
    // "+" and the value, at a random scale 1.2..1.4, for 1.1 s.
    void ShowHealText(Engine::Transform& targetTransform, float value);
    // For 1.6 s, unscaled; nothing without an icon.
    void ShowSpellIcon(Engine::Transform& targetTransform, std::shared_ptr<const Engine::Sprite> spellIcon);

    // The float in its shortest decimal form ("10", "7", "2.5").
    static std::string FormatNumber(float value);

protected:
    void Awake() override;

private:
    Engine::GameObject& Place(const Engine::TemplateRef& prefab, Engine::Transform& target);
    void ShowText(const Engine::TemplateRef& prefab, Engine::Transform& target, const std::string& text, float scale);

    Engine::Handle<Engine::Camera> _worldCamera;
};

} // namespace GAME::UI
