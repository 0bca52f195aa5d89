// The pop-up that shows a treasure just found: its icon, title, rarity and colours, and its
// hard-money reward (framed only when above 0). It opens and closes through the bool parameter
// "show" of its animator; Hide is meant for its close button.
#pragma once

#include <optional>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Tessera/Scripts/Achievements/Treasure.h"

namespace Tessera::Achievements {

class TreasureFoundUI : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Text> titleText;
    Engine::Handle<Engine::Text> rareText;   // the rarity's name; made white for every rarity but Common
    Engine::Handle<Engine::Text> rewardText;
    Engine::Handle<Engine::Image> background;
    Engine::Handle<Engine::Image> borderImage;
    Engine::Handle<Engine::Image> rareBackground;
    Engine::Handle<Engine::Image> icon;
    Engine::Handle<Engine::Animator> animator;
    Engine::Handle<Engine::GameObject> rewardWrapper; // frames the reward; shown only for a reward above 0

    static constexpr int ShowParameter = Engine::Animator::StringToHash("show");

    void Show(const Treasure& treasure, Engine::Color color, Engine::Color bgColor);
    void Hide();

    // The treasure shown, or nothing after Hide.
    [[nodiscard]] const std::optional<Treasure>& treasure() const { return _treasure; }

private:
    std::optional<Treasure> _treasure;
};

} // namespace Tessera::Achievements
