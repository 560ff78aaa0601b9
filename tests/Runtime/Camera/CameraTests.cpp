// The camera component: its defaults, consistency rules and stored form, the viewport and
// aspect, its matrices and coordinate conversions, its place at the render manager, and
// the script API's native answers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "platform/apple/Displays.h"
#include "tests/Runtime/Camera/CameraStoredForms.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/Runtime/Camera/StoredObjectFile.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
typedef std::vector<std::string> Strings;

void ExpectRect(const Rectf& rect, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.x, x);
    EXPECT_FLOAT_EQ(rect.y, y);
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}

// The tolerance applies to x, y and z separately, not to the distance between the points; a
// tolerance of 0 asks for exact values.
void ExpectVector(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A camera without a game object. It is not tracked by the scene, so the test that makes it must
// delete it.
Camera* NewLooseCamera()
{
    auto* camera = static_cast<Camera*>(CreateObjectOfClass(kClassCamera, 0, kMemBaseObject, kCreateObjectDefault));
    camera->Reset();
    return camera;
}

// Reads the bytes as the object of a serialized file, as loading does.
Camera* ReadCameraFromFile(const dynamic_array<uint8_t>& stored)
{
    bool exact = false;
    Object* object = ReadStoredObject(kClassCamera, stored, &exact);
    // A read that is not exact counts as a failed one: the object is deleted here, as the caller
    // gets null and could not do it.
    if (object != nullptr && !exact)
    {
        DeleteObject(object);
        return nullptr;
    }
    return dynamic_pptr_cast<Camera>(object);
}
} // namespace

TEST_F(CameraScene, ANewCameraHasItsDefaultsAndResetRestoresThemButNotTheMasksOrStereoValues)
{
    Camera* camera = NewLooseCamera();
    const ColorRGBAf background = camera->GetBackgroundColor();
    // Colours are floats from 0 to 1 that stand for bytes: 49 of 255 is about 0.192.
    EXPECT_FLOAT_EQ(background.r, 49.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.g, 77.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.b, 121.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.a, 5.0f / 255.0f);
    EXPECT_FLOAT_EQ(camera->GetNear(), 0.3f);
    EXPECT_FLOAT_EQ(camera->GetFar(), 1000.0f);
    EXPECT_FLOAT_EQ(camera->GetFov(), 60.0f);
    EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 5.0f);
    EXPECT_EQ(camera->GetClearFlags(), 1u);
    EXPECT_EQ(camera->GetStoredRenderingPath(), -1);
    EXPECT_FLOAT_EQ(camera->GetStereoSeparation(), 0.022f);
    EXPECT_FLOAT_EQ(camera->GetStereoConvergence(), 10.0f);
    // All 32 bits are set, so the mask leaves no layer out.
    EXPECT_EQ(camera->GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(camera->GetEventMask(), 0xFFFFFFFFu);
    EXPECT_FALSE(camera->GetOrthographic());
    EXPECT_TRUE(camera->GetOcclusionCulling());
    ExpectRect(camera->GetNormalizedViewportRect(), 0.0f, 0.0f, 1.0f, 1.0f);

    // The values set here differ from the defaults checked above, so a field that Reset missed
    // would show.
    camera->SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.3f, 0.4f));
    camera->SetFov(90.0f);
    camera->SetOrthographic(true);
    camera->SetClearFlags(3);
    camera->SetCullingMask(5);
    camera->SetTargetDisplay(2);
    camera->SetAspect(3.0f);
    camera->Reset();
    ExpectRect(camera->GetNormalizedViewportRect(), 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(camera->GetFov(), 60.0f);
    EXPECT_FALSE(camera->GetOrthographic());
    EXPECT_EQ(camera->GetClearFlags(), 1u);
    EXPECT_EQ(camera->GetTargetDisplay(), 0u);
    // Reset also drops the explicit aspect of 3 and leaves 1, not the window's 4:3.
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1.0f);
    EXPECT_EQ(camera->GetCullingMask(), 5u) << "Reset leaves the culling mask";
    DeleteObject(camera);
}

