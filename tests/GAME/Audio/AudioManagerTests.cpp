// The sound manager's two play modes and the music cross-fades.
#include <gtest/gtest.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "GAME/Scripts/Audio/AudioManager.h"

using namespace GAME::Audio;
using Engine::AudioClip;
using Engine::AudioSource;

namespace {

// At 60 frames a second, half a second is 30 frames. The step counts below sit just before and
// just after that mark.
constexpr float kFrame = 1.0f / 60.0f;

// A mono clip at 1000 samples a second, so 0.2 seconds make 200 samples. Each sample is the same
// constant, as the tests look at which clip plays and not at how it sounds.
Engine::AudioClipRef Clip(const char* name, float seconds) {
    return AudioClip::Create(name, 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f));
}

// A sound manager with `sources` general sources (0 quick, the rest long) and a music source.
struct Sounds {
    // A fixed seed makes the random choices the same on each run, so a test that counts them
    // cannot fail by chance.
    Engine::Runtime runtime{Engine::RuntimeSettings{.seed = 5}};
    AudioManager* manager = nullptr;
    std::vector<AudioSource*> sources;
    AudioSource* music = nullptr;

    // The build scope is a local, so it closes when the constructor returns, and the groups are
    // registered by then: the duplicate-group test reads the resulting error straight afterwards.
    Sounds(int count, std::vector<AudioGroup> groups, std::vector<MusicGroup> tracks = {}) {
        Engine::Runtime::BuildScope build(runtime); // the fields are set before the manager wakes
        Engine::GameObject& go = runtime.CreateObject("audio");
        for (int i = 0; i < count; ++i) sources.push_back(&runtime.CreateObject("source", &go.transform()).AddComponent<AudioSource>());
        music = &runtime.CreateObject("music", &go.transform()).AddComponent<AudioSource>();
        manager = &go.AddComponent<AudioManager>();
        manager->audioGroups = std::move(groups);
        manager->musicGroups = std::move(tracks);
        // The order matters, because index 0 is the source for quick sounds and the fallback when
        // the long ones are busy.
        for (AudioSource* s : sources) manager->generalSources.emplace_back(s);
        manager->musicSource = music;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(kFrame);
    }
};

// With three sources, the first two long sounds take sources 1 and 2, and the third finds both
// busy and falls back to source 0. No frame is stepped, so none of the one-second clips can end in
// between.
TEST(AudioManager, QuickSoundsUseSourceZeroLongSoundsTheFirstIdleLongSource) {
    auto hit = Clip("hit", 1.0f), click = Clip("click", 1.0f);
    Sounds s(3, {{SoundClip::SwordAttack, {hit}, 1.0f}, {SoundClip::Click1, {click}, 0.5f}});
    s.manager->PlayQuickSound(SoundClip::Click1, AudioManager::AudioSpace::General);
    EXPECT_TRUE(s.sources[0]->isPlaying());
    EXPECT_EQ(s.sources[0]->clip(), click);
    s.manager->PlayLongSound(SoundClip::SwordAttack, AudioManager::AudioSpace::General);
    s.manager->PlayLongSound(SoundClip::SwordAttack, AudioManager::AudioSpace::General);
    EXPECT_EQ(s.sources[1]->clip(), hit);
    EXPECT_EQ(s.sources[2]->clip(), hit);
    s.manager->PlayLongSound(SoundClip::SwordAttack, AudioManager::AudioSpace::General);
    EXPECT_EQ(s.sources[0]->clip(), hit) << "all long sources busy: source 0, cutting off the quick sound";
    EXPECT_FLOAT_EQ(s.sources[0]->pitch(), 1.0f);
    // The click had set this source up for a group volume of 0.5. The new sound must replace that,
    // giving 0.9 × 1.0 and not 0.45.
    EXPECT_FLOAT_EQ(s.sources[0]->volume(), 0.9f) << "0.9 of the group volume without randomisation";
    EXPECT_FLOAT_EQ(s.sources[1]->volume(), 0.9f);
}

// With a single source there is no long source at all, so long sounds go straight to source 0 and
// the newer one wins.
TEST(AudioManager, WithOneSourceEachSoundCutsOffThePrevious) {
    auto a = Clip("a", 1.0f), b = Clip("b", 1.0f);
    Sounds s(1, {{SoundClip::AddUnit, {a}, 1.0f}, {SoundClip::PopCoin, {b}, 1.0f}});
    s.manager->PlayLongSound(SoundClip::AddUnit, AudioManager::AudioSpace::General);
    s.manager->PlayLongSound(SoundClip::PopCoin, AudioManager::AudioSpace::General);
    EXPECT_EQ(s.sources[0]->clip(), b);
    EXPECT_TRUE(s.sources[0]->isPlaying());
}

