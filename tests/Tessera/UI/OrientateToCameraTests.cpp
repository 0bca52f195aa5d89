// The billboard: the game manager's main camera when none is linked, the rotation taken once or
// every frame.
#include <gtest/gtest.h>

#include "Engine/Core/Runtime.h"
#include "Engine/Rendering/Camera.h"
#include "Tessera/Scripts/Basic/GameManager.h"
#include "Tessera/Scripts/ComponentInjection/SceneComponentContainer.h"
#include "Tessera/Scripts/UI/OrientateToCamera.h"

using namespace Engine;
using Tessera::UI::OrientateToCamera;

namespace {

// Runs the same scene twice, each time in a fresh runtime, with only constantlyUpdateRotation
// changed. The billboard gets no camera of its own, so the one set on the manager is the only
// camera it can follow. The first step looks the same in both modes; the second tells them apart.
TEST(OrientateToCamera, WithoutALinkedCameraItHoldsTheGameManagersCameraRotation) {
    for (bool constantly : {false, true}) {
        SCOPED_TRACE(constantly ? "every frame" : "once");
        Runtime runtime;
        Camera* camera = nullptr;
        OrientateToCamera* billboard = nullptr;
        runtime.RegisterScene(0, "Scene", [&](Scene& scene) {
            GameObject& services = scene.CreateObject("Services");
            services.AddComponent<Tessera::ComponentInjection::SceneComponentContainer>();
            auto& manager = GameObject::Create("GameManager", &services.transform()).AddComponent<Tessera::Basic::GameManager>();
            camera = &scene.CreateObject("Camera").AddComponent<Camera>();
            camera->transform().SetRotation(Quaternion::Euler(50, 20, 0));
            manager.mainCamera = camera;
            billboard = &scene.CreateObject("Badge").AddComponent<OrientateToCamera>();
            billboard->constantlyUpdateRotation = constantly;
        });
        runtime.LoadScene(0);
        runtime.Step(0.02f);
        EXPECT_EQ(billboard->transform().rotation(), Quaternion::Euler(50, 20, 0));
        camera->transform().SetRotation(Quaternion::Euler(30, -40, 0));
        // Turning the billboard away shows that the step writes its rotation in both modes.
        // Without this, a component that wrote just once would still read (50, 20, 0) and pass.
        billboard->transform().SetRotation(Quaternion::identity());
        runtime.Step(0.02f);
        // With the flag off, the camera rotation read earlier is put back, not the camera's new
        // one.
        EXPECT_EQ(billboard->transform().rotation(), constantly ? Quaternion::Euler(30, -40, 0) : Quaternion::Euler(50, 20, 0));
    }
}

} // namespace