TEST_F(CameraScene, TheConsistencyCheckKeepsPlanesApartAndThePathInRange)
{
    // A perspective near plane is raised to at least 0.01, and the far plane is kept at least 0.01
    // beyond the near one: near 0.01 with far 0.005 gives far 0.02, and an orthographic 2 with 1
    // gives 2.01. The path is clamped to -1 through 2, so 7 becomes 2 and -9 becomes -1.
    struct Case
    {
        bool orthographic;
        float nearClip, farClip;
        int path;
        float expectedNear, expectedFar;
        int expectedPath;
    } cases[] = {
        {false, 0.0f, 1000.0f, -1, 0.01f, 1000.0f, -1},
        {false, 0.01f, 0.005f, 0, 0.01f, 0.02f, 0},
        {false, -3.0f, -2.0f, 7, 0.01f, 0.02f, 2},
        // An orthographic camera may look from behind its position.
        {true, -5.0f, 10.0f, -9, -5.0f, 10.0f, -1},
        {true, 2.0f, 1.0f, 2, 2.0f, 2.01f, 2},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new camera, so planes and path corrected in one row do not carry over
        // to the next.
        Camera* camera = NewLooseCamera();
        camera->SetOrthographic(c.orthographic);
        camera->SetNear(c.nearClip);
        camera->SetFar(c.farClip);
        camera->SetRenderingPath(c.path);
        camera->CheckConsistency();
        // The message prints the value that went in, which tells the failing row.
        EXPECT_FLOAT_EQ(camera->GetNear(), c.expectedNear) << c.nearClip;
        EXPECT_FLOAT_EQ(camera->GetFar(), c.expectedFar) << c.farClip;
        EXPECT_EQ(camera->GetStoredRenderingPath(), c.expectedPath) << c.path;
        DeleteObject(camera);
    }
}

TEST_F(CameraScene, TheStoredFormIsVersion2WithItsFieldsInOrder)
{
    Camera* camera = NewLooseCamera();
    camera->SetClearFlags(2);
    camera->SetBackgroundColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    camera->SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.7f, 0.8f));
    camera->SetNear(0.5f);
    camera->SetFar(300.0f);
    camera->SetFov(45.0f);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(7.0f);
    camera->SetCullingMask(0x00FF00FFu);
    camera->SetRenderingPath(1);
    camera->SetTargetDisplay(3);
    camera->SetHDR(true);
    camera->SetOcclusionCulling(false);

    // The same values are laid out independently of the camera's own writing code. Fields not set
    // above, such as the depth, must agree by their defaults.
    StoredCameraValues expected;
    expected.clearFlags = 2;
    expected.background = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
    expected.viewport = Rectf(0.1f, 0.2f, 0.7f, 0.8f);
    expected.nearClip = 0.5f;
    expected.farClip = 300.0f;
    expected.fieldOfView = 45.0f;
    expected.orthographic = 1;
    expected.orthographicSize = 7.0f;
    expected.cullingMask = 0x00FF00FFu;
    expected.renderingPath = 1;
    expected.targetDisplay = 3;
    expected.hdr = 1;
    expected.occlusionCulling = 0;
    EXPECT_EQ(ToVector(WriteStream(*camera)), ToVector(StoredCamera(expected)));

    // Read back into a fresh camera: every field comes back.
    Camera* copy = NewLooseCamera();
    ByteBuffer stored = WriteStream(*camera);
    // The count of bytes read must be the whole buffer; a smaller one would mean that reading and
    // writing disagree about the fields.
    EXPECT_EQ(ReadStream(*copy, stored), stored.size());
    // Writing the copy again and comparing bytes covers all stored fields at once, without a
    // getter for each.
    EXPECT_EQ(ToVector(WriteStream(*copy)), ToVector(stored));

    TypeTree tree;
    BuildTypeTreeOfObject(*camera, tree, 0);
    EXPECT_EQ(tree.m_Type, "Camera");
    EXPECT_EQ(tree.m_Version, 2);
    Strings fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str());
    // Names, types and order are all part of the stored form, including the names with spaces, so
    // renaming or moving a field fails here. The extra parentheses keep the macro from splitting
    // its arguments at the commas within the braces.
    EXPECT_EQ(fields, (Strings{"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_ClearFlags:unsigned int",
                               "m_BackGroundColor:ColorRGBA", "m_NormalizedViewPortRect:Rectf",
                               "near clip plane:float", "far clip plane:float", "field of view:float",
                               "orthographic:bool", "orthographic size:float", "m_Depth:float",
                               "m_CullingMask:BitField", "m_RenderingPath:int",
                               "m_TargetTexture:PPtr<RenderTexture>", "m_TargetDisplay:unsigned int", "m_HDR:bool",
                               "m_OcclusionCulling:bool", "m_StereoConvergence:float", "m_StereoSeparation:float"}));
    // Nested types carry version numbers of their own, apart from the camera's.
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_NormalizedViewPortRect")->m_Version, 2);
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "m_CullingMask")->m_Version, 2);
    // A dotted path steps into a field's children, here to the bits inside the mask.
    EXPECT_NE(TypeTreeFindFieldByPath(tree, "m_CullingMask.m_Bits"), nullptr);
    EXPECT_NE(TypeTreeFindFieldByPath(tree, "m_TargetTexture.m_PathID"), nullptr);
    DeleteObject(copy);
    DeleteObject(camera);
}

