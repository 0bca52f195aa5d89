// Units in battle: damage, death, healing, stuns, the attack loop and re-targeting.
#include <gtest/gtest.h>

#include <set>

#include "Engine/Animation/Animator.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/UI/Slider.h"
#include "GAME/Scenes/GameSounds.h"
#include "GAME/Scenes/UnitTemplates.h"
#include "GAME/Scripts/Units/UnitAnimator.h"
#include "GAME/Scripts/Units/UnitMovement.h"
#include "GAME/Support/BattleFixture.h"

using namespace GAME;
using GAME::Scenes::Side;
using GAME::Units::UnitType;
using Engine::Vector3;

namespace {

// Puts units on a small battlefield and checks what one hit, heal, stun or strike does to hit
// points, health bars, floating numbers and targets. The tests call Build() before they spawn
// units, and those that need a running fight call ReadyPlayers() and then StartBattle(). Simulated
// time moves on through Step and StepSeconds, so waits are checked just before and just after they
// end. The army services and the list of floating texts are shared by the units of a test, which
// is why later checks count on from earlier ones.
class UnitBattle : public TestSupport::BattleFixture {};

TEST_F(UnitBattle, DamageIsExactAndOnlyTheShownNumberVaries) {
    Build();
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 5}, 1000);
    // Forty hits of 10 leave 1000 - 400 = 600. If the variation of the shown number leaked into
    // the damage, the sum would almost surely miss that value.
    for (int i = 0; i < 40; ++i) enemy.TakeDamage(10);
    EXPECT_EQ(enemy.currentHP(), 600);
    std::vector<std::string> shown = FloatingTexts();
    ASSERT_EQ(shown.size(), 40u);
    std::set<std::string> distinct(shown.begin(), shown.end());
    for (const std::string& text : distinct) EXPECT_TRUE(text == "9" || text == "10" || text == "11") << text;
    // Two different texts are enough to rule out a constant number; asking for all three would tie
    // the test to the luck of the draw.
    EXPECT_GE(distinct.size(), 2u);

    // Spawned after the forty hits, so a number shown over a player unit would raise the count of
    // texts to 41.
    Units::UnitBase& player = Spawn(UnitType::WarriorLight, Side::Player, {0, 0, -5});
    player.TakeDamage(10);
    EXPECT_EQ(FloatingTexts().size(), 40u) << "no damage numbers over player units";
    EXPECT_TRUE(enemy.hpSlider->gameObject().activeSelf());
    // The bar holds a fraction of the maximum: 600 of 1000.
    EXPECT_FLOAT_EQ(enemy.hpSlider->value(), 0.6f);
}

TEST_F(UnitBattle, AHitToExactlyZeroKillsOnceAndTheBodyGoesLater) {
    Build();
    Units::UnitBase& enemy = Spawn(UnitType::Archer, Side::Enemy, {0, 0, 5}, 20);
    std::vector<int> counts;
    // The listener joins after the spawn, so the list records only what the death reports: one
    // call, with 0 enemies left.
    services.enemyArmy->OnEnemyArmyCounter.AddListener([&](int n) { counts.push_back(n); });
    // The handle turns false once the unit is destroyed. The plain reference cannot tell that and
    // must not be used after the body has gone.
    Engine::Handle<Units::UnitBase> handle(enemy);
    enemy.TakeDamage(20);
    EXPECT_FALSE(enemy.IsAlive());
    EXPECT_EQ(counts, (std::vector<int>{0}));
    EXPECT_TRUE(services.enemyArmy->enemies().empty());
    EXPECT_FALSE(enemy.movement->agent()->enabled()) << "a dead unit leaves the crowd";
    EXPECT_FALSE(enemy.hpSlider->gameObject().activeSelf());
    // The body still exists here, as no time has passed since the death, so the reference may
    // still be used for the second hit.
    enemy.TakeDamage(5);
    EXPECT_EQ(enemy.currentHP(), 0);
    EXPECT_EQ(FloatingTexts().size(), 1u) << "a second hit changes nothing and shows nothing";
    EXPECT_EQ(counts.size(), 1u);
    // 1.4 s and then 1.6 s after the death enclose the 1.5 s for which the body stays.
    StepSeconds(1.4f);
    EXPECT_TRUE(handle);
    StepSeconds(0.2f);
    EXPECT_FALSE(handle) << "an enemy's body goes 1.5 s after its death";
}

