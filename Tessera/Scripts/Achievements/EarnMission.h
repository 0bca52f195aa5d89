// The mission to earn an amount of money: 500 at level 0, doubling with each level. It pays
// 50 · nearest(1.7^level) money, except at every fourth level (3, 7, 11 ...), which pays
// level / 4 + 1 hard money instead. The game feeds it from its wallet's change events.
#pragma once

#include <string>

#include "Tessera/Scripts/Achievements/MissionBase.h"

namespace Tessera::Achievements {

class EarnMission : public MissionBase {
public:
    [[nodiscard]] std::string GetDescription() override;
    [[nodiscard]] bool GetVisibility() override { return true; }
    [[nodiscard]] int GetAmountNeeded() override;
    [[nodiscard]] int GetRewardMoney(int level) override;
    [[nodiscard]] int GetRewardHardMoney(int level) override;

    // For a wallet's change event: a gain `change` adds its nearest whole number (half to even:
    // 2.5 adds 2, 3.5 adds 4; past the int range, the largest int); a loss or a change that is no
    // number adds nothing. `amount`, the new balance, is not used.
    void Increment(float amount, float change);
};

} // namespace Tessera::Achievements
