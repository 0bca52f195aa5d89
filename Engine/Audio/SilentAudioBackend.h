// The default audio back-end: opens nothing and plays nothing (headless runs and tests).
#pragma once

#include "Engine/Audio/AudioBackend.h"

namespace Engine {

// The audio system still keeps every source's time and playing state in game time; only the
// output is missing.
class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    bool wantsVoices() const override { return false; }
    void Submit(std::vector<AudioVoice> voices) override { (void)voices; }
};

} // namespace Engine
