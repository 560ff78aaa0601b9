// The halo manager: its entries and handles, its place among the camera renderables, and the
// strip of halos it draws for the current camera on the recording device.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/RenderLoops/HaloRendering.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Camera/BuiltinDrawingSupport.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"

namespace
{
// The layout in which released vertex memory is read back, so field order and sizes must match
// what the drawing writes: 12 bytes of position, 4 of colour, 8 of texture coordinates, 24 in all
// without padding.
struct HaloVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};

std::vector<int32_t> Handles(const HaloManager& manager)
{
    std::vector<int32_t> handles;
    for (const HaloManager::Entry& entry : manager.GetEntries())
        handles.push_back(entry.handle);
    return handles;
}

std::vector<float> Xyz(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

// The cast is unchecked and relies on the class ID passed below; the caller owns the object and
// ends it with DeleteObject.
HaloManager* MakeHaloManager()
{
    return static_cast<HaloManager*>(
        CreateObjectOfClass(kClassHaloManager, 0, kMemBaseObject, kCreateObjectDefault));
}
} // namespace

// A new handle is the last entry's handle plus one: 1, 2, 3, then {1, 3} gives 4, and with 4
// removed the last is 3 again, so 4 comes back. A handle kept after RemoveHalo can therefore name
// a later halo.
TEST(HaloEntries, HandlesCountUpFromTheLastEntryAndUnknownHandlesChangeNothing)
{
    HaloManager* halos = MakeHaloManager();
    EXPECT_EQ(halos->AddHalo(), 1);
    EXPECT_EQ(halos->AddHalo(), 2);
    EXPECT_EQ(halos->AddHalo(), 3);
    halos->RemoveHalo(2);
    EXPECT_EQ(Handles(*halos), (std::vector<int32_t>{1, 3})) << "the others keep their order";
    EXPECT_EQ(halos->AddHalo(), 4);
    halos->RemoveHalo(4);
    EXPECT_EQ(halos->AddHalo(), 4) << "the removed last handle is given again";

    halos->UpdateHalo(1, ColorRGBA32(1, 2, 3, 4), 8, Vector3f(1, 2, 3), 6.0f);
    const std::vector<HaloManager::Entry> before(halos->GetEntries().begin(), halos->GetEntries().end());
    halos->UpdateHalo(99, ColorRGBA32(9, 9, 9, 9), 2, Vector3f(9, 9, 9), 9.0f);
    halos->RemoveHalo(99);
    ASSERT_EQ(halos->GetEntries().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(std::memcmp(&halos->GetEntries()[i], &before[i], sizeof(HaloManager::Entry)), 0) << i;
    EXPECT_EQ(halos->FindHalo(1)->size, 6.0f);
    EXPECT_EQ(halos->FindHalo(1)->layerBit, 8u);
    DeleteObject(halos);
}

class HaloDrawing : public CameraScene
{
protected:
    static void TearDownTestSuite() { s_Shader.Release(); }

    void SetUp() override
    {
        CameraScene::SetUp();
        camera = MakeCamera("Eye");
        // The name map is new for each test while the shader is not, so the shader has to be
        // entered again each time.
        s_Shader.AddTo(names);
        halos = MakeHaloManager();
        // DrawHalos takes no camera argument; it draws for the camera made current here.
        Manager().SetCurrentCamera(camera);
    }
    void TearDown() override
    {
        // A test that deletes the manager itself sets this pointer to null, which keeps it from
        // being deleted twice.
        if (halos != nullptr)
            DeleteObject(halos);
        CameraScene::TearDown();
    }

    // A halo straight ahead of the camera at that distance.
    int32_t AddAhead(float distance, float size, ColorRGBA32 color, uint32_t layerBit = 1)
    {
        const int32_t handle = halos->AddHalo();
        // Camera space looks down negative z, so a distance of 20 becomes (0, 0, -20) before it is
        // taken to world space.
        Matrix4x4f cameraToWorld = camera->GetCameraToWorldMatrix();
        const Vector4f world = MultiplyPoint4(cameraToWorld, Vector3f(0.0f, 0.0f, -distance));
        halos->UpdateHalo(handle, color, layerBit, Vector3f(world.x, world.y, world.z), size);
        return handle;
    }

    // Reads the recorded calls, which pile up until cleared; a test that draws again clears the
    // log first so that old vertices are not counted.
    std::vector<HaloVertex> Drawn() { return ReleasedVertices<HaloVertex>(Device().GetCalls()); }

    static SuiteShader s_Shader;
    TestShaderNameMap names;
    Camera* camera = nullptr;
    HaloManager* halos = nullptr;
    CullResults cullResults;
};

SuiteShader HaloDrawing::s_Shader("Hidden/Internal-Halo");

TEST_F(HaloDrawing, ColourFadesWithinTwoSizesAndNothingWithinOne)
{
    const ColorRGBA32 color(200, 100, 50, 255);
    struct Case
    {
        float distance;
        bool drawn;
        uint32_t k; // 256 for the full colour
    } cases[] = {{7.5f, true, 129}, {10.0f, true, 256}, {40.0f, true, 256}, {5.0f, true, 1}, {4.9f, false, 0}};
    // The factors fit (distance - size) / size scaled to 255, rounded, plus 1. Distance 7.5 with
    // size 5 gives 0.5, then 128, then 129; 10 gives 256; 5 gives 1, which still emits vertices
    // though each channel shifts down to 0. At 4.9, nearer than one size, no vertices come out.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        const int32_t handle = AddAhead(c.distance, 5.0f, color);
        Device().GetCalls().Clear();
        DrawHalos(*halos, cullResults);
        const std::vector<HaloVertex> vertices = Drawn();
        if (!c.drawn)
        {
            EXPECT_TRUE(vertices.empty());
            halos->RemoveHalo(handle);
            continue;
        }
        ASSERT_EQ(vertices.size(), kHaloVertexCount);
        for (const HaloVertex& v : vertices)
        {
            // With k 256 the shift returns the colour unchanged; with 129, red is 200 * 129 =
            // 25800, and 25800 >> 8 is 100.
            EXPECT_EQ(v.r, (color.r * c.k) >> 8);
            EXPECT_EQ(v.g, (color.g * c.k) >> 8);
            EXPECT_EQ(v.b, (color.b * c.k) >> 8);
            EXPECT_EQ(v.a, (color.a * c.k) >> 8);
        }
        halos->RemoveHalo(handle);
    }
}