TEST(AudioManager, RandomisationStaysInItsRangesAndOneRecordingDrawsNothing) {
    auto only = Clip("only", 0.2f);
    std::vector<Engine::AudioClipRef> many = {Clip("x", 0.2f), Clip("y", 0.2f), Clip("z", 0.2f)};
    Sounds s(2, {{SoundClip::HeroAttack, many, 0.8f}, {SoundClip::Upgrade, {only}, 1.0f}});
    std::set<Engine::AudioClipRef> picked;
    for (int i = 0; i < 200; ++i) {
        s.manager->PlayLongSound(SoundClip::HeroAttack, true, true);
        // Each round starts with both sources stopped, so the sound is expected on source 1, the
        // only long one. Source 0 is looked at only if source 1 is not playing.
        AudioSource* used = s.sources[1]->isPlaying() && s.sources[1]->clip() != nullptr ? s.sources[1] : s.sources[0];
        picked.insert(used->clip());
        EXPECT_GE(used->pitch(), 0.9f);
        EXPECT_LE(used->pitch(), 1.25f);
        EXPECT_LE(used->volume(), 0.8f + 1e-6f) << "never above the group volume";
        // The lowest volume is 0.8 of the group volume, here 0.8 × 0.8 = 0.64. The small margin
        // allows for float rounding.
        EXPECT_GE(used->volume(), 0.8f * 0.8f - 1e-6f);
        // Time does not advance in this loop, so the clip would never end by itself and the next
        // round would find source 1 busy.
        for (AudioSource* source : s.sources) source->Stop();
    }
    EXPECT_EQ(picked.size(), 3u);
    // A copy of the generator, taken before the call. If the call drew even one number, the live
    // generator would be ahead and its next value would differ from the copy's.
    Engine::RandomGenerator before = s.runtime.random();
    s.manager->PlayLongSound(SoundClip::Upgrade, AudioManager::AudioSpace::General);
    EXPECT_EQ(s.runtime.random().NextUInt(), before.NextUInt()) << "a single recording is taken without a draw";
}

// Covers a group with no recordings, a group whose only recording is null, a sound with no group,
// and music with no group. Each must return without starting a source.
TEST(AudioManager, MissingGroupsRecordingsAndSlotsPlayNothing) {
    Sounds s(2, {{SoundClip::MovePin, {}, 1.0f}, {SoundClip::PopCoin, {nullptr}, 1.0f}});
    s.manager->PlayLongSound(SoundClip::MovePin, AudioManager::AudioSpace::General);
    s.manager->PlayLongSound(SoundClip::PopCoin, AudioManager::AudioSpace::General);
    s.manager->PlayLongSound(SoundClip::WinPopup, AudioManager::AudioSpace::General);
    s.manager->PlayMusic(MusicClip::Battle);
    for (AudioSource* source : s.sources) EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(s.music->isPlaying());
}

TEST(AudioManager, AMusicGroupWithoutRecordingsOrWithAnEmptySlotPlaysNothingSilently) {
    // Set up before the scene is built, so messages logged while the manager wakes are captured
    // too.
    Engine::LogCapture log;
    Sounds s(1, {}, {{MusicClip::Main, {}, 1.0f}, {MusicClip::Battle, {nullptr}, 1.0f}});
    s.manager->PlayMusic(MusicClip::Main);
    // 40 frames are about 0.67 seconds, longer than a half-second fade, so anything the routine
    // does late has happened before the checks.
    s.Step(40);
    s.manager->PlayMusic(MusicClip::Battle);
    s.Step(40);
    EXPECT_FALSE(s.music->isPlaying());
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST(AudioManager, ASecondGroupOfOneKindStopsTheRegistration) {
    Engine::LogCapture log;
    auto a = Clip("a", 1.0f);
    // The order is the point: the first Click1 is registered, the second raises the error, and
    // Upgrade after it is never reached. That costs one log line, not one for each group left out.
    Sounds s(2, {{SoundClip::Click1, {a}, 1.0f}, {SoundClip::Click1, {a}, 1.0f}, {SoundClip::Upgrade, {a}, 1.0f}});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("An item with the same key has already been added"));
    s.manager->PlayLongSound(SoundClip::Click1, AudioManager::AudioSpace::General);
    EXPECT_TRUE(s.sources[1]->isPlaying()) << "the first group was registered";
    // Frees the only long source, so silence afterwards can't be put down to a busy source.
    s.sources[1]->Stop();
    s.manager->PlayLongSound(SoundClip::Upgrade, AudioManager::AudioSpace::General);
    EXPECT_FALSE(s.sources[1]->isPlaying()) << "the groups after the duplicate were not";
}

