// Drawing the balance chart.
#include "GAME/Scenes/BalanceChart.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/OffscreenRenderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UIFactory.h"
#include "GAME/Scenes/BalanceSimulation.h"

namespace GAME::Scenes {
namespace {

using namespace Engine;

// Pixels of the picture (one canvas unit each).
constexpr float kBar = 22.0f, kBarGap = 6.0f, kLevelGap = 26.0f;
// The margins round the plot: the left one holds the percent labels, the bottom one the wave
// numbers, the level numbers and the caption, the top one the title. The height is thus fixed at
// 90 + 420 + 80 = 590 pixels, and only the width grows with the table.
constexpr float kLeft = 90.0f, kRight = 30.0f, kBottom = 90.0f, kTop = 80.0f, kPlotHeight = 420.0f;
constexpr Vector2 kBottomLeft{0.0f, 0.0f};

const Color kBackground = Color::FromBytes(24, 32, 48);
const Color kGrid = Color::FromBytes(70, 82, 104);
const Color kInk = Color::FromBytes(220, 228, 240);

// Red for a wave nobody wins, through amber, to green for one everybody wins.
Color RateColor(double rate) {
    // Each half of the range is its own blend, so u runs from 0 to 1 twice: a rate of 0.25 gives u
    // = 0.5, halfway from red to amber, and 0.75 gives halfway from amber to green. At exactly 0.5
    // the second blend starts at pure amber, so there is no jump.
    const float t = static_cast<float>(std::clamp(rate, 0.0, 1.0));
    const Color red = Color::FromBytes(214, 62, 50), amber = Color::FromBytes(232, 170, 40), green = Color::FromBytes(64, 170, 80);
    auto mix = [](Color a, Color b, float u) { return Color{a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, 1.0f}; };
    return t < 0.5f ? mix(red, amber, t * 2.0f) : mix(amber, green, (t - 0.5f) * 2.0f);
}

// A rectangle by its bottom-left corner, in picture pixels from the bottom left.
Image& Box(Transform& parent, const char* name, float x, float y, float width, float height, Color color) {
    // The factory places an image by its centre, hence the half sizes added to the corner.
    Image& image = UIFactory::CreateImage(name, parent, {x + width * 0.5f, y + height * 0.5f}, {width, height}, color, nullptr, kBottomLeft);
    image.raycastTarget = false;
    return image;
}

Text& Label(Transform& parent, const std::string& text, float x, float y, float width, float size, TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text& label = UIFactory::CreateText("Label", parent, text, {x, y}, {width, size * 1.6f}, size, kInk, alignment, kBottomLeft);
    label.raycastTarget = false;
    // Text wider than its box runs over the edge instead of breaking into a second line.
    label.wrap = false;
    return label;
}

} // namespace

std::optional<std::string> SaveBalanceChart(const BalanceTable& table, const std::filesystem::path& file) {
    // Counts the places where the level changes, which equals the number of levels only because
    // the table keeps its waves sorted by level.
    int levels = 0;
    for (std::size_t i = 0; i < table.waves.size(); ++i)
        if (i == 0 || table.waves[i].level != table.waves[i - 1].level) ++levels;
    // Gaps stand only between groups, one fewer than the levels; max keeps an empty table from
    // getting a negative width. Thirty waves in three levels take 30 * 28 + 2 * 26 = 892 pixels,
    // and 1012 with the margins.
    const float plotWidth = static_cast<float>(table.waves.size()) * (kBar + kBarGap) + static_cast<float>(std::max(0, levels - 1)) * kLevelGap;
    const int width = static_cast<int>(std::max(640.0f, kLeft + plotWidth + kRight));
    const int height = static_cast<int>(kBottom + kPlotHeight + kTop);

    // Must outlive the save at the end: the camera and the canvas are built in this runtime, and
    // the renderer draws from it.
    Runtime runtime;
    Graphics::Of(runtime).SetScreenSize(width, height);
    GameObject& cameraObject = runtime.CreateObject("Camera");
    cameraObject.AddComponent<Camera>().backgroundColor = kBackground;
    Canvas& canvas = UIFactory::CreateCanvas("Chart");
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    Transform& root = canvas.transform();

    char title[96];
    std::snprintf(title, sizeof title, "<b>Win rate per wave</b>  (%d campaigns)", table.campaigns);
    Label(root, title, static_cast<float>(width) * 0.5f, static_cast<float>(height) - kTop * 0.5f, static_cast<float>(width), 26);
    // The scale: a line every 25 %.
    for (int percent = 0; percent <= 100; percent += 25) {
        const float y = kBottom + kPlotHeight * static_cast<float>(percent) / 100.0f;
        Box(root, "Grid", kLeft, y - 1.0f, plotWidth, percent == 0 ? 3.0f : 1.0f, kGrid);
        // The box is 70 wide around a point 40 left of the plot, so the right-aligned text ends 5
        // pixels before the grid lines.
        Label(root, std::to_string(percent) + "%", kLeft - 40.0f, y, 70, 16, TextAnchor::MiddleRight);
    }
    // A bar per wave with its number under it; the level's number under its group.
    float x = kLeft + kBarGap * 0.5f;
    float groupStart = x;
    for (std::size_t i = 0; i < table.waves.size(); ++i) {
        const WaveFigures& wave = table.waves[i];
        const double rate = wave.winRate();
        // The minimum of 2 pixels keeps a bar visible for a wave that was never won.
        Box(root, "Bar", x, kBottom, kBar, std::max(2.0f, kPlotHeight * static_cast<float>(rate)), RateColor(rate));
        Label(root, std::to_string(wave.wave), x + kBar * 0.5f, kBottom - 16.0f, kBar + kBarGap, 14);
        x += kBar + kBarGap;
        // The end of the table is tested first, so the next wave is read only where there is one.
        const bool lastOfLevel = i + 1 == table.waves.size() || table.waves[i + 1].level != wave.level;
        if (lastOfLevel) {
            // By now x is one bar gap past the group's last bar, so that gap is taken off before
            // halving. Three bars from 93 end at 171 while x is 177, and the label is centred at
            // 132.
            Label(root, "L" + std::to_string(wave.level), (groupStart + x - kBarGap) * 0.5f, kBottom - 44.0f, x - groupStart, 16);
            x += kLevelGap;
            groupStart = x;
        }
    }
    Label(root, "waves by level", kLeft + plotWidth * 0.5f, 20.0f, plotWidth, 16);
    runtime.Step(1.0f / 60.0f);
    return OffscreenRenderer::SavePng(runtime, file);
}

} // namespace GAME::Scenes
