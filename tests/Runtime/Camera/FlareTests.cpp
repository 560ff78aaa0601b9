// Lens flares: the atlas rectangles, each camera's fading of its flares with ray casts through
// the registered interface, and the quads drawn for the current camera on the recording device.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderLoops/FlareRendering.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/IRaycast.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Camera/BuiltinDrawingSupport.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/Runtime/Shaders/ShaderNameMapSupport.h"

namespace
{
// Follows lens flares from their atlas rectangles through per-camera fading to the vertices sent
// to a recording device. FlareScene makes a camera with a flare layer current and supplies a flare
// with its texture; tests add entries to the shared flare manager, step their visibility and then
// render. Visibility starts at 0, so UpdateVisibility has to run before RenderFlares can draw
// anything. Drawn vertices are read back as raw bytes through FlareVertex, so its field order and
// sizes must match what the renderer writes: position, colour bytes, texture coordinates.
struct FlareVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};

// Hits everything on the layers asked for, and records the rays.
class BlockingRaycast : public IRaycast
{
public:
    // Reports no hits and leaves the results unwritten; only single rays are simulated here.
    size_t BatchIntersect(const BatchedRaycast*, size_t, BatchedRaycastResult*, uint32_t, bool) override { return 0; }
    // A ray is blocked when its mask shares a layer with blockingLayers, wherever it points. The
    // cast result is left unwritten, so only the returned bool carries information.
    bool Raycast(const Ray& ray, float maxDistance, CastResult&, uint32_t layerMask) override
    {
        rays.push_back(ray);
        lengths.push_back(maxDistance);
        masks.push_back(layerMask);
        return (layerMask & blockingLayers) != 0;
    }
    // One bit per layer; the default blocks on layer 0 only.
    uint32_t blockingLayers = 1u;
    // The three lists grow together: the same index in each describes one ray.
    std::vector<Ray> rays;
    std::vector<float> lengths;
    std::vector<uint32_t> masks;
};

// Uses the order of the expected values in the table, so the two can be compared by index.
std::vector<float> Rect(const FlareImageRect& r)
{
    return {r.uMin, r.vMin, r.uMax, r.vMax};
}
} // namespace

