// Floating battle texts.
#include "GAME/Scripts/UI/BattleTextManager.h"

#include <charconv>
#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Random/Random.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "GAME/Scripts/SpellSystem/UI/SpellItemUI.h"
#include "GAME/Scripts/UI/FloatingFade.h"

namespace GAME::UI {

// Shows short-lived numbers and spell icons at a unit's screen position, reusing objects through
// one pool per template. Each request takes an item, places it, fills it and then admits it to a
// list of shown items, which retires older ones to keep the screen readable. Two clocks run side
// by side: the fade governs what is seen, and the pool's due time decides when the object is put
// away. Admission must follow placement, because it measures distances from the item's position.
void BattleTextManager::Awake() { _worldCamera = Engine::Camera::main(); }

std::string BattleTextManager::FormatNumber(float value) {
    // Whole values take the integer route because the shortest float form of 100000 is "1e+05";
    // 12.5 goes on to to_chars. The finite and size tests also keep the cast within range.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f)
        return std::to_string(static_cast<long long>(value));
    char text[32];
    // No terminator is written, so the returned pointer marks the end of the text.
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

BattleTextManager::Pool& BattleTextManager::PoolOf(const Engine::TemplateRef& prefab) {
    for (Pool& pool : _pools)
        if (pool.prefab == prefab.get()) return pool;
    Pool& pool = _pools.emplace_back();
    pool.prefab = prefab.get();
    return pool;
}

Engine::GameObject& BattleTextManager::Take(const Engine::TemplateRef& prefab, float lifetime) {
    // Due items go back first, so that one expiring now can serve this very request instead of a
    // new instance.
    PutAwayDue();
    Engine::Transform* parent = viewTextParent ? &viewTextParent->transform() : nullptr;
    Pool& pool = PoolOf(prefab);
    Engine::GameObject* item = nullptr;
    // An idle item may have been destroyed meanwhile, leaving an empty handle; such handles are
    // dropped until a live item turns up or the pool runs out.
    while (!item && !pool.idle.empty()) {
        item = pool.idle.back().get();
        pool.idle.pop_back();
    }
    if (item) {
        // Last under the rectangle, so drawn over the older items, as a new one would be.
        item->transform().SetParent(parent, false);
        // PutAway disabled the fade, and it still holds the progress of its last showing.
        if (FloatingFade* fade = item->GetComponent<FloatingFade>()) {
            fade->SetEnabled(true);
            fade->Restart();
        }
    } else {
        item = &runtime().Instantiate(prefab, {}, {}, parent);
    }
    pool.out.push_back({item, runtime().time().time + lifetime});
    return *item;
}

void BattleTextManager::PutAwayDue() {
    const double now = runtime().time().time;
    for (Pool& pool : _pools) {
        // Looking only at the front works because a pool's items share one lifetime and so fall
        // due in the order taken: with 1.1 seconds, one taken at 10.0 is due at 11.1, before any
        // taken later.
        while (!pool.out.empty() && pool.out.front().until <= now) {
            Engine::Handle<Engine::GameObject> item = std::move(pool.out.front().item);
            pool.out.pop_front();
            if (Engine::GameObject* go = item.get()) PutAway(pool, *go);
        }
    }
}

void BattleTextManager::PutAway(Pool& pool, Engine::GameObject& item) {
    if (item.isDestroyRequested()) return; // going anyway
    if (FloatingFade* fade = item.GetComponent<FloatingFade>()) {
        // The old entry must go before reuse; otherwise the same fade would be listed under its
        // former target and place, and Admit could retire the new showing because of it.
        auto same = [fade](const Shown& s) { return s.fade.get() == fade; };
        std::erase_if(_numbers, same);
        std::erase_if(_icons, same);
        fade->SetEnabled(false);
    }
    // Outside every canvas nothing below the holder is drawn or hit, and with its fade disabled
    // nothing of an item runs: the items stay active, so that putting one away and taking it
    // again wakes no more than the fade (hundreds of items in the frame of a heal wave).
    if (!_held) _held = &runtime().CreateObject("Put away", &transform());
    item.transform().SetParent(&_held->transform(), false);
    pool.idle.emplace_back(&item);
}

void BattleTextManager::Update() { PutAwayDue(); }

void BattleTextManager::OnDestroy() {
    // Items out hang under viewTextParent, not under this object, so they need destroying here;
    // idle ones sit below the holder, which is this object's child.
    for (Pool& pool : _pools)
        for (const Out& out : pool.out)
            if (Engine::GameObject* go = out.item.get()) runtime().Destroy(*go);
}

Engine::GameObject& BattleTextManager::Place(const Engine::TemplateRef& prefab, Engine::Transform& target, float lifetime) {
    Engine::GameObject& item = Take(prefab, lifetime);
    // The position is taken once, so the item does not follow a moving target. Without a camera
    // the world position is used unchanged.
    Engine::Vector3 screen = _worldCamera ? _worldCamera->WorldToScreenPoint(target.position()) : target.position();
    screen.z = 0.0f;
    item.transform().SetPosition(screen);
    return item;
}

void BattleTextManager::Admit(std::vector<Shown>& shown, const Limits& limits, Engine::GameObject& item,
                              Engine::Transform& target, float lifetime) {
    FloatingFade* fade = item.GetComponent<FloatingFade>();
    // An item without a fade escapes the limits but still returns to its pool when due.
    if (!fade) return;
    fade->lifetime = lifetime;
    std::erase_if(shown, [](const Shown& s) { return !s.fade || !s.fade->visible(); });
    const Engine::Vector3 p = item.transform().position();
    const Engine::Vector2 at{p.x, p.y};
    // The limit is a share of the screen height: 0.05 on a screen 1080 high gives 54.
    const float spacing = limits.spacing * static_cast<float>(Engine::Graphics::Of(runtime()).screenHeight());
    // Newest last: walking back from it, a unit's own items past the first perTarget - 1 retire,
    // and so do the nearby items of other units.
    int ownKept = 0;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const bool own = it->target.get() == &target;
        // A unit's own items are counted, never measured. With perTarget at 3, the newest two stay
        // and the third retires, leaving room for the one coming in.
        const bool crowding = own ? ++ownKept >= limits.perTarget : Engine::Vector2::Distance(it->at, at) < spacing;
        if (crowding) it->fade->Retire();
    }
    std::erase_if(shown, [](const Shown& s) { return s.fade->retired(); });
    // Stops one below the limit to make room for the new item: at a limit of 40, a list of 40
    // loses its oldest and ends at 40 again.
    while (!shown.empty() && static_cast<int>(shown.size()) >= limits.onScreen) {
        shown.front().fade->Retire();
        shown.erase(shown.begin());
    }
    shown.push_back({fade, &target, at});
}

void BattleTextManager::ShowText(const Engine::TemplateRef& prefab, Engine::Transform& target, const std::string& text,
                                 float scale) {
    Engine::GameObject& item = Place(prefab, target, 1.1f);
    if (Engine::Text* label = item.GetComponentInChildren<Engine::Text>()) label->SetText(text);
    item.transform().SetLocalScale({scale, scale, 1.0f});
    // Place and Admit get the same lifetime, so the object is not put away before its fade has
    // run.
    Admit(_numbers, numberLimits, item, target, 1.1f);
}

void BattleTextManager::ShowDamageText(Engine::Transform& targetTransform, float value) {
    const float scale = Engine::Random::Range(0.6f, 1.1f);
    ShowText(damageTextPrefab, targetTransform, FormatNumber(value), scale);
}

// Heals share the list and limits of damage numbers, so either can push out the other; their scale
// range lies wholly above that of damage.
void BattleTextManager::ShowHealText(Engine::Transform& targetTransform, float value) {
    const float scale = Engine::Random::Range(1.2f, 1.4f);
    ShowText(healTextPrefab, targetTransform, "+" + FormatNumber(value), scale);
}

void BattleTextManager::ShowSpellIcon(Engine::Transform& targetTransform, std::shared_ptr<const Engine::Sprite> spellIcon) {
    // Checked before Place, so a spell without an icon takes nothing from the pool.
    if (!spellIcon) return;
    Engine::GameObject& item = Place(spellPrefab, targetTransform, 1.6f);
    if (auto* icon = item.GetComponentInChildren<SpellSystem::UI::SpellItemUI>()) icon->SetIcon(std::move(spellIcon));
    Admit(_icons, iconLimits, item, targetTransform, 1.6f);
}

} // namespace GAME::UI
