// An audio source: plays a clip at a volume and pitch; its time runs in game time.
//
// The audio system advances a playing source in every frame's AfterUpdate step by the frame's
// game time × pitch. A source that does not loop stops once its time reaches the clip's length,
// that is after length ÷ pitch seconds of game time; isPlaying() reads false from then on. This
// game-time state is what logic reads; the back-end only renders it (see AudioSystem.h).
#pragma once

#include <cstdint>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"

namespace Engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioClipRef clip) : _clip(std::move(clip)) {}
    ~AudioSource() override;

    const AudioClipRef& clip() const { return _clip; }
    // A different clip stops what plays.
    void SetClip(AudioClipRef clip);
    float volume() const { return _volume; }
    // Clamped to 0..1 (not a number: 0).
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    // Clamped to 0..3 (not a number: 1); at 0 the source holds where it is.
    void SetPitch(float pitch);

    bool loop = false;        // starts over at the end instead of stopping
    bool mute = false;        // plays on, silently
    bool playOnAwake = true;  // plays whenever it becomes enabled and active, if it has a clip

    // Plays the clip from its start (again, if it was playing). Without a clip, or with an
    // empty one, nothing plays; on a disabled or inactive source a warning is logged.
    void Play();
    // Stops and rewinds to 0.
    void Stop();
    // Holds the time; isPlaying() reads false until UnPause.
    void Pause();
    void UnPause();

    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _playing && _paused; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(_time); }
    // Seeks, clamped to the clip's length.
    void SetTime(float seconds);
    // The id of the current play, as back-ends receive it; changes with every Play or seek.
    uint64_t voiceId() const { return _voiceId; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    void Advance(double deltaTime);
    void NewVoice();

    AudioClipRef _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    double _time = 0.0;
    bool _playing = false;
    bool _paused = false;
    uint64_t _voiceId = 0;
    uint32_t _plays = 0;
    AudioSystem* _system = nullptr;
};

} // namespace Engine
