// The window loop.
#include "Engine/Window/WindowApp.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/FrameBuilder.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/SdlRenderBackend.h"
#include "Engine/Window/FixedStepClock.h"
#include "Engine/Window/SdlInputBridge.h"

namespace Engine {
namespace {

// Opens an SDL window and drives a runtime in it until the window closes, the game quits or the
// frame limit is reached. Each pass feeds pending events to the input bridge, turns the elapsed
// real time into fixed logic steps, draws and presents one frame, then sleeps until the next step
// is due. Two helpers serve the drawing: one keeps the system cursor in line with the runtime, the
// other gathers timings for the result. A failed setup returns early with a message, after undoing
// what had been opened.
constexpr int kDefaultFrameRate = 60;

// Applies the runtime's cursor state to the window whenever it changes.
class CursorApplier {
public:
    ~CursorApplier() { Release(); }

    void Apply(const CursorState& state) {
        if (state.version == _version) return;
        _version = state.version;
        Release();
        if (state.texture && state.mode == CursorMode::Auto) {
            const Texture& t = *state.texture;
            // The pitch is four bytes per pixel, so a texture 32 wide has rows of 128 bytes. The
            // const_cast is there because SDL takes a non-const pointer.
            _surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(t.pixels().data()), t.width(), t.height(), 32,
                                                          t.width() * 4, SDL_PIXELFORMAT_RGBA32);
            if (_surface) _cursor = SDL_CreateColorCursor(_surface, static_cast<int>(state.hotSpot.x), static_cast<int>(state.hotSpot.y));
            _keep = state.texture; // the surface borrows its pixels
        }
        // If the surface or cursor could not be made, the system's default cursor stands in.
        SDL_SetCursor(_cursor ? _cursor : SDL_GetDefaultCursor());
        // A software cursor is drawn with the frame, so the system's one hides.
        bool software = state.texture && state.mode == CursorMode::ForceSoftware;
        SDL_ShowCursor(state.visible && !software ? SDL_ENABLE : SDL_DISABLE);
    }

private:
    void Release() {
        // The default cursor is selected before the custom one is freed, and the texture reference
        // goes last because the surface points into its pixels.
        SDL_SetCursor(SDL_GetDefaultCursor());
        if (_cursor) SDL_FreeCursor(_cursor);
        if (_surface) SDL_FreeSurface(_surface);
        _cursor = nullptr;
        _surface = nullptr;
        _keep.reset();
    }

    // Starts at the largest value, so that a first state with an ordinary version number counts as
    // a change.
    uint64_t _version = ~uint64_t{0};
    SDL_Cursor* _cursor = nullptr;
    SDL_Surface* _surface = nullptr;
    TextureRef _keep;
};

// Sums what the frames cost and keeps a histogram of their drawing times in 0.1 ms bins, so a
// percentile needs no list of every frame.
class FrameMeter {
public:
    void Add(double logic, double draw, double step) {
        _stats.logicSeconds += logic;
        _stats.drawSeconds += draw;
        _stats.worstFrame = std::max(_stats.worstFrame, logic + draw);
        if (logic + draw > step) ++_stats.slowFrames;
        // A drawing time of 3.57 ms falls into bin 35, which covers 3.5 to 3.6 ms.
        ++_bins[std::min(static_cast<std::size_t>(draw * 1e4), kBins - 1)];
        ++_stats.framesDrawn;
    }

    WindowStats Finish(double seconds) {
        _stats.seconds = seconds;
        // Rounds 95% up to whole frames: 100 frames give 95, 10 give 10. The loop stops at the bin
        // where the running count reaches this and reports its upper edge. With no frames it does
        // not run at all.
        const int wanted = (_stats.framesDrawn * 95 + 99) / 100;
        int seen = 0;
        for (std::size_t bin = 0; bin < kBins && seen < wanted; ++bin) {
            seen += _bins[bin];
            _stats.drawP95 = static_cast<double>(bin + 1) * 1e-4;
        }
        return _stats;
    }

private:
    static constexpr std::size_t kBins = 1000; // up to 100 ms; the last bin holds the slower
    std::array<int, kBins> _bins{};
    WindowStats _stats;
};

} // namespace

// A variable set to an empty string counts as unset. SDL_VIDEODRIVER is accepted too, as it
// selects a driver that may need neither display server.
bool WindowApp::DisplayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