TEST(FlareImages, RectanglesOfEachLayout)
{
    const Vector2f none(0.0f, 0.0f);
    // The halves differ in u and v, so a mix-up of the axes would show.
    const Vector2f half(0.01f, 0.02f);
    struct Case
    {
        // Layout -7 gives the same rectangle as layout 0 without an inset, so an unknown negative
        // layout falls back to 0.
        int layout;
        // In the regular grids images count along a row first. Layout 5 has four columns, so image
        // 6 is column 2, row 1: u from 0.5 to 0.75, v from 0.25 to 0.5. Layout 3 has two, so image
        // 5 is column 1, row 2, which starts at v 1.0.
        uint32_t image;
        // Layout 0 moves all four edges inwards: 0 to 1 becomes 0.01 to 0.99. Layout 1 moves only
        // the upper edges, so image 0 still starts at 0 but ends at 0.99.
        Vector2f halfTexel;
        std::vector<float> rect;
    } cases[] = {
        {0, 0, half, {0.01f, 0.02f, 0.99f, 0.48f}},
        {0, 4, none, {0.5f, 0.75f, 1.0f, 1.0f}},
        {-7, 0, none, {0.0f, 0.0f, 1.0f, 0.5f}},
        {1, 0, half, {0.0f, 0.0f, 0.99f, 0.48f}},
        {1, 2, half, {0.0f, 0.75f, 0.49f, 0.98f}},
        {1, 6, none, {0.75f, 0.625f, 1.0f, 0.75f}},
        {2, 0, none, {0.0f, 0.0f, 1.0f, 1.0f}},
        {3, 5, none, {0.5f, 1.0f, 1.0f, 1.5f}}, // not clamped: past the atlas
        {5, 6, none, {0.5f, 0.25f, 0.75f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "layout " << c.layout << " image " << c.image);
        const std::vector<float> rect = Rect(GetFlareImageRect(c.layout, c.image, c.halfTexel));
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(rect[i], c.rect[i], 1e-6f) << i;
    }
}

class FlareScene : public CameraScene
{
protected:
    // The shader is shared by the tests of this suite, so it is released once after the last one
    // and not in TearDown.
    static void TearDownTestSuite() { s_Shader.Release(); }

    void SetUp() override
    {
        CameraScene::SetUp();
        SetIsWorldPlaying(false);
        // The name map belongs to the single test, so the shared shader has to be added to it
        // again each time.
        s_Shader.AddTo(names);
        camera = MakeCamera("Eye");
        std::string error;
        // Visibilities exist only for a camera with an enabled flare layer, so the layer must be
        // in place before a test reads them.
        layer = AddComponentByClassName(*camera->GetGameObject(), "FlareLayer", error);
        ASSERT_NE(layer, nullptr) << error;
        // RenderFlares takes no camera and draws for the current one.
        Manager().SetCurrentCamera(camera);
        atlas = MakeRenderTexture(64, 64);
        flare = static_cast<Flare*>(CreateObjectOfClass(kClassFlare, 0, kMemBaseObject, kCreateObjectDefault));
        Track(flare);
        flare->SetTexture(atlas);
        // Fog is off by default, so that colours depend on it only in the test that turns it on.
        flare->SetUseFog(false);
    }
    void TearDown() override
    {
        // The manager outlives the test, so leftover entries would be drawn and faded in the next
        // one. A test may already have removed an index itself.
        for (int32_t index : taken)
            GetFlareManager().RemoveFlare(index);
        // The raycaster is a local of the test body and is gone by now, so its pointer must not
        // stay registered.
        SetRaycastInterface(nullptr);
        CameraScene::TearDown();
    }

    // A flare entry at the world point, drawn with the test's flare.
    int32_t AddFlare(const Vector3f& position, uint32_t layerBit = 1u, uint32_t ignoreLayers = 6u,
                     float fadeSpeed = 3.0f, bool directional = false)
    {
        FlareManager& flares = GetFlareManager();
        const int32_t index = flares.AddFlare();
        taken.push_back(index);
        // AddFlare only provides the index; this call fills the entry. The default ignoreLayers of
        // 6 stands for layers 1 and 2, and the 1.0 before the fade speed is the brightness.
        flares.UpdateFlare(index, flare, position, directional, ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f), layerBit,
                           ignoreLayers, 1.0f, fadeSpeed);
        return index;
    }
    // Dereferences the camera's list, which is null without an enabled flare layer, so call it
    // only while the layer is on.
    float Visibility(int32_t index) { return (*GetFlareManager().GetVisibilities(*camera))[(size_t)index]; }
    // Frames of 0.02 s until the visibility reaches the value.
    int FramesUntil(int32_t index, float value)
    {
        int frames = 0;
        // Exact comparison works because fading stops at exactly 0 or 1. The limit of 1000 frames
        // ends the loop when the value is never reached.
        while (Visibility(index) != value && frames < 1000)
        {
            GetFlareManager().UpdateVisibility(*camera, 0.02f);
            ++frames;
        }
        return frames;
    }
    // x and y run from 0 to 1 across the view, so (0.5, 0.5) is its centre and 1.5 lies outside.
    Vector3f Viewport(float x, float y, float depth) { return camera->ViewportToWorldPoint(Vector3f(x, y, depth)); }
    // Gives the position in camera space, where points in front of the camera have a negative z.
    Vector3f ViewPoint(const Vector3f& world)
    {
        const Vector4f v = MultiplyPoint4(camera->GetWorldToCameraMatrix(), world);
        return Vector3f(v.x, v.y, v.z);
    }
    // Release 0 is the first chunk since the log was cleared, which holds the first flare drawn.
    std::vector<FlareVertex> Drawn(int release) { return ReleasedVertices<FlareVertex>(Device().GetCalls(), release); }

    static SuiteShader s_Shader;
    TestShaderNameMap names;
    Camera* camera = nullptr;
    Ormel::Component* layer = nullptr;
    RenderTexture* atlas = nullptr;
    Flare* flare = nullptr;
    std::vector<int32_t> taken;
};

