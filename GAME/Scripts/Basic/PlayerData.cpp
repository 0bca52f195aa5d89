// The player level.
#include "GAME/Scripts/Basic/PlayerData.h"

#include <cstdint>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Debug/Log.h"
#include "Engine/Storage/PlayerPrefs.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"

namespace GAME::Basic {

// Keeps the level in memory and mirrors it in PlayerPrefs: Awake reads it once, and AddLevel
// writes it back on each gain.
void PlayerData::Awake() {
    Engine::Application::SetTargetFrameRate(60);
    if (!Engine::PlayerPrefs::HasKey(SaveKeyStrings::PLAYER_LEVEL)) return;
    const int stored = Engine::PlayerPrefs::GetInt(SaveKeyStrings::PLAYER_LEVEL, 1);
    if (stored < 1) {
        Engine::Debug::LogWarning("stored player level " + std::to_string(stored) + " is not a level; playing level 1");
        // The bad value stays in the store until the next AddLevel overwrites it with 2.
        return;
    }
    _playerLevel = stored;
}

void PlayerData::AddLevel() {
    // At the largest int the level stays put, since signed overflow is undefined.
    if (_playerLevel < INT32_MAX) ++_playerLevel;
    Engine::PlayerPrefs::SetInt(SaveKeyStrings::PLAYER_LEVEL, _playerLevel);
}

} // namespace GAME::Basic