WindowResult WindowApp::Run(Runtime& runtime, const WindowSettings& settings) {
    WindowResult result;
    if (!DisplayAvailable()) {
        result.message = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return result;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.message = std::string("no display: ") + SDL_GetError();
        return result;
    }
    Graphics& graphics = Graphics::Of(runtime);
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          graphics.screenWidth(), graphics.screenHeight(), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        result.message = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        result.message = std::string("no renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    if (settings.onOpened) settings.onOpened(runtime);
    {
        // These objects live in an inner block so that they are gone before the renderer, the
        // window and the video subsystem are shut down; the cursor's destructor still calls SDL.
        SdlRenderBackend backend(renderer);
        OnScreenJoystick joystick(settings.joystickSettings);
        SdlInputBridge bridge(runtime, settings.joystick ? &joystick : nullptr);
        CursorApplier cursor;
        Frame frame;
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        FixedStepClock clock;
        Uint64 last = SDL_GetPerformanceCounter();
        Uint64 firstDrawn = 0, lastDrawn = 0;
        FrameMeter meter;
        // This result stands if the loop ends by its own condition; the other two exits overwrite
        // it before breaking. A negative maxFrames means no limit.
        result.exit = WindowExit::FrameLimit;
        bool first = true;
        while (settings.maxFrames < 0 || result.frames < settings.maxFrames) {
            const int rate = runtime.time().targetFrameRate > 0 ? runtime.time().targetFrameRate : kDefaultFrameRate;
            // Read anew on each pass, so the game can change its frame rate while running.
            clock.SetStep(1.0 / rate);
            SDL_Event event;
            while (SDL_PollEvent(&event)) bridge.Handle(event);
            if (bridge.closeRequested()) {
                result.exit = WindowExit::Closed;
                break;
            }
            // The logic runs in whole fixed steps; the events fed above reach the first of them.
            const Uint64 now = SDL_GetPerformanceCounter();
            // The first pass counts as exactly one step, so the first picture shows a runtime that
            // has already been stepped.
            const double elapsed = first ? clock.step() : static_cast<double>(now - last) / frequency;
            first = false;
            last = now;
            for (int steps = clock.Advance(elapsed); steps > 0 && !runtime.quitRequested(); --steps) {
                // Frames are counted per logic step, not per picture, and one pass may run
                // several, so the limit is checked here too.
                if (settings.maxFrames >= 0 && result.frames >= settings.maxFrames) break;
                runtime.Step(static_cast<float>(clock.step()));
                ++result.frames;
            }
            if (runtime.quitRequested()) {
                result.exit = WindowExit::Quit;
                break;
            }
            const Uint64 drawStart = SDL_GetPerformanceCounter();
            cursor.Apply(graphics.cursor());
            FrameBuilder::Build(runtime, frame);
            if (joystick.active()) {
                float h = static_cast<float>(frame.height);
                RenderPass pass{std::nullopt, Rect(0, 0, static_cast<float>(frame.width), h), DrawList(Projection::Overlay(h))};
                joystick.Draw(pass.list);
                frame.passes.push_back(std::move(pass));
            }
            backend.Draw(frame);
            SDL_RenderPresent(renderer);
            lastDrawn = SDL_GetPerformanceCounter();
            // Zero marks that nothing has been presented yet. The measured span runs from the
            // first presentation to the last, so a single picture gives 0 seconds.
            if (firstDrawn == 0) firstDrawn = lastDrawn;
            meter.Add(static_cast<double>(drawStart - now) / frequency, static_cast<double>(lastDrawn - drawStart) / frequency,
                      clock.step());
            // Sleep until the next step is due (never longer than one step, so input stays fresh).
            const double spent = static_cast<double>(lastDrawn - now) / frequency;
            // The time spent since the clock was advanced is taken off: with 10 ms to the next
            // step and 4 ms spent, it sleeps about 6 ms.
            const double wait = std::min(clock.untilNextStep(), clock.step()) - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
        result.stats = meter.Finish(static_cast<double>(lastDrawn - firstDrawn) / frequency);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) result.stats.renderer = info.name;
        result.stats.renderer += backend.mode() == SdlRenderBackend::Mode::Software ? ", rasterised here" : ", its geometry";
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

} // namespace Engine
