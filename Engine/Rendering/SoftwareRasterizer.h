// SoftwareRasterizer: draws assembled frames into a picture in memory with the processor alone —
// screenshots, and the window where the display has no graphics hardware.
//
// A triangle covers the pixels whose centres lie inside it, its corners taken on a 1/16-pixel
// grid; a centre on the edge shared by two triangles belongs to one of them only (the top-left
// rule), so a translucent fan is blended once per pixel. Plain-colour triangles fill their
// spans directly and blend only where alpha < 1; textured ones take the nearest texel,
// multiplied by the vertices' colour. Blending is SDL_BLENDMODE_BLEND's: rgb = src × a +
// dst × (1 - a), alpha = a + dst alpha × (1 - a). Text blocks are rendered into pictures once
// (TextRasterCache) and drawn as textured quads.
//
// The rows are cut into strips dealt to threads in turn: each thread walks the whole frame in
// its order and draws what reaches into its strips, clipped to their rows, so the picture does
// not depend on the number of threads.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "Engine/Math/Rect.h"
#include "Engine/Rendering/DrawList.h"
#include "Engine/Rendering/TextRasterCache.h"
#include "Engine/Rendering/Texture.h"

namespace Engine {

struct Frame;

// Where a frame is drawn: RGBA pixels (Pixel's layout) row by row from the top-left.
struct RasterTarget {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;                   // pixels from the start of one row to the next, >= width
};

class SoftwareRasterizer {
public:
    // Threads that share a frame's rows, the caller's among them: up to this many.
    static constexpr int kMaxThreads = 4;
    // Rows of a strip. The strips are dealt to the threads in turn, so a crowd in the middle of
    // the screen is shared among them; a triangle reaching into two strips is set up twice.
    static constexpr int kStripRows = 32;

    // `threads` 0 takes as many as the processor has cores, up to kMaxThreads; 1 draws on the
    // caller's thread alone. The picture is the same whatever the number.
    explicit SoftwareRasterizer(int threads = 0);
    ~SoftwareRasterizer();
    SoftwareRasterizer(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

    // Draws every pass of `frame`; pixels that no pass clears or covers keep what they held. The
    // frame and the target must stay unchanged until it returns.
    void Draw(const Frame& frame, const RasterTarget& target);

    [[nodiscard]] int threads() const { return _threads; }
    [[nodiscard]] std::size_t cachedTextCount() const { return _texts.size(); }

private:
    // What the frame asks, in its order: a pass's clear, a batch of triangles, a text's quad.
    struct Work {
        enum class Kind : uint8_t { Clear, Triangles, Text } kind;
        const ScreenVertex* vertices;
        const int* indices;           // the batch's first index
        std::size_t count;            // indices
        const Texture* texture;
        Rect clip;                    // screen pixels; the viewport of a clear
        uint32_t value;               // a clear's colour (RGBA word), a text's first corner in _quads
    };

    // Lists the frame's work (on the caller's thread, as texts are found or made there).
    void Prepare(const Frame& frame, int width, int height);
    // Draws the strips of one share: strip s (rows from s · kStripRows) is share s mod threads.
    void DrawShare(int share) const;
    void Serve(int share);            // a worker's loop

    int _threads = 1;
    TextRasterCache _texts;           // kept across frames: a text is rendered once
    // The frame being drawn; kept for their memory.
    std::vector<Work> _work;
    std::vector<ScreenVertex> _quads; // the texts' triangles, three corners each
    std::vector<uint8_t> _owners;     // per strip, the share that draws it
    RasterTarget _target;
    // The workers, woken by a new generation; the last to finish wakes the caller.
    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    uint64_t _generation = 0;
    int _busy = 0;
    bool _stop = false;
};

} // namespace Engine
