// The SDL back-end through SDL's dummy driver (a real device thread, no sound card), and the
// fall-back to silence when no device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/SdlAudioBackend.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"

using namespace Engine;

namespace {

// Sets SDL's audio driver for the test's lifetime.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        // The old value is copied into a string first, because the pointer from getenv may stop
        // being valid once setenv changes the variable.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        if (_old) setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    // Empty when the variable was not set at all, in which case the destructor removes it instead
    // of leaving an empty value behind.
    std::optional<std::string> _old;
};

// Steps frames until `done` holds or five seconds of wall time pass (the device thread runs
// on its own clock).
bool StepUntil(Runtime& runtime, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the first step, so one that already holds returns true
    // without advancing the game.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        runtime.Step(0.01f);
        // The sleep gives the device thread time to run its callback; one 512-frame buffer at
        // 22050 Hz lasts about 23 ms, several steps of this loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlAudioBackend, TheDeviceThreadMixesTheVoicesEachFrameHandsOver) {
    // Declared before the runtime so that it is destroyed after it: the driver setting stays in
    // place for the runtime's whole life.
    AudioDriver driver("dummy");
    Runtime runtime;
    AudioSystem& audio = runtime.system<AudioSystem>();
    // This has to be fatal: with the silent back-end still in place, the reference cast below
    // would throw.
    ASSERT_TRUE(audio.UseSdlAudio({.sampleRate = 22050, .channels = 2, .bufferFrames = 512}));
    auto& sdl = dynamic_cast<SdlAudioBackend&>(audio.backend());

    AudioSource& source = runtime.CreateObject("speaker").AddComponent<AudioSource>();
    source.SetClip(AudioClip::Create("tone", 22050, 1, std::vector<float>(22050, 0.5f)));
    // The clip lasts one second while the wait may take five, so without looping the source could
    // end before the device thread reports it.
    source.loop = true;
    source.Play();
    EXPECT_TRUE(StepUntil(runtime, [&] { return sdl.activeVoices() == 1; })) << "the callback took the voice";
    EXPECT_GT(sdl.renderedFrames(), 0u);
    source.Stop();
    // Stopping reaches the mixer with a later frame's voice list, so the test keeps stepping until
    // the device thread has taken that list.
    EXPECT_TRUE(StepUntil(runtime, [&] { return sdl.activeVoices() == 0; })) << "and let it go";
}

TEST(SdlAudioBackend, WithoutADeviceTheSystemStaysSilentAfterOneLogLine) {
    AudioDriver driver("no-such-driver");
    Runtime runtime;
    AudioSystem& audio = runtime.system<AudioSystem>();
    // Capture starts before the attempt to open a device, so the single line counted below is
    // everything that attempt logs.
    LogCapture log;
    EXPECT_FALSE(audio.UseSdlAudio());
    ASSERT_EQ(log.lines().size(), 1u);
    // The match stops at the bracket because the reason that follows comes from the failed opening
    // and may vary.
    EXPECT_TRUE(log.Contains("Audio: no sound device (")) << log.lines()[0].text;
    EXPECT_STREQ(audio.backend().name(), "silent");

    AudioSource& source = runtime.CreateObject("speaker").AddComponent<AudioSource>();
    // 500 samples at 1000 Hz last 0.5 s, exactly the two steps below.
    source.SetClip(AudioClip::Create("tone", 1000, 1, std::vector<float>(500, 0.5f)));
    source.Play();
    runtime.Step(0.25f);
    EXPECT_TRUE(source.isPlaying()) << "game time still runs the source";
    runtime.Step(0.25f);
    EXPECT_FALSE(source.isPlaying());

    std::string error;
    // The driver is still one that cannot open, yet the error is about the settings, so they are
    // checked before any device is tried.
    EXPECT_EQ(SdlAudioBackend::Open({.bufferFrames = 1000}, error), nullptr);
    EXPECT_EQ(error, "audio settings out of range");
}

} // namespace
