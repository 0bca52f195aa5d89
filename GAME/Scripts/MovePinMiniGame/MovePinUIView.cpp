// The pulls-left row.
#include "GAME/Scripts/MovePinMiniGame/MovePinUIView.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/RectTransform.h"
#include "GAME/Scripts/MovePinMiniGame/PinUIItem.h"

namespace GAME::MovePinMiniGame {

// One icon per pull goes into a list, and a counter walks that list from the front, hiding one
// icon's active part for each pull used.
void MovePinUIView::Init(int pinValue) {
    Engine::RectTransform* wrapper = pinNumWrapper.get();
    if (!pinUIPrefab || !wrapper) return;
    for (int i = 0; i < pinValue; ++i)
        _pinList.emplace_back(&Engine::Instantiate<PinUIItem>(pinUIPrefab, {}, Engine::Quaternion::identity(), &wrapper->transform()));
}

void MovePinUIView::UsePin() {
    if (_pinCounter < 0 || static_cast<std::size_t>(_pinCounter) >= _pinList.size()) return;
    // The counter moves on even when the icon is gone, so it stays in step with the pulls.
    if (PinUIItem* item = _pinList[static_cast<std::size_t>(_pinCounter)].get()) item->Use();
    ++_pinCounter;
}

} // namespace GAME::MovePinMiniGame
