// Cameras: world, viewport and screen conversions for both lenses, and the main camera.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/Cursor.h"
#include "Engine/Rendering/Graphics.h"
#include "Engine/Rendering/Screen.h"

using namespace Engine;

namespace {

// With the default tag the camera is a candidate for Camera::main(); another tag keeps it out.
Camera& MakeCamera(Runtime& runtime, const char* tag = "MainCamera") {
    GameObject& go = runtime.CreateObject("Camera");
    go.SetTag(tag);
    return go.AddComponent<Camera>();
}

// Compares axis by axis without stopping the test, so one bad conversion can report several axes,
// each labelled with `what`.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(Camera, WorldAndScreenPointsRoundTripForBothLenses) {
    Runtime runtime;
    Camera& camera = MakeCamera(runtime);
    // A battle-style camera: raised, pitched down 50°, turned 20°.
    camera.transform().SetPosition({2, 12, -9});
    camera.transform().SetEulerAngles({50, 20, 0});
    const Vector3 points[] = {{0, 0, 0}, {3, 0, 4}, {-5, 1, 10}, {1, 2, -2}};
    // The same camera is switched between lenses, so a projection kept from the first pass would
    // show up in the second.
    for (bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        camera.orthographicSize = 7.0f;
        for (Vector3 p : points) {
            SCOPED_TRACE(testing::Message() << (orthographic ? "orthographic " : "perspective ") << p.x << "," << p.y << "," << p.z);
            // z holds the distance in front of the camera. ScreenToWorldPoint needs it to find the
            // point again, since x and y alone describe a whole ray.
            Vector3 screen = camera.WorldToScreenPoint(p);
            EXPECT_GT(screen.z, 0.0f) << "in front of the camera";
            ExpectNear(camera.ScreenToWorldPoint(screen), p, 1e-3f, "screen to world");
            Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
            // A ray carries no distance, so the point is projected onto it. With a unit direction
            // GetPoint(along) is the nearest spot on the ray, which equals p only if the ray
            // passes through p.
            float along = Vector3::Dot(p - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), p, 1e-3f, "the ray passes through the point");
            Vector3 viewport = camera.WorldToViewportPoint(p);
            ExpectNear(camera.ViewportToWorldPoint(viewport), p, 1e-3f, "viewport to world");
        }
    }
}

TEST(Camera, LensesMapTheViewToTheScreenEdges) {
    Runtime runtime; // 540 × 960
    Camera& camera = MakeCamera(runtime);
    camera.transform().SetPosition({0, 0, -10});
    camera.fieldOfView = 90.0f; // half height at distance d is d
    ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, 1e-3f, "centre");
    ExpectNear(camera.WorldToScreenPoint({0, 10, 0}), {270, 960, 10}, 1e-3f, "top edge");
    ExpectNear(camera.WorldToScreenPoint({5.625f, 0, 0}), {540, 480, 10}, 1e-3f, "right edge: half width = d × aspect");
    camera.fieldOfView = 45.0f; // half height 10 × tan 22.5° = 4.142: the point moves out
    // A point 3 up is 3 / 4.142 of the half height, so it lands 347.6 pixels above the centre, at
    // about 827.6.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 3, 0}).y, 480.0f + 3.0f / 4.1421356f * 480.0f, 1e-2f);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera reads negative";

    camera.orthographic = true;
    // This is half the height of the view. Half the width is 4 × 540 / 960 = 2.25, which gives the
    // corner checked last.
    camera.orthographicSize = 4.0f;
    ExpectNear(camera.WorldToScreenPoint({0, 4, 0}), {270, 960, 10}, 1e-3f, "orthographic top edge");
    // World z 50 is 60 in front of a camera at z -10. y stays at the top edge, where a perspective
    // lens would pull it towards the centre.
    ExpectNear(camera.WorldToScreenPoint({0, 4, 50}), {270, 960, 60}, 1e-3f, "distance does not shrink");
    ExpectNear(camera.ScreenToWorldPoint({0, 0, 10}), {-2.25f, -4, 0}, 1e-3f, "the bottom-left corner");
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Runtime runtime;
    EXPECT_EQ(Camera::main(), nullptr);
    // Created before the others, so being first without the tag must not be enough.
    Camera& untagged = MakeCamera(runtime, "Untagged");
    Camera& first = MakeCamera(runtime);
    Camera& second = MakeCamera(runtime);
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first) << "creation order, not enable order";
    // Deactivating the object takes the camera out just as disabling the component did.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    // The first camera is still inactive, so removing the second leaves no candidate. The step
    // comes before the lists are read again.
    runtime.Destroy(second.gameObject());
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(Camera::main(), nullptr);
    // The untagged camera is listed, while the inactive first one is left out.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&untagged});
}

TEST(Camera, CullingMaskBitsSelectLayers) {
    Runtime runtime;
    Camera& camera = MakeCamera(runtime);
    EXPECT_TRUE(camera.DrawsLayer(0));
    EXPECT_TRUE(camera.DrawsLayer(31));
    // Bits 0 to 30 are set and bit 31 is clear, so just the last layer is hidden.
    camera.cullingMask = 0x7FFFFFFF;
    EXPECT_TRUE(camera.DrawsLayer(30));
    EXPECT_FALSE(camera.DrawsLayer(31));
    camera.cullingMask = 0;
    EXPECT_FALSE(camera.DrawsLayer(0));
}

TEST(Screen, SizeAndCursorStateBelongToTheCurrentRuntime) {
    Runtime runtime;
    EXPECT_EQ(Screen::width(), Graphics::kDefaultWidth);
    EXPECT_EQ(Screen::height(), Graphics::kDefaultHeight);
    Screen::SetResolution(0, -5);
    EXPECT_EQ(Screen::width(), 1) << "a screen is never empty";
    // A reference to the live state, so the checks below see the changes made through Cursor.
    const CursorState& cursor = Graphics::Of(runtime).cursor();
    auto arrow = Texture::Solid(16, 16, Color::white());
    // Copied before the changes. SetCursor and SetVisible each raise it by one, hence the + 2
    // below.
    uint64_t version = cursor.version;
    Cursor::SetCursor(arrow, {3, 4}, CursorMode::ForceSoftware);
    Cursor::SetVisible(false);
    EXPECT_EQ(cursor.texture, arrow);
    EXPECT_EQ(cursor.hotSpot, (Vector2{3, 4}));
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(cursor.version, version + 2) << "the window applies each change";
    Cursor::SetCursor(nullptr, {}, CursorMode::ForceSoftware); // back to the system's
    EXPECT_EQ(cursor.texture, nullptr);
}

} // namespace
