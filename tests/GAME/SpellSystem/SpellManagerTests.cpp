// The spell manager: timed spells on their timers once the battle is on, one spell drawn on each
// strike and cast by its chance, and the icon of every cast over its caster.
#include <gtest/gtest.h>

#include "Engine/Rendering/Camera.h"
#include "GAME/Scenes/CameraFraming.h"
#include "GAME/Scripts/SpellSystem/HealSpell.h"
#include "GAME/Scripts/SpellSystem/StunSpell.h"
#include "GAME/Scripts/Units/UnitMovement.h"
#include "GAME/Support/SpellFixture.h"

using namespace GAME;
using GAME::Scenes::Side;
using GAME::SpellSystem::SpellManager;
using GAME::Units::UnitType;
using Engine::GameObject;
using TestSupport::RecordingSpell;

namespace {

// Checks the two ways a spell gets cast: the manager's per-frame pass over its list, which ends at
// the first cast or the first on-hit spell, and UseSpell, which draws one spell for a strike.
// Tests fill the list in the callback given to Caster, then step frames or call UseSpell and read
// hit points, icons or the record of casts. Timers wait for battle->isGameStarted; strikes do not.
// A manager takes its owner in its first frame, so the tests that preset timers or count draws
// step once before.
class SpellManagerTest : public TestSupport::SpellFixture {
protected:
    // Stands the two units still, `target` as the caster's target.
    void Face(Units::UnitBase& caster, Units::UnitBase& target) {
        // With both units stopped the spawn distance stays as it is, so the positions a test picks
        // decide whether strikes happen: 10 apart none, 1.5 apart they land.
        caster.combat->SetTarget(&target);
        caster.movement->Stop();
        target.movement->Stop();
    }
    std::vector<std::string> CastNames() const {
        std::vector<std::string> names;
        for (const auto& cast : casts) names.push_back(cast.spell);
        return names;
    }
};

TEST_F(SpellManagerTest, ATimedHealFiresInTheFirstBattleFrameThenEveryCooldownAndTheOnHitStunNeverByTimer) {
    SpellSystem::HealSpell* heal = nullptr;
    SpellSystem::StunSpell* stun = nullptr;
    Units::UnitBase& hero = Caster(Side::Player, {0, 0, -5}, [&](GameObject& root, SpellManager& manager) {
        heal = &AddSpell<SpellSystem::HealSpell>(root, manager, 8.0f);
        stun = &AddSpell<SpellSystem::StunSpell>(root, manager, 0.0f, 25.0f);
    });
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 5}); // out of reach: no strikes
    Face(hero, enemy);

    StepSeconds(2.0f);
    EXPECT_EQ(hero.currentHP(), 100) << "no timer runs before the battle starts";
    EXPECT_TRUE(Icons().empty());

    battle->isGameStarted = true;
    Step();
    EXPECT_EQ(hero.currentHP(), 130) << "a timer starts spent: the heal fires in the first battle frame";
    ASSERT_EQ(Icons().size(), 1u);
    EXPECT_EQ(IconOf(Icons()[0]), heal->skillIcon.get());
    EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"+30"}));

    // The first cast came one frame in and 8 s are 480 frames: 470 more fall just short, the next
    // 20 cross it. The margin leaves room for rounding in the summed frame times.
    Step(470);
    EXPECT_EQ(hero.currentHP(), 130);
    Step(20);
    EXPECT_EQ(hero.currentHP(), 160) << "and again 8 s later";
    EXPECT_FALSE(enemy.IsStun) << "the on-hit stun is not served by the timer";
    EXPECT_EQ(stun->CurrentCooldown(), 0.0f);
}

TEST_F(SpellManagerTest, SpellsBehindTheFirstOnHitSpellAreNeverTimed) {
    RecordingSpell* late = nullptr;
    Caster(Side::Player, {0, 0, -5}, [&](GameObject& root, SpellManager& manager) {
        Recorder(root, manager, "early", 1.0f);
        Recorder(root, manager, "on hit", 0.0f, 100.0f);
        // Its timer starts at 0 and would be due at once; the on-hit spell before it keeps the
        // pass from getting here.
        late = &Recorder(root, manager, "late", 1.0f);
    });
    battle->isGameStarted = true;
    // 210 frames: casts near 0, 1, 2 and 3 s make four, with the next due near 4 s.
    StepSeconds(3.5f);
    EXPECT_EQ(CastNames(), (std::vector<std::string>{"early", "early", "early", "early"}));
    EXPECT_EQ(late->CurrentCooldown(), 0.0f) << "its timer never even runs";
}

