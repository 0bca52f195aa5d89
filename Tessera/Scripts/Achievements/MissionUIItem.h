// A mission list entry: description, icon, "progress / amount", a progress slider, the reward
// (money, or else hard money, each with its icon) and the claim button, which is interactable
// and the background white once the amount is reached. The scene binds the claim button's click
// to ClaimButton.
#pragma once

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Tessera/Scripts/Achievements/IMissionUI.h"

namespace Tessera::Achievements {

class MissionUIItem : public Engine::Behaviour, public IMissionUI {
public:
    Engine::Handle<Engine::Image> background; // (227, 229, 245) while counting, white once complete
    Engine::Handle<Engine::Image> icon;
    Engine::Handle<Engine::Text> descriptionText;
    Engine::Handle<Engine::Text> valueText;       // "progress / amount"
    Engine::Handle<Engine::Text> rewardText;      // "+" and the money reward
    Engine::Handle<Engine::Text> hardRewardText;  // "+" and the hard-money reward
    Engine::Handle<Engine::GameObject> moneyIcon;
    Engine::Handle<Engine::GameObject> hardMoneyIcon;
    Engine::Handle<Engine::Slider> slider;        // 0..1
    Engine::Handle<Engine::Button> claimButton;

    void SetData(MissionBase& mission, const std::string& message, const Engine::SpriteRef& sprite, int amount, int rewardMoney,
                 int rewardHardMoney) override;
    void SetProgress(int progress) override;
    // Shows or hides the entry's own object.
    void SetVisibility(bool visible) override;
    // "value / amount": 3 of 5 reads "3 / 5".
    [[nodiscard]] std::string FormatValue(int value) const;
    // For the claim button: claims the mission, as MissionBase::Claim does.
    void ClaimButton();

private:
    int _amountNeeded = 0;
    Engine::Handle<MissionBase> _mission;
};

} // namespace Tessera::Achievements
