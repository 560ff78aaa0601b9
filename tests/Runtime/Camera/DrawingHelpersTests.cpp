// Meshes drawn by sub-mesh and with a matrix, and clears of the active target: with the
// device, or with a quad of the built-in clear shader's pass for the flags.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/DrawingHelpers.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/MeshDrawing.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Shader.h"
#include "support/CurrentRecordingDevice.h"
#include "tests/Runtime/Camera/DrawingTestSupport.h"
#include "tests/Runtime/Shaders/RuntimeShaderTestSupport.h"

namespace
{
// Runs the mesh drawing and target clearing functions against a recording device and checks the
// calls they leave in its log, so the order of state changes counts as much as the result. The
// usual path is to set up device state, clear the log, call one function and read the log back.
// DeviceDrawing supplies the device, destroys the objects handed to Keep and restores the global
// capabilities. QuadClears builds on it with a built-in clear shader and a viewport that rules out
// a plain device clear.
Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f matrix;
    Matrix4x4SetTranslate(matrix, Vector3f(x, y, z));
    return matrix;
}

// Copies the matrix out of the device's own storage, so it can be compared as a value. The data
// must hold as many floats as m_Data.
Matrix4x4f MatrixOf(const float* data)
{
    Matrix4x4f matrix;
    std::memcpy(matrix.m_Data, data, sizeof(matrix.m_Data));
    return matrix;
}

bool Same(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return Matrix4x4CompareApproximately(a, b, 1e-6f);
}

class DeviceDrawing : public ::testing::Test
{
protected:
    ~DeviceDrawing() override
    {
        // A destructor's body runs before the members go, so meshes with buffers made through the
        // device are destroyed while it still exists.
        for (Object* object : made)
            DestroyObjectHighLevel(object);
        // Tests write to this global. Without the restore, a changed capability would carry over
        // into the next test.
        gGraphicsCaps = savedCaps;
    }
    // Hands the same pointer back, so a creation can be wrapped in place. The fixture destroys the
    // object afterwards, so a test must not destroy it too.
    template <class T>
    T* Keep(T* object)
    {
        made.push_back(object);
        return object;
    }

    // Declared before the device, so the copy is taken before the device's constructor runs.
    GraphicsCaps savedCaps = gGraphicsCaps;
    CurrentRecordingDevice device;
    std::vector<Object*> made;
    VertexChannelMap channels = PositionsOnly();
};
} // namespace

TEST_F(DeviceDrawing, SubMeshIndicesAreLimitedToTheLastSubMesh)
{
    Mesh* mesh = Keep(MakeMesh(ThreeTriangles()));
    VBO* vbo = mesh->GetSharedVBO(channels.sourceMask);
    ASSERT_NE(vbo, nullptr);
    // A second request with the same channel mask must return the existing buffer without another
    // upload.
    EXPECT_EQ(mesh->GetSharedVBO(channels.sourceMask), vbo);
    EXPECT_EQ(device.Calls().Count("VBO::UpdateVertexData"), 1) << "uploaded once";
    device.Calls().Clear();

    // The mesh has sub-meshes 0 to 2, so 7 is brought down to 2 and -3 up to 0.
    DrawVBOSubMesh(*vbo, *mesh, channels, 7);
    DrawVBOSubMesh(*vbo, *mesh, channels, -3);
    std::vector<GfxCall> draws = device.Calls().Calls("VBO::DrawVBO");
    ASSERT_EQ(draws.size(), 2u);
    // Sub-mesh 2: from byte 8, 4 indices, vertices 2 to 4.
    EXPECT_EQ(draws[0].Int(2), 8);
    EXPECT_EQ(draws[0].Int(3), 4);
    EXPECT_EQ(draws[0].Int(4), kPrimitiveTriangles);
    EXPECT_EQ(draws[0].Int(5), 2);
    EXPECT_EQ(draws[0].Int(6), 3);
    // The index count identifies the sub-mesh: ThreeTriangles gives sub-mesh s a count of 2 + s,
    // so 2 can only be sub-mesh 0.
    EXPECT_EQ(draws[1].Int(3), 2) << "below 0 draws sub-mesh 0";

    // Nothing to draw: no sub-meshes, or no vertices for a buffer.
    device.Calls().Clear();
    // This mesh has six vertices but an empty sub-mesh list, so index 0 has nothing to be limited
    // to and no draw may follow.
    DrawMeshSubMesh(channels, *Keep(MakeMesh({})), 0);
    DrawMeshSubMesh(channels, *Keep(MakeObject<Mesh>()), 0);
    EXPECT_EQ(device.Calls().Count("VBO::DrawVBO"), 0);
    EXPECT_EQ(device.Calls().Count("CreateVBO"), 1) << "only the mesh with vertices has a buffer";
}