// The argument is a percentage of the maximum, not an amount. 30 percent of 100 gives 130, above
// the maximum, while 15 percent of 50 is 7.5, which is cut to 7 and gives 57.
TEST_F(UnitBattle, HealingIsAPercentOfTheMaximumTruncatedAndUncapped) {
    Build();
    Units::UnitBase& big = Spawn(UnitType::WarriorLight, Side::Player, {0, 0, -5}, 100);
    big.Heal(30);
    EXPECT_EQ(big.currentHP(), 130);
    EXPECT_FLOAT_EQ(big.hpSlider->value(), 1.0f) << "1.3 clamped by the bar";
    Units::UnitBase& small = Spawn(UnitType::Worker, Side::Player, {2, 0, -5}, 50);
    small.Heal(15);
    EXPECT_EQ(small.currentHP(), 57);
    // The list keeps both texts in the order of the heals, and it shows the truncated amount, not
    // the 7.5.
    EXPECT_EQ(FloatingTexts(), (std::vector<std::string>{"+30", "+7"}));
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 5}, 100);
    enemy.Heal(10);
    EXPECT_EQ(enemy.currentHP(), 110);
    EXPECT_EQ(FloatingTexts().size(), 2u) << "no heal numbers over enemies";
}

// The two stand 1.5 apart, within striking distance, so only the stun can hold back the player's
// strike. The enemy's 1000 hit points let it outlast the strikes that follow.
TEST_F(UnitBattle, AStunnedUnitStandsAndStrikesNotUntilItsTimeIsOver) {
    Build();
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 1.5f}, 1000);
    Units::UnitBase& player = Spawn(UnitType::WarriorLight, Side::Player, {0, 0, 0});
    ReadyPlayers();
    enemy.movement->Stop();
    // The stun begins before the battle does. With 2.0 s to run, the checks at 1.9 s and 2.1 s
    // fall on either side of its end.
    player.Stun(2.0f);
    EXPECT_TRUE(player.IsStun);
    EXPECT_TRUE(player.movement->agent()->isStopped());
    services.playerArmy->StartBattle();
    StepSeconds(1.9f);
    EXPECT_EQ(enemy.currentHP(), 1000) << "no strike while stunned";
    StepSeconds(0.2f);
    EXPECT_FALSE(player.IsStun);
    EXPECT_FALSE(player.movement->agent()->isStopped());
    EXPECT_LT(enemy.currentHP(), 1000) << "strikes again once the stun is over";
}

// Both units are stopped 20 apart, so the distance changes only when the test moves the enemy.
// This separates the attack timer from walking.
TEST_F(UnitBattle, CooldownRunsOnlyInReachAndTheFirstStrikeIsImmediate) {
    Build();
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 10}, 1000);
    Units::UnitBase& player = Spawn(UnitType::WarriorLight, Side::Player, {0, 0, -10});
    ReadyPlayers();
    player.movement->Stop();
    enemy.movement->Stop();
    services.playerArmy->StartBattle();
    StepSeconds(1.0f);
    EXPECT_EQ(enemy.currentHP(), 1000);
    EXPECT_EQ(player.combat->attackCooldown(), 0.0f) << "out of reach the timer does not run";
    // This brings the enemy from 20 to 1.4 away from the player. The warp is asserted because the
    // strikes counted below mean nothing if the enemy stayed where it was.
    ASSERT_TRUE(enemy.movement->agent()->Warp({0, 0, -8.6f}));
    Step(2); // the agent places its object in the frame's navigation step
    EXPECT_EQ(enemy.currentHP(), 1000 - player.combat->damage()) << "in reach with a spent timer: strikes at once";
    // Used as the seconds between two strikes, so a larger value means slower attacks. Three
    // intervals add three strikes to the first, four in all; the extra 0.2 s covers the added
    // frames and has to stay shorter than an interval, or a fifth strike could fall inside.
    const float speed = player.combat->attackSpeed();
    // The timer is checked before it is counted down, so a cycle lasts the interval and a frame.
    StepSeconds(speed * 3.0f + 0.2f);
    EXPECT_EQ(enemy.currentHP(), 1000 - 4 * player.combat->damage()) << "then one strike per attack interval";
}

