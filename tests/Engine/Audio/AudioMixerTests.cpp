// The device mixer on plain buffers: volume, pitch resampling, channels, clipping, voice continuity.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Audio/AudioMixer.h"

using namespace Engine;

namespace {

// A mono ramp 0, 0.1, 0.2, ... of `frames` samples at `rate`.
AudioClipRef Ramp(int frames, int rate = 1000) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) samples.push_back(0.1f * static_cast<float>(i));
    return AudioClip::Create("ramp", rate, 1, std::move(samples));
}

// The buffer holds frames * channels interleaved samples, so `frames` counts per-channel
// positions. The 1000 Hz rate equals that of the mixers below, so at pitch 1 one clip frame feeds
// one output frame.
AudioClipRef Constant(float value, int frames, int channels = 1) {
    return AudioClip::Create("constant", 1000, channels, std::vector<float>(static_cast<std::size_t>(frames * channels), value));
}

// The buffer length tells the mixer how many frames to produce. Prefilling with 99, far outside
// the output range, makes a sample that Render leaves unwritten or adds onto fail the comparison.
std::vector<float> Render(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames * mixer.channels()), 99.0f);
    mixer.Render(out);
    return out;
}

void ExpectSamples(const std::vector<float>& got, const std::vector<float>& want) {
    // The fatal size check leaves this helper before the loop could index past the shorter vector.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "sample " << i;
}

TEST(AudioMixer, ScalesByVolumeAndResamplesByPitchWithLinearInterpolation) {
    struct Case {
        const char* name;
        float pitch;
        int clipRate;
        std::vector<float> want; // first six output frames, volume 0.5
    };
    // The read position moves pitch * clipRate / 1000 clip frames per output frame. Pitch 1.5
    // reads frames 0, 1.5, 3, where the ramp is 0, 0.15, 0.3, and volume 0.5 halves that to 0,
    // 0.075, 0.15.
    const Case cases[] = {
        {"same rate, pitch 1", 1.0f, 1000, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f}},
        {"pitch 2 skips every other sample", 2.0f, 1000, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
        {"pitch 0.5 interpolates between samples", 0.5f, 1000, {0, 0.025f, 0.05f, 0.075f, 0.1f, 0.125f}},
        {"a clip at half the output rate plays at its own speed", 1.0f, 500, {0, 0.025f, 0.05f, 0.075f, 0.1f, 0.125f}},
        {"pitch 1.5 lands between samples", 1.5f, 1000, {0, 0.075f, 0.15f, 0.225f, 0.3f, 0.375f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer mixer(1000, 1);
        // Twenty frames outlast the fastest case: pitch 2 reads frame 10 for its sixth output, so
        // no voice ends inside the checked range.
        mixer.SetVoices({{.id = 1, .clip = Ramp(20, c.clipRate), .pitch = c.pitch, .volume = 0.5f}});
        ExpectSamples(Render(mixer, 6), c.want);
    }
}

TEST(AudioMixer, SumsVoicesAndClipsTheSumToPlusMinusOne) {
    AudioMixer mixer(1000, 2);
    mixer.SetVoices({{.id = 1, .clip = Constant(0.8f, 10), .volume = 1.0f},
                     {.id = 2, .clip = Constant(0.8f, 10), .volume = 1.0f},
                     {.id = 3, .clip = Constant(-0.9f, 4), .volume = 0.5f}});
    // Clipping has to follow the whole sum. Clipping 1.6 to 1 before adding -0.45 would give 0.55,
    // not 1.
    std::vector<float> out = Render(mixer, 6);
    EXPECT_EQ(out[0], 1.0f) << "1.6 - 0.45 clipped";
    EXPECT_EQ(out[1], 1.0f) << "mono reaches both channels";
    // Stereo output is interleaved, so index 10 is the left sample of frame 5, past the third
    // voice's four frames.
    EXPECT_EQ(out[10], 1.0f) << "after the short voice ended, 1.6 clipped";

    AudioMixer low(1000, 1);
    low.SetVoices({{.id = 1, .clip = Constant(-0.7f, 4)}, {.id = 2, .clip = Constant(-0.7f, 4)}});
    EXPECT_EQ(Render(low, 1)[0], -1.0f);
}

TEST(AudioMixer, MapsClipChannelsOntoOutputChannels) {
    AudioClipRef stereo = AudioClip::Create("lr", 1000, 2, {0.2f, 0.6f, 0.2f, 0.6f});
    AudioMixer mono(1000, 1);
    mono.SetVoices({{.id = 1, .clip = stereo}});
    // (0.2 + 0.6) / 2 = 0.4; the voice sets no volume, so this also relies on the default being
    // full volume.
    EXPECT_NEAR(Render(mono, 1)[0], 0.4f, 1e-6f) << "left and right averaged";
    AudioMixer two(1000, 2);
    two.SetVoices({{.id = 1, .clip = stereo}});
    ExpectSamples(Render(two, 1), {0.2f, 0.6f});
}

TEST(AudioMixer, VoicesEndOrLoopAndKeepTheirPositionAcrossFrames) {
    AudioMixer mixer(1000, 1);
    AudioClipRef ramp = Ramp(4);
    mixer.SetVoices({{.id = 7, .clip = ramp}, {.id = 8, .clip = ramp, .loop = true}});
    // Both voices add up for four frames, doubling the ramp. After that the loop alone wraps to
    // samples 0 and 1.
    ExpectSamples(Render(mixer, 6), {0, 0.2f, 0.4f, 0.6f, 0.0f, 0.1f});
    EXPECT_EQ(mixer.activeVoiceCount(), 1) << "the one-shot ended, the loop goes on";

    // Next frame's list: the known ids carry on from where the mixer is, not from the
    // position the game reports; a new id starts at its position.
    mixer.SetVoices({{.id = 7, .clip = ramp}, {.id = 8, .clip = ramp, .loop = true}, {.id = 9, .clip = ramp, .position = 0.003}});
    // Six rendered frames wrap a four-frame loop to frame 2, which is 0.002 s at 1000 Hz.
    EXPECT_DOUBLE_EQ(mixer.PositionOf(8), 0.002);
    ExpectSamples(Render(mixer, 1), {0.2f + 0.3f}); // 8 at frame 2, 9 at frame 3
    // If voice 7 restarted it would add ramp sample 0, which is 0.0, so the sum above could not
    // show it; the count would.
    EXPECT_EQ(mixer.activeVoiceCount(), 1) << "the ended one-shot stays silent; 9 ran out";

    // An id missing from the new list is dropped, after which its position reads as -1. Render
    // must still write zeros over the buffer with no voices at all.
    mixer.SetVoices({});
    EXPECT_EQ(mixer.PositionOf(8), -1.0);
    ExpectSamples(Render(mixer, 2), {0, 0});
}

TEST(AudioMixer, MutedVoicesStaySilentButMoveOn) {
    AudioMixer mixer(1000, 1);
    AudioClipRef ramp = Ramp(10);
    mixer.SetVoices({{.id = 1, .clip = ramp, .volume = 0.0f}});
    ExpectSamples(Render(mixer, 4), {0, 0, 0, 0});
    mixer.SetVoices({{.id = 1, .clip = ramp, .volume = 1.0f}});
    EXPECT_DOUBLE_EQ(mixer.PositionOf(1), 0.004);
    // The four silent frames moved the voice to frame 4, so it becomes audible at 0.4 rather than
    // at the start of the ramp.
    ExpectSamples(Render(mixer, 2), {0.4f, 0.5f});
}

} // namespace
