// Camera culling: recursion refused, culling masks, layer distances along the view axis and
// from the camera, the scene locked while "OnWillRenderObject" runs, the per-object light lists
// on the pre-pass path, the terrain's renderers and the renderers without a component.

#include <gtest/gtest.h>

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Misc/ITerrainManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Camera/CullingTestSupport.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Shaders/RuntimeShaderTestSupport.h"

using Ormel::Material;

namespace
{
// Names of objects or messages in the order the fixture reports them, compared as a whole with the
// expected list.
typedef std::vector<std::string> Strings;

// Culls the camera again from inside its own pre-cull message. The inner call must be refused with
// one message naming the camera, while the outer one goes on and finishes normally.
TEST_F(CullingScene, CullingFromTheCamerasOwnPreCullIsRefusedAndLeavesTheResultsInvalid)
{
    Camera* camera = MakeViewer("Viewer", Vector3f(0, 0, 0), true);
    MakeBox("Box", Vector3f(0, 0, 10));
    CullResults inner;
    // The hook runs during the outer Cull below. It captures inner by reference, so inner has to
    // live until that call returns.
    ProbeOf(camera)->onPreCull = [&] { camera->Cull(inner); };
    LogRecorder log;
    CullResults outer;
    camera->Cull(outer);
    EXPECT_FALSE(inner.isValid);
    ASSERT_EQ(log.CountContaining("Recursive culling with the same camera is not possible."), 1) << log.Texts();
    // The message carries the camera's identifier, so that the log entry can be traced to the
    // object at fault.
    EXPECT_EQ(log.GetMessages()[0].instanceID, camera->GetInstanceID());
    EXPECT_TRUE(outer.isValid);
    EXPECT_EQ(Seen(outer), Strings{"Box"});
}

// Two boxes in view on layers 0 and 5 are culled with a mask and then with its opposite, so each
// box is seen once and left out once.
TEST_F(CullingScene, ARendererOnALayerOutsideTheCullingMaskIsNeverListed)
{
    Camera* camera = MakeViewer("Viewer");
    MakeBox("Default", Vector3f(-1, 0, 10));
    MakeBox("Layer5", Vector3f(1, 0, 10), 5);
    // Bit n of the mask stands for layer n: this sets every bit but 5, and the mask further down
    // sets bit 5 alone.
    camera->SetCullingMask(~(1u << 5));
    {
        CullResults results;
        camera->Cull(results);
        EXPECT_EQ(Seen(results), Strings{"Default"});
    }
    camera->SetCullingMask(1u << 5);
    CullResults results;
    camera->Cull(results);
    EXPECT_EQ(Seen(results), Strings{"Layer5"});
}

// Layer 3 with far 1000: distance 0 means the far plane; 50 drops boxes beyond 50 along the
// view axis (planes) or from the camera (spheres).
TEST_F(CullingScene, LayerDistancesCutAlongTheViewAxisOrFromTheCamera)
{
    // The camera stands at the origin looking along +z. "Aside" tells the two measures apart: at
    // (25, 0, 45) it is 45 away along the view axis, inside 50, but about 51.5 from the camera
    // (the root of 625 + 2025), outside 50.
    Camera* camera = MakeViewer("Viewer");
    camera->SetFar(1000.0f);
    MakeBox("Near", Vector3f(0, 0, 49), 3);
    MakeBox("Aside", Vector3f(25, 0, 45), 3);
    MakeBox("Far", Vector3f(0, 0, 55), 3);
    MakeBox("Distant", Vector3f(0, 0, 900), 3);
    // On layer 0, whose distance stays 0, so it must be seen in each case although it is 900 away.
    MakeBox("OtherLayer", Vector3f(0, 2, 900), 0);
    struct Case
    {
        float distance;
        bool spherical;
        Strings seen;
    };
    const Case cases[] = {{0.0f, false, {"Near", "Aside", "Far", "Distant", "OtherLayer"}},
                          {0.0f, true, {"Near", "Aside", "Far", "Distant", "OtherLayer"}},
                          {50.0f, false, {"Near", "Aside", "OtherLayer"}},
                          {50.0f, true, {"Near", "OtherLayer"}}};
    for (const Case& c : cases)
    {
        // The zeros leave the other 31 layers cut by the far plane alone.
        float distances[32] = {};
        distances[3] = c.distance;
        camera->SetLayerCullDistances(distances);
        camera->SetLayerCullSpherical(c.spherical);
        CullResults results;
        camera->Cull(results);
        EXPECT_EQ(Seen(results), c.seen) << c.distance << (c.spherical ? " spheres" : " planes");
    }
}

// Box A's "OnWillRenderObject" asks for a new renderer and removes boxes C and E (handles 2
// and 4): the addition is refused and the removals wait for the end of the camera.
TEST_F(CullingScene, DuringOnWillRenderObjectAdditionsAreRefusedAndRemovalsWaitForTheEndOfTheCamera)
{
    // The boxes are added in order, which gives A to E the handles 0 to 4 that the checks below
    // count on.
    MakeViewer("Viewer");
    MeshRenderer* a = MakeBox("A", Vector3f(-4, 0, 10), 0, true);
    MakeBox("B", Vector3f(-2, 0, 10));
    MeshRenderer* c = MakeBox("C", Vector3f(0, 0, 10));
    MeshRenderer* d = MakeBox("D", Vector3f(2, 0, 10));
    MeshRenderer* e = MakeBox("E", Vector3f(4, 0, 10));
    MeshRenderer* late = MakeBox("Late", Vector3f(0, 2, 10));
    // Disabled before rendering, so it has no place in the scene when the callback tries to add
    // it.
    late->SetEnabled(false);
    CameraMessageProbe* probe = static_cast<CameraMessageProbe*>(a->GetGameObject()->QueryComponent(CameraMessageProbe::kClassID));
    probe->SetWantsWillRenderObject(true);
    ASSERT_TRUE(Scene().GetNode(0).wantsWillRenderObject);
    int nodesDuringTheCall = 0;
    probe->onWillRenderObject = [&] {
        c->SetEnabled(false);
        e->SetEnabled(false);
        late->SetEnabled(true);
        // Read after both removals were asked for: still 5, as the nodes being rendered must not
        // move or vanish under the running camera.
        nodesDuringTheCall = Scene().GetNodeCount();
    };
    // Renders through the manager and not by Cull alone, so that the end of the camera, where the
    // waiting removals are carried out, is reached.
    Manager().RenderCameras();
    EXPECT_EQ(nodesDuringTheCall, 5);
    // -1 means no place in the scene: the addition was refused outright and was not put off like
    // the removals.
    EXPECT_EQ(late->GetSceneHandle(), -1);
    EXPECT_EQ(Scene().GetNodeCount(), 3);
    // A, B and D remain and fill the handles 0 to 2 without a gap, so D moves from 3 to 2. A
    // handle kept from before the removals would be out of date.
    EXPECT_EQ(d->GetSceneHandle(), 2);
    EXPECT_EQ(CameraMessages(), (Strings{"A OnBecameVisible", "A OnWillRenderObject"}));
}

// Unlike the test before it, this destroys the whole game object of a renderer already found
// visible. The results must not keep a node that points to the destroyed renderer.
TEST_F(CullingScene, RemovedDuringOnWillRenderObjectARendererLeavesTheVisibleNodes)
{
    Camera* camera = MakeViewer("Viewer");
    MeshRenderer* a = MakeBox("A", Vector3f(-1, 0, 10), 0, true);
    MeshRenderer* b = MakeBox("B", Vector3f(1, 0, 10));
    CameraMessageProbe* probe = static_cast<CameraMessageProbe*>(a->GetGameObject()->QueryComponent(CameraMessageProbe::kClassID));
    probe->SetWantsWillRenderObject(true);
    probe->onWillRenderObject = [&] { DestroyObjectHighLevel(b->GetGameObject()); };
    CullResults results;
    camera->Cull(results);
    EXPECT_EQ(Seen(results), Strings{"A"}) << "B's renderer is gone";
    // Cull alone does not end the camera, so the end is called by hand here; after it the scene
    // holds A alone.
    Scene().EndCameraRender();
    EXPECT_EQ(Scene().GetNodeCount(), 1);
}

// A shader with a pre-pass sub-shader, or with none.
Shader* MakeShader(bool prePass)
{
    Shader* shader = static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
    Glintmark::RuntimeShader* runtime = new Glintmark::RuntimeShader();
    // The LightMode tag of the single pass is what sets the two kinds of shader apart. It is set
    // before PostLoad and before the shader is given the runtime shader.
    AddPass(AddSubShader(*runtime)).GetTags()[GetShaderTagID("LightMode")] =
        GetShaderTagID(prePass ? "PrePassBase" : "ForwardBase");
    runtime->PostLoad();
    shader->SetRuntimeShader(runtime);
    return shader;
}

// The material is not tracked here; the calling test passes it to Track, together with its shader.
Material* MakeMaterial(Shader* shader)
{
    Material* material = static_cast<Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    material->SetShader(shader);
    return material;
}

// Culls the same two boxes four times: pre-pass with deferred materials alone, pre-pass with one
// forward material, orthographic, and forward. The light lists must be built where a forward loop
// will use them and left out otherwise.
TEST_F(CullingScene, ThePrePassPathBuildsPerObjectLightListsOnlyForRenderersThatNeedTheForwardLoop)
{
    Camera* camera = MakeViewer("Viewer");
    Shader* deferred = MakeShader(true);
    Shader* forward = MakeShader(false);
    Material* deferredMaterial = MakeMaterial(deferred);
    Material* forwardMaterial = MakeMaterial(forward);
    for (Object* object : {(Object*)deferred, (Object*)forward, (Object*)deferredMaterial, (Object*)forwardMaterial})
        Track(object);
    MeshRenderer* a = MakeBox("A", Vector3f(-1, 0, 10));
    MeshRenderer* b = MakeBox("B", Vector3f(1, 0, 10));
    a->SetMaterialAt(deferredMaterial->GetInstanceID(), 0);
    b->SetMaterialAt(deferredMaterial->GetInstanceID(), 0);

    // A device on which the pre-pass path does not fall back to forward.
    const GraphicsCaps caps = gGraphicsCaps;
    // gGraphicsCaps is global, so the copy taken above is put back before the last culling;
    // leaving these set would change how later tests pick a path.
    gGraphicsCaps.hasPrePassRenderLoop = true;
    gGraphicsCaps.hasRenderToTexture = true;
    camera->SetRenderingPath(Camera::kRenderPathPrePass);
    {
        CullResults results;
        camera->Cull(results);
        EXPECT_EQ(results.sceneCullParameters.renderPath, Camera::kRenderPathPrePass);
        EXPECT_EQ(Seen(results).size(), 2u);
        EXPECT_FALSE(results.sceneCullParameters.needsPerObjectLights);
        EXPECT_TRUE(results.perObjectLightOffsets.empty()) << "no per-object light lists";
        EXPECT_FALSE(a->GetForwardMark());
    }
    // Added in slot 1 beside the deferred material in slot 0: a single forward material is enough
    // to mark the whole renderer and to turn the lists on. A stays unmarked.
    b->SetMaterialAt(forwardMaterial->GetInstanceID(), 1);
    {
        CullResults results;
        camera->Cull(results);
        EXPECT_TRUE(results.sceneCullParameters.needsPerObjectLights);
        EXPECT_EQ(results.perObjectLightOffsets.size(), 3u) << "one per visible node and one more";
        EXPECT_FALSE(a->GetForwardMark());
        EXPECT_TRUE(b->GetForwardMark());
    }
    // An orthographic camera cannot take the pre-pass: culled as forward.
    camera->SetOrthographic(true);
    {
        CullResults results;
        camera->Cull(results);
        EXPECT_EQ(results.sceneCullParameters.renderPath, Camera::kRenderPathForward);
    }
    camera->SetOrthographic(false);
    gGraphicsCaps = caps;
    camera->SetRenderingPath(Camera::kRenderPathForward);
    CullResults results;
    camera->Cull(results);
    // On the forward path the lists are built without any renderer asking for them: two visible
    // nodes and one more make 3.
    EXPECT_EQ(results.perObjectLightOffsets.size(), 3u);
    EXPECT_TRUE(results.sceneCullParameters.singleLightmapsInForward);
}

// Draws nothing: culling needs only its bounds and layer.
class BoundsOnlyRenderer : public IntermediateRenderer
{
public:
    void Render(int, const VertexChannelMap&) override {}
};

// A terrain module that hands culling two renderers: one in front of the origin, one behind.
class TerrainStandIn : public ITerrainManager
{
public:
    // Both boxes are centred 10 units from the origin, at z 10 and z -10, so a camera at the
    // origin looking along +z sees the first and not the second.
    TerrainStandIn()
    {
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        inFront.Initialize(identity, AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 1)), PPtr<Ormel::Material>(), 0, true, true);
        behind.Initialize(identity, AABB(Vector3f(0, 0, -10), Vector3f(1, 1, 1)), PPtr<Ormel::Material>(), 0, true, true);
    }
    // Records the mask of each call, which shows both that culling prepared the terrain and how
    // often.
    void CullTerrains(uint32_t cullingMask) override { preparedMasks.push_back(cullingMask); }
    // The two arrays run in parallel: entry i of bounds belongs to entry i of renderers, so each
    // pass pushes to both. inFront goes first and therefore has index 0.
    void AddTreeRenderersToCulling(dynamic_array<SceneNode>& renderers, dynamic_array<AABB>& bounds) override
    {
        for (IntermediateRenderer* renderer : {&inFront, &behind})
        {
            SceneNode node;
            node.renderer = renderer;
            renderers.push_back(node);
            bounds.push_back(renderer->GetTransformInfo().worldAABB);
        }
    }
    // The rest of the door is the terrain module's own; culling reaches none of it.
    physkit::HeightField* GetPhysicsHeightField(Object*) override { return nullptr; }
    int GetPhysicsMaterialIndex(Object*) override { return 0; }
    Vector3f GetHeightmapSize(Object*) override { return Vector3f(0.0f, 0.0f, 0.0f); }
    Vector3f GetHeightmapScale(Object*) override { return Vector3f(0.0f, 0.0f, 0.0f); }
    void AddHeightmapCollider(Object*, ListNode<TerrainCollider>&) override {}
    void GetTreeColliderSources(Object*, dynamic_array<TerrainTreeColliderSource>&) override {}
    bool SampleTerrainHeight(Object*, const Vector3f&, const Vector3f&, float&) override { return false; }
    void SetLightmapIndexOfAll(int) override {}
    void AddTerrain(TerrainInstance*) override {}
    void RemoveTerrain(TerrainInstance*) override {}
    TerrainInstance* GetActiveTerrain() const override { return nullptr; }
    const dynamic_array<TerrainInstance*>& GetActiveTerrainList() const override { return noTerrains; }
    void ReleaseTerrainGeometry() override {}
    void RestoreTerrainGeometry() override {}

    // Stays empty. It is a member because GetActiveTerrainList returns a reference, which a local
    // list could not back.
    dynamic_array<TerrainInstance*> noTerrains;
    BoundsOnlyRenderer inFront;
    BoundsOnlyRenderer behind;
    std::vector<uint32_t> preparedMasks;
};

