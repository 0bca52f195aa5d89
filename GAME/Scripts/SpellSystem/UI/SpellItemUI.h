// The floating icon of a cast spell.
#pragma once

#include <memory>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace GAME::SpellSystem::UI {

class SpellItemUI : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Image> spellImage; // set on its template

    void SetIcon(std::shared_ptr<const Engine::Sprite> sprite);
};

} // namespace GAME::SpellSystem::UI
