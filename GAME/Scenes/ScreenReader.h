// What a player sees on a runtime's screen, for the autoplay bot: the buttons a tap would reach,
// the texts shown, the coin puzzle's board with its camera, and the figures standing on the field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Math/Vector2.h"

namespace Engine {
class Button;
class Camera;
class GameObject;
class Runtime;
} // namespace Engine

namespace GAME::Scenes {

// A look is a snapshot: Look() gathers the shown buttons of the loaded scenes in one pass (a few
// thousand objects in a battle), the queries read from it and from the live objects, so take a
// look shortly before reading and never hold what it returns across frames. Reading changes
// nothing on the screen.
class ScreenReader {
public:
    explicit ScreenReader(Engine::Runtime& runtime) : _runtime(runtime) {}

    // Takes a fresh look at what is shown now.
    void Look();

    // The shown button of that name, if a tap on its centre would reach it: active, interactable,
    // and nothing over it takes the tap. Null otherwise.
    [[nodiscard]] Engine::Button* Tappable(std::string_view name) const;
    // The shown buttons whose names start with `prefix` ("Offer "), tappable or not, in hierarchy order.
    [[nodiscard]] std::vector<Engine::Button*> ButtonsStartingWith(std::string_view prefix) const;
    [[nodiscard]] bool CanTap(const Engine::Button& button) const;
    // Where a tap on the button lands: its centre in screen pixels (from the bottom left).
    [[nodiscard]] static std::optional<Engine::Vector2> TapPoint(const Engine::Button& button);

    // The first shown object of that name, searched depth first in hierarchy order under `root`
    // (itself included) or in the loaded scenes when null; null when none is shown.
    [[nodiscard]] Engine::GameObject* Shown(std::string_view name, Engine::GameObject* root = nullptr) const;
    // The text, without its tags, of the shown label `label` somewhere under the shown object
    // `within` (under `root`, or anywhere when null); nullopt when either is not shown.
    [[nodiscard]] std::optional<std::string> Text(std::string_view within, std::string_view label,
                                                  Engine::GameObject* root = nullptr) const;
    // An amount as the screen shows it ("48", "1.4K", "2/5" reads 2), rounded down to what it
    // surely is; nullopt for a text without a number.
    [[nodiscard]] static std::optional<long long> Amount(std::string_view text);
    // The amount of Text(within, label, root), or nullopt.
    [[nodiscard]] std::optional<long long> AmountIn(std::string_view within, std::string_view label,
                                                    Engine::GameObject* root = nullptr) const;

    // The coin puzzle while it covers the screen: its board (what holds the pins, "Pin " and a
    // name; the board is named after the board of the game data it shows) and the camera that
    // draws it; nothing otherwise.
    struct PuzzleView {
        Engine::GameObject* board = nullptr;
        Engine::Camera* camera = nullptr;
    };
    [[nodiscard]] std::optional<PuzzleView> Puzzle() const;

    // The figures on their feet on the field: those that still walk (a fallen one stops, its
    // navigation agent off). Once one side is beaten, all of them are the other side's.
    [[nodiscard]] int StandingFigures() const;

private:
    struct ShownButton {
        std::string_view name; // the object's, alive as long as the object
        Engine::Button* button = nullptr;
    };

    Engine::Runtime& _runtime;
    std::vector<ShownButton> _buttons;
};

} // namespace GAME::Scenes