TEST_F(CullingScene, ARegisteredTerrainIsPreparedAndAskedForItsRenderers)
{
    Camera* camera = MakeViewer("Viewer");
    TerrainStandIn terrain;
    // The terrain module's own manager, when linked, comes back afterwards.
    ITerrainManager* previous = GetTerrainManager();
    // The manager is a global pointer to a local object here, so the previous one has to be set
    // again before this test returns.
    SetTerrainManager(&terrain);
    // 0x9 sets the bits of layers 0 and 3. The terrain's renderers are on layer 0 and pass, and
    // the odd value makes it plain that the camera's own mask was handed over.
    camera->SetCullingMask(0x9);
    {
        CullResults results;
        camera->Cull(results);
        // Both renderers were offered and one is left: the box behind the camera was culled by its
        // bounds. Index 0 is the place of inFront in the list it was offered in.
        ASSERT_EQ(results.visibleLists[kTerrainRenderers].size, 1);
        EXPECT_EQ(results.visibleLists[kTerrainRenderers].indices[0], 0);
        ASSERT_EQ(results.nodes.size(), 1u);
        EXPECT_EQ(results.nodes[0].renderer, &terrain.inFront);
    }
    camera->SetCullingMask(0);
    CullResults results;
    camera->Cull(results);
    SetTerrainManager(previous);
    EXPECT_EQ(terrain.preparedMasks, std::vector<uint32_t>{0x9}) << "a camera that sees no layer prepares nothing";
    EXPECT_TRUE(results.nodes.empty());
}

