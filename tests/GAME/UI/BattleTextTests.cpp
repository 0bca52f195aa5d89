// Floating battle numbers as a player sees them: they rise and fade, and a crowded battle shows
// only so many at once, while every number the battle makes is still made.
#include <gtest/gtest.h>

#include "Engine/UI/CanvasGroup.h"
#include "GAME/Scripts/UI/FloatingFade.h"
#include "GAME/Support/BattleFixture.h"

namespace {

using namespace GAME;
using GAME::Scenes::Side;
using GAME::Units::UnitType;

class BattleText : public TestSupport::BattleFixture {
protected:
    std::vector<UI::FloatingFade*> Fades() const {
        std::vector<UI::FloatingFade*> fades;
        for (Engine::Transform* child : services.battleTextManager->viewTextParent->transform().children())
            if (auto* fade = child->gameObject().GetComponent<UI::FloatingFade>()) fades.push_back(fade);
        return fades;
    }
    int Shown() const {
        int shown = 0;
        for (const UI::FloatingFade* fade : Fades()) shown += fade->visible();
        return shown;
    }
};

TEST_F(BattleText, ANumberPopsRisesAndFadesOverItsLife) {
    Build();
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 5}, 1000);
    enemy.TakeDamage(10);
    Step();
    ASSERT_EQ(Fades().size(), 1u);
    const UI::FloatingFade& fade = *Fades()[0];
    const float start = fade.content->localPosition().y;
    const Engine::Vector3 at = fade.transform().position();
    EXPECT_FLOAT_EQ(fade.group->alpha, 1.0f);
    StepSeconds(0.9f);
    EXPECT_GT(fade.content->localPosition().y, start + 40.0f) << "it rose";
    EXPECT_LT(fade.group->alpha, 0.6f) << "and is fading";
    EXPECT_EQ(fade.transform().position(), at) << "the item itself stays at the unit's screen point";
    StepSeconds(0.3f);
    EXPECT_TRUE(Fades().empty()) << "gone after 1.1 s";
}

TEST_F(BattleText, ANumberShownAgainInAnItemOfAnEarlierOneLooksLikeANewOne) {
    // Strikes from a frame's updates, as a unit's combat does, ahead of the numbers' own updates.
    struct Striker : Engine::Behaviour {
        Units::UnitBase* target = nullptr;
        int strikes = 0;
        void Update() override {
            for (; strikes > 0; --strikes) target->TakeDamage(10);
        }
    };
    Build();
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 5}, 1000);
    Striker& striker = runtime->CreateObject("Striker").AddComponent<Striker>();
    striker.target = &enemy;
    // The content's rise, its scale and the alpha over the first frames of a number's life.
    auto trace = [&] {
        std::vector<float> seen;
        for (int frame = 0; frame < 12; ++frame) {
            Step();
            const UI::FloatingFade& fade = *Fades().back();
            seen.insert(seen.end(), {fade.content->localPosition().y, fade.content->localScale().x, fade.group->alpha});
        }
        return seen;
    };
    Step();
    striker.strikes = 2; // the first number retired by the second, faded out at once
    const std::vector<float> fresh = trace();
    ASSERT_EQ(Fades().size(), 2u);
    const Engine::GameObject* first = &Fades().front()->gameObject();
    const Engine::GameObject* second = &Fades().back()->gameObject();
    StepSeconds(1.2f);
    ASSERT_TRUE(Fades().empty());
    striker.strikes = 1;
    const std::vector<float> again = trace();
    ASSERT_EQ(Fades().size(), 1u);
    const Engine::GameObject* shown = &Fades().back()->gameObject();
    ASSERT_TRUE(shown == first || shown == second) << "the item of an earlier number shows this one";
    EXPECT_TRUE(Fades().back()->visible()) << "not retired, as it was in its earlier life";
    EXPECT_EQ(again, fresh);
    EXPECT_EQ(FloatingTexts().size(), 1u);
}

TEST_F(BattleText, OneUnitShowsTwoNumbersAtOnceAndEveryHitStillMakesItsNumber) {
    Build();
    Units::UnitBase& enemy = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 5}, 1000);
    for (int i = 0; i < 10; ++i) enemy.TakeDamage(10);
    EXPECT_EQ(FloatingTexts().size(), 10u) << "ten numbers made";
    EXPECT_EQ(Shown(), 2) << "the two newest shown";
    StepSeconds(0.3f);
    int faded = 0;
    for (const UI::FloatingFade* fade : Fades()) faded += fade->group->alpha == 0.0f;
    EXPECT_EQ(faded, 8) << "the older ones faded out at once";
}

TEST_F(BattleText, NumbersOverNeighboursMakeWayAndTheScreenHoldsSoMany) {
    Build();
    const UI::BattleTextManager::Limits limits = services.battleTextManager->numberLimits;
    // Units side by side (their points a fraction of the spacing apart) make way for each other.
    Units::UnitBase& a = Spawn(UnitType::WarriorLight, Side::Enemy, {0, 0, 5}, 1000);
    Units::UnitBase& b = Spawn(UnitType::WarriorLight, Side::Enemy, {0.05f, 0, 5}, 1000);
    a.TakeDamage(10);
    b.TakeDamage(10);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(Fades().back()->visible()) << "the newer stays";
    StepSeconds(1.2f);
    // Units far apart each show theirs, up to the screen's limit.
    std::vector<Units::UnitBase*> crowd;
    for (int i = 0; i < 30; ++i)
        crowd.push_back(&Spawn(UnitType::WarriorLight, Side::Enemy, {static_cast<float>(i % 6) * 4.0f - 10.0f, 0, static_cast<float>(i / 6) * 4.0f - 8.0f}, 1000));
    for (int i = 0; i < 6; ++i) crowd[static_cast<std::size_t>(i) * 5]->TakeDamage(10);
    EXPECT_EQ(Shown(), 6) << "far apart, all shown";
    for (Units::UnitBase* unit : crowd) unit->TakeDamage(10);
    EXPECT_EQ(Shown(), limits.onScreen);
    EXPECT_EQ(FloatingTexts().size(), 36u) << "all made all the same";
}

} // namespace
