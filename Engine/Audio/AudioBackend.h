// Where the sound goes: the interface of the audio back-ends and the voices they are handed.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Audio/AudioClip.h"

namespace Engine {

// One playing source as the audio system hands it to a back-end at the end of each frame.
struct AudioVoice {
    uint64_t id = 0;         // one per play of a source; a new Play or a seek gives a new id
    AudioClipRef clip;
    double position = 0.0;   // seconds into the clip where game time has it
    float pitch = 1.0f;      // playback rate, 0..3
    float volume = 1.0f;     // 0..1; 0 for a muted source (it still plays on)
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // False for a back-end that plays nothing, so the system need not build the voices.
    virtual bool wantsVoices() const { return true; }
    // The voices that play now, replacing the previous set. Called on the main thread once per
    // frame; a voice whose id the back-end already plays keeps its own position.
    virtual void Submit(std::vector<AudioVoice> voices) = 0;
};

} // namespace Engine