// Renderers added to the scene are seen by any camera they lie in front of; those added to a
// camera belong to that camera and are dropped once it has rendered.
TEST_F(CullingScene, RenderersWithoutAComponentAreCulledForTheFrameAndForTheirCamera)
{
    Camera* camera = MakeViewer("Viewer");
    // Looks along +z from z 30, so the renderers at 10, 12 and 20 all lie behind it.
    Camera* other = MakeViewer("Other", Vector3f(0, 0, 30));
    // The bounds are given around the origin and the matrix moves them to the position. The new
    // renderer is handed to a list right away, and the test does not delete it.
    auto make = [](const Vector3f& position, int layer) {
        IntermediateRenderer* renderer = new BoundsOnlyRenderer();
        Matrix4x4f matrix;
        Matrix4x4SetTranslate(matrix, position);
        renderer->Initialize(matrix, AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), PPtr<Ormel::Material>(), layer, true, true);
        return renderer;
    };
    Scene().GetIntermediateRenderers().AddRenderer(make(Vector3f(0, 0, 10), 0));
    // Layer 40 has no bit in a 32-bit mask, so culling has to put it on a layer that does.
    Scene().GetIntermediateRenderers().AddRenderer(make(Vector3f(0, 0, 12), 40));
    camera->GetIntermediateRenderers().AddRenderer(make(Vector3f(0, 0, 20), 0));
    {
        CullResults results;
        camera->Cull(results);
        EXPECT_EQ(results.visibleLists[kSceneIntermediateRenderers].size, 2) << "a layer past 31 is layer 0";
        EXPECT_EQ(results.visibleLists[kCameraIntermediateRenderers].size, 1);
        CullResults otherResults;
        other->Cull(otherResults);
        EXPECT_TRUE(otherResults.nodes.empty()) << "behind it, and not its own";
        // Rendering, not culling, is what empties the camera's own list; the scene's list must
        // still hold its two afterwards.
        camera->Render(results, 0);
    }
    EXPECT_EQ(camera->GetIntermediateRenderers().GetRendererCount(), 0u) << "gone after its camera rendered";
    EXPECT_EQ(Scene().GetIntermediateRenderers().GetRendererCount(), 2u) << "the frame's stay for the frame";
}
} // namespace

