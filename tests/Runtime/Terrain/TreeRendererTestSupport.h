/*
 * Builds the terrain data, tree prototypes and renderers that the tree tests draw, around a camera
 * that is the render manager's current one for the length of a test. MakeForest fills a tree
 * database with prototypes, Plant adds trees to it, MakeRenderer builds a TreeRenderer over it and
 * Render draws one frame, so the calls go in that order. MakeForest takes the mesh from
 * MakeTreeMesh and the material from m_TreeMaterial as they are when it is called, so a test can
 * override the one or swap the other between two forests. The renderers live in the fixture until
 * TearDown.
 */
#pragma once
// A forest for the tree renderer tests: a flat 1000 x 1000 terrain whose prototypes are prefabs
// of a one-quad mesh 4 high with the data builder's tree material, a camera at a height looking
// along +x, the render manager's current camera set to it.

#include <memory>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "tests/Runtime/Terrain/TerrainTestSupport.h"
#include "tools/databuilder/TerrainShaders.h"

class ForestTest : public TerrainDeviceTest
{
protected:
    void SetUp() override
    {
        TerrainDeviceTest::SetUp();
        // The order matters at the end of the list: the material made last becomes m_TreeMaterial,
        // so the tree shader has to stay the last name.
        for (const char* name : {"Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                                 "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Hidden/TerrainEngine/BillboardTree",
                                 "Hidden/TerrainEngine/TreeImposter", "Nature/Terrain/Tree"})
            m_Shaders.push_back(MakeMaterial(databuilder::FindTerrainShaderText(name).c_str(), name));
        m_TreeMaterial = m_Shaders.back();
        m_Camera = static_cast<Camera*>(CreateAndAddComponent(*MakeGameObject("Camera"), kClassCamera, nullptr));
        m_Camera->SetFar(10000.0f);
        m_Camera->SetAspect(1.0f);
        Aim(Vector3f(0.0f, 2.0f, 500.0f), Vector3f(0.0f, 90.0f, 0.0f));
        m_PreviousCamera = GetRenderManager().GetCurrentCamera();
        GetRenderManager().SetCurrentCamera(m_Camera);
    }
    void TearDown() override
    {
        // The render manager gets its earlier camera back before this test's own one goes. The
        // renderers are destroyed here because, left to the fixture's destructor, they would
        // outlive the base fixture's tear-down.
        GetRenderManager().SetCurrentCamera(m_PreviousCamera);
        m_Camera->GetIntermediateRenderers().Clear(0);
        m_Renderers.clear();
        TerrainDeviceTest::TearDown();
    }
    void Aim(const Vector3f& position, const Vector3f& degrees)
    {
        Transform* transform = m_Camera->GetGameObject()->GetTransform();
        transform->SetLocalPosition(position);
        transform->SetLocalEulerAngles(degrees);
    }
    // One sub-mesh, 4 high, 2 wide.
    virtual Mesh* MakeTreeMesh()
    {
        const Vector3f corners[4] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(-1, 4, 0), Vector3f(1, 4, 0)};
        const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1), Vector2f(1, 1)};
        // Both triangles run clockwise when seen from -z, so the quad faces one way as a whole.
        const uint16_t indices[6] = {0, 2, 1, 2, 3, 1};
        return MakeMesh(corners, uvs, 4, indices, 6);
    }
    // A mesh of one sub-mesh of triangles.
    Mesh* MakeMesh(const Vector3f* corners, const Vector2f* uvs, int count, const uint16_t* indices, int indexCount)
    {
        Mesh* mesh = Keep(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault)));
        mesh->Reset();
        mesh->AfterLoad(kAfterLoadInstantiate);
        mesh->SetVertices(corners, count);
        mesh->SetUV(0, uvs, count);
        mesh->SetTriangles(indices, indexCount, 0, kPrimitiveTriangles, Mesh::kIndices16Bit);
        mesh->RecalculateBounds();
        return mesh;
    }
    // A 1000 x 1000 flat terrain with the number of prototypes of the tree mesh.
    TerrainData* MakeForest(int prototypes = 1)
    {
        TerrainData* data = MakeTerrainData(0, [](int, int) { return (int16_t)0; }, Vector3f(62.5f, 100.0f, 62.5f));
        Mesh* mesh = MakeTreeMesh();
        for (int p = 0; p < prototypes; ++p)
        {
            Ormel::GameObject* prefab = MakeGameObject("Tree");
            static_cast<MeshFilter*>(CreateAndAddComponent(*prefab, kClassMeshFilter, nullptr))->SetSharedMesh(mesh->GetInstanceID());
            auto* renderer = static_cast<MeshRenderer*>(CreateAndAddComponent(*prefab, kClassMeshRenderer, nullptr));
            renderer->SetMaterialCount(1);
            renderer->SetMaterialAt(m_TreeMaterial->GetInstanceID(), 0);
            TreePrototype stored;
            stored.prefab = PPtr<Ormel::GameObject>(prefab);
            data->GetTreeDatabase().GetTreePrototypes().push_back(stored);
        }
        // The prototypes the renderers read are derived from the stored list, so this has to
        // follow the last push_back.
        data->GetTreeDatabase().RefreshPrototypes();
        return data;
    }
    // Trees at world x/z (the terrain at the origin, 1000 across).
    static void Plant(TerrainData* data, const std::vector<Vector2f>& places, int prototype = 0)
    {
        for (const Vector2f& place : places)
        {
            TreeInstance tree;
            // Instances hold their place as a fraction of the terrain: x 300 is stored as 0.3, and
            // the second number of a place is z. A renderer that already exists is not told of
            // trees added here.
            tree.position = Vector3f(place.x / 1000.0f, 0.0f, place.y / 1000.0f);
            tree.index = prototype;
            data->GetTreeDatabase().GetInstances().push_back(tree);
        }
    }
    TreeRenderer& MakeRenderer(TerrainData* data, int lightmapIndex = -1)
    {
        // The vector holds pointers, so a reference returned earlier stays good when a later call
        // makes the vector grow.
        m_Renderers.push_back(std::make_unique<TreeRenderer>(data->GetTreeDatabase(), Vector3f(0, 0, 0), lightmapIndex));
        return *m_Renderers.back();
    }
    void Render(TreeRenderer& renderer, float billboard = 50.0f, float distance = 5000.0f, float crossFade = 5.0f,
                const std::vector<Light*>& lights = {})
    {
        // Emptied first, so that the camera's count afterwards is of this frame alone. With the
        // default distances trees are meshes up to 50 + 5 = 55.
        m_Camera->GetIntermediateRenderers().Clear(0);
        renderer.Render(*m_Camera, lights, 0, billboard, distance, crossFade);
    }

    std::vector<Ormel::Material*> m_Shaders;
    Ormel::Material* m_TreeMaterial = nullptr;
    Camera* m_Camera = nullptr;
    Camera* m_PreviousCamera = nullptr;
    std::vector<std::unique_ptr<TreeRenderer>> m_Renderers;
};
