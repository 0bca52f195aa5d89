// The spells on the game's unit templates: every list usable as the spell manager serves it,
// and every effect a particle effect that plays.
#include <gtest/gtest.h>

#include "Engine/Particles/ParticleSystem.h"
#include "GAME/Scenes/UnitCatalog.h"
#include "GAME/Scenes/UnitTemplates.h"
#include "GAME/Scripts/SpellSystem/SpellBase.h"
#include "GAME/Scripts/SpellSystem/SpellManager.h"
#include "GAME/Support/BattleFixture.h"

using namespace GAME;
using GAME::Scenes::Side;

namespace {

// Walks the catalogue of unit kinds for both sides, instantiates each template and inspects the
// spell list of those that carry a manager. The checks follow the manager's rules: a cooldown of 0
// means on hit and needs a chance, and a timed spell must stand before the first on-hit one to be
// served. Each spell's effect is then instantiated too and must be emitting straight away, with no
// frame stepped.
class SpellTemplates : public TestSupport::BattleFixture {};

TEST_F(SpellTemplates, EveryListHasSpellsWithIconsAndEffectsAndNoTimedSpellHidesBehindAnOnHitOne) {
    Build();
    int casters = 0;
    for (const Scenes::UnitKind& kind : Scenes::GameUnitKinds())
        for (Side side : {Side::Player, Side::Enemy}) {
            SCOPED_TRACE(kind.definition.unitName + (side == Side::Player ? " (player)" : " (enemy)"));
            Engine::GameObject& unit = runtime->Instantiate(Scenes::MakeUnitTemplate(kind, side));
            auto* manager = unit.GetComponent<SpellSystem::SpellManager>();
            // Units without a manager are skipped; the count at the end keeps the test from
            // passing with nothing checked.
            if (!manager) continue;
            ++casters;
            EXPECT_EQ(unit.GetComponent<Units::UnitBase>()->spellSystem(), manager);
            ASSERT_FALSE(manager->Spells.empty());
            bool onHitSeen = false;
            for (const auto& handle : manager->Spells) {
                SpellSystem::SpellBase* spell = handle.get();
                ASSERT_NE(spell, nullptr);
                // Instantiating must point the list at the new unit's own spells, not at those of
                // the template.
                EXPECT_EQ(&spell->gameObject(), &unit);
                EXPECT_NE(spell->skillIcon, nullptr);
                EXPECT_GE(spell->cooldown, 0.0f);
                const bool onHit = spell->cooldown == 0.0f;
                if (onHit) {
                    EXPECT_GT(spell->chanceToUse, 0.0f);
                    EXPECT_LE(spell->chanceToUse, 100.0f);
                }
                EXPECT_FALSE(onHitSeen && !onHit) << "a timed spell after an on-hit one would never fire";
                // Stays set for the rest of the list: cooldowns 8, 0 pass, while 0, 8 fail at the
                // 8.
                onHitSeen = onHitSeen || onHit;

                ASSERT_NE(spell->spellParticle, nullptr);
                Engine::GameObject& effect = runtime->Instantiate(spell->spellParticle);
                const auto particles = effect.GetComponentsInChildren<Engine::ParticleSystem>();
                EXPECT_FALSE(particles.empty());
                for (const auto* particle : particles) EXPECT_TRUE(particle->isEmitting()) << "plays as it appears";
            }
        }
    EXPECT_GE(casters, 2) << "some kinds carry spells";
}

} // namespace