SuiteShader FlareScene::s_Shader("Hidden/Internal-Flare");

TEST_F(FlareScene, VisibleFlaresFadeInOverSeventeenFramesAndOutOverThirtyFour)
{
    const int32_t index = AddFlare(Viewport(0.5f, 0.5f, 10.0f));
    // Each frame adds 0.02 * 3 = 0.06, and 1 / 0.06 is about 16.7, so frame 17 reaches 1.
    EXPECT_EQ(FramesUntil(index, 1.0f), 17);
    GetFlareManager().UpdateFlare(index, flare, Viewport(1.5f, 0.5f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), 1u, 6u,
                                  1.0f, 3.0f);
    // At 0.03 a frame, 1 / 0.03 is about 33.3, so frame 34 reaches 0.
    EXPECT_EQ(FramesUntil(index, 0.0f), 34) << "half the fade-in speed";

    SetIsWorldPlaying(false);
    EXPECT_EQ(FlareManager::GetFadeFrameTime(), 1.0f) << "outside play one frame fades by the whole speed";
    // The speed is now 1, so a single frame of length 1 takes the visibility from 0 to exactly 1.
    GetFlareManager().UpdateFlare(index, flare, Viewport(0.5f, 0.5f, 10.0f), false, ColorRGBAf(1, 1, 1, 1), 1u, 6u,
                                  1.0f, 1.0f);
    GetFlareManager().UpdateVisibility(*camera, FlareManager::GetFadeFrameTime());
    EXPECT_EQ(Visibility(index), 1.0f);
}

