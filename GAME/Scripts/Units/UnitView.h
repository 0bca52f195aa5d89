// A unit's info badge: its kind icon and level.
#pragma once

#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace Engine

namespace GAME::Units {

class UnitView : public Engine::Behaviour {
public:
    Engine::Handle<Engine::GameObject> unitInfoWrapper; // the badge
    Engine::Handle<Engine::Image> unitInfoImage;        // kind icon
    Engine::Handle<Engine::Text> unitLevelText;

    // "Lv." and the level; the icon only when one is given.
    void SetUnitInfo(std::shared_ptr<const Engine::Sprite> unitTypeIcon, int level);
    void HideInfo();
};

} // namespace GAME::Units
