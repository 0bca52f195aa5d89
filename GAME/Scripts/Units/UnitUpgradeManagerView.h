// The upgrade screen of one unit kind: its model, level, battle values and the price of the next
// upgrade, which the player buys with soft money.
#pragma once

#include <optional>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "GAME/Scripts/Units/UnitObjectType.h"
#include "GAME/Scripts/Units/UnitsData/UnitDefinition.h"
#include "Tessera/Scripts/ComponentInjection/ComponentInjectAttribute.h"

struct UnitProgressData;

namespace Engine {
class Slider;
class Text;
} // namespace Engine
namespace GAME::Audio {
class AudioManager;
}
namespace GAME::Basic {
class Wallet;
}

namespace GAME::Units {

class UnitProgressManager;

// Every kind, the hero's included, is priced by GameBalance::UpgradeWarriors. A text or the
// slider that is not set is skipped.
class UnitUpgradeManagerView : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Text> nameText;
    Engine::Handle<Engine::Text> levelText;
    Engine::Handle<Engine::Text> damageText;
    Engine::Handle<Engine::Text> healthText;
    Engine::Handle<Engine::Text> upgradePriceText;
    Engine::Handle<Engine::Slider> expSlider; // the share of the current level, 0..0.8
    std::vector<UnitObjectType> unitObjectTypes; // the model shown for each kind

    // Shows exactly the models of the definition's kind, takes the kind's progress record (made
    // in memory when missing) and fills every text.
    void Show(const UnitsData::UnitDefinition& unitDef);
    // Button: with soft money at or above the price, pays it, plays Upgrade, adds one upgrade,
    // stores the progress and refreshes the screen; with less, does nothing at all.
    void ButtonUpgrade();

    // The kind on show, or null before the first Show.
    const UnitsData::UnitDefinition* currentDefinition() const { return _currentDefinition ? &*_currentDefinition : nullptr; }

private:
    // BasePrice × BasePriceCoefficient^xp, truncated (5, 8, 12, 20, 32, ...).
    int GetPrice() const;
    void Upgrade();
    void UpdateUI();

    Tessera::ComponentInjection::ComponentInject<Audio::AudioManager> _audioManager;
    Tessera::ComponentInjection::ComponentInject<Basic::Wallet> _wallet;
    Tessera::ComponentInjection::ComponentInject<UnitProgressManager> _unitProgressManager;
    std::optional<UnitsData::UnitDefinition> _currentDefinition;
    // The manager's record of the kind on show. Records are never removed and their list keeps
    // them in place when records are added, so this stays valid while the manager lives.
    UnitProgressData* _currentProgress = nullptr;
};

} // namespace GAME::Units
