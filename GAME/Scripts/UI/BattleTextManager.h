// Floating battle numbers and spell icons over units, placed on the screen through the main
// camera. What is shown is capped so that a crowded battle never piles its numbers into a smear:
// a newer number (or icon) over a unit, or right beside one already shown, retires the older,
// which fades out at once; the items themselves live their whole time all the same.
//
// An item whose time is up leaves the screen's rectangle for a holder under the manager, outside
// every canvas, and the next item of its template is that one shown again from the start: when all
// the mages of a battle heal at once, hundreds of items are needed in one frame, and making and
// destroying each (a small tree of user-interface objects) cost more than the rest of the frame.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Vector2.h"

namespace Engine {
class Camera;
class RectTransform;
class Sprite;
class Transform;
} // namespace Engine

namespace GAME::UI {

class FloatingFade;

class BattleTextManager : public Engine::Behaviour {
public:
    Engine::Handle<Engine::RectTransform> viewTextParent; // screen-space rectangle holding the texts
    Engine::TemplateRef damageTextPrefab;                 // a text in a child
    Engine::TemplateRef healTextPrefab;                   // a text in a child
    Engine::TemplateRef spellPrefab;                      // carries a SpellItemUI

    // How many are shown at once, for items whose template carries a FloatingFade.
    struct Limits {
        int perTarget = 2;     // over one unit: a newer one retires the oldest, >= 1
        float spacing = 0.04f; // share of the screen's height: a new one retires the others shown
                               // over other units whose points are nearer than that, >= 0
        int onScreen = 16;     // over the whole screen: a newer one retires the oldest, >= 1
    };
    Limits numberLimits;                                   // damage and heal numbers together
    Limits iconLimits{.perTarget = 1, .spacing = 0.05f, .onScreen = 10};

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
    // Puts away the items whose time is up.
    void Update() override;
    // Items still shown go with the manager.
    void OnDestroy() override;

private:
    // An item shown now, with the unit it floats over and its screen point.
    struct Shown {
        Engine::Handle<FloatingFade> fade;
        Engine::Handle<Engine::Transform> target;
        Engine::Vector2 at;
    };
    // An item on the screen and the game time it goes at.
    struct Out {
        Engine::Handle<Engine::GameObject> item;
        double until = 0.0;
    };
    // The items of one template: those on the screen, oldest first, and those put away.
    struct Pool {
        const Engine::Template* prefab = nullptr;
        std::deque<Out> out;
        std::vector<Engine::Handle<Engine::GameObject>> idle;
    };

    // An item of `prefab` under the screen's rectangle, shown for `lifetime` seconds of game time:
    // one put away, started again, or a new instance when none is.
    Engine::GameObject& Take(const Engine::TemplateRef& prefab, float lifetime);
    Pool& PoolOf(const Engine::TemplateRef& prefab);
    void PutAwayDue();
    void PutAway(Pool& pool, Engine::GameObject& item);

    Engine::GameObject& Place(const Engine::TemplateRef& prefab, Engine::Transform& target, float lifetime);
    void ShowText(const Engine::TemplateRef& prefab, Engine::Transform& target, const std::string& text, float scale);
    // Retires what the new item displaces and takes it into `shown`.
    void Admit(std::vector<Shown>& shown, const Limits& limits, Engine::GameObject& item, Engine::Transform& target,
               float lifetime);

    Engine::Handle<Engine::Camera> _worldCamera;
    std::vector<Shown> _numbers; // oldest first
    std::vector<Shown> _icons;
    std::vector<Pool> _pools;                // one per template, made on first use
    Engine::Handle<Engine::GameObject> _held; // the holder of the items put away
};

} // namespace GAME::UI