// A visible list keeps its memory for any capacity it holds, an empty culling's included: a
// camera whose kinds of renderer are empty one frame and not the next takes none a frame.
TEST(CullingIndexList, KeepsItsMemoryThroughAnEmptyCullingAndGrowsOnlyPastIt)
{
    // Allocate sets the size to 0 and replaces the memory when the capacity asked for exceeds what
    // is reserved. The test follows the pointer through 0, 8, smaller capacities and then 9.
    IndexList list;
    list.Allocate(0);
    EXPECT_EQ(list.indices, nullptr) << "nothing asked, nothing taken";
    list.Allocate(8);
    ASSERT_NE(list.indices, nullptr);
    const int* kept = list.indices;
    list.indices[0] = 7;
    // Makes the list look used, so that the size of 0 after the next Allocate shows a reset.
    list.size = 1;
    for (int capacity : {0, 1, 8})
    {
        list.Allocate(capacity);
        EXPECT_EQ(list.indices, kept) << capacity;
        EXPECT_EQ(list.size, 0) << capacity;
        EXPECT_EQ(list.reservedSize, 8) << capacity;
    }
    list.Allocate(9);
    // One past the 8 held makes it grow, to just the 9 asked for and with no spare room.
    EXPECT_EQ(list.reservedSize, 9);
    ASSERT_NE(list.indices, nullptr);
}
