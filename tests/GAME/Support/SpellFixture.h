// A battlefield for spell tests: a battle controller the test starts by hand, casters with spell
// lists of the test's own, a recording spell, and what the spells leave on the field (their
// effect objects and the icons over the casters).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Rendering/Sprite.h"
#include "Engine/UI/Image.h"
#include "GAME/Scenes/UnitTemplates.h"
#include "GAME/Scripts/Battle/BattleController.h"
#include "GAME/Scripts/SpellSystem/SpellBase.h"
#include "GAME/Scripts/SpellSystem/SpellManager.h"
#include "GAME/Scripts/SpellSystem/UI/SpellItemUI.h"
#include "GAME/Support/BattleFixture.h"

namespace TestSupport {

// One call of a recording spell's Execute.
struct SpellCast {
    std::string spell;
    int frame;
    GAME::Units::UnitBase* caster;
    GAME::Units::UnitBase* target;
};

// A spell that only notes its casts.
class RecordingSpell : public GAME::SpellSystem::SpellBase {
public:
    std::string label;
    std::vector<SpellCast>* casts = nullptr;

    void Execute(GAME::Units::UnitBase* caster, GAME::Units::UnitBase* target) override {
        casts->push_back({label, Engine::Time::frameCount(), caster, target});
    }
};

class SpellFixture : public BattleFixture {
protected:
    static constexpr const char* kEffect = "SpellEffect"; // the name of every effect instance

    using SpellList = std::function<void(Engine::GameObject& root, GAME::SpellSystem::SpellManager& manager)>;

    void SetUp() override {
        Build([this](Engine::Scene&, GAME::Scenes::BattleServices& built) {
            auto& controller =
                Engine::GameObject::Create("BattleController", &built.root->transform()).AddComponent<GAME::Battle::BattleController>();
            controller.SetEnabled(false); // decides nothing: the tests start the battle and end it themselves
            battle = &controller;
        });
    }

    // A swordsman (a kind without spells of its own) whose template carries the spells that
    // `list` adds, with `hp` hit points; enemies join their roster.
    GAME::Units::UnitBase& Caster(GAME::Scenes::Side side, Engine::Vector3 at, const SpellList& list, int hp = 100) {
        using GAME::Units::UnitType;
        const GAME::Scripts::Units::UnitData& catalogue =
            side == GAME::Scenes::Side::Player ? static_cast<const GAME::Scripts::Units::UnitData&>(*services.playerUnitData)
                                               : *services.enemyUnitData;
        const auto* definition = catalogue.GetUnitDefinition(UnitType::WarriorLight);
        Engine::TemplateRef kind = definition->unitPrefab;
        Engine::TemplateRef caster = Engine::MakeTemplate("Caster", [kind, list](Engine::GameObject& root) {
            kind->Build(root);
            list(root, root.AddComponent<GAME::SpellSystem::SpellManager>());
        });
        auto* unit = runtime->Instantiate(caster, at, {}).GetComponent<GAME::Units::UnitBase>();
        unit->Init(hp, definition->damage, definition->attackSpeed, definition->rangeAttack, 1, nullptr);
        if (side == GAME::Scenes::Side::Enemy) {
            enemies.emplace_back(unit);
            services.enemyArmy->SetEnemies(enemies);
        }
        return *unit;
    }

    // A spell of class T on `root`, listed last in `manager`, with an icon and an effect.
    template <class T>
    T& AddSpell(Engine::GameObject& root, GAME::SpellSystem::SpellManager& manager, float cooldown, float chance = 0.0f) {
        T& spell = root.AddComponent<T>();
        spell.cooldown = cooldown;
        spell.chanceToUse = chance;
        spell.skillIcon = Engine::Sprite::Circle(8);
        spell.spellParticle = Effect();
        manager.Spells.emplace_back(&spell);
        return spell;
    }
    RecordingSpell& Recorder(Engine::GameObject& root, GAME::SpellSystem::SpellManager& manager, std::string label,
                             float cooldown, float chance = 0.0f) {
        RecordingSpell& spell = AddSpell<RecordingSpell>(root, manager, cooldown, chance);
        spell.label = std::move(label);
        spell.casts = &casts;
        return spell;
    }

    // An empty effect template, so a test can find the instances a spell makes.
    static Engine::TemplateRef Effect() {
        static const Engine::TemplateRef effect = Engine::MakeTemplate(kEffect, [](Engine::GameObject&) {});
        return effect;
    }
    std::vector<Engine::GameObject*> Effects() const {
        std::vector<Engine::GameObject*> found;
        runtime->ForEachObject([&](Engine::GameObject& go) {
            if (go.name() == kEffect) found.push_back(&go);
        });
        return found;
    }

    // The spell icons floating now, oldest first.
    std::vector<GAME::SpellSystem::UI::SpellItemUI*> Icons() const {
        std::vector<GAME::SpellSystem::UI::SpellItemUI*> icons;
        for (Engine::Transform* child : services.battleTextManager->viewTextParent->transform().children())
            if (auto* icon = child->gameObject().GetComponentInChildren<GAME::SpellSystem::UI::SpellItemUI>()) icons.push_back(icon);
        return icons;
    }
    static const Engine::Sprite* IconOf(const GAME::SpellSystem::UI::SpellItemUI* icon) { return icon->spellImage->sprite.get(); }

    Engine::Handle<GAME::Battle::BattleController> battle;
    std::vector<SpellCast> casts;
};

} // namespace TestSupport
