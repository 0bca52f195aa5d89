// The levelled mission: counting, completing, claiming, and the growing amounts.
#include "Tessera/Scripts/Achievements/MissionBase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tessera::Achievements {

namespace {

constexpr int64_t kIntMax = std::numeric_limits<int>::max();
constexpr int64_t kIntMin = std::numeric_limits<int>::min();

} // namespace

float MissionBase::Progress() const {
    if (_amountNeeded <= 0) return 0.0f;
    return static_cast<float>(_amountCounter) / static_cast<float>(_amountNeeded);
}

void MissionBase::Init() {
    _amountNeeded = GetAmountNeeded();
    if (_amountCounter >= _amountNeeded) {
        _completed = true;
        _amountCounter = _amountNeeded;
    }
    UpdateUI();
}

void MissionBase::AddProgress(int amount) {
    if (_completed) return;
    _amountCounter = static_cast<int>(std::clamp(static_cast<int64_t>(_amountCounter) + amount, kIntMin, kIntMax));
    if (_amountCounter >= _amountNeeded) {
        _completed = true;
        _amountCounter = _amountNeeded;
    }
    UpdateProgress();
}

void MissionBase::Claim() {
    _completed = false;
    if (_level < std::numeric_limits<int>::max()) ++_level;
    _amountCounter = 0;
    Init();
}

void MissionBase::UpdateUI() {
    IMissionUI* ui = _missionUI.get();
    if (!ui) return;
    ui->SetData(*this, GetDescription(), sprite, GetAmountNeeded(), GetRewardMoney(_level), GetRewardHardMoney(_level));
    ui->SetProgress(_amountCounter);
    ui->SetVisibility(GetVisibility());
}

void MissionBase::UpdateProgress() {
    if (IMissionUI* ui = _missionUI.get()) ui->SetProgress(_amountCounter);
}

int MissionBase::GrowingAmount(float base, int level, int factor) {
    const float rounded = std::nearbyint(std::pow(base, static_cast<float>(level)));
    // In double the product of a float and an int is exact enough to compare; infinity (a power
    // past the float range) compares above the limit, so it never reaches a conversion.
    const double product = static_cast<double>(rounded) * static_cast<double>(factor);
    if (product >= static_cast<double>(kIntMax)) return std::numeric_limits<int>::max();
    if (product <= static_cast<double>(kIntMin)) return std::numeric_limits<int>::min();
    return static_cast<int>(product);
}

} // namespace Tessera::Achievements
