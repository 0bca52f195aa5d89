// Audio source state in game time.
#include "Engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Math/Mathf.h"

namespace Engine {

// Holds a play's time, pause state and voice id in game time, and stays registered with the audio
// system from Awake until OnDestroy or destruction. Play, Stop, Pause and SetTime only change this
// state; the system calls Advance to move it on. Play and a seek while playing take a new voice
// id, since a mixer that sees a known id keeps its own position.
AudioSource::~AudioSource() {
    if (_system) _system->Remove(*this);
}

void AudioSource::Awake() {
    _system = &runtime().system<AudioSystem>();
    _system->Add(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) { _volume = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume); }

void AudioSource::SetPitch(float pitch) { _pitch = std::isnan(pitch) ? 1.0f : Mathf::Clamp(pitch, 0.0f, 3.0f); }

// The low 24 bits count plays: component 5 on its third play gives 5 × 16777216 + 3 = 83886083.
void AudioSource::NewVoice() {
    // Unique within the process: the component's id, and which play of it this is.
    _voiceId = (instanceId() << 24) | (++_plays & 0xFFFFFFu);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource on '" + name() + "': cannot play while disabled or inactive");
        return;
    }
    _time = 0.0;
    _paused = false;
    _playing = _clip && _clip->frames() > 0;
    if (_playing) NewVoice();
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0.0;
}

void AudioSource::Pause() {
    if (_playing) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

void AudioSource::SetTime(float seconds) {
    const double length = _clip ? _clip->length() : 0.0;
    _time = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
    if (_playing) NewVoice();
}

void AudioSource::Advance(double deltaTime) {
    if (!_playing || _paused) return;
    _time += deltaTime * _pitch;
    const double length = _clip->length();
    if (_time < length) return;
    // Keeps the overshoot: 2.1 s into a 2 s clip becomes 0.1 s. The voice id stays, so the sound
    // is not restarted.
    if (loop) _time = std::fmod(_time, length);
    else Stop();
}

} // namespace Engine