TEST_F(CameraScene, AFileStoringIsOrthoGraphicLoadsAnOrthographicCameraMadeConsistent)
{
    // The flag older files name "is ortho graphic" sits where "orthographic" does.
    const FormerFieldNames* former = FindFormerFieldNames("Camera", "orthographic");
    // An ASSERT leaves the test at once, so the null pointer is not used on the next line.
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->count("is ortho graphic"), 1u);

    StoredCameraValues stored;
    stored.orthographic = 1;
    stored.orthographicSize = 12.0f;
    Camera* orthographic = ReadCameraFromFile(StoredCamera(stored));
    ASSERT_NE(orthographic, nullptr);
    EXPECT_TRUE(orthographic->GetOrthographic());
    // Element (1, 1) of an orthographic projection is one over half the visible height. The size
    // is that half height, so 12 gives 1/12.
    EXPECT_FLOAT_EQ(orthographic->GetProjectionMatrix().Get(1, 1), 1.0f / 12.0f);

    // Loading checks what the file holds: planes apart, path in range.
    stored = StoredCameraValues();
    // These planes and this path break the rules on purpose. The test never calls
    // CheckConsistency, so the corrected values below can only come from loading: near rises to
    // 0.01, far to 0.01 + 0.01, and path 9 drops to 2.
    stored.nearClip = 0.0f;
    stored.farClip = 0.005f;
    stored.renderingPath = 9;
    Camera* perspective = ReadCameraFromFile(StoredCamera(stored));
    ASSERT_NE(perspective, nullptr);
    EXPECT_FLOAT_EQ(perspective->GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(perspective->GetFar(), 0.02f);
    EXPECT_EQ(perspective->GetStoredRenderingPath(), 2);
    // Cameras read from a file are not tracked by the scene, so they are deleted here.
    DeleteObject(orthographic);
    DeleteObject(perspective);
}

