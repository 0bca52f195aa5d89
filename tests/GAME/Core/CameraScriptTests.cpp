// The follow camera: easing onto its offset without overshoot, the glide to a point (delay,
// glide, hold, glide back), the zoom's transition and return, the shop mode; the custom cursor.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/Runtime.h"
#include "Engine/Debug/Log.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Graphics.h"
#include "GAME/Scripts/Core/Camera/CameraScript.h"
#include "GAME/Scripts/View/CustomCursor.h"

using namespace Engine;
using GAME::Core::Camera::CameraScript;

namespace {

constexpr float kStep = 0.02f;

// A camera following a target at the origin with offset (0, 10, -10), a point of interest at
// (8, 0, 0); one fixed step per frame.
struct Follow {
    Runtime runtime;
    Camera* camera = nullptr;
    CameraScript* script = nullptr;
    Transform* target = nullptr;
    Transform* point = nullptr;
    int steps = 0;

    explicit Follow(Vector3 cameraStart = {0, 10, -10}) {
        Runtime::BuildScope scope(runtime);
        target = &runtime.CreateObject("Target").transform();
        point = &runtime.CreateObject("Point").transform();
        point->SetPosition({8, 0, 0});
        GameObject& go = runtime.CreateObject("Camera");
        go.transform().SetPosition(cameraStart);
        camera = &go.AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
        script = &go.AddComponent<CameraScript>();
        script->offset = {0, 10, -10};
        script->targetObject = target;
    }
    void Start() { runtime.Step(kStep); } // the first frame starts the components
    // Runs until `seconds` of fixed steps have passed since Start.
    void RunTo(float seconds) {
        while (static_cast<float>(steps) * kStep < seconds - 1e-4f) {
            runtime.Step(kStep);
            ++steps;
        }
    }
    float shiftX() const { return script->temporaryShift().x; }
};

float S(float t) { return CameraScript::SmoothStep(t); }

TEST(CameraScript, WithNothingRequestedItClosesOnTheOffsetAndNeverOvershoots) {
    Follow f({-20, 30, 5});
    f.target->SetPosition({10, 0, 0});
    f.Start();
    const Vector3 goal{10, 10, -10};
    float previous = Vector3::Distance(f.camera->transform().position(), goal);
    for (int i = 0; i < 400; ++i) {
        f.RunTo(static_cast<float>(i + 1) * kStep);
        const Vector3 p = f.camera->transform().position();
        const float distance = Vector3::Distance(p, goal);
        ASSERT_LT(distance, previous);
        ASSERT_LE(p.x, 10.0f + 1e-4f) << "never past the goal";
        previous = distance;
    }
    // 1.5 per second over 0.02 s steps: 3 % a step, so 400 steps leave 0.97^400 of the way.
    EXPECT_NEAR(previous, Vector3::Distance({-20, 30, 5}, goal) * std::pow(0.97f, 401.0f), 1e-3f);
}

TEST(CameraScript, AGlideWaitsGlidesHoldsAndGlidesBack) {
    Follow f;
    f.Start();
    f.script->SetTemporaryTarget(*f.point, 1.0f, 0.5f, 2.0f);
    f.point->SetPosition({100, 0, 0}); // later moves are not followed
    struct Sample {
        float at, shift, tolerance;
    };
    // Delay to 0.5 s, glide to 1.5 s, hold to 3.5 s, glide back to 4.5 s. Each hand-over from one
    // phase to the next takes a step, so the way back runs up to three steps late.
    const Sample samples[] = {{0.4f, 0.0f, 0},        {1.0f, 8.0f * S(0.5f), 0.25f}, {1.3f, 8.0f * S(0.8f), 0.25f},
                              {1.5f, 8.0f, 0},        {3.46f, 8.0f, 0},              {4.0f, 8.0f * (1.0f - S(0.5f)), 0.7f},
                              {4.58f, 0.0f, 0},       {6.0f, 0.0f, 0}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        f.RunTo(s.at);
        EXPECT_NEAR(f.shiftX(), s.shift, s.tolerance + 1e-4f);
    }
    EXPECT_FALSE(f.script->hasTemporaryTarget());
}

TEST(CameraScript, APointSetWithoutAHoldIsLeftAsSoonAsItsGlideEnds) {
    Follow f;
    f.Start();
    f.script->SetTemporaryTarget(*f.point, 0.5f, 0.0f, -1.0f);
    f.RunTo(0.48f);
    EXPECT_GT(f.shiftX(), 7.0f);
    f.RunTo(0.54f);
    EXPECT_EQ(f.shiftX(), 0.0f) << "the camera eases back by its damping alone";
}

TEST(CameraScript, AZoomEasesTheFieldOfViewHoldsAndReturns) {
    Follow f;
    f.Start();
    f.script->SetZoom(2.0f, 1.0f, 3.0f);
    struct Sample {
        float at, fov, tolerance;
    };
    // The transition to 1 s, the hold to 4 s, the way back to 5 s (up to three steps late, as
    // each hand-over takes a step).
    const Sample samples[] = {{0.5f, 60.0f / (1.0f + S(0.5f)), 0.3f}, {1.0f, 30.0f, 0},  {3.96f, 30.0f, 0},
                              {4.5f, 60.0f / (2.0f - S(0.5f)), 2.0f}, {5.08f, 60.0f, 0}, {7.0f, 60.0f, 0}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        f.RunTo(s.at);
        EXPECT_NEAR(f.camera->fieldOfView, s.fov, s.tolerance + 1e-3f);
    }
    EXPECT_FLOAT_EQ(f.script->zoom(), 1.0f);
    EXPECT_EQ(f.camera->orthographicSize, 5.0f) << "the orthographic size is never changed";

    f.script->SetZoom(3.0f, 0.0f, 1.0f);
    f.RunTo(9.0f);
    EXPECT_EQ(f.camera->fieldOfView, 60.0f) << "an interval of 0 starts no transition";
}

TEST(CameraScript, SwitchingTheShopModeOffRestoresTheSceneOffset) {
    Follow f;
    f.Start();
    f.script->offset = {3, 3, 3};
    f.script->SetAdvShopCameraMode(true);
    EXPECT_EQ(f.script->offset, (Vector3{3, 3, 3}));
    f.script->SetAdvShopCameraMode(false);
    EXPECT_EQ(f.script->offset, (Vector3{0, 10, -10}));
    EXPECT_FALSE(f.script->shopCameraMode());
}

TEST(CustomCursor, ItsPictureIsSetAtStartAndOnRegainedFocusAndResetWhenItGoes) {
    Runtime runtime;
    LogCapture log;
    GameObject& missing = runtime.CreateObject("Missing");
    missing.AddComponent<GAME::Scripts::View::CustomCursor>();
    runtime.Step(kStep);
    runtime.SetFocused(false);
    runtime.SetFocused(true);
    EXPECT_EQ(log.Count("NO TEXTURE"), 2);
    EXPECT_FALSE(Graphics::Of(runtime).cursor().texture) << "the system cursor stays";

    GameObject& go = runtime.CreateObject("Cursor");
    auto& cursor = go.AddComponent<GAME::Scripts::View::CustomCursor>();
    cursor.cursorTexture = Texture::Circle(16, Color::white());
    cursor.hotSpot = {3, 4};
    cursor.cursorMode = CursorMode::ForceSoftware;
    runtime.Step(kStep);
    const CursorState& state = Graphics::Of(runtime).cursor();
    EXPECT_EQ(state.texture, cursor.cursorTexture);
    EXPECT_EQ(state.hotSpot, (Vector2{3, 4}));
    EXPECT_EQ(state.mode, CursorMode::ForceSoftware);
    EXPECT_FALSE(state.visible) << "autoHideSystemCursor";
    runtime.Destroy(go);
    runtime.Step(kStep);
    EXPECT_FALSE(Graphics::Of(runtime).cursor().texture);
    EXPECT_TRUE(Graphics::Of(runtime).cursor().visible);
}

} // namespace
