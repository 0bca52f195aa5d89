// The coin puzzle on its own for tests: the puzzle demo's scene on a fresh runtime (the game's
// boards, or boards of the test's own), switched on at once, with helpers that tap through the
// pointer input as a player does and drop coins onto the board.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "GAME/Scenes/DemoPins.h"
#include "GAME/Scenes/MovePinBoards.h"
#include "GAME/Scenes/MovePinKit.h"
#include "GAME/Scenes/Scenes.h"
#include "GAME/Scripts/Basic/Wallet.h"
#include "GAME/Scripts/MovePinMiniGame/CoinObject.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinManager.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinMapManager.h"
#include "GAME/Scripts/MovePinMiniGame/PinHandler.h"
#include "GAME/Scripts/UI/Popups/PopupManager.h"
#include "Support/TempDir.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"

namespace TestSupport {

class PuzzleFixture : public testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The puzzle scene through its first frame; nobody taps unless the test does.
    void Load(GAME::Scenes::DemoPinsDef def = {}, uint32_t seed = 1) {
        def.scripted = false;
        def.report = nullptr;
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.dataDir = dir.path(), .seed = seed});
        GAME::Scenes::RegisterDemoPins(*runtime, def);
        runtime->LoadScene(GAME::Scenes::kBattleScene);
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Step(kFrame);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) Step();
        return done();
    }

    template <class T> T& Service() {
        T* service = Tessera::ComponentInjection::SceneComponentContainer::Service<T>();
        if (!service) throw std::logic_error("the scene has no such service");
        return *service;
    }
    GAME::MovePinMiniGame::MovePinManager& manager() { return Service<GAME::MovePinMiniGame::MovePinManager>(); }
    GAME::MovePinMiniGame::MovePinMapManager& maps() { return Service<GAME::MovePinMiniGame::MovePinMapManager>(); }
    GAME::Basic::Wallet& wallet() { return Service<GAME::Basic::Wallet>(); }
    GAME::UI::Popups::PopupManager& popups() { return Service<GAME::UI::Popups::PopupManager>(); }
    static bool Shown(const Engine::Handle<Engine::GameObject>& object) { return object && object->activeInHierarchy(); }

    GAME::MovePinMiniGame::PinHandler& Pin(const std::string& name) {
        Engine::Transform* pin = maps().board()->transform().Find("Pin " + name);
        if (!pin) throw std::logic_error("no pin " + name);
        return *pin->gameObject().GetComponent<GAME::MovePinMiniGame::PinHandler>();
    }
    // A tap at a point of the board, through the pointer input: down in the next frame.
    void TapAt(Engine::Vector3 world) {
        const Engine::Vector3 screen = manager().cameraTarget->WorldToScreenPoint(world);
        runtime->input().QueueClick({screen.x, screen.y});
    }
    void TapPin(const std::string& name) { TapAt(Pin(name).transform().position()); }
    // A coin of the puzzle's templates, at a point of the board.
    GAME::MovePinMiniGame::CoinObject& DropCoin(Engine::Vector2 at, bool active) {
        Engine::TemplateRef coin = active ? manager().coinPrefab : GAME::Scenes::MakeCoinTemplate(GAME::Scenes::GamePinBoards(), false);
        return Engine::Instantiate<GAME::MovePinMiniGame::CoinObject>(coin, {at.x, at.y, 0.0f});
    }
    std::vector<GAME::MovePinMiniGame::CoinObject*> Coins() {
        return runtime->FindObjectsOfType<GAME::MovePinMiniGame::CoinObject>();
    }

    TempDir dir;
    std::unique_ptr<Engine::Runtime> runtime;
};

} // namespace TestSupport
