// Camera-facing objects: they face the camera whatever turned since they last did.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "GAME/Scenes/FaceCamera.h"

using namespace Engine;

namespace {

// The badge's world rotation is the camera's, within rounding.
void ExpectFacing(const Transform& badge, const Transform& camera, const char* after) {
    EXPECT_LT(Quaternion::Angle(badge.rotation(), camera.rotation()), 0.01f) << "after " << after;
}

TEST(FaceCamera, FacesTheCameraAfterTheCameraItsCarrierOrItselfTurned) {
    Runtime runtime;
    runtime.RegisterScene(0, "FaceCamera", [](Scene& scene) {
        GameObject& camera = scene.CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        camera.transform().SetRotation(Quaternion::Euler(30, 10, 0));
        GameObject& unit = scene.CreateObject("Unit");
        GameObject& badge = GameObject::Create("Badge", &unit.transform());
        badge.AddComponent<GAME::Scenes::FaceCamera>();
    });
    runtime.LoadScene(0);
    Transform& camera = runtime.FindObjectOfType<Camera>()->transform();
    Transform& badge = runtime.FindObjectOfType<GAME::Scenes::FaceCamera>()->transform();
    Transform& unit = *badge.parent();
    runtime.Step(1.0f / 60.0f);
    ExpectFacing(badge, camera, "the first frame");

    unit.SetRotation(Quaternion::Euler(0, 75, 0));
    runtime.Step(1.0f / 60.0f);
    ExpectFacing(badge, camera, "its carrier turned");

    camera.SetRotation(Quaternion::Euler(40, -20, 0));
    runtime.Step(1.0f / 60.0f);
    ExpectFacing(badge, camera, "the camera turned");

    badge.SetLocalRotation(Quaternion::Euler(0, 0, 45));
    runtime.Step(1.0f / 60.0f);
    ExpectFacing(badge, camera, "someone turned the badge itself");
}

TEST(FaceCamera, ThePictureTurnsHalfRoundWhileItsUnitGoesLeftOnTheScreen) {
    Runtime runtime;
    runtime.RegisterScene(0, "FaceCamera", [](Scene& scene) {
        GameObject& camera = scene.CreateObject("Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        camera.transform().SetRotation(Quaternion::Euler(30, 0, 0)); // the screen's right is +x
        GameObject& unit = scene.CreateObject("Unit");
        GameObject& figure = GameObject::Create("Figure", &unit.transform());
        GameObject& picture = GameObject::Create("Picture", &figure.transform());
        figure.AddComponent<GAME::Scenes::FaceCamera>().mirrored = &picture.transform();
    });
    runtime.LoadScene(0);
    auto& face = *runtime.FindObjectOfType<GAME::Scenes::FaceCamera>();
    Transform& unit = *face.transform().parent();
    const Transform& picture = *face.mirrored;
    struct Step {
        float yaw;     // the unit's heading, degrees; its forward's share along the screen's right is sin(yaw)
        bool mirrored; // the picture turned half round afterwards
    };
    const Step steps[] = {
        {0, false},   {-10, false}, // within the threshold of the vertical: no flicker
        {-90, true},  {-5, true},   // gone left; back near the vertical it stays turned
        {30, false},  {-20, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "heading " << step.yaw);
        unit.SetRotation(Quaternion::Euler(0, step.yaw, 0));
        runtime.Step(1.0f / 60.0f);
        const Quaternion expected = step.mirrored ? Quaternion::Euler(0, 180, 0) : Quaternion::identity();
        EXPECT_TRUE(picture.localRotation() == expected);
    }
}

} // namespace