TEST_F(DeviceDrawing, AMeshWithAMatrixDrawsEverySubMeshAndPutsTheViewAndWorldBack)
{
    Mesh* mesh = Keep(MakeMesh(ThreeTriangles()));
    Matrix4x4f view = Translation(0, 0, -10);
    Matrix4x4f world = Translation(4, 5, 6);
    // View and world differ from each other and from the matrix drawn with, so a missed or swapped
    // restore shows up.
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    device.Calls().Clear();
    // Sub-mesh -1 means every sub-mesh here, unlike in DrawVBOSubMesh, where it would mean the
    // first. The closing 2 is the kind that must arrive with the world matrix.
    DrawMeshWithMatrix(channels, *mesh, Translation(1, 2, 3), -1, 2);
    std::vector<std::string> names = device.Calls().Names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"SetViewMatrix", "SetWorldMatrix"}))
        << "the view, then the world matrix, put back last";

    // SetWorldMatrix is filtered out because its place was checked above. No camera is rendering,
    // so the one SetViewMatrix left is the restore; the buffer is created and filled once, ahead
    // of the three draws.
    EXPECT_EQ(device.Calls().NamesExcept({"GetViewMatrix", "GetWorldMatrix", "SetWorldMatrix", "SetNormalizeAndFlip"}),
              (std::vector<std::string>{"SetWorldMatrixWithKind", "CreateVBO", "VBO::UpdateVertexData",
                                        "VBO::UpdateIndexData", "VBO::DrawVBO", "VBO::DrawVBO", "VBO::DrawVBO",
                                        "SetViewMatrix"}));
    GfxCall placed = device.Calls().Calls("SetWorldMatrixWithKind")[0];
    // Elements 12, 13 and 14 of m_Data hold the x, y and z translation, so this is the x of (1, 2,
    // 3).
    EXPECT_EQ(placed.Matrix(0).m_Data[12], 1.0f);
    EXPECT_EQ(placed.Int(1), 2);
    std::vector<GfxCall> draws = device.Calls().Calls("VBO::DrawVBO");
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(draws[(size_t)s].Int(2), s * 4) << "sub-mesh " << s << " in order";
    EXPECT_TRUE(Same(MatrixOf(device->GetViewMatrix()), view));
    EXPECT_TRUE(Same(MatrixOf(device->GetWorldMatrix()), world));

    // Through the camera that is rendering: its view while the mesh draws.
    Ormel::GameObject* eye = CreateGameObjectWithComponents("Eye", "Camera", nullptr);
    eye->GetTransform()->SetLocalPosition(Vector3f(0, 0, 5));
    GetRenderManager().SetCurrentCamera(eye->QueryComponent<Camera>()->GetInstanceID());
    device.Calls().Clear();
    DrawMeshWithPositionRotation(channels, *mesh, Vector3f(7, 8, 9), Quaternionf(0, 0, 0, 1), 1);
    // Reset before the camera is destroyed below, so the manager does not go on naming an object
    // that is gone.
    GetRenderManager().SetCurrentCamera(0);
    std::vector<GfxCall> views = device.Calls().Calls("SetViewMatrix");
    // One call sets the camera's view and one restores the earlier view. Moving the world by -5
    // and flipping z gives the 5 expected in element 14.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].Matrix(0).m_Data[14], 5.0f) << "a camera at z 5 looking down -z";
    EXPECT_TRUE(Same(views[1].Matrix(0), view));
    // Only sub-mesh 1 was asked for, so a single draw follows.
    EXPECT_EQ(device.Calls().Count("VBO::DrawVBO"), 1);
    EXPECT_EQ(device.Calls().Calls("SetWorldMatrixWithKind")[0].Matrix(0).m_Data[13], 8.0f);
    // The call passes no kind, and 0 is what reaches the device.
    EXPECT_EQ(device.Calls().Calls("SetWorldMatrixWithKind")[0].Int(1), 0);
    DestroyObjectHighLevel(eye);
}