TEST_F(HaloDrawing, OneStripOfTwentyOneVerticesPerHaloInViewSpace)
{
    AddAhead(20.0f, 2.0f, ColorRGBA32(255, 255, 255, 255));
    AddAhead(30.0f, 3.0f, ColorRGBA32(255, 255, 255, 255));
    DrawHalos(*halos, cullResults);
    const GfxCall chunk = Device().GetCalls().Calls("DynamicVBO::GetChunk").back();
    EXPECT_EQ(chunk.Int(3), kPrimitiveTriangleStrip);
    EXPECT_EQ(chunk.Int(2), 0) << "no indices";
    const std::vector<HaloVertex> vertices = Drawn();
    ASSERT_EQ(vertices.size(), 2 * kHaloVertexCount);
    // The ring of the first halo around its centre, pulled a third of the size forward.
    const float ring[][4] = {{-1, 0, 0, 0.5f}, {-1, -1, 0, 0}, {0, -1, 0.5f, 0}, {1, -1, 1, 0}, {1, 0, 1, 0.5f},
                             {1, 1, 1, 1},     {0, 1, 0.5f, 1}, {-1, 1, 0, 1},  {-1, 0, 0, 0.5f}};
    for (size_t i = 0; i < kHaloVertexCount; ++i)
    {
        SCOPED_TRACE(i);
        const HaloVertex& v = vertices[i];
        // Nine ring points sit at the even indices 2 to 18, the first repeated last to close the
        // ring; the other twelve vertices are the centre. The doubled centre at both ends, 0 with
        // 1 and 19 with 20, makes only empty triangles where one halo's strip runs into the next.
        const bool centre = i == 0 || i % 2 == 1 || i == kHaloVertexCount - 1;
        if (centre)
        {
            EXPECT_NEAR(v.x, 0.0f, 1e-4f);
            EXPECT_NEAR(v.y, 0.0f, 1e-4f);
            EXPECT_NEAR(v.z, -20.0f + 0.333f * 2.0f, 1e-4f);
            EXPECT_EQ(v.u, 0.5f);
            EXPECT_EQ(v.v, 0.5f);
            continue;
        }
        const float* point = ring[(i - 2) / 2];
        EXPECT_NEAR(v.x, point[0] * 2.0f, 1e-4f);
        EXPECT_NEAR(v.y, point[1] * 2.0f, 1e-4f);
        EXPECT_NEAR(v.z, -20.0f, 1e-4f);
        EXPECT_EQ(v.u, point[2]);
        EXPECT_EQ(v.v, point[3]);
    }
    EXPECT_NEAR(vertices[kHaloVertexCount].z, -30.0f + 0.333f * 3.0f, 1e-4f) << "the second halo follows";

    const std::vector<GfxCall> views = Device().GetCalls().Calls("SetViewMatrix");
    ASSERT_GE(views.size(), 2u);
    // Not the last call: one more view matrix is expected after the identity used for drawing.
    EXPECT_TRUE(Matrix4x4IsIdentity(views[views.size() - 2].Matrix(0), 1e-6f)) << "drawn in view space";
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), 1);
}

