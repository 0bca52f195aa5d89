// The wallet.
#include "GAME/Scripts/Basic/Wallet.h"

#include <cstdint>
#include <limits>

#include "Engine/Input/Input.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"

namespace GAME::Basic {

namespace {
// Keeps three amounts in memory and treats PlayerPrefs as their stored copy. Each mutator changes
// one field through SaturatingAdd, or sets it to zero, and then calls Save, which writes and
// announces all three. Listeners are therefore told about currencies that did not change as well.
constexpr int kDeveloperGift = 1000; // added by the developer keys M and L
} // namespace

int Wallet::SaturatingAdd(int a, int b) {
    // The sum is formed in 64 bits, where two ints cannot overflow: 2147483647 + 1 gives
    // 2147483648, which is then cut back to 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void Wallet::Awake() {
    // Loading must come before Save, which writes all three amounts; in the other order the stored
    // money would be replaced by zeros.
    Init();
    // Drops the light currency just loaded, so none carries over from an earlier wallet.
    _lightCurrency = 0;
    Save();
}

void Wallet::Init() {
    _softCurrency = Engine::PlayerPrefs::GetInt(SaveKeyStrings::PLAYER_MONEY, 0);
    _lightCurrency = Engine::PlayerPrefs::GetInt(SaveKeyStrings::PLAYER_LIGHT_CURRENCY, 0);
    _hardCurrency = Engine::PlayerPrefs::GetInt(SaveKeyStrings::PLAYER_HARD_MONEY, 0);
}

void Wallet::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::M)) AddMoney(kDeveloperGift);
    if (Engine::Input::GetKeyDown(Engine::KeyCode::L)) AddLightCurrency(kDeveloperGift);
}

void Wallet::AddMoney(int value) {
    _softCurrency = SaturatingAdd(_softCurrency, value);
    Save();
}

void Wallet::AddLightCurrency(int value) {
    _lightCurrency = SaturatingAdd(_lightCurrency, value);
    Save();
}

void Wallet::AddHardCurrency(int value) {
    _hardCurrency = SaturatingAdd(_hardCurrency, value);
    Save();
}

void Wallet::ResetLightCurrency() {
    _lightCurrency = 0;
    Save();
}

void Wallet::Save() {
    Engine::PlayerPrefs::SetInt(SaveKeyStrings::PLAYER_MONEY, _softCurrency);
    Engine::PlayerPrefs::SetInt(SaveKeyStrings::PLAYER_LIGHT_CURRENCY, _lightCurrency);
    Engine::PlayerPrefs::SetInt(SaveKeyStrings::PLAYER_HARD_MONEY, _hardCurrency);
    // Raised after all three writes, so a listener that reads the store or the getters finds the
    // new amounts.
    OnChangeSoftCurrency.Invoke(_softCurrency);
    OnChangeLightCurrency.Invoke(_lightCurrency);
    OnChangeHardCurrency.Invoke(_hardCurrency);
}

} // namespace GAME::Basic
