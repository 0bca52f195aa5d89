// What each spell does: the heal, the stun, the archer's grenade and the fireball, and that a
// fallen caster casts nothing.
#include <gtest/gtest.h>

#include "Engine/Debug/Log.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "GAME/Scripts/SpellSystem/ArcherGrenadeSpell.h"
#include "GAME/Scripts/SpellSystem/FireballSpell.h"
#include "GAME/Scripts/SpellSystem/HealSpell.h"
#include "GAME/Scripts/SpellSystem/StunSpell.h"
#include "GAME/Scripts/Units/UnitMovement.h"
#include "GAME/Support/SpellFixture.h"

using namespace GAME;
using GAME::Scenes::Side;
using GAME::Units::UnitType;
using Engine::Vector3;

namespace {

// Calls Execute directly on single spells, with no manager, timer or chance between, and reads
// what changed on caster, target and scene. Spell puts each component on an object of its own, so
// caster and target reach it through the arguments. Effect lifetimes are checked just before and
// just after the expected end, which leaves room for rounding in the summed frame times. The
// fireball differs: it is a plain object, and it is checked by the damage it does and its log
// line.
class Spells : public TestSupport::SpellFixture {
protected:
    // A spell component on an object of its own, with the fixture's effect template.
    template <class T> T& Spell() {
        T& spell = runtime->CreateObject("Spell").AddComponent<T>();
        spell.spellParticle = Effect();
        return spell;
    }
    static bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) < 0.001f; }
};

TEST_F(Spells, HealAddsThirtyPercentOfTheCastersMaximumAndPlaysWhereItStands) {
    Units::UnitBase& caster = Spawn(UnitType::Mage, Side::Player, {2, 0, -4}, 200);
    // Down to 50 of 200, so the share is seen to come from the maximum: 30 % of the current 50
    // would give 15, not 60.
    caster.TakeDamage(150);
    Spell<SpellSystem::HealSpell>().Execute(&caster, nullptr);
    EXPECT_EQ(caster.currentHP(), 110) << "30 % of 200 on top of 50, the target unused";
    EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"+60"}));
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(Near(Effects()[0]->transform().position(), caster.transform().position()));
    EXPECT_EQ(Effects()[0]->transform().parent(), nullptr) << "left where the caster stood";
    StepSeconds(1.9f);
    EXPECT_EQ(Effects().size(), 1u);
    StepSeconds(0.2f);
    EXPECT_TRUE(Effects().empty()) << "the effect goes after 2 s";
}

TEST_F(Spells, StunStopsTheTargetForTheStunTimeWithTheEffectWhereItStands) {
    Units::UnitBase& caster = Spawn(UnitType::WarriorHeavy, Side::Player, {0, 0, -2});
    Units::UnitBase& target = Spawn(UnitType::WarriorLight, Side::Enemy, {1, 0, 2}, 1000);
    Spell<SpellSystem::StunSpell>().Execute(&caster, &target);
    EXPECT_TRUE(target.IsStun);
    EXPECT_TRUE(target.movement->agent()->isStopped());
    EXPECT_FALSE(caster.IsStun);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(Near(Effects()[0]->transform().position(), target.transform().position()));
    StepSeconds(SpellSystem::StunSpell::STUN_TIME - 0.1f);
    EXPECT_TRUE(target.IsStun);
    StepSeconds(0.2f);
    EXPECT_FALSE(target.IsStun);
    EXPECT_FALSE(target.movement->agent()->isStopped());
    // STUN_TIME + 0.1 s have passed since the cast, so for a stun shorter than 4.8 s this brings
    // the total to 4.9 s, and the next step to 5.1 s.
    StepSeconds(4.8f - SpellSystem::StunSpell::STUN_TIME);
    EXPECT_EQ(Effects().size(), 1u);
    StepSeconds(0.2f);
    EXPECT_TRUE(Effects().empty()) << "the effect goes after 5 s";
}

