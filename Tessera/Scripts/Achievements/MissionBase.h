// A levelled mission: it counts progress towards an amount that grows with its level and, once
// the amount is reached, can be claimed, which raises the level and starts the count again.
//
// States: counting; complete (the counter equals the amount, further progress is ignored);
// after a claim, counting again at the next level. Levels never go down and have no upper bound:
// amounts and rewards that grow with the level are computed wide and stop at the largest int,
// so no level makes them wrap around. A mission lives on the object of its MissionManager,
// which reads and writes its level and progress and gives it its list entry.
#pragma once

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Rendering/Sprite.h"
#include "Tessera/Scripts/Achievements/IMissionUI.h"
#include "Tessera/Scripts/Basic/InterfaceHandle.h"

namespace Tessera::Achievements {

class MissionBase : public Engine::Behaviour {
public:
    int saveId = 0;            // identity of the mission in the store keys
    Engine::SpriteRef sprite;  // icon

    [[nodiscard]] int Level() const { return _level; }
    // Progress towards the amount, 0..1; 0 while the amount is 0 or less.
    [[nodiscard]] float Progress() const;
    [[nodiscard]] bool completed() const { return _completed; }
    [[nodiscard]] int amountNeeded() const { return _amountNeeded; }

    // Fixes the amount of the current level (a counter at or above it completes the mission and
    // stops at the amount), then fills the list entry.
    virtual void Init();
    [[nodiscard]] virtual std::string GetDescription() = 0;
    [[nodiscard]] virtual bool GetVisibility() = 0;
    [[nodiscard]] virtual int GetRewardMoney(int level) = 0;
    [[nodiscard]] virtual int GetRewardHardMoney(int level) = 0;
    [[nodiscard]] virtual int GetAmountNeeded() = 0;

    // Next level, counter 0, Init. Tests nothing and pays nothing: paying is the game's.
    void Claim();
    // The whole entry: data, progress and visibility.
    void UpdateUI();
    // The entry's progress only.
    void UpdateProgress();

    void SetLevel(int level) { _level = level; }
    void SetUI(IMissionUI* missionUI) { _missionUI = missionUI; }
    [[nodiscard]] int GetProgress() const { return _amountCounter; }
    void SetProgress(int progress) { _amountCounter = progress; }

protected:
    // Adds to the counter unless complete; reaching the amount completes the mission and stops
    // the counter there. The sum is taken wide and kept within the int range.
    void AddProgress(int amount);

    // nearest(base^level) · factor: the power in single precision, rounded half to even, the
    // product wide and stopped at the largest int.
    [[nodiscard]] static int GrowingAmount(float base, int level, int factor);

private:
    bool _completed = false; // the amount is reached and not yet claimed
    int _level = 0;          // from 0
    int _amountCounter = 0;  // progress towards the amount
    int _amountNeeded = 0;   // the amount of the current level, fixed by Init
    Basic::InterfaceHandle<IMissionUI> _missionUI;
};

} // namespace Tessera::Achievements
