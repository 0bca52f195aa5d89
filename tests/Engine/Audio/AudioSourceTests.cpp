// Audio sources in game time, and the voices the audio system hands to its back-end.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"

using namespace Engine;

namespace {

// A clip of `seconds` at 1000 Hz, mono.
AudioClipRef Clip(double seconds) {
    // The cast drops any fraction of a sample; the one and two second lengths used here come out
    // whole. The sample value plays no part in the timing checks.
    return AudioClip::Create("clip", 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.25f));
}

// Members initialise in declaration order, so `runtime` has to stay first: `object` is made from
// it and `source` from `object`. Both are references to things made through the runtime, not
// copies.
struct Fixture {
    Runtime runtime;
    GameObject& object = runtime.CreateObject("speaker");
    AudioSource& source = object.AddComponent<AudioSource>();
    // `dt` is real time per frame; the runtime's time scale still applies to it.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(dt);
    }
};

TEST(AudioSource, StopsPlayingAfterLengthOverPitchOfGameTime) {
    struct Case {
        const char* name;
        float pitch;
        float timeScale;
        // One frame short of the end: 1 / (pitch * timeScale * 0.125) - 1. Pitch 2 gives 4 - 1 =
        // 3, and half time scale gives 16 - 1 = 15. Since 0.125 is exact in binary, the steps add
        // up to the clip length without rounding error.
        int framesStillPlaying; // of 0.125 s real time each
    };
    const Case cases[] = {
        {"pitch 1: one second", 1.0f, 1.0f, 7},
        {"pitch 2: half a second", 2.0f, 1.0f, 3},
        {"pitch 0.5: two seconds", 0.5f, 1.0f, 15},
        {"half time scale: two seconds of real time", 1.0f, 0.5f, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.source.SetClip(Clip(1.0));
        f.source.SetPitch(c.pitch);
        f.runtime.time().timeScale = c.timeScale;
        f.source.Play();
        f.Step(0.125f, c.framesStillPlaying);
        EXPECT_TRUE(f.source.isPlaying());
        // This frame brings the position to exactly 1.0 s, so reaching the length counts as the
        // end, not just passing it.
        f.Step(0.125f);
        EXPECT_FALSE(f.source.isPlaying());
        EXPECT_EQ(f.source.time(), 0.0f) << "rewound at the end";
    }
}

TEST(AudioSource, TimeScaleZeroHoldsAndLoopingGoesOn) {
    Fixture f;
    f.source.SetClip(Clip(1.0));
    f.source.Play();
    f.Step(0.125f, 2);
    f.runtime.time().timeScale = 0.0f;
    // Five seconds of real time, far longer than the clip, would end the sound if the source
    // followed the real clock.
    f.Step(0.125f, 40);
    EXPECT_TRUE(f.source.isPlaying());
    EXPECT_EQ(f.source.time(), 0.25f) << "no game time passed";

    f.runtime.time().timeScale = 1.0f;
    f.source.loop = true;
    // From 0.25 s, eight frames add 1.0 s; the loop keeps the overshoot, 1.25 - 1.0 = 0.25,
    // instead of restarting at zero.
    f.Step(0.125f, 8); // 1.25 s: past the end
    EXPECT_TRUE(f.source.isPlaying());
    EXPECT_FLOAT_EQ(f.source.time(), 0.25f) << "wrapped around";
}

TEST(AudioSource, ClampsVolumeAndPitch) {
    struct Case {
        float asked, volume, pitch;
    };
    // Volume is held to 0..1 and pitch to 0..3, so 1.7 is cut for one and kept for the other. NaN
    // compares false with everything and needs its own outcome: silence for volume, normal speed
    // for pitch.
    for (Case c : {Case{0.5f, 0.5f, 0.5f}, Case{1.7f, 1.0f, 1.7f}, Case{-0.2f, 0.0f, 0.0f}, Case{9.0f, 1.0f, 3.0f},
                   Case{NAN, 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.asked);
        Fixture f;
        f.source.SetVolume(c.asked);
        f.source.SetPitch(c.asked);
        EXPECT_EQ(f.source.volume(), c.volume);
        EXPECT_EQ(f.source.pitch(), c.pitch);
    }
}

TEST(AudioSource, StopPauseSeekAndClipChanges) {
    Fixture f;
    f.source.Play();
    EXPECT_FALSE(f.source.isPlaying()) << "no clip, no sound";

    f.source.SetClip(Clip(1.0));
    f.source.Play();
    f.Step(0.125f, 2);
    f.source.Pause();
    EXPECT_FALSE(f.source.isPlaying());
    EXPECT_TRUE(f.source.isPaused());
    f.Step(0.125f, 4);
    // Two frames ran before the pause, giving 0.25 s; the four frames stepped while paused add
    // nothing.
    f.source.UnPause();
    EXPECT_EQ(f.source.time(), 0.25f) << "a pause holds the time";
    // Seeking leaves the source playing, so the next frame continues from there: 0.75 + 0.125 =
    // 0.875.
    f.source.SetTime(0.75f);
    f.Step(0.125f, 1);
    EXPECT_EQ(f.source.time(), 0.875f);
    // The source is still playing here, so Play on a running sound rewinds it rather than being
    // ignored.
    f.source.Play();
    EXPECT_EQ(f.source.time(), 0.0f) << "Play starts over";
    f.source.Stop();
    EXPECT_FALSE(f.source.isPlaying());

    f.source.Play();
    f.source.SetClip(Clip(2.0));
    EXPECT_FALSE(f.source.isPlaying()) << "another clip stops the sound";
}

TEST(AudioSource, PlaysOnAwakeStopsWhenDisabledAndWarnsWhenPlayedDisabled) {
    Runtime runtime;
    GameObject& object = runtime.CreateObject("speaker");
    // The clip is handed over with the component, so it is already there when play on awake takes
    // effect. The fixture's source starts without one.
    AudioSource& source = object.AddComponent<AudioSource>(Clip(1.0));
    EXPECT_TRUE(source.isPlaying()) << "play on awake";
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // Capture starts after the deactivation, so the warning counted below comes from the Play
    // call.
    LogCapture log;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.Count("AudioSource on 'speaker': cannot play while disabled or inactive"), 1);
}

struct RecordingBackend : AudioBackend {
    // The system takes ownership of the back-end, so the recordings live in a vector owned by the
    // test. It has to stay alive through the last Submit. Each call appends one list, so the outer
    // index is the frame number.
    std::vector<std::vector<AudioVoice>>* frames;
    explicit RecordingBackend(std::vector<std::vector<AudioVoice>>* into) : frames(into) {}
    const char* name() const override { return "recording"; }
    void Submit(std::vector<AudioVoice> voices) override { frames->push_back(std::move(voices)); }
};

TEST(AudioSystem, HandsThePlayingSourcesToTheBackendOncePerFrame) {
    Fixture f;
    std::vector<std::vector<AudioVoice>> frames;
    AudioSystem& audio = f.runtime.system<AudioSystem>();
    EXPECT_STREQ(audio.backend().name(), "silent");
    audio.SetBackend(std::make_unique<RecordingBackend>(&frames));

    GameObject& other = f.runtime.CreateObject("other");
    AudioSource& muted = other.AddComponent<AudioSource>();
    muted.SetClip(Clip(1.0));
    // Muting and looping give this source values that differ from the other one's in the submitted
    // voices.
    muted.mute = true;
    muted.loop = true;
    muted.Play();
    f.source.SetClip(Clip(1.0));
    f.source.SetVolume(0.5f);
    f.source.SetPitch(2.0f);
    f.source.Play();
    // Saved now because a later Play gives the source another id.
    const uint64_t firstPlay = f.source.voiceId();
    f.Step(0.125f);
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].size(), 2u);
    // The lookup goes by id, so the test does not depend on the order in which the system lists
    // its sources.
    const AudioVoice& voice = frames[0][0].id == firstPlay ? frames[0][0] : frames[0][1];
    const AudioVoice& silent = frames[0][0].id == firstPlay ? frames[0][1] : frames[0][0];
    EXPECT_EQ(voice.clip, f.source.clip());
    // 0.125 s at pitch 2 covers 0.25 s of the clip, so voices are handed over after the frame has
    // advanced the sources.
    EXPECT_EQ(voice.position, 0.25);
    EXPECT_EQ(voice.pitch, 2.0f);
    EXPECT_EQ(voice.volume, 0.5f);
    EXPECT_EQ(silent.volume, 0.0f) << "muted: still playing, at no volume";
    EXPECT_TRUE(silent.loop);

    f.source.Play();
    EXPECT_NE(f.source.voiceId(), firstPlay) << "a new play is a new voice";
    f.source.Pause();
    f.runtime.Destroy(other);
    // Submission happens even with nothing to play: the back-end gets an empty list, which is how
    // it learns that earlier voices are gone.
    f.Step(0.125f);
    EXPECT_TRUE(frames[1].empty()) << "paused and destroyed sources are not heard";
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST(AudioClip, LengthIsFramesOverRateAndBadSamplesAreRefused) {
    // 8000 interleaved samples over two channels are 4000 frames, and 4000 / 8000 Hz = 0.5 s.
    AudioClip stereo("stereo", 8000, 2, std::vector<float>(8000, 0.0f));
    EXPECT_EQ(stereo.frames(), 4000);
    EXPECT_DOUBLE_EQ(stereo.length(), 0.5);
    // Three samples cannot be split into whole stereo frames.
    EXPECT_THROW(AudioClip("odd", 8000, 2, std::vector<float>(3, 0.0f)), std::invalid_argument);
    EXPECT_THROW(AudioClip("rate", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("channels", 8000, 0, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("nan", 8000, 1, {0.0f, NAN}), std::invalid_argument);
}

} // namespace