// Rising to 0.6 in half a second takes 0.02 a frame. The first raise gives about 0.02, 27 more
// frames about 0.56, and four more pass the target by less than one raise, which is why the upper
// bound is 0.63.
TEST(AudioManager, MusicFadesInFromSilenceOverHalfASecond) {
    auto track = Clip("track", 30.0f);
    Sounds s(1, {}, {{MusicClip::Main, {track}, 0.6f}});
    s.Step(); // a frame has passed, so the first raise has a frame time to work with
    s.manager->PlayMusic(MusicClip::Main);
    EXPECT_TRUE(s.music->isPlaying());
    EXPECT_EQ(s.music->clip(), track);
    EXPECT_GT(s.music->volume(), 0.0f) << "the first raise happens in the frame the fade starts";
    EXPECT_LT(s.music->volume(), 0.05f);
    s.Step(27);
    EXPECT_LT(s.music->volume(), 0.6f);
    s.Step(4);
    EXPECT_GE(s.music->volume(), 0.6f);
    EXPECT_LT(s.music->volume(), 0.63f) << "the last raise may end slightly above";
}

// Plays the second track while the first is still rising. The clip may change only at silence, so
// the test follows the volume down from about 0.5, sees the change, and then follows the new track
// up to full.
TEST(AudioManager, ASecondPlayCutsTheFadeAndFadesOutFromWhereItStands) {
    auto first = Clip("first", 30.0f), second = Clip("second", 30.0f);
    Sounds s(1, {}, {{MusicClip::MiniGame, {first}, 1.0f}, {MusicClip::Battle, {second}, 1.0f}});
    s.manager->PlayMusic(MusicClip::MiniGame);
    s.Step(15); // about half way up
    const float reached = s.music->volume();
    EXPECT_GT(reached, 0.4f);
    EXPECT_LT(reached, 0.6f);
    s.manager->PlayMusic(MusicClip::Battle);
    EXPECT_LT(s.music->volume(), reached) << "the fade-out starts at once from the current volume";
    EXPECT_EQ(s.music->clip(), first);
    // The fall takes about 30 frames although it starts at half volume, so its speed depends on
    // the volume it starts from. At the full-volume speed the change would have come after about
    // 15 frames.
    s.Step(28);
    EXPECT_EQ(s.music->clip(), first) << "still fading out";
    s.Step(3);
    EXPECT_EQ(s.music->clip(), second) << "about 0.5 s to reach silence, whatever the start volume";
    s.Step(31);
    EXPECT_GE(s.music->volume(), 1.0f);
}

TEST(AudioManager, StopMusicFadesOutAndStopsButNotBeforeAnyMusic) {
    auto track = Clip("track", 30.0f);
    Sounds s(1, {}, {{MusicClip::Main, {track}, 1.0f}, {MusicClip::Battle, {track}, 0.0f}});
    // The source is started directly, behind the manager's back, so the manager has no routine of
    // its own to stop and has to leave the music alone.
    s.music->SetClip(track);
    s.music->Play();
    s.manager->StopMusic(true);
    s.Step(60);
    EXPECT_TRUE(s.music->isPlaying()) << "no music routine was ever started";

    s.manager->PlayMusic(MusicClip::Battle);
    s.Step(40);
    EXPECT_EQ(s.music->volume(), 0.0f) << "a group volume of 0 starts silent and ends at once";
    s.manager->PlayMusic(MusicClip::Main);
    s.Step(40);
    s.manager->StopMusic(false);
    // The fade-out lasts about 30 frames: after 29 the source still plays, and after 32 it has
    // stopped.
    s.Step(29);
    EXPECT_TRUE(s.music->isPlaying());
    s.Step(3);
    EXPECT_FALSE(s.music->isPlaying());
}

} // namespace
