// Sound effect playback and music cross-fades.
#include "GAME/Scripts/Audio/AudioManager.h"

#include <stdexcept>
#include <string>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Random/Random.h"
#include "GAME/Scripts/Audio/AudioFades.h"

namespace GAME::Audio {
namespace {

// Plays sound effects through a pool of sources and music through one separate source. Awake
// indexes the configured groups by clip kind, and every later request looks its group up there.
// The public sound methods all end in PlaySound, which picks a source, then a recording, then
// pitch and volume. Music runs as a fade routine, and its handle is kept so that the next request
// can stop it.
constexpr float kFadeTime = 0.5f;

[[noreturn]] void DuplicateKey(int clip) {
    throw std::invalid_argument("An item with the same key has already been added. Key: " + std::to_string(clip));
}

} // namespace

void AudioManager::Awake() {
    // The maps hold copies of the groups, so changing the public vectors after Awake does not
    // affect playback.
    for (const AudioGroup& group : audioGroups)
        if (!_clipGroups.emplace(group.clipType, group).second) DuplicateKey(static_cast<int>(group.clipType));
    for (const MusicGroup& group : musicGroups)
        if (!_musicClipGroups.emplace(group.clipType, group).second) DuplicateKey(static_cast<int>(group.clipType));
}

// Source id -1 asks GetAudioSource to search for an idle long source; the quick methods pass 0 to
// name source 0 directly.
void AudioManager::PlayLongSound(SoundClip clip, AudioSpace space) { PlaySound(clip, space, -1, false, false); }
void AudioManager::PlayLongSound(SoundClip clip, bool randomizePitch, bool randomizeVolume) {
    PlaySound(clip, AudioSpace::General, -1, randomizePitch, randomizeVolume);
}
void AudioManager::PlayQuickSound(SoundClip clip, AudioSpace space) { PlaySound(clip, space, 0, false, false); }
void AudioManager::PlayQuickSound(SoundClip clip, bool randomizePitch, bool randomizeVolume) {
    PlaySound(clip, AudioSpace::General, 0, randomizePitch, randomizeVolume);
}

const std::vector<Engine::Handle<Engine::AudioSource>>* AudioManager::GetSources(AudioSpace space) const {
    return space == AudioSpace::General ? &generalSources : nullptr;
}

Engine::AudioSource* AudioManager::GetAudioSource(AudioSpace space, int sourceId) {
    const auto* pool = GetSources(space);
    // A missing or empty pool is a setup error and throws, whereas a clip without recordings is
    // just silent.
    if (!pool || pool->empty()) throw std::logic_error("AudioManager has no sound source in the asked space");
    if (sourceId >= 0) return pool->at(static_cast<std::size_t>(sourceId)).get();
    // The search starts at 1 to leave the quick source for last: with three sources and source 1
    // busy it returns 2, and with both busy it falls back to 0 and cuts that one off.
    for (std::size_t i = 1; i < pool->size(); ++i)
        if (Engine::AudioSource* source = (*pool)[i].get(); source && !source->isPlaying()) return source;
    // Can still be null when the handle's source is gone; PlaySound checks for that.
    return (*pool)[0].get();
}

const AudioGroup* AudioManager::GetClipGroup(SoundClip clip) const {
    auto it = _clipGroups.find(clip);
    return it == _clipGroups.end() ? nullptr : &it->second;
}

const MusicGroup* AudioManager::GetClipGroup(MusicClip clip) const {
    auto it = _musicClipGroups.find(clip);
    return it == _musicClipGroups.end() ? nullptr : &it->second;
}

void AudioManager::PlaySound(SoundClip clip, AudioSpace space, int sourceId, bool randomizePitch, bool randomizeVolume) {
    Engine::AudioSource* source = GetAudioSource(space, sourceId);
    const AudioGroup* group = GetClipGroup(clip);
    if (!group || group->clips.empty()) return;
    const std::size_t count = group->clips.size();
    // The drawn number is used directly as an index, so this relies on the integer Range leaving
    // out its upper bound.
    const AudioClipRef& recording =
        count == 1 ? group->clips[0] : group->clips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(count)))];
    if (!recording || !source) return;
    source->SetClip(recording);
    // Pitch and volume are set on every play because the sources are shared, and a value left by
    // the previous sound would otherwise carry over.
    source->SetPitch(randomizePitch ? Engine::Random::Range(0.9f, 1.25f) : 1.0f);
    // Without randomizing, the factor is 0.9, the middle of the random range: a group volume of
    // 0.5 plays at 0.45, or somewhere from 0.4 to 0.5 when randomized.
    source->SetVolume(group->volume * (randomizeVolume ? Engine::Random::Range(0.8f, 1.0f) : 0.9f));
    source->Play();
}

void AudioManager::PlayMusic(MusicClip clip) {
    const MusicGroup* group = GetClipGroup(clip);
    if (!group || group->clips.empty()) return;
    const int count = static_cast<int>(group->clips.size());
    const int track = count == 1 ? 0 : Engine::Random::Range(0, count);
    // Two fades running on the same source would pull its volume in opposite directions, so the
    // earlier one must end first.
    if (_musicRoutine.wasStarted()) StopRoutine(_musicRoutine);
    // The routine takes the group by value, so it does not depend on the map entry while it runs.
    _musicRoutine = StartRoutine(AudioFades::MusicFadeIn(musicSource, *group, kFadeTime, track));
}

void AudioManager::StopMusic(bool instantly) {
    (void)instantly; // both ways fade over the same time
    if (!musicSource || !musicSource->isPlaying()) return;
    // Music that was not started through PlayMusic has no routine here and is left playing.
    if (!_musicRoutine.wasStarted()) return;
    // Stopping a fade midway leaves the volume where it was, and the fade-out starts from that
    // level.
    StopRoutine(_musicRoutine);
    _musicRoutine = StartRoutine(AudioFades::MusicFadeOut(musicSource, kFadeTime));
}

} // namespace GAME::Audio
