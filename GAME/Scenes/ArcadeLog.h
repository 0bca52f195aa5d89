// The arcade demo's news: the pieces of the world say what happened in short lines ("workshop:
// bought for 40 gold"), and the demo prints them with the time.
#pragma once

#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Events/Event.h"

namespace GAME::Scenes {

class ArcadeLog : public Engine::Behaviour {
public:
    Engine::Event<std::string> OnLine;

    void Say(const std::string& line) { OnLine.Invoke(line); }
};

} // namespace GAME::Scenes
