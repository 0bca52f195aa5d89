// The wave counter of the battle scene: "2/5" for the second of five waves.
#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {
class Text;
}

namespace GAME::Waves {

class WaveView : public Engine::Behaviour {
public:
    Engine::Handle<Engine::Text> waveText;

    // currentWave is 0-based; shown 1-based over maxWave.
    void DisplayWave(int maxWave, int currentWave);
};

} // namespace GAME::Waves
