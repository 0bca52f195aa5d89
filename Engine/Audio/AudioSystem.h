// The engine system that runs the audio sources in game time and feeds the audio back-end.
//
// Each frame: in AfterUpdate every awake source advances by the frame's game time (the state
// logic reads); in EndOfFrame, after destruction and scene loads, the playing sources are
// handed to the back-end as voices. The silent back-end is the default: nothing is opened and
// nothing is heard. The SDL back-end renders in real time at each source's pitch, so scaled
// game time changes when a source stops but not how fast its sound plays (music goes on
// under a pause).
#pragma once

#include <memory>
#include <vector>

#include "Engine/Audio/AudioBackend.h"
#include "Engine/Core/EngineSystem.h"

namespace Engine {

class AudioSource;
class Runtime;
struct SdlAudioSettings;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;
    int StepOrder() const override { return StepOrder::Audio; }

    // Null puts back the silent back-end.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *_backend; }
    // Opens an SDL audio device and plays through it. If none opens, logs one line, stays
    // silent and returns false.
    bool UseSdlAudio();
    bool UseSdlAudio(const SdlAudioSettings& settings);

    void AfterUpdate(float deltaTime) override;
    void EndOfFrame() override;

    // The voices of the playing sources, as the back-end receives them.
    std::vector<AudioVoice> Voices() const;
    int playingCount() const;

private:
    friend class AudioSource;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);

    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioSource*> _sources; // in the order they woke
};

} // namespace Engine