TEST_F(DeviceDrawing, TheDeviceClearsWhenItClearsAnyViewportOrTheViewportIsTheWholeTarget)
{
    struct Case
    {
        // In the first case the capability alone decides, so even a partial viewport goes to the
        // device. In the second it is off and the viewport has to qualify as the whole target.
        bool clearsAnyViewport;
        int viewport[4];
    } cases[] = {{true, {10, 10, 50, 50}}, {false, {0, 0, 0, 0}}};
    for (const Case& c : cases)
    {
        gGraphicsCaps.clearClipsToViewport = c.clearsAnyViewport;
        device->SetViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        device.Calls().Clear();
        ClearRenderTarget(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0.5f, 0.25f, 0, 1), 0.75f, 3);
        ASSERT_EQ(device.Calls().Count("Clear"), 1);
        GfxCall clear = device.Calls().Calls("Clear")[0];
        // Colour is 1 and depth is 2, so the flags arrive as 3. The 3 in the last argument is the
        // separate value passed at the end of the call.
        EXPECT_EQ(clear.Int(0), 3);
        EXPECT_EQ(clear.Floats(1), (std::vector<float>{0.5f, 0.25f, 0, 1}));
        EXPECT_EQ(clear.Float(2), 0.75);
        EXPECT_EQ(clear.Int(3), 3);
        // The device path must not draw a quad as well.
        EXPECT_EQ(device.Calls().Count("ImmediateBegin"), 0);
    }
}

