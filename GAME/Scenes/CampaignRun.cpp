// Playing one campaign headless.
#include "GAME/Scenes/CampaignRun.h"

#include <chrono>
#include <thread>

#include "Engine/Core/Runtime.h"
#include "GAME/Scenes/Scenes.h"

namespace GAME::Scenes {

// Steps a runtime of its own through a campaign in fixed 1/60 s frames until the bot finishes, its
// handle goes empty or game time reaches the limit, and takes the bot's record out before the
// runtime is destroyed.
CampaignRun PlayCampaign(const CampaignRunDef& def) {
    using Clock = std::chrono::steady_clock;
    constexpr float kFrame = 1.0f / 60.0f;
    const Clock::time_point began = Clock::now();
    CampaignRun run;
    {
        Engine::Runtime runtime(Engine::RuntimeSettings{.dataDir = def.dataDir, .seed = def.seed});
        Engine::Handle<Autoplay> bot = &AddAutoplay(runtime, def.bot);
        runtime.LoadScene(kStartupScene);
        for (long frame = 1; bot && !bot->finished() && runtime.time().time < def.gameTimeLimit; ++frame) {
            runtime.Step(kFrame);
            // Each deadline counts from the start, not from the previous frame, so late wake-ups
            // do not add up: frame 120 waits until 2 s after `began`, and a run that is behind
            // does not sleep.
            if (def.realTime)
                std::this_thread::sleep_until(began + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(static_cast<double>(frame) * kFrame)));
        }
        if (bot) run.record = bot->record();
        run.gameSeconds = runtime.time().time;
    }
    if (run.record.end == AutoplayRecord::End::Playing) {
        run.record.end = AutoplayRecord::End::Stuck;
        run.record.why = "out of game time";
        run.record.gameTime = run.gameSeconds;
    }
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - began).count();
    return run;
}

} // namespace GAME::Scenes