TEST_F(SpellManagerTest, TwoTimersDueInOneFrameFireOneAFrameInListOrder) {
    RecordingSpell *first = nullptr, *second = nullptr;
    Caster(Side::Player, {0, 0, -5}, [&](GameObject& root, SpellManager& manager) {
        first = &Recorder(root, manager, "first", 3.0f);
        second = &Recorder(root, manager, "second", 3.0f);
    });
    Step(); // the manager takes its owner
    // 0.01 s is less than one frame of 1/60 s, about 0.0167, so both timers are due in the first
    // battle frame.
    first->SetCurrentCooldown(0.01f);
    second->SetCurrentCooldown(0.01f);
    battle->isGameStarted = true;
    Step();
    EXPECT_EQ(CastNames(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(second->CurrentCooldown(), 0.01f) << "the pass ends at the cast: the second is not counted down";
    EXPECT_EQ(first->CurrentCooldown(), 3.0f);
    // The first now has almost 3 s to go, so the pass gets past it and reaches the second.
    Step();
    EXPECT_EQ(CastNames(), (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(casts.size(), 2u);
    EXPECT_EQ(casts[1].frame, casts[0].frame + 1);
    EXPECT_EQ(Icons().size(), 2u) << "one icon per cast";
}

TEST_F(SpellManagerTest, ADeadCasterKeepsItsTimerUntilItsBodyGoesButItsCastsOnlyShowTheIcon) {
    Units::UnitBase& caster = Caster(Side::Player, {0, 0, -5}, [&](GameObject& root, SpellManager& manager) {
        AddSpell<SpellSystem::HealSpell>(root, manager, 1.0f);
    });
    // The handle turns false once the body is destroyed; the plain reference must not be used
    // after that.
    Engine::Handle<Units::UnitBase> body(caster);
    battle->isGameStarted = true;
    Step();
    ASSERT_EQ(caster.currentHP(), 130);
    // 130 - 1000 leaves -870: hit points are not clamped at 0, so a later heal would show as a
    // change.
    caster.TakeDamage(1000);
    ASSERT_FALSE(caster.IsAlive());
    // 66 frames against a cooldown of 60: one more cast falls due while the body is still there.
    StepSeconds(1.1f);
    EXPECT_EQ(caster.currentHP(), -870) << "a fallen caster heals nobody";
    EXPECT_EQ(Icons().size(), 2u) << "but the icon of its cast still shows";
    EXPECT_EQ(Effects().size(), 1u) << "only the living heal played its effect";

    StepSeconds(1.5f);
    ASSERT_FALSE(body) << "the body goes 2.5 s after the death";
    // An icon lasts over a second, as the two above show, so a 1 s timer still running would have
    // one on display here.
    StepSeconds(2.0f);
    EXPECT_TRUE(Icons().empty()) << "and with it its timer";
}

TEST_F(SpellManagerTest, AStrikeCastsTheOnHitSpellAtTheTargetWithTheIconOverTheCaster) {
    services.framing->SetEnabled(false); // the camera holds still, so the screen point stays put
    Units::UnitBase& caster = Caster(Side::Player, {0, 0, 0}, [&](GameObject& root, SpellManager& manager) {
        Recorder(root, manager, "on hit", 0.0f, 100.0f);
    });
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 1.5f}, 1000);
    Face(caster, enemy);
    Step();
    ASSERT_EQ(enemy.currentHP(), 1000 - caster.combat->damage()) << "struck in the first frame in reach";
    ASSERT_EQ(casts.size(), 1u) << "on hit, whether or not the battle has started";
    EXPECT_EQ(casts[0].caster, &caster);
    EXPECT_EQ(casts[0].target, &enemy);
    ASSERT_EQ(Icons().size(), 1u);
    Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(caster.transform().position());
    // The projected point carries a depth in z, while the icon lies flat on the screen; without
    // this the distance would include the depth.
    screen.z = 0.0f;
    EXPECT_LT(Engine::Vector3::Distance(Icons()[0]->transform().position(), screen), 0.01f) << "at the caster's screen point";

    StepSeconds(3.0f);
    // Each strike takes exactly damage() hit points and the recorder takes none, so the loss
    // divided by it counts the strikes.
    const int strikes = (1000 - enemy.currentHP()) / caster.combat->damage();
    EXPECT_GE(strikes, 3);
    EXPECT_EQ(static_cast<int>(casts.size()), strikes) << "a spell of chance 100 on every strike";
}

TEST_F(SpellManagerTest, AStrikePicksOneSpellEvenlyAndCastsAnOnHitPickWhenTheDrawIsAtMostItsChance) {
    // The two lists run in parallel: entry i of both describes spell i.
    struct Case {
        const char* name;
        std::vector<float> cooldowns; // the list: 0 is an on-hit spell
        std::vector<float> chances;
        float rate; // expected share of strikes that cast
    };
    // Draws run from 0 to 99 and a draw equal to the chance still casts, so chance c gives (c + 1)
    // / 100: 0 gives 0.01, 30 gives 0.31, 99 gives 1. With two spells in the list the on-hit one
    // is picked half the time: 0.5 * 26 / 100 = 0.13.
    const Case cases[] = {
        {"chance 0 casts on a draw of 0", {0}, {0}, 0.01f},
        {"chance 30 casts on 31 draws of 100", {0}, {30}, 0.31f},
        {"chance 99 always casts", {0}, {99}, 1.0f},
        {"a timed spell beside an on-hit one halves it", {8, 0}, {0, 25}, 0.13f},
        {"a timed pick casts nothing, due as it is", {8}, {0}, 0.0f},
    };
    constexpr int kStrikes = 4000;
    float x = -10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        casts.clear();
        std::vector<RecordingSpell*> spells;
        Units::UnitBase& caster = Caster(Side::Player, {x += 2.0f, 0, -10}, [&](GameObject& root, SpellManager& manager) {
            for (std::size_t i = 0; i < c.cooldowns.size(); ++i)
                spells.push_back(&Recorder(root, manager, std::to_string(i), c.cooldowns[i], c.chances[i]));
        });
        Step(); // the manager takes its owner; the battle is not on, so the timed spells stay due
        SpellManager& manager = *caster.spellSystem();
        int expected = 0;
        for (int i = 0; i < kStrikes; ++i) {
            // The same draws the strike makes: the pick, then r only for an on-hit pick.
            Engine::RandomGenerator draws = runtime->random();
            RecordingSpell& pick = *spells[static_cast<std::size_t>(draws.Range(0, static_cast<int>(spells.size())))];
            if (pick.cooldown == 0.0f && static_cast<float>(draws.Range(0, 100)) <= pick.chanceToUse) ++expected;
            const std::size_t before = casts.size();
            manager.UseSpell();
            ASSERT_EQ(static_cast<int>(casts.size()), expected) << "strike " << i;
            if (casts.size() > before) {
                EXPECT_EQ(casts.back().spell, pick.label);
            }
        }
        // The loop has tied the casts to expected, so this checks the share itself. At 0.31 the
        // standard deviation over 4000 strikes is about 0.007, well inside 0.025.
        EXPECT_NEAR(static_cast<float>(expected) / kStrikes, c.rate, 0.025f);
    }
}

TEST_F(SpellManagerTest, AnEmptyListDoesNothingOnAStrike) {
    Units::UnitBase& caster = Caster(Side::Player, {0, 0, 0}, [](GameObject&, SpellManager&) {});
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 1.5f}, 1000);
    Face(caster, enemy);
    battle->isGameStarted = true;
    // Copied before the strike: if UseSpell drew a number, the next values of the copy and of the
    // runtime's generator would part.
    Engine::RandomGenerator before = runtime->random();
    caster.spellSystem()->UseSpell();
    EXPECT_EQ(before.NextUInt(), runtime->random().NextUInt()) << "not even a draw";
    StepSeconds(2.0f);
    EXPECT_LT(enemy.currentHP(), 1000) << "the unit strikes as usual";
    EXPECT_TRUE(Icons().empty());
}

} // namespace
