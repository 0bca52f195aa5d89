// Reading the screen.
#include "GAME/Scenes/ScreenReader.h"

#include <charconv>
#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIRaycaster.h"

namespace GAME::Scenes {
namespace {

// Depth first in hierarchy order, through shown objects only.
Engine::GameObject* FindShownUnder(Engine::GameObject& from, std::string_view name) {
    // A hidden object ends the search of its whole branch, since nothing under it can be shown
    // either.
    if (!from.activeInHierarchy()) return nullptr;
    // The object is tested before its children, so a parent wins over a child of the same name.
    if (from.name() == name) return &from;
    for (Engine::Transform* child : from.transform().children())
        if (Engine::GameObject* found = FindShownUnder(child->gameObject(), name)) return found;
    return nullptr;
}

} // namespace

void ScreenReader::Look() {
    // Entries of the last look go first: their pointers and name views are good only as long as
    // the objects they came from.
    _buttons.clear();
    _runtime.ForEachObject([this](Engine::GameObject& go) {
        if (auto* button = go.GetComponent<Engine::Button>()) _buttons.push_back({go.name(), button});
    });
}

std::optional<Engine::Vector2> ScreenReader::TapPoint(const Engine::Button& button) {
    auto* rect = button.GetComponent<Engine::RectTransform>();
    if (!rect) return std::nullopt;
    rect->Sync();
    // Under a canvas over the screen the rectangle's corners are screen pixels.
    const auto corners = rect->GetWorldCorners();
    // The middle of two opposite corners: (100, 40) and (300, 100) give (200, 70).
    const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    return Engine::Vector2{centre.x, centre.y};
}

bool ScreenReader::CanTap(const Engine::Button& button) const {
    if (!button.IsInteractable()) return false;
    const std::optional<Engine::Vector2> at = TapPoint(button);
    if (!at) return false;
    Engine::GameObject* hit = Engine::UIRaycaster::Raycast(_runtime, *at);
    // The hit must lie in the button's own branch, for instance on its caption. A panel covering
    // the centre gives another object, and the button counts as out of reach.
    return hit && hit->transform().IsChildOf(button.transform());
}

Engine::Button* ScreenReader::Tappable(std::string_view name) const {
    // The names come from the last Look(), but reach is tested live. A covered button is passed
    // over, and a later one of the same name can still be returned.
    for (const ShownButton& shown : _buttons)
        if (shown.name == name && CanTap(*shown.button)) return shown.button;
    return nullptr;
}

std::vector<Engine::Button*> ScreenReader::ButtonsStartingWith(std::string_view prefix) const {
    std::vector<Engine::Button*> found;
    for (const ShownButton& shown : _buttons)
        if (shown.name.starts_with(prefix)) found.push_back(shown.button);
    return found;
}

Engine::GameObject* ScreenReader::Shown(std::string_view name, Engine::GameObject* root) const {
    if (root) return FindShownUnder(*root, name);
    // The active scene is searched before the persistent one, so its object wins when both show
    // the same name.
    for (Engine::Scene* scene : {&_runtime.activeScene(), &_runtime.persistentScene()})
        for (Engine::GameObject* top : scene->rootObjects())
            if (Engine::GameObject* found = FindShownUnder(*top, name)) return found;
    return nullptr;
}

std::optional<std::string> ScreenReader::Text(std::string_view within, std::string_view label, Engine::GameObject* root) const {
    Engine::GameObject* container = Shown(within, root);
    if (!container) return std::nullopt;
    // Only the first shown container of that name is searched; if it lacks the label, no other
    // container is tried.
    Engine::GameObject* shown = FindShownUnder(*container, label);
    auto* text = shown ? shown->GetComponent<Engine::Text>() : nullptr;
    // A shown object can still have its text component switched off, which also counts as not
    // shown.
    if (!text || !text->isActiveAndEnabled()) return std::nullopt;
    return text->visibleText();
}

std::optional<long long> ScreenReader::Amount(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && !(text[start] >= '0' && text[start] <= '9')) ++start;
    if (start == text.size()) return std::nullopt;
    // Only a minus right before the first digit counts: "-5" reads -5, while "- 5" reads 5.
    const bool negative = start > 0 && text[start - 1] == '-';
    long long whole = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data() + start, end, whole);
    // A number too large for long long gives no amount rather than a wrong one.
    if (error != std::errc()) return std::nullopt;
    // A shortened amount: one decimal and a suffix of thousands (1.4K is at least 1400).
    int tenths = 0;
    // Takes one decimal digit and steps past it, so that the suffix is looked for right after it.
    if (stop + 1 < end && *stop == '.' && stop[1] >= '0' && stop[1] <= '9') {
        tenths = stop[1] - '0';
        stop += 2;
    }
    long long scale = 1;
    if (stop < end) {
        switch (*stop) {
        case 'K': scale = 1000; break;
        case 'M': scale = 1000 * 1000; break;
        case 'B': scale = 1000LL * 1000 * 1000; break;
        case 'T': scale = 1000LL * 1000 * 1000 * 1000; break;
        // Any other character ends the number with the scale left at 1, which is how "2/5" reads
        // 2.
        default: break;
        }
    }
    // Multiplying before dividing keeps the tenths in whole numbers: 1.4K is 1 * 1000 + 4 * 1000 /
    // 10 = 1400. Without a suffix they fall away, so 2.7 reads 2.
    const long long amount = whole * scale + tenths * scale / 10;
    return negative ? -amount : amount;
}

std::optional<long long> ScreenReader::AmountIn(std::string_view within, std::string_view label, Engine::GameObject* root) const {
    const std::optional<std::string> text = Text(within, label, root);
    return text ? Amount(*text) : std::nullopt;
}

std::optional<ScreenReader::PuzzleView> ScreenReader::Puzzle() const {
    Engine::GameObject* wrapper = Shown("MiniGame");
    if (!wrapper) return std::nullopt;
    Engine::GameObject* cameraObject = FindShownUnder(*wrapper, "MiniGameCamera");
    Engine::GameObject* parent = FindShownUnder(*wrapper, "MiniGameBoard");
    auto* camera = cameraObject ? cameraObject->GetComponent<Engine::Camera>() : nullptr;
    // The camera must be enabled as well as its object shown; otherwise the puzzle does not count
    // as covering the screen.
    if (!camera || !camera->isActiveAndEnabled() || !parent) return std::nullopt;
    // The board is what holds the pins; the effects beside it do not.
    for (Engine::Transform* child : parent->transform().children()) {
        Engine::GameObject& board = child->gameObject();
        // A board already marked for destruction can still be active for a while; skipping it
        // keeps a board on its way out from being returned.
        if (!board.activeInHierarchy() || board.isDestroyRequested()) continue;
        for (Engine::Transform* part : child->children())
            if (part->gameObject().name().starts_with("Pin ")) return PuzzleView{&board, camera};
    }
    return std::nullopt;
}

int ScreenReader::StandingFigures() const {
    int standing = 0;
    _runtime.ForEachObject([&standing](Engine::GameObject& go) {
        // An agent counts only while it is enabled and its object active. Both sides go into the
        // one figure, so it tells the sides apart only when one has none left.
        if (auto* agent = go.GetComponent<Engine::NavMeshAgent>(); agent && agent->isActiveAndEnabled()) ++standing;
    });
    return standing;
}

} // namespace GAME::Scenes
