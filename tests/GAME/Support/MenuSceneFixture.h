// The real menu scene for tests, beside the battle scene of the fixture it extends: loaded for a
// level and wave, with its services, the back key, and the music a scene plays.
#pragma once

#include <algorithm>
#include <string>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Input/KeyCode.h"
#include "GAME/Scenes/GameSounds.h"
#include "GAME/Scripts/Audio/AudioManager.h"
#include "GAME/Scripts/Menu/MenuPopupManager.h"
#include "GAME/Scripts/Units/UnitProgressManager.h"
#include "GAME/Scripts/Units/UnitUpgradeManagerView.h"
#include "GAME/Support/BattleSceneFixture.h"
#include "Tessera/Scripts/UI/PopUpBase.h"

namespace TestSupport {

class MenuSceneFixture : public BattleSceneFixture {
protected:
    // The pop-up stack is the thread's: what an earlier test left on it goes.
    void SetUp() override { Tessera::UI::PopUpBase::ClearPopUpQueue(); }
    void TearDown() override { Tessera::UI::PopUpBase::ClearPopUpQueue(); }

    // The menu scene at player level `level` and wave `wave` (both from 1), through its first frame.
    void LoadMenu(int level = 1, int wave = 1) {
        if (!runtime) Boot();
        prefs().SetInt(Keys::PLAYER_LEVEL, level);
        prefs().SetInt(Keys::CURRENT_WAVE_INDEX, wave - 1);
        runtime->LoadScene(GAME::Scenes::kMenuScene);
        Step();
    }

    GAME::Menu::MenuPopupManager& screens() { return Service<GAME::Menu::MenuPopupManager>(); }
    GAME::Units::UnitUpgradeManagerView& upgrades() { return Service<GAME::Units::UnitUpgradeManagerView>(); }
    GAME::Units::UnitProgressManager& progress() { return Service<GAME::Units::UnitProgressManager>(); }

    // Taps the active button of that name as Press does; whether the button got the click (a
    // button under a lock or a cover does not).
    bool Tap(const std::string& name) {
        Engine::Button* button = GAME::Scenes::FindButton(*runtime, name);
        if (!button) return false;
        int clicks = 0;
        Engine::ListenerId id = button->onClick.AddListener(*button, [&clicks] { ++clicks; });
        Engine::Handle<Engine::Button> handle(button);
        if (!GAME::Scenes::ClickButton(*runtime, *button)) return false;
        Step(2);
        if (handle) handle->onClick.RemoveListener(id);
        return clicks == 1;
    }
    // Whether a sound source of the scene plays a recording of the sound.
    bool Playing(GAME::Audio::SoundClip clip) {
        const auto& groups = GAME::Scenes::GameSoundGroups();
        const auto group = std::find_if(groups.begin(), groups.end(), [clip](const auto& g) { return g.clipType == clip; });
        if (group == groups.end()) return false;
        for (const auto& source : Service<GAME::Audio::AudioManager>().generalSources)
            if (source && source->isPlaying() && std::find(group->clips.begin(), group->clips.end(), source->clip()) != group->clips.end())
                return true;
        return false;
    }

    // The back key (Escape, as the phone's back button sends it) pressed in the next frame.
    void PressBack() {
        runtime->input().QueueKeyPress(Engine::KeyCode::Escape);
        Step();
    }
    // The track on the scene's music source, or "" when none plays.
    std::string Music() {
        Engine::AudioSource* source = Service<GAME::Audio::AudioManager>().musicSource.get();
        if (!source || !source->isPlaying() || !source->clip()) return "";
        return source->clip()->name();
    }
};

} // namespace TestSupport
