// The wave counter.
#include "GAME/Scripts/Waves/WaveView.h"

#include <string>

#include "Engine/UI/Text.h"

namespace GAME::Waves {

// Wave indexes start at 0, so DisplayWave(5, 1) writes "2/5"; with no text attached it does
// nothing.
void WaveView::DisplayWave(int maxWave, int currentWave) {
    if (Engine::Text* text = waveText.get()) text->SetText(std::to_string(currentWave + 1) + "/" + std::to_string(maxWave));
}

} // namespace GAME::Waves
