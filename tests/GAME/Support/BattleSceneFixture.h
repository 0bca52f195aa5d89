// The real battle scene for tests: the game's scenes registered on a runtime with a fresh data
// folder, the battle scene loaded for a level and wave, and helpers that tap its buttons as a
// player does and step until something shows.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Storage/Files.h"
#include "Engine/Storage/KeyValueStore.h"
#include "Engine/UI/Button.h"
#include "GAME/Scenes/ButtonClick.h"
#include "GAME/Scenes/MovePinBoards.h"
#include "GAME/Scenes/MovePinKit.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scripts/Basic/SaveKeyStrings.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/Enemies/EnemyArmyManager.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinManager.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinMapManager.h"
#include "GAME/Scripts/Player/PlayerArmyManager.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"
#include "GAME/Scripts/Units/UnitBase.h"
#include "GAME/Scripts/Waves/WaveManager.h"
#include "Support/TempDir.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

namespace TestSupport {

class BattleSceneFixture : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    using Keys = GAME::Basic::SaveKeyStrings;

    // A runtime on the fixture's data folder with every scene of the game registered; `store`
    // may fill the key-value store and the folder before anything loads.
    void Boot(uint32_t seed = 1) {
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.dataDir = dir.path(), .seed = seed});
        GAME::Scenes::RegisterScenes(*runtime);
    }
    // The battle scene at player level `level` and wave `wave` (both from 1), through its first frame.
    void LoadBattle(int level = 1, int wave = 1, uint32_t seed = 1) {
        if (!runtime) Boot(seed);
        prefs().SetInt(Keys::PLAYER_LEVEL, level);
        prefs().SetInt(Keys::CURRENT_WAVE_INDEX, wave - 1);
        runtime->LoadScene(GAME::Scenes::kBattleScene);
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Step(kFrame);
    }
    // Steps until `done` holds, for at most `seconds` of game time.
    bool StepUntil(const std::function<bool()>& done, float seconds = 60.0f) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) Step();
        return done();
    }

    // Taps the active button of that name and steps until the tap has landed; fails the test
    // unless the button really got the click (it may be hidden or covered).
    void Press(const std::string& name) {
        Engine::Button* button = GAME::Scenes::FindButton(*runtime, name);
        ASSERT_NE(button, nullptr) << "no active button " << name;
        int clicks = 0;
        Engine::ListenerId id = button->onClick.AddListener(*button, [&clicks] { ++clicks; });
        Engine::Handle<Engine::Button> handle(button);
        ASSERT_TRUE(GAME::Scenes::ClickButton(*runtime, *button)) << name << " is not interactable";
        Step(2);
        if (handle) handle->onClick.RemoveListener(id);
        EXPECT_EQ(clicks, 1) << name << " did not get the tap";
    }
    bool HasButton(const std::string& name) { return GAME::Scenes::FindButton(*runtime, name) != nullptr; }

    static bool Shown(const Engine::Handle<Engine::GameObject>& popup) { return popup && popup->activeInHierarchy(); }

    template <class T> T& Service() {
        T* service = Tessera::ComponentInjection::SceneComponentContainer::Service<T>();
        if (!service) throw std::logic_error("the scene has no such service");
        return *service;
    }
    GAME::Basic::Wallet& wallet() { return Service<GAME::Basic::Wallet>(); }
    GAME::UI::Popups::PopupManager& popups() { return Service<GAME::UI::Popups::PopupManager>(); }
    GAME::Player::PlayerArmyManager& army() { return Service<GAME::Player::PlayerArmyManager>(); }
    GAME::Enemies::EnemyArmyManager& enemies() { return Service<GAME::Enemies::EnemyArmyManager>(); }
    Engine::KeyValueStore& prefs() { return runtime->prefs(); }
    int activeScene() { return runtime->activeScene().buildIndex(); }

    // Steps until the start-of-game cover, which takes every tap, has gone.
    void PastCover() {
        ASSERT_TRUE(StepUntil([&] { return !Shown(popups().loadingPopupStartGame); }, 5.0f));
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    // Steps until the coin puzzle shows, reading the story dialogue on when it plays.
    void ReachPuzzle() {
        auto& maps = Service<GAME::MovePinMiniGame::MovePinMapManager>();
        auto shown = [&] { return maps.board() && maps.board()->activeInHierarchy(); };
        for (int line = 0; line < 50 && !shown(); ++line) {
            ASSERT_TRUE(StepUntil([&] { return shown() || HasButton("DialogueNextButton"); }, 10.0f)) << "the dialogue or the puzzle shows";
            if (!shown()) Press("DialogueNextButton");
        }
        ASSERT_TRUE(shown());
    }
    // Taps a pin's handle through the pointer input, as a player does.
    void TapPin(const std::string& pin) {
        auto& maps = Service<GAME::MovePinMiniGame::MovePinMapManager>();
        Engine::Transform* found = maps.board()->transform().Find("Pin " + pin);
        ASSERT_NE(found, nullptr) << "no pin " << pin;
        const Engine::Vector3 at =
            GAME::Scenes::PinHandleOnScreen(*Service<GAME::MovePinMiniGame::MovePinManager>().cameraTarget, found->gameObject());
        runtime->input().QueueClick({at.x, at.y});
    }
    // Plays the shown board by its scripted order (its solution, or one of its blunders), up to the final pop-up.
    void PlayPuzzle(int blunder = -1) {
        ReachPuzzle();
        const GAME::Scenes::PinBoardDef* board =
            GAME::Scenes::GamePinBoards().Find(Service<GAME::MovePinMiniGame::MovePinMapManager>().board()->name());
        ASSERT_NE(board, nullptr);
        const GAME::Scenes::PinOrder& order = blunder < 0 ? board->solution : board->blunders.at(static_cast<std::size_t>(blunder));
        for (const GAME::Scenes::PinTap& tap : order) {
            StepSeconds(tap.wait);
            TapPin(tap.pin);
        }
        ASSERT_TRUE(StepUntil([&] { return Shown(popups().miniGameFinalPopup); }, 10.0f)) << "the final pop-up shows";
    }
    // From the scene's start to the open shop: the story dialogue read when it plays, the coin
    // puzzle played by its board's solution and its coins collected.
    void OpenShop() {
        PlayPuzzle();
        Press("CollectCoinsButton");
        ASSERT_TRUE(Shown(popups().warriorShopPopup));
    }
    // From the open shop to the fight: confirm, then the fight button.
    void ConfirmAndFight() {
        Press("ConfirmButton");
        ASSERT_TRUE(Shown(popups().startBattlePopup));
        Press("FightButton");
    }
    // Kills every unit of a roster at once, as blows would.
    static void Slay(const std::vector<Engine::Handle<GAME::Units::UnitBase>>& roster) {
        const auto units = roster; // the roster shrinks with every death
        for (const auto& unit : units)
            if (unit) unit->TakeDamage(1'000'000);
    }

    std::filesystem::path ArmyFile() const { return dir / "savedArmy.json"; }
    void WriteArmy(const std::string& json) { Engine::Files::WriteAllText(ArmyFile(), json); }

    TempDir dir;
    std::unique_ptr<Engine::Runtime> runtime;
};

} // namespace TestSupport