TEST_F(CameraScene, TheViewportMapsIntoTheWindowAndSetsTheAutomaticAspect)
{
    Camera* camera = MakeCamera("Camera");
    ExpectRect(camera->GetRenderRectangle(true), 0.0f, 0.0f, 1024.0f, 768.0f);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1024.0f / 768.0f);

    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    ExpectRect(camera->GetRenderRectangle(true), 0.0f, 0.0f, 512.0f, 768.0f);
    // The automatic aspect follows the camera's own pixels, not the whole window: 512 / 768 is
    // 0.6667.
    EXPECT_FLOAT_EQ(camera->GetAspect(), 0.6666667f);

    // Cut to the window.
    camera->SetNormalizedViewportRect(Rectf(0.75f, 0.0f, 0.5f, 1.0f));
    // The left edge is 0.75 * 1024 = 768. A width of 512 would reach 1280, so it is cut at 1024
    // and 256 remain.
    ExpectRect(camera->GetRenderRectangle(true), 768.0f, 0.0f, 256.0f, 768.0f);
    camera->SetNormalizedViewportRect(Rectf(1.5f, 0.0f, 0.5f, 1.0f));
    // The rectangle would start at 1536, right of the window, so nothing is left of it and the
    // camera cannot render.
    EXPECT_FLOAT_EQ(camera->GetRenderRectangle(true).width, 0.0f);
    EXPECT_FALSE(camera->IsValidToRender());

    // The window's origin counts unless window-relative.
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    Manager().SetWindowRect(Rectf(10.0f, 20.0f, 400.0f, 200.0f));
    // With false the window's corner (10, 20) is added; with true the same rectangle starts at
    // zero.
    ExpectRect(camera->GetRenderRectangle(false), 10.0f, 20.0f, 400.0f, 200.0f);
    ExpectRect(camera->GetRenderRectangle(true), 0.0f, 0.0f, 400.0f, 200.0f);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 2.0f);

    // An explicit aspect survives new windows and viewports.
    camera->SetAspect(1.5f);
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1.5f);
    camera->ResetAspect();
    // Back to automatic, the aspect comes from the half-size viewport, 512 x 384, which has the
    // same 4:3 shape as the window.
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1024.0f / 768.0f);

    // A target texture is the base.
    camera->SetTargetBuffers(MakeRenderTexture(200, 100));
    // The viewport is still half in both directions, so 200 x 100 gives 100 x 50. The window no
    // longer plays a part.
    ExpectRect(camera->GetRenderRectangle(false), 0.0f, 0.0f, 100.0f, 50.0f);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 2.0f);
}

TEST_F(CameraScene, ACameraForADisplayThatDoesNotExistTurnsItselfOff)
{
    Camera* camera = MakeCamera("Second screen");
    // The camera is turned off first, so that the display is judged when it is enabled below.
    camera->SetEnabled(false);
    camera->SetTargetDisplay(1);
    // Displays count from zero, so with one display index 1 names none. The test means nothing if
    // there are more.
    ASSERT_EQ(apple::GetDisplayCount(), 1);
    camera->SetEnabled(true);
    EXPECT_FALSE(camera->GetEnabled());
    EXPECT_TRUE(Manager().GetOnscreenCameras().empty());

    apple::SetDisplayCount(2);
    camera->SetEnabled(true);
    // The count is process-wide, so it goes back before the checks. The camera stays enabled all
    // the same: losing the display afterwards does not turn it off.
    apple::SetDisplayCount(1);
    EXPECT_TRUE(camera->GetEnabled());
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), Strings{"Second screen"});
}

TEST_F(CameraScene, ADepthChangeResortsAnEnabledCameraAtOnceAndADisabledOneNotAtAll)
{
    Camera* a = MakeCamera("A", 0.0f);
    MakeCamera("B", 1.0f);
    Camera* c = MakeCamera("C", 2.0f);
    // Disabling takes the camera out of the list, so the new depth on the next line is stored but
    // moves nothing.
    c->SetEnabled(false);
    c->SetDepth(-5.0f);
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), (Strings{"A", "B"}));
    EXPECT_FLOAT_EQ(c->GetDepth(), -5.0f);
    a->SetDepth(5.0f);
    // A has depth 5 now and B has 1; lower depths come first.
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), (Strings{"B", "A"}));
    c->SetEnabled(true);
    // The depth set while C was disabled counts once it joins again: -5, 1, 5.
    EXPECT_EQ(Names(Manager().GetOnscreenCameras()), (Strings{"C", "B", "A"}));
}

