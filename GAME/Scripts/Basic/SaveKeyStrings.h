// The keys of the game's own values in the persistent key-value store.
#pragma once

namespace GAME::Basic {

class SaveKeyStrings {
public:
    static constexpr const char* PLAYER_MONEY = "PlayerMoney";                   // int: soft money
    static constexpr const char* PLAYER_LIGHT_CURRENCY = "PlayerLightCurrency";  // int: battle money
    static constexpr const char* PLAYER_HARD_MONEY = "PlayerHardMoney";          // int: hard money
    static constexpr const char* PLAYER_LEVEL = "PlayerLevel";                   // int: from 1
    static constexpr const char* DIALOGUE_FINISH = "PlayerDialogue_Finish";      // int 1; only its presence counts
    static constexpr const char* CURRENT_WAVE_INDEX = "CurrentWaveIndex_";       // int: 0-based wave of the level
};

} // namespace GAME::Basic
