// The balance formulas: levels from upgrade counts, battle values, upgrade prices.
#pragma once

class GameBalance {
public:
    class UpgradeBalance {
    public:
        UpgradeBalance(int basePrice, float basePriceCoefficient)
            : BasePrice(basePrice), BasePriceCoefficient(basePriceCoefficient) {}

        int BasePrice;
        float BasePriceCoefficient;

        // BasePrice × BasePriceCoefficient^xp in double precision, truncated toward zero;
        // a product at or above 2^31 saturates at the largest int.
        int PriceFor(int xp) const;
    };

    static int InitialMoney;
    static int InitialHardMoney;
    static UpgradeBalance UpgradeSimple;
    static UpgradeBalance UpgradeHero;
    static UpgradeBalance UpgradeWarriors;

    // Every 5 upgrades (xp) make one level; a kind starts at level 1.
    static int GetXPForLevel(int level) { return level * 5; }
    static int GetLevelFromXP(int xp) { return xp / 5 + 1; }
    static int GetExpInCurrentLevel(int xp) { return xp % 5; }
    // The fraction of the current level: 0, 0.2, 0.4, 0.6 or 0.8.
    static float GetExpProgress01(int xp) { return static_cast<float>(xp % 5) / 5.0f; }
    static int GetUnitHp(int baseHP, int totalXP) { return baseHP + 2 * totalXP; }
    static int GetUnitDamage(int baseDamage, int totalXP) { return baseDamage + totalXP; }
};