TEST_F(Spells, GrenadeRidesOnTheCasterUprightAndHurtsNobody) {
    Units::UnitBase& caster = Spawn(UnitType::Archer, Side::Player, {0, 0, -4});
    Units::UnitBase& target = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 3}, 1000);
    // Turned before the cast: an effect that took over the caster's rotation would be 90 degrees
    // off below.
    caster.transform().SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    Spell<SpellSystem::ArcherGrenadeSpell>().Execute(&caster, &target);
    EXPECT_EQ(target.currentHP(), 1000);
    ASSERT_EQ(Effects().size(), 1u);
    Engine::Transform& effect = Effects()[0]->transform();
    EXPECT_EQ(effect.parent(), &caster.transform());
    EXPECT_TRUE(Near(effect.position(), caster.transform().position()));
    EXPECT_LT(Engine::Quaternion::Angle(effect.rotation(), Engine::Quaternion::identity()), 0.01f)
        << "upright in the world, whichever way the caster faces";
    // Moving the caster by hand shows that the effect follows as its child, not just that it began
    // at the same place.
    caster.transform().SetPosition({3, 0, -4});
    EXPECT_TRUE(Near(effect.position(), {3, 0, -4})) << "it goes where the caster goes";
    // The effect reference is not touched from here on, as the object behind it gets destroyed.
    StepSeconds(4.9f);
    EXPECT_EQ(Effects().size(), 1u);
    StepSeconds(0.2f);
    EXPECT_TRUE(Effects().empty()) << "the effect goes after 5 s";
}

TEST_F(Spells, AFallenCasterCastsNothingAndOnlyTheStunNeedsATarget) {
    SpellSystem::SpellBase* spells[] = {&Spell<SpellSystem::HealSpell>(), &Spell<SpellSystem::StunSpell>(),
                                        &Spell<SpellSystem::ArcherGrenadeSpell>()};
    Units::UnitBase& fallen = Spawn(UnitType::Hero, Side::Player, {-3, 0, -4}, 10);
    // Exactly 0 is the boundary and already counts as fallen. A heal would have shown as 3, 30 %
    // of 10.
    fallen.TakeDamage(10);
    ASSERT_EQ(fallen.currentHP(), 0);
    Units::UnitBase& target = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 3}, 1000);
    for (SpellSystem::SpellBase* spell : spells) spell->Execute(&fallen, &target);
    EXPECT_EQ(fallen.currentHP(), 0);
    EXPECT_FALSE(target.IsStun);
    EXPECT_TRUE(Effects().empty());

    Units::UnitBase& alive = Spawn(UnitType::Hero, Side::Player, {3, 0, -4}, 100);
    // The same spell objects run again with a living caster and no target; no effect was in the
    // scene before, so the two counted below come from this pass.
    for (SpellSystem::SpellBase* spell : spells) spell->Execute(&alive, nullptr);
    EXPECT_EQ(alive.currentHP(), 130) << "the heal needs no target";
    EXPECT_EQ(Effects().size(), 2u) << "the heal's and the grenade's; no stun without a target";
}

TEST_F(Spells, FireballHitsALivingTargetForFiftyAndSaysSo) {
    SpellSystem::FireballSpell fireball;
    EXPECT_EQ(fireball.Cooldown(), 5.0f);
    EXPECT_EQ(fireball.ChanceToUse(), 0.0f);
    EXPECT_EQ(fireball.CurrentCooldown(), 0.0f);
    fireball.SetCurrentCooldown(2.5f);
    EXPECT_EQ(fireball.CurrentCooldown(), 2.5f);

    Units::UnitBase& target = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 3}, 120);
    Engine::LogCapture log;
    // No caster is needed: 120 - 50 = 70.
    fireball.Execute(nullptr, &target);
    EXPECT_EQ(target.currentHP(), 70);
    EXPECT_EQ(log.Count("Fireball casted!"), 1);
    fireball.Execute(nullptr, &target);
    // 70 goes to 20 and then to -30: at 20 the target still lives, so the full 50 is taken with no
    // floor at 0.
    fireball.Execute(nullptr, &target);
    EXPECT_EQ(target.currentHP(), -30);
    // Neither this cast nor the next one logs, so the count stays at 3.
    fireball.Execute(nullptr, &target);
    fireball.Execute(nullptr, nullptr);
    EXPECT_EQ(target.currentHP(), -30) << "a dead or missing target is left alone";
    EXPECT_EQ(log.Count("Fireball casted!"), 3);
}

} // namespace