namespace
{
// The built-in clear shader, registered among the built-in resources under its identifier.
class QuadClears : public DeviceDrawing
{
protected:
    void SetUp() override
    {
        // The pointer is not kept; TearDown ends the manager through DestroyPersistentManager.
        new PathNamePersistentManager();
        GetBuiltinResourceManager().RegisterResources();
        // With the capability off and a viewport smaller than the target, neither condition for a
        // device clear holds.
        gGraphicsCaps.clearClipsToViewport = false;
        device->SetViewport(10, 10, 50, 50);
    }
    void TearDown() override
    {
        // The shader is not in the Keep list, so it is destroyed here, while the persistent
        // manager still exists. It is null when MakeClearShader was not called or stopped early.
        if (shader != nullptr)
            DestroyObjectHighLevel(shader);
        DestroyPersistentManager();
    }
    // Pass k's stencil reference is k, so the log shows which pass was applied.
    void MakeClearShader(int passes)
    {
        // Stays 0 when no resource has the name, which the assertion below catches. A failed
        // assertion leaves only this helper, not the calling test.
        InstanceID id = 0;
        for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
            if (resource.name == "Internal-Clear.shader")
                id = resource.instanceID;
        ASSERT_NE(id, 0);
        // Created under the resource's own identifier, so that GetClearShader finds this object
        // instead of another one.
        shader = static_cast<Shader*>(CreateObjectOfClass(kClassShader, id, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(shader, nullptr);
        Glintmark::RuntimeShader* runtime = new Glintmark::RuntimeShader();
        Glintmark::SubShader& subShader = AddSubShader(*runtime);
        for (int k = 0; k < passes; ++k)
            AddPass(subShader).GetState().stencilReference = Glintmark::MakePropValue((float)k);
        shader->SetRuntimeShader(runtime);
    }
    Shader* shader = nullptr;
};
} // namespace

TEST_F(QuadClears, APartialViewportIsClearedByTheQuadOfThePassForTheFlags)
{
    // Three flag bits give the combinations 0 to 7, so eight passes cover them all.
    MakeClearShader(8);
    ASSERT_EQ(Shader::GetClearShader(), shader);
    Matrix4x4f projection;
    Matrix4x4SetPerspective(projection, 60, 1.5f, 0.3f, 1000);
    Matrix4x4f view = Translation(0, 0, -10);
    Matrix4x4f world = Translation(1, 1, 1);
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    // Wireframe starts on, so the test can see it switched off for a filled quad and on again
    // afterwards.
    device->SetWireframe(true);

    // 5 is colour (1) plus stencil (4). 13 adds bit 8, which must not affect the choice: 13 & 7 is
    // 5, so both rounds use pass 5.
    for (uint32_t flags : {5u, 13u})
    {
        SCOPED_TRACE(flags);
        device.Calls().Clear();
        ClearRenderTarget(flags, ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f), 1.0f, 0);
        GfxCallLog& calls = device.Calls();
        EXPECT_EQ(calls.Count("Clear"), 0);
        ASSERT_EQ(calls.Count("SetStencilState"), 1);
        EXPECT_EQ(calls.Calls("SetStencilState")[0].Int(1), 5) << "pass 5: colour and stencil";
        // Leaves out queries and pass state to show the frame around the quad: wireframe off, own
        // matrices, four vertices, then everything restored with the view before the world matrix.
        EXPECT_EQ(calls.NamesExcept({"GetViewport", "GetCurrentTargetWidth", "GetCurrentTargetHeight", "DisableFog",
                                     "IsShaderActive", "SetShadersThreadable", "SetFixedLighting", "SetColor",
                                     "CreateBlendState",
                                     "SetBlendState", "CreateDepthState", "SetDepthState", "CreateStencilState",
                                     "SetStencilState", "CreateRasterState", "SetRasterState", "GetWorldMatrix",
                                     "GetViewMatrix", "GetProjectionMatrix", "GetDeviceProjectionMatrix"}),
                  (std::vector<std::string>{"GetWireframe", "SetWireframe", "SetProjectionMatrix", "SetViewMatrix",
                                            "ImmediateBegin", "ImmediateColor", "ImmediateVertex", "ImmediateVertex",
                                            "ImmediateVertex", "ImmediateVertex", "ImmediateEnd", "SetWireframe",
                                            "SetProjectionMatrix", "SetViewMatrix", "SetWorldMatrix"}));
        EXPECT_EQ(calls.Calls("SetWireframe")[0].Int(0), 0);
        EXPECT_EQ(calls.Calls("SetWireframe")[1].Int(0), 1) << "wireframe put back";
        EXPECT_EQ(calls.Calls("ImmediateBegin")[0].Int(0), kPrimitiveQuads);
        GfxCall color = calls.Calls("ImmediateColor")[0];
        // The log returns doubles. Casting back to float allows exact comparison, since 0.1f
        // widened to double is not equal to 0.1.
        EXPECT_EQ((std::vector<float>{(float)color.Float(0), (float)color.Float(1), (float)color.Float(2),
                                      (float)color.Float(3)}),
                  (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
        std::vector<std::vector<double>> corners;
        for (const GfxCall& vertex : calls.Calls("ImmediateVertex"))
            corners.push_back({vertex.Float(0), vertex.Float(1), vertex.Float(2)});
        // The corners span the unit square, which the projection below maps to the whole viewport.
        // Their z of -100 lies on its far plane, matching the clear depth of 1.0.
        EXPECT_EQ(corners, (std::vector<std::vector<double>>{{0, 0, -100}, {0, 1, -100}, {1, 1, -100}, {1, 0, -100}}));
        Matrix4x4f ortho;
        Matrix4x4SetOrtho(ortho, 0, 1, 0, 1, -1, 100);
        EXPECT_TRUE(Same(calls.Calls("SetProjectionMatrix")[0].Matrix(0), ortho));
        // With an identity view the corners are used as view-space positions, whatever view was
        // set before.
        EXPECT_TRUE(Matrix4x4IsIdentity(calls.Calls("SetViewMatrix")[0].Matrix(0), 1e-6f));
        EXPECT_TRUE(Same(MatrixOf(device->GetProjectionMatrix()), projection));
        EXPECT_TRUE(Same(MatrixOf(device->GetViewMatrix()), view));
        EXPECT_TRUE(Same(MatrixOf(device->GetWorldMatrix()), world));
        EXPECT_TRUE(device->GetWireframe());
    }
}

TEST_F(QuadClears, AClearShaderWithoutEightPassesClearsNothing)
{
    // Seven passes end at pass 6, so pass 7, for colour, depth and stencil together, does not
    // exist.
    MakeClearShader(7);
    device.Calls().Clear();
    ClearRenderTarget(kGfxClearAll, ColorRGBAf(1, 1, 1, 1), 1.0f, 0);
    // The sum is 0 only if every count is 0: no fallback to a device clear, no quad, and no pass
    // or wireframe state touched.
    EXPECT_EQ(device.Calls().Count("Clear") + device.Calls().Count("ImmediateBegin") +
                  device.Calls().Count("SetStencilState") + device.Calls().Count("SetWireframe"),
              0);
}
