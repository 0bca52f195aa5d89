// The scripted puzzle player.
#include "GAME/Scenes/PinPlayer.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "GAME/Scenes/MovePinKit.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinManager.h"
#include "GAME/Scripts/MovePinMiniGame/MovePinMapManager.h"

namespace GAME::Scenes {

void PinPlayer::Report(const std::string& line) const {
    if (!report) return;
    std::fprintf(report, "%s\n", line.c_str());
    std::fflush(report);
}

void PinPlayer::Update() {
    Engine::GameObject* shown = _movePinMapManager->board();
    // Nothing runs until the map manager's board is active in the hierarchy, and nothing more once
    // the order is done or the board was reported unknown.
    if (_unknown || done() || !shown || !shown->activeInHierarchy()) return;
    const double now = runtime().time().time;
    if (!_order) {
        _board = GamePinBoards().Find(shown->name());
        if (!_board || blunder >= static_cast<int>(_board->blunders.size())) {
            _unknown = true;
            Report("puzzle: no scripted order for the board \"" + shown->name() + "\"");
            return;
        }
        // -1 takes the solution and 0 the first blunder; the check above has already turned away
        // an index past the last one.
        _order = blunder < 0 ? &_board->solution : &_board->blunders[static_cast<std::size_t>(blunder)];
        _shownAt = now;
        _due = now + (*_order)[0].wait;
    }
    if (now < _due) return;
    const PinTap& tap = (*_order)[_next];
    Engine::Transform* pin = shown->transform().Find("Pin " + tap.pin);
    Engine::Camera* camera = _movePinManager->cameraTarget.get();
    // Returning here leaves _next and _due as they are, so the same tap is tried again on the next
    // update.
    if (!pin || !camera) return;
    const Engine::Vector3 screen = PinHandleOnScreen(*camera, pin->gameObject());
    runtime().input().QueueClick({screen.x, screen.y});
    char at[32];
    std::snprintf(at, sizeof at, "%.2f s", now - _shownAt);
    Report("tap " + std::to_string(_next + 1) + ": pin " + tap.pin + " at " + at);
    // Each wait counts from the tap before it: waits of 1.0 and 0.5 put the taps at 1.0 s and 1.5
    // s at the earliest.
    if (++_next < _order->size()) _due = now + (*_order)[_next].wait;
}

} // namespace GAME::Scenes