TEST_F(HaloDrawing, LayersOutsideTheCullingMaskReplacementShadersAndTheCapLeaveHalosOut)
{
    camera->SetCullingMask(~(1u << 5));
    AddAhead(20.0f, 1.0f, ColorRGBA32(255, 255, 255, 255), 1u << 5);
    AddAhead(20.0f, 1.0f, ColorRGBA32(255, 255, 255, 255), 1u << 4);
    DrawHalos(*halos, cullResults);
    EXPECT_EQ(Drawn().size(), kHaloVertexCount) << "only the halo on a seen layer";

    Device().GetCalls().Clear();
    CullResults replaced;
    replaced.shaderReplace = s_Shader.Get();
    DrawHalos(*halos, replaced);
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::GetChunk"), 0);

    while (halos->GetEntries().size() < kMaxHalosPerFrame + 10)
        AddAhead(20.0f, 1.0f, ColorRGBA32(255, 255, 255, 255), 1u << 4);
    Device().GetCalls().Clear();
    DrawHalos(*halos, cullResults);
    // The chunk is asked for at the full cap, 3120 * 21 = 65520 vertices, hidden entry included;
    // 3119 * 21 = 65499 are then released. The cap counts entries, not drawn halos, so the hidden
    // one uses up a place.
    EXPECT_EQ(Device().GetCalls().Calls("DynamicVBO::GetChunk").back().Int(1), kMaxHalosPerFrame * kHaloVertexCount);
    EXPECT_EQ(Drawn().size(), (kMaxHalosPerFrame - 1) * kHaloVertexCount)
        << "the first 3120 entries, one of them on an unseen layer";
}

TEST_F(HaloDrawing, TheManagerIsACameraRenderableAtQueue3000UntilDestroyed)
{
    halos->AfterLoad(kAfterLoadDefault);
    // A second AfterLoad must not register the manager twice; the count below stays at 1.
    halos->AfterLoad(kAfterLoadDefault);
    AddAhead(20.0f, 1.0f, ColorRGBA32(255, 255, 255, 255));
    int entries = 0;
    for (const auto& renderable : Manager().GetRenderables())
        if (renderable.second == halos)
        {
            ++entries;
            EXPECT_EQ(renderable.first, HaloManager::kRenderQueue);
            // Drawn through the renderable list, so the path from the manager to the installed
            // drawing is covered, not just DrawHalos.
            renderable.second->RenderRenderable(cullResults);
        }
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), 1) << "the loops' drawing is installed";
    const Renderable* gone = halos;
    DeleteObject(halos);
    halos = nullptr;
    for (const auto& renderable : Manager().GetRenderables())
        EXPECT_NE(renderable.second, gone);
}

TEST_F(HaloDrawing, AHaloComponentKeepsAnEntryAtItsTransformWhileEnabled)
{
    Object* previous = GetManagerPtrFromContext(kHaloManagerSlot);
    // The component reaches its manager through this slot, so the fixture's manager has to be in
    // it before the component is added.
    SetManagerInContext(kHaloManagerSlot, halos);
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Glow", "Transform", nullptr);
    Track(gameObject);
    gameObject->SetLayer(3);
    gameObject->GetTransform()->SetWorldPosition(Vector3f(1.0f, 2.0f, 3.0f));
    std::string error;
    auto* halo = static_cast<Halo*>(AddComponentByClassName(*gameObject, "Halo", error));
    ASSERT_NE(halo, nullptr) << error;

    const HaloManager::Entry* entry = halos->FindHalo(halo->GetHandle());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Xyz(entry->position), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    // The test sets neither colour nor size, so grey and 5 are what a new component starts with.
    const ColorRGBA32 grey(128, 128, 128, 255);
    EXPECT_EQ(std::memcmp(&entry->color, &grey, sizeof(grey)), 0);
    EXPECT_EQ(entry->size, 5.0f);
    EXPECT_EQ(entry->layerBit, 1u << 3);

    gameObject->GetTransform()->SetWorldPosition(Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(Xyz(halos->FindHalo(halo->GetHandle())->position), (std::vector<float>{4.0f, 5.0f, 6.0f})) << "follows its transform";

    halo->SetEnabled(false);
    // 0 stands for no entry; the first handle AddHalo gives is 1, so the two are not confused.
    EXPECT_EQ(halo->GetHandle(), 0);
    EXPECT_TRUE(halos->GetEntries().empty());
    halo->SetEnabled(true);
    EXPECT_EQ(halos->GetEntries().size(), 1u);
    // Put back before TearDown deletes the manager, or the slot would keep a dangling pointer.
    SetManagerInContext(kHaloManagerSlot, previous);
}