TEST_F(UnitBattle, UnitsWalkToTheirTargetAndStopInsideTheirReach) {
    Build();
    // The target's 10000 hit points keep it alive for the whole walk and the shooting, so the
    // archer has no reason to change target or stop early.
    Units::UnitBase& enemy = Spawn(UnitType::WarriorHeavy, Side::Enemy, {0, 0, 8}, 10000);
    Units::UnitBase& player = Spawn(UnitType::Archer, Side::Player, {0, 0, -8});
    ReadyPlayers();
    enemy.movement->Stop();
    services.playerArmy->StartBattle();
    // The animator runs while the unit walks, and no longer once it stands and strikes.
    Engine::Animator* animator = player.GetComponent<Scripts::Units::UnitAnimator>()->animator.get();
    ASSERT_TRUE(animator);
    StepSeconds(1.0f);
    EXPECT_TRUE(animator->GetBool("run"));
    // Eight seconds in all must be enough for the archer to close the 16 units between them down
    // to its reach.
    StepSeconds(7.0f);
    EXPECT_FALSE(animator->GetBool("run"));
    const float distance = Vector3::Distance(player.transform().position(), enemy.transform().position());
    const float reach = player.combat->attackRange();
    EXPECT_LE(distance, reach);
    // The lower bound is 0.8 below the reach: half a unit for the agent's stopping distance and
    // 0.3 of tolerance.
    EXPECT_GE(distance, reach - 0.5f - 0.3f) << "the agent stops half a unit inside the reach";
    EXPECT_LT(enemy.currentHP(), 10000);
}

TEST_F(UnitBattle, EveryDeathMakesTheRostersDrawNewTargets) {
    Build();
    Units::UnitBase& a = Spawn(UnitType::WarriorLight, Side::Enemy, {-3, 0, 8}, 1);
    Units::UnitBase& b = Spawn(UnitType::WarriorLight, Side::Enemy, {3, 0, 8}, 1000);
    std::vector<Units::UnitBase*> players;
    for (int i = 0; i < 3; ++i) players.push_back(&Spawn(UnitType::WarriorLight, Side::Player, {static_cast<float>(i) * 2.0f, 0, -8}));
    ReadyPlayers();
    // Every unit gets its target by hand, so each one aims at a unit about to die and a changed
    // target can only come from the death.
    for (Units::UnitBase* p : players) p->combat->SetTarget(&a);
    for (Units::UnitBase* e : {&a, &b}) e->combat->SetTarget(players[0]);
    // The unit has 1 hit point, so 5 damage kills it and leaves b as the only possible draw. That
    // makes the result exact although targets are drawn.
    a.TakeDamage(5);
    for (Units::UnitBase* p : players) EXPECT_EQ(p->combat->GetTargetUnit(), &b) << "the only enemy left";

    players[0]->TakeDamage(100000);
    // Two player units remain to be drawn, so the test can only demand that the target is no
    // longer the dead one.
    EXPECT_NE(b.combat->GetTargetUnit(), players[0]) << "a player unit's death re-targets the enemies";
    for (Units::UnitBase* p : {players[1], players[2]}) EXPECT_EQ(p->combat->GetTargetUnit(), &b);
}

TEST_F(UnitBattle, PlayerAttacksSoundByKindAndEnemiesAreSilent) {
    Build();
    auto groupOf = [](Audio::SoundClip clip) -> const Audio::AudioGroup& {
        for (const auto& group : Scenes::GameSoundGroups())
            if (group.clipType == clip) return group;
        // A kind of sound without a group throws, which fails the test instead of comparing
        // against a wrong group.
        throw std::logic_error("no group");
    };
    auto playing = [&]() {
        // Collects whatever is playing at this moment, whoever started it, so the sources have to
        // be stopped before the action under test.
        std::vector<Audio::AudioClipRef> clips;
        for (const auto& source : audio().generalSources)
            if (source->isPlaying()) clips.push_back(source->clip());
        return clips;
    };
    struct Case {
        UnitType kind;
        Audio::SoundClip sound;
    };
    for (Case c : {Case{UnitType::Archer, Audio::SoundClip::SwordAttack}, Case{UnitType::Hero, Audio::SoundClip::HeroAttack},
                   Case{UnitType::Mage, Audio::SoundClip::ArcherAttack}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Clips of the previous case could still be playing and would break the count of exactly
        // one.
        for (const auto& source : audio().generalSources) source->Stop();
        // AfterAttack is called directly, so the sound is checked without a target, a battle or
        // any waiting.
        Spawn(c.kind, Side::Player, {0, 0, 0}).AfterAttack();
        std::vector<Audio::AudioClipRef> clips = playing();
        ASSERT_EQ(clips.size(), 1u);
        const auto& variants = groupOf(c.sound).clips;
        // A group can hold several clips, so any one of its variants is accepted.
        EXPECT_NE(std::find(variants.begin(), variants.end(), clips[0]), variants.end());
    }
    // Silences the last player attack; otherwise its clip would be counted against the enemy.
    for (const auto& source : audio().generalSources) source->Stop();
    Spawn(UnitType::Archer, Side::Enemy, {0, 0, 5}).AfterAttack();
    EXPECT_TRUE(playing().empty());
}

} // namespace
