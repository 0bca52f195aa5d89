// Taps on buttons as a player makes them, for the demos and the tests: through the pointer
// input and the event system, so a button that is hidden or covered gets no click.
#pragma once

#include <string_view>

namespace Engine {
class Button;
class GameObject;
class Runtime;
} // namespace Engine

namespace GAME::Scenes {

// The active button named `name` on `root` or below it, or null.
[[nodiscard]] Engine::Button* FindButton(Engine::GameObject& root, std::string_view name);
// The active button named `name` anywhere in the loaded scenes, or null.
[[nodiscard]] Engine::Button* FindButton(Engine::Runtime& runtime, std::string_view name);
// Queues a tap on the button's centre: pressed in the next frame, released (and clicked) in the
// one after. False, queueing nothing, when the button is not active and interactable.
[[nodiscard]] bool ClickButton(Engine::Runtime& runtime, Engine::Button& button);

} // namespace GAME::Scenes
