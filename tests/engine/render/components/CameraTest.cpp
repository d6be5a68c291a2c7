// Camera maths in the engine's left-handed convention, and Camera::main.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/components/Camera.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The screen size is global state, so TearDown puts 1280 by 720 back for whatever test runs next.
// At 800 by 600 the centre pixel is (400, 300).
class CameraTest : public enginetest::EngineTest {
protected:
    void SetUp() override { Screen::SetSize(800, 600); }
    void TearDown() override { Screen::SetSize(1280, 720); }
    // Angles are in degrees. The tag can be overridden so that a test can add a camera
    // Camera::main must pass over.
    Camera& MakeCamera(const Vector3& at, const Vector3& euler, const char* tag = "MainCamera") {
        GameObject& go = scene().Create("Camera");
        go.SetTag(tag);
        go.transform().SetPosition(at);
        go.transform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
};

// The tolerance is absolute and applies to each axis on its own, so a failure shows which
// component is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(CameraTest, CentreRayLooksForwardAndCornersSpanTheFieldOfView) {
    Camera& cam = MakeCamera({1, 2, 3}, {0, 90, 0});  // +90 about y: looking along +x
    Ray centre = cam.ScreenPointToRay({400, 300, 0});
    ExpectNear(centre.direction, {1, 0, 0});
    // Rays start on the near plane, not at the eye.
    ExpectNear(centre.origin, Vector3(1, 2, 3) + Vector3(cam.nearClipPlane, 0, 0));

    // The top edge of the screen is half the vertical field of view above forward.
    Ray top = cam.ScreenPointToRay({400, 600, 0});
    EXPECT_NEAR(math::Angle(top.direction, centre.direction), cam.fieldOfView * 0.5f, 0.01f);
    EXPECT_GT(top.direction.y, 0.0f) << "screen y grows upwards";
    Ray right = cam.ScreenPointToRay({800, 300, 0});
    EXPECT_LT(right.direction.z, 0.0f) << "right of +x in a left-handed frame is -z";
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Camera& cam = MakeCamera({0, 1, -5}, {10, -20, 0});
    cam.fieldOfView = 45.0f;
    // At distance zero the view has no width, so the pixel maps to the camera's own position.
    ExpectNear(cam.ScreenToWorldPoint({400, 300, 0}), {0, 1, -5});
    // z is the distance in front of the camera in world units, not a 0 to 1 depth value.
    const Vector3 pixels[] = {{400, 300, 10}, {0, 0, 2}, {799, 10, 50}, {123, 456, 0.5f}};
    for (const Vector3& p : pixels) {
        const Vector3 world = cam.ScreenToWorldPoint(p);
        // The allowed error grows with distance, from 0.002 up close to 0.1 at z = 50, because
        // float rounding grows with it.
        ExpectNear(cam.WorldToScreenPoint(world), p, 2e-3f * std::max(1.0f, p.z));
        const Vector3 vp = cam.ScreenToViewportPoint(p);
        ExpectNear(cam.ViewportToWorldPoint(vp), world);
    }
    // A point behind the camera has a negative distance.
    EXPECT_LT(cam.WorldToScreenPoint(cam.transform().position() - cam.transform().forward()).z,
              0.0f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheDepthRange) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 100.0f;
    // Fetched after both clip planes are set, since the matrix is a copy that later changes would
    // not reach.
    const Matrix4 vp = cam.viewProjectionMatrix();
    auto ndc = [&](const Vector3& p) {
        // The division by w turns clip space into the -1 to 1 range checked below.
        const Vector4 c = vp * Vector4(p, 1.0f);
        return Vector3(c) / c.w;
    };
    EXPECT_NEAR(ndc({0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(ndc({0, 0, 100.0f}).z, 1.0f, 1e-4f);
    EXPECT_GT(ndc({1, 0, 10}).x, 0.0f) << "+x stays right on screen";
    EXPECT_GT(ndc({0, 1, 10}).y, 0.0f);
}

TEST_F(CameraTest, ViewportRectScalesPixelsAndAspect) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Fractions of the screen: x and width are half of 800, height is half of 600.
    cam.rect = {0.5f, 0.0f, 0.5f, 0.5f};
    EXPECT_EQ(cam.pixelRect(), (Rect{400, 0, 400, 300}));
    EXPECT_NEAR(cam.aspect(), 400.0f / 300.0f, 1e-6f);
    // Screen points stay in whole-screen pixels, so the middle of this viewport is 400 + 200
    // across and 150 up.
    ExpectNear(cam.ScreenPointToRay({600, 150, 0}).direction, {0, 0, 1});
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    // Created before the tagged cameras, so being first is not enough to become main.
    Camera& other = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera& second = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first);
    Destroy(first.gameObject());
    // The destroyed camera is checked only after a frame has run, and first must not be used from
    // here on.
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera still exists but its object is inactive, so it is not listed; the untagged
    // one is, as the list ignores tags.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras()[0], &other);
}
