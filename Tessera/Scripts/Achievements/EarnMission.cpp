// The earn mission's amounts, rewards and counting.
#include "Tessera/Scripts/Achievements/EarnMission.h"

#include <cmath>
#include <limits>

#include "Tessera/Scripts/Basic/Formatters.h"

namespace Tessera::Achievements {

std::string EarnMission::GetDescription() {
    return "Earn <color=#FF2FAB>" + Basic::Formatters::FormatMoney(static_cast<float>(GetAmountNeeded()), false) + "</color>";
}

int EarnMission::GetAmountNeeded() { return GrowingAmount(2.0f, Level(), 500); }

int EarnMission::GetRewardMoney(int level) { return level % 4 == 3 ? 0 : GrowingAmount(1.7f, level, 50); }

int EarnMission::GetRewardHardMoney(int level) { return level % 4 == 3 ? level / 4 + 1 : 0; }

void EarnMission::Increment(float amount, float change) {
    (void)amount;
    if (!(change >= 0.0f)) return; // a loss, or NaN
    const float rounded = std::nearbyint(change);
    // 2^31 is the first float past the int range; infinity lies past it too.
    AddProgress(rounded >= 2147483648.0f ? std::numeric_limits<int>::max() : static_cast<int>(rounded));
}

} // namespace Tessera::Achievements
