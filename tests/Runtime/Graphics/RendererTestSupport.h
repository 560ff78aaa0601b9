#pragma once
// Renderer components on game objects for the renderer tests: a fixture that makes game objects
// with a mesh filter and a renderer (or with a sprite renderer), box meshes, and frees what a
// test made.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Graphics/MeshFilter.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"

class RendererTest : public MeshTest
{
protected:
    void TearDown() override
    {
        Renderer::UpdateAllRenderers();
        for (Ormel::GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
        for (Object* object : m_Objects)
            DestroyObjectHighLevel(object);
        MeshTest::TearDown();
    }
    Ormel::GameObject* NewGameObject(bool active, const char* component = "MeshRenderer")
    {
        Ormel::GameObject* gameObject =
            CreateGameObjectWithComponentsAndFlags("renderer", active, 0, "Transform", "MeshFilter", component, nullptr);
        m_GameObjects.push_back(gameObject);
        return gameObject;
    }
    // A sprite renderer on a game object of its own (it cannot stand beside a mesh filter).
    SpriteRenderer* NewSpriteRendererObject()
    {
        Ormel::GameObject* gameObject =
            CreateGameObjectWithComponentsAndFlags("sprite", true, 0, "Transform", "SpriteRenderer", nullptr);
        m_GameObjects.push_back(gameObject);
        return gameObject->QueryComponent<SpriteRenderer>();
    }
    MeshRenderer* NewRenderer(Mesh* mesh = nullptr)
    {
        Ormel::GameObject* gameObject = NewGameObject(true);
        if (mesh != nullptr)
            gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(mesh->GetInstanceID());
        return gameObject->QueryComponent<MeshRenderer>();
    }
    // The eight corners of a box around centre (vertex 7 the corner at +extent), with normals,
    // and two triangles over six of them.
    Mesh* BoxMesh(const Vector3f& center, const Vector3f& extent)
    {
        std::vector<Vector3f> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(center + Vector3f(i & 1 ? extent.x : -extent.x, i & 2 ? extent.y : -extent.y,
                                                i & 4 ? extent.z : -extent.z));
        Mesh* mesh = MeshWithPositions(corners, kPosition | kNormal);
        EXPECT_TRUE(SetIndices(*mesh, {0, 1, 2, 5, 6, 7}));
        mesh->RecalculateBounds();
        return mesh;
    }
    // vertexCount vertices along x and indexCount indices reaching all of them.
    Mesh* RunMesh(uint32_t vertexCount, uint32_t indexCount, MeshTopology topology = kPrimitiveTriangles,
                  uint32_t channels = kPosition)
    {
        std::vector<Vector3f> positions;
        for (uint32_t v = 0; v < vertexCount; ++v)
            positions.push_back(Vector3f((float)v, (float)(v % 3), 0));
        Mesh* mesh = MeshWithPositions(positions, channels);
        std::vector<uint32_t> indices;
        for (uint32_t i = 0; i < indexCount; ++i)
            indices.push_back(indexCount >= vertexCount ? i % vertexCount : i * (vertexCount - 1) / (indexCount - 1));
        EXPECT_TRUE(SetIndices(*mesh, indices, 0, topology));
        return mesh;
    }
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    static RendererScene& Scene() { return GetRendererScene(); }

private:
    std::vector<Ormel::GameObject*> m_GameObjects;
    std::vector<Object*> m_Objects;
};