TEST_F(CameraScene, MatricesFollowTheFieldsTheTransformAndAnExplicitProjection)
{
    Camera* camera = MakeCamera("Camera");
    camera->SetNear(1.0f);
    camera->SetFar(101.0f);
    camera->SetAspect(2.0f);
    camera->SetFov(90.0f);
    const Matrix4x4f& projection = camera->GetProjectionMatrix();
    // With a 90 degree field of view the vertical scale is 1 / tan(45) = 1, and the horizontal one
    // is that divided by the aspect of 2.
    EXPECT_NEAR(projection.Get(0, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(projection.Get(1, 1), 1.0f, 1e-6f);
    // The depth terms are -(far + near) / (far - near) and -2 * far * near / (far - near), with
    // near 1 and far 101.
    EXPECT_NEAR(projection.Get(2, 2), -102.0f / 100.0f, 1e-6f);
    EXPECT_NEAR(projection.Get(2, 3), -202.0f / 100.0f, 1e-6f);
    EXPECT_FLOAT_EQ(projection.Get(3, 2), -1.0f);

    // The view looks down -z of the transform; moving the transform moves it.
    Transform* transform = camera->GetGameObject()->GetTransform();
    transform->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The point is 10 units from the camera along +z and on its axis, so it lands in the middle of
    // the window with a depth of 10.
    ExpectVector(camera->WorldToScreenPoint(Vector3f(1.0f, 2.0f, 13.0f)), Vector3f(512.0f, 384.0f, 10.0f), 1e-3f);
    // The view moves the world by -3 along z and then negates z, which leaves +3.
    EXPECT_NEAR(camera->GetWorldToCameraMatrix().Get(2, 3), 3.0f, 1e-6f) << "z is flipped";

    // An explicit projection is kept; its planes are read back from it.
    Matrix4x4f custom;
    Matrix4x4SetPerspective(custom, 60.0f, 1.0f, 2.0f, 50.0f);
    camera->SetProjectionMatrix(custom);
    // An explicit projection must not be rebuilt when a field it would be made from changes.
    camera->SetFov(10.0f);
    EXPECT_FALSE(camera->IsImplicitProjection());
    EXPECT_FLOAT_EQ(camera->GetProjectionMatrix().Get(1, 1), custom.Get(1, 1));
    // The near and far fields still hold 1 and 101; these values are worked out from the matrix.
    // The far one gets a looser tolerance because it depends on a small difference of nearly equal
    // floats.
    EXPECT_NEAR(camera->GetProjectionNear(), 2.0f, 1e-4f);
    EXPECT_NEAR(camera->GetProjectionFar(), 50.0f, 1e-2f);
    // The skybox's projection keeps the far plane and moves the near one.
    const Matrix4x4f withNear = camera->GetProjectionWithNear(0.5f);
    // The far plane used is the camera's field, 101, not the 50 of the explicit matrix: 101 /
    // -100.5 is about -1.005.
    EXPECT_NEAR(withNear.Get(2, 3), 2.0f * 0.5f * 101.0f / (0.5f - 101.0f), 1e-4f);
}

TEST_F(CameraScene, ConversionsBetweenWorldScreenAndViewport)
{
    Camera* camera = MakeCamera("Camera");
    const Vector3f point(3.0f, -2.0f, 20.0f);
    const Vector3f screen = camera->WorldToScreenPoint(point);
    // The z of a screen point is the distance along the view in world units, not a depth buffer
    // value. The way back needs it.
    EXPECT_NEAR(screen.z, 20.0f, 1e-3f);
    // Going back uses an inverted float matrix, so the tolerance is wider than on the way out.
    ExpectVector(camera->ScreenToWorldPoint(screen), point, 1e-2f);
    const Vector3f viewport = camera->WorldToViewportPoint(point);
    EXPECT_NEAR(viewport.x, screen.x / 1024.0f, 1e-6f);
    ExpectVector(camera->ViewportToWorldPoint(viewport), point, 1e-2f);
    // Only x and y are divided by the window size: 512 / 1024 and 192 / 768. The z of 4 passes
    // through.
    ExpectVector(camera->ScreenToViewportPoint(Vector3f(512.0f, 192.0f, 4.0f)), Vector3f(0.5f, 0.25f, 4.0f), 1e-6f);
    const Vector3f inCamera = camera->ViewportToCameraPoint(Vector3f(0.5f, 0.5f, 10.0f));
    EXPECT_NEAR(inCamera.x, 0.0f, 1e-4f);
    EXPECT_NEAR(inCamera.y, 0.0f, 1e-4f);

    // A point in the camera's plane has no screen position.
    bool projected = true;
    // The camera is at the origin, so this point has depth 0 and there is nothing to divide by.
    // The flag starts as true, so false proves that the call wrote it, and the zero result is
    // exact.
    ExpectVector(camera->WorldToScreenPoint(Vector3f(5.0f, 0.0f, 0.0f), &projected), Vector3f(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_FALSE(projected);

    // Perspective rays spread from the near plane; orthographic ones are parallel.
    Ray left = camera->ScreenPointToRay(0.0f, 384.0f);
    Ray right = camera->ScreenPointToRay(1024.0f, 384.0f);
    // Half the view's width is tan(30) * 4/3, about 0.77 at distance 1, so the outermost rays lean
    // by about 0.61; 0.1 is a generous limit.
    EXPECT_LT(left.m_Direction.x, -0.1f);
    EXPECT_GT(right.m_Direction.x, 0.1f);
    EXPECT_NEAR(Magnitude(left.m_Direction), 1.0f, 1e-5f);
    camera->SetOrthographic(true);
    left = camera->ScreenPointToRay(0.0f, 0.0f);
    right = camera->ScreenPointToRay(1000.0f, 700.0f);
    ExpectVector(left.m_Direction, Vector3f(0.0f, 0.0f, 1.0f), 1e-6f);
    ExpectVector(right.m_Direction, left.m_Direction, 1e-6f);
    // Rays start on the near plane, not at the camera's position.
    EXPECT_NEAR(left.m_Origin.z, camera->GetNear(), 1e-4f);
    // A size of 5 shows 10 units over 768 pixels. Pixels are square, so 1000 of them across span
    // about 13.02 units.
    EXPECT_NEAR(right.m_Origin.x - left.m_Origin.x, 1000.0f / 768.0f * 10.0f, 1e-3f);
}

// The conversions keep the inverses they use between calls: every change of the view, the
// projection or the window must reach them. A point 15 units in front of the camera, slightly
// off its axis, goes to the screen and back, and the ray through its pixel passes through it.
TEST_F(CameraScene, ScreenConversionsFollowEveryChangeOfTheViewProjectionAndWindow)
{
    Camera* camera = MakeCamera("Camera");
    Transform* transform = camera->GetGameObject()->GetTransform();
    // Where the camera should be, kept by the test itself. It has to be changed along with the
    // transform or the explicit view before the next check.
    Vector3f eye(0.0f, 0.0f, 0.0f);
    auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        const Vector3f point = eye + Vector3f(1.0f, 0.5f, 15.0f);
        const Vector3f screen = camera->WorldToScreenPoint(point);
        ExpectVector(camera->ScreenToWorldPoint(screen), point, 2e-2f);
        const Ray ray = camera->ScreenPointToRay(screen.x, screen.y);
        // The direction is taken from the ray's own origin, since that is not the eye.
        const Vector3f toPoint = Normalize(point - ray.m_Origin);
        ExpectVector(ray.m_Direction, toPoint, 1e-3f);
        Matrix4x4f roundTrip = camera->GetCameraToWorldMatrix();
        // The two view matrices must be each other's inverse, so their product is the identity. A
        // stale one of the pair would show here.
        Matrix4x4MultiplyInPlace(roundTrip, camera->GetWorldToCameraMatrix());
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(roundTrip.Get(i, j), i == j ? 1.0f : 0.0f, 1e-5f);
    };
    // This first check also makes the camera work out its inverses, so the changes that follow
    // meet values already kept.
    check("a new camera");
    eye = Vector3f(3.0f, -2.0f, 7.0f);
    transform->SetLocalPosition(eye);
    check("moving the transform");
    camera->SetFov(30.0f);
    check("a new field of view");
    // The narrow window changes two things at once: the pixel mapping and, through the automatic
    // aspect of 0.5, the projection.
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 300.0f, 600.0f));
    check("a new window");
    camera->SetNear(2.0f);
    check("a new near plane");
    Matrix4x4f projection;
    Matrix4x4SetPerspective(projection, 80.0f, 0.5f, 1.0f, 100.0f);
    camera->SetProjectionMatrix(projection);
    check("an explicit projection");
    eye = Vector3f(-5.0f, 1.0f, 2.0f);
    Matrix4x4f view, toEye;
    // A hand-made view in the camera's convention: the world is first moved by -eye, then z is
    // negated. The product applies its right-hand matrix first.
    Matrix4x4SetScale(view, Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4SetTranslate(toEye, -eye);
    Matrix4x4MultiplyInPlace(view, toEye);
    camera->SetWorldToCameraMatrix(view);
    check("an explicit view");
    // The explicit view left the transform alone, so it is still at (3, -2, 7), and the camera
    // returns there with the implicit matrices.
    eye = transform->GetWorldPosition();
    camera->SetImplicitMatrices(true, true);
    check("the implicit matrices again");
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
}

TEST_F(CameraScene, AllCamerasListScreenCamerasFirstAndRefuseAShortArray)
{
    // The depth is lower than the screen camera's, so sorting by depth alone would put this one
    // first.
    Camera* textured = MakeCamera("Texture", -10.0f);
    textured->SetTargetBuffers(MakeRenderTexture(16, 16));
    Camera* screen = MakeCamera("Screen", 3.0f);
    EXPECT_EQ(Manager().GetAllCamerasCount(), 2);

    // The last slot starts out filled, so the test can see that unused slots are cleared. The
    // count starts at -1 for the same reason.
    Camera* five[5] = {nullptr, nullptr, nullptr, nullptr, textured};
    int written = -1;
    // Null means success; otherwise the result is the text of the refusal.
    EXPECT_EQ(GetAllCameras(five, 5, &written), nullptr);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(five[0], screen);
    EXPECT_EQ(five[1], textured);
    EXPECT_EQ(five[4], nullptr) << "the rest is cleared";

    Camera* one[1] = {nullptr};
    const char* refusal = GetAllCameras(one, 1, &written);
    ASSERT_NE(refusal, nullptr);
    EXPECT_STREQ(refusal, "Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                          "Camera.allCamerasCount to get the needed size.");
    // A refusal writes no camera, not even the one that would fit, and reports a count of 0.
    EXPECT_EQ(one[0], nullptr);
    EXPECT_EQ(written, 0);
}

TEST_F(CameraScene, TheMainCameraIsTheFirstEnabledCameraOnTheObjectsTaggedMainCamera)
{
    const int kMainCameraTag = 5;
    Camera* untagged = MakeCamera("Untagged");
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    // An enabled camera is not enough: with no tagged object there is no main camera.
    EXPECT_EQ(FindMainCameraComponent(), nullptr);
    first->GetGameObject()->SetTag(kMainCameraTag);
    second->GetGameObject()->SetTag(kMainCameraTag);
    EXPECT_EQ(FindMainCameraComponent(), first);
    first->SetEnabled(false);
    // A disabled camera is passed over although its object keeps the tag.
    EXPECT_EQ(FindMainCameraComponent(), second);
    EXPECT_NE(FindMainCameraComponent(), untagged);
}
