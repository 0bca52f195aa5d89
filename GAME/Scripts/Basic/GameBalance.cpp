// Balance tables and the upgrade price.
#include "GAME/Scripts/Basic/GameBalance.h"

#include <cmath>
#include <limits>

// Holds the shared, changeable balance values and computes an upgrade price that grows
// exponentially with xp.
int GameBalance::InitialMoney = 0;
int GameBalance::InitialHardMoney = 0;
GameBalance::UpgradeBalance GameBalance::UpgradeSimple(5, 1.6f);
GameBalance::UpgradeBalance GameBalance::UpgradeHero(7, 1.6f);
GameBalance::UpgradeBalance GameBalance::UpgradeWarriors(5, 1.6f);

int GameBalance::UpgradeBalance::PriceFor(int xp) const {
    // For UpgradeSimple at xp 2 this is 5 × 1.6² = 12.8, which ends up as 12.
    double price = static_cast<double>(BasePrice) * std::pow(static_cast<double>(BasePriceCoefficient), xp);
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
    // The negated comparison also catches NaN, which becomes 0. Converting an out-of-range double
    // to int is undefined, hence the limits before the cast.
    if (!(price < kMax)) return price != price ? 0 : std::numeric_limits<int>::max();
    if (price <= -kMax) return std::numeric_limits<int>::min();
    return static_cast<int>(price); // truncates toward zero
}
