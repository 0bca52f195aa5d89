// Spells in the real battle scene: they fire on their timers and on strikes, each with its icon.
#include <gtest/gtest.h>

#include <set>

#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "GAME/Scripts/Battle/BattleController.h"
#include "GAME/Scripts/SpellSystem/SpellBase.h"
#include "GAME/Scripts/SpellSystem/SpellManager.h"
#include "GAME/Scripts/SpellSystem/UI/SpellItemUI.h"
#include "GAME/Scripts/UI/BattleTextManager.h"
#include "GAME/Support/BattleSceneFixture.h"

using namespace GAME;
using Units::UnitType;

namespace {

// Plays level 1, wave 2 from the shop to the win or lose pop-up and watches which spell icons
// float up. Icons are matched by sprite address: IconsOf sorts the units' sprites into timed and
// on-hit sets before the fight, and IconsShown reads what floats at one moment. Icons come and go,
// so the test keeps adding those snapshots to one set and compares it with the sorted ones.
class SpellBattle : public TestSupport::BattleSceneFixture {
protected:
    // The icons of the spells floating now.
    std::set<const Engine::Sprite*> IconsShown() {
        std::set<const Engine::Sprite*> shown;
        UI::BattleTextManager& texts = Service<UI::BattleTextManager>();
        // A child without a spell item, such as a plain floating text, is passed over.
        for (Engine::Transform* child : texts.viewTextParent->transform().children())
            if (auto* icon = child->gameObject().GetComponentInChildren<SpellSystem::UI::SpellItemUI>())
                shown.insert(icon->spellImage->sprite.get());
        return shown;
    }
    // The icons of a unit's timed and of its on-hit spells.
    static void IconsOf(const Units::UnitBase& unit, std::set<const Engine::Sprite*>& timed, std::set<const Engine::Sprite*>& onHit) {
        if (!unit.spellSystem()) return;
        // The cooldown decides the set: 8 goes to timed, 0 to onHit. A sprite shared by several
        // spells is kept once.
        for (const auto& spell : unit.spellSystem()->Spells) (spell->cooldown > 0.0f ? timed : onHit).insert(spell->skillIcon.get());
    }
};

TEST_F(SpellBattle, SpellsFireOnTheirTimersAndOnStrikesWithTheirIconsShown) {
    LoadBattle(1, 2);
    OpenShop();
    Press("Offer Archer");
    Press("Offer Archer");
    Units::UnitBase& hero = *army().playerHeroUnitBase;
    std::set<const Engine::Sprite*> timed, onHit;
    for (const auto& unit : army().spawnedUnits()) IconsOf(*unit, timed, onHit);
    for (const auto& unit : enemies().enemies()) IconsOf(*unit, timed, onHit);
    IconsOf(hero, timed, onHit);
    ASSERT_FALSE(timed.empty());
    ASSERT_FALSE(onHit.empty());
    Press("ConfirmButton"); // gives every unit its battle values
    const int full = hero.currentHP();
    ASSERT_GT(full, 0);
    Step(180);
    EXPECT_EQ(hero.currentHP(), full) << "no timer runs before the fight";
    EXPECT_TRUE(IconsShown().empty());

    // Press steps two frames after the tap, so timers due at the start have fired when it returns.
    Press("FightButton");
    ASSERT_TRUE(Service<Battle::BattleController>().isGameStarted);
    EXPECT_GT(hero.currentHP(), full) << "the hero's heal fires as the battle starts";
    std::set<const Engine::Sprite*> seen = IconsShown();
    EXPECT_TRUE(seen.count(*timed.begin())) << "with its icon";

    // The condition is called before each frame and once at the end, so it doubles as the sampler:
    // an icon gone before the fight ends is still in seen.
    ASSERT_TRUE(StepUntil([&] {
        for (const Engine::Sprite* icon : IconsShown()) seen.insert(icon);
        return Shown(popups().winPopup) || Shown(popups().losePopup);
    }, 120.0f)) << "the battle ends";
    int onHitSeen = 0;
    for (const Engine::Sprite* icon : onHit) onHitSeen += static_cast<int>(seen.count(icon));
    EXPECT_GE(onHitSeen, 1) << "strikes cast spells too, each with its icon";
}

} // namespace