TEST_F(FlareScene, FlaresOutsideTheViewOrBeyondTheFarPlaneOrBehindGeometryFadeOut)
{
    BlockingRaycast raycast;
    SetRaycastInterface(&raycast);
    // Orthographic, so that points on the view's edges and far plane are exactly there.
    camera->SetOrthographic(true);
    // A size of 5 is half the view's height, which puts the top and bottom edges at y 5 and -5.
    camera->SetOrthographicSize(5.0f);
    const float far = camera->GetFar();
    // The edge cases mean something only if these points project to exactly 1 and exactly the far
    // distance; rounding could place them just inside or outside.
    ASSERT_EQ(camera->WorldToViewportPoint(Vector3f(0.0f, 5.0f, far)).y, 1.0f);
    ASSERT_EQ(camera->WorldToViewportPoint(Vector3f(0.0f, 5.0f, far)).z, far);
    const uint32_t box = 1u << 8;
    struct Case
    {
        const char* what;
        Vector3f world;
        // Geometry hides a flare only on layers that are not ignored. With box in both columns the
        // ray's mask lacks bit 8, so nothing blocks it.
        uint32_t geometryLayers, ignoreLayers;
        float expected;
    } cases[] = {
        {"in view", Vector3f(0.0f, 4.9f, 10.0f), 0u, 6u, 1.0f},
        {"beyond the far plane", Vector3f(0.0f, 0.0f, far + 1.0f), 0u, 6u, 0.0f},
        {"on the far plane", Vector3f(0.0f, 0.0f, far), 0u, 6u, 0.0f},
        {"left of the view", Vector3f(-100.0f, 0.0f, 10.0f), 0u, 6u, 0.0f},
        {"on the top edge", Vector3f(0.0f, 5.0f, 10.0f), 0u, 6u, 0.0f},
        {"on the bottom edge", Vector3f(0.0f, -5.0f, 10.0f), 0u, 6u, 0.0f},
        {"behind geometry", Vector3f(0.0f, 0.0f, 10.0f), box, 6u, 0.0f},
        {"behind ignored geometry", Vector3f(0.0f, 0.0f, 10.0f), box, box | 6u, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        raycast.blockingLayers = c.geometryLayers;
        const int32_t index = AddFlare(c.world, 1u, c.ignoreLayers);
        // The step of 0.5 * 3 is more than 1, so a visible flare is full after one update, while a
        // hidden one stays at its initial 0.
        GetFlareManager().UpdateVisibility(*camera, 0.5f);
        EXPECT_EQ(Visibility(index), c.expected) << "one step of 1.5 from 0";
        // Removed at once, so that the next case starts with a new entry at visibility 0.
        GetFlareManager().RemoveFlare(index);
    }
    ASSERT_FALSE(raycast.rays.empty());
    // The last case lies at depth 10, so a longer ray could be blocked by geometry behind the
    // flare.
    EXPECT_NEAR(raycast.lengths.back(), 10.0f, 1e-4f)
        << "the ray ends at the flare";
    EXPECT_EQ(raycast.masks.back(), ~(box | 6u));
}

TEST_F(FlareScene, AFlareOnAnIgnoredLayerKeepsItsVisibilityAndACameraWithoutALayerHasNone)
{
    // Layer bit 4 is contained in the ignored layers 6, so the update skips this entry: its
    // visibility stays 0 although it is in plain view.
    const int32_t index = AddFlare(Viewport(0.5f, 0.5f, 10.0f), 1u << 2, 6u);
    GetFlareManager().UpdateVisibility(*camera, 1.0f);
    EXPECT_EQ(Visibility(index), 0.0f);
    Device().GetCalls().Clear();
    GetFlareManager().RenderFlares();
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::GetChunk"), 0) << "never drawn";

    static_cast<Behaviour*>(layer)->SetEnabled(false);
    EXPECT_EQ(GetFlareManager().GetVisibilities(*camera), nullptr);
    // An entry can still be added while the camera has no list, and rendering must then draw
    // nothing.
    AddFlare(Viewport(0.5f, 0.5f, 10.0f));
    Device().GetCalls().Clear();
    GetFlareManager().RenderFlares();
    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::GetChunk"), 0);
}

TEST_F(FlareScene, ElementsLieAlongTheLineThroughTheCentreAndOneTextureSetsUpThePassOnce)
{
    std::vector<FlareElement>& elements = flare->GetElements();
    elements.assign(3, FlareElement());
    elements[0].position = 0.0f;
    elements[1].position = 1.0f;
    elements[2].position = 2.0f;
    // At size 0 the four corners of a quad coincide, so any one of its vertices gives the
    // element's centre.
    for (FlareElement& element : elements)
        element.size = 0.0f;
    const Vector3f world = Viewport(0.7f, 0.6f, 10.0f);
    AddFlare(world);
    AddFlare(Viewport(0.4f, 0.4f, 10.0f));
    GetFlareManager().UpdateVisibility(*camera, 1.0f);
    Device().GetCalls().Clear();
    GetFlareManager().RenderFlares();

    EXPECT_EQ(Device().GetCalls().Count("DynamicVBO::DrawChunk"), 2);
    EXPECT_EQ(Device().GetCalls().Count("SetBlendState"), 1) << "the second flare shares the texture";
    const std::vector<FlareVertex> vertices = Drawn(0);
    // Three elements of four vertices each; the second flare has a chunk of its own.
    ASSERT_EQ(vertices.size(), 12u);
    const Vector3f p = ViewPoint(world);
    // An element lies at the flare's view position times (1 - position): 0 is the flare itself, 1
    // the centre of the view and 2 the mirrored point.
    const float expected[3][2] = {{p.x, p.y}, {0.0f, 0.0f}, {-p.x, -p.y}};
    for (size_t e = 0; e < 3; ++e)
    {
        SCOPED_TRACE(e);
        EXPECT_NEAR(vertices[e * 4].x, expected[e][0], 1e-4f);
        EXPECT_NEAR(vertices[e * 4].y, expected[e][1], 1e-4f);
        EXPECT_NEAR(vertices[e * 4].z, p.z, 1e-4f);
    }
    const std::vector<GfxCall> views = Device().GetCalls().Calls("SetViewMatrix");
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(Matrix4x4IsIdentity(views[0].Matrix(0), 1e-6f)) << "drawn in view space";
}

TEST_F(FlareScene, FogDimsAFlareThatUsesIt)
{
    RenderSettings* settings = static_cast<RenderSettings*>(CreateGameManagerFromCode(kClassRenderSettings));
    // Keeps the active settings, so they can return to their slot once this test's own are no
    // longer needed.
    Object* previous = GetManagerPtrFromContext(kRenderSettingsSlot);
    SetManagerInContext(kRenderSettingsSlot, settings);
    settings->SetUseFog(true);
    settings->SetFogDensity(0.05f);
    flare->GetElements().assign(1, FlareElement());
    // Without the light's colour, a white element leaves fog as the only thing that can lower the
    // red value.
    flare->GetElements()[0].useLightColor = false;
    flare->GetElements()[0].color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    const Vector3f world = Viewport(0.5f, 0.5f, 20.0f);
    AddFlare(world);
    GetFlareManager().UpdateVisibility(*camera, 1.0f);
    const float fogged = 1.0f - settings->CalcFogFactor(ViewPoint(world).z);
    // Guards the test itself: near 0 or 1 the fogged and clear values could hardly be told apart.
    ASSERT_GT(fogged, 0.05f);
    ASSERT_LT(fogged, 0.95f);

    for (bool useFog : {false, true})
    {
        SCOPED_TRACE(useFog);
        flare->SetUseFog(useFog);
        Device().GetCalls().Clear();
        GetFlareManager().RenderFlares();
        const std::vector<FlareVertex> vertices = Drawn(0);
        ASSERT_EQ(vertices.size(), 4u);
        // The expected value goes through the same conversion to bytes, so rounding cannot cause a
        // difference.
        EXPECT_EQ(vertices[0].r, ColorToColor32(ColorRGBAf(useFog ? fogged : 1.0f, 0, 0, 0)).r);
    }
    // The slot must stop pointing at these settings before they are deleted.
    SetManagerInContext(kRenderSettingsSlot, previous);
    DeleteObject(settings);
}

TEST_F(FlareScene, ALensFlareKeepsAnEntryAtItsTransformWhileEnabled)
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Sun", "Transform", nullptr);
    Track(gameObject);
    gameObject->SetLayer(4);
    gameObject->GetTransform()->SetWorldPosition(Vector3f(1.0f, 2.0f, 3.0f));
    std::string error;
    auto* lens = static_cast<LensFlare*>(AddComponentByClassName(*gameObject, "LensFlare", error));
    ASSERT_NE(lens, nullptr) << error;
    lens->SetFlare(flare);
    // A valid index right after adding shows that the component takes its entry on its own.
    const int32_t index = lens->GetEntryIndex();
    ASSERT_GE(index, 0);
    const FlareManager::Entry& entry = GetFlareManager().GetEntries()[(size_t)index];
    EXPECT_TRUE(entry.used);
    EXPECT_EQ(entry.flare, flare->GetInstanceID());
    // The entry stores the layer as a bit, so layer 4 becomes 16. The ignored layers, brightness
    // and fade speed checked below are the component's defaults.
    EXPECT_EQ(entry.layerBit, 1u << 4);
    EXPECT_EQ(entry.ignoreLayers, 6u);
    EXPECT_EQ(entry.brightness, 1.0f);
    EXPECT_EQ(entry.fadeSpeed, 3.0f);
    EXPECT_EQ(entry.position.y, 2.0f);

    // No UpdateEntry call follows, so moving the transform alone must update the entry.
    gameObject->GetTransform()->SetWorldPosition(Vector3f(7.0f, 8.0f, 9.0f));
    EXPECT_EQ(GetFlareManager().GetEntries()[(size_t)index].position.x, 7.0f) << "follows its transform";
    lens->SetDirectional(true);
    lens->UpdateEntry();
    // For a directional flare the position field holds the transform's forward direction, (0, 0,
    // 1) when unrotated, and no longer the world point.
    const Vector3f forward = GetFlareManager().GetEntries()[(size_t)index].position;
    EXPECT_EQ(std::vector<float>({forward.x, forward.y, forward.z}), std::vector<float>({0.0f, 0.0f, 1.0f}));

    lens->SetEnabled(false);
    EXPECT_EQ(lens->GetEntryIndex(), -1);
    // The slot stays in the list, marked unused, so the index saved earlier can still be looked
    // up.
    EXPECT_FALSE(GetFlareManager().GetEntries()[(size_t)index].used);
}
