#pragma once
// Meshes and objects the drawing tests share: a mesh of positions in sub-meshes, made as
// engine objects and destroyed with the test.

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Scene/GameObjectDestruction.h"

template <class T>
T* MakeObject()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Six positions (vertex v at (v, 2v, 3v)), the indices 0 to 5, and the given sub-meshes over
// them as they stand (ranges not recomputed).
inline Mesh* MakeMesh(const std::vector<SubMesh>& subMeshes)
{
    static const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    const uint32_t position = 1u << kShaderChannelVertex;
    Mesh* mesh = MakeObject<Mesh>();
    mesh->ResizeVertices(6, position);
    for (uint32_t v = 0; v < 6; ++v)
    {
        const float values[4] = {(float)v, 2.0f * v, 3.0f * v, 0.0f};
        SetVertexChannelValues(mesh->GetVertexData(), kShaderChannelVertex, v, values);
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(indices);
    mesh->GetIndexBuffer().assign(bytes, bytes + sizeof(indices));
    mesh->GetSubMeshes().assign(subMeshes.begin(), subMeshes.end());
    mesh->SetChannelsDirty(position, true);
    return mesh;
}

inline std::vector<SubMesh> ThreeTriangles()
{
    std::vector<SubMesh> subMeshes;
    for (uint32_t s = 0; s < 3; ++s)
    {
        SubMesh subMesh;
        subMesh.firstByte = s * 4;
        subMesh.indexCount = 2 + s;
        subMesh.topology = s == 1 ? kPrimitiveLines : kPrimitiveTriangles;
        subMesh.firstVertex = s;
        subMesh.vertexCount = 3;
        subMeshes.push_back(subMesh);
    }
    return subMeshes;
}

inline VertexChannelMap PositionsOnly()
{
    VertexChannelMap channels;
    channels.Bind(kShaderChannelVertex, 1);
    return channels;
}

// A renderer of the test's own: its material slots and sorting fudge; its draws go to a log
// when it has one.
class SlotsRenderer : public BaseRenderer
{
public:
    SlotsRenderer(std::vector<Ormel::Material*> materials, float fudge = 0.0f)
        : BaseRenderer(kRendererMesh), m_Materials(std::move(materials)), m_Fudge(fudge)
    {
    }
    void Render(int subset, const VertexChannelMap&) override
    {
        if (log != nullptr)
            log->push_back(name + " " + std::to_string(subset));
    }
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    float GetSortingFudge() const override { return m_Fudge; }
    int GetMaterialCount() const override { return (int)m_Materials.size(); }
    PPtr<Ormel::Material> GetMaterial(int index) const override { return PPtr<Ormel::Material>(m_Materials[index]); }

    std::vector<std::string>* log = nullptr;
    std::string name;

private:
    std::vector<Ormel::Material*> m_Materials;
    float m_Fudge;
};

// Logs its name when drawn.
class LoggingRenderable : public Renderable
{
public:
    LoggingRenderable(std::vector<std::string>& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}
    void RenderRenderable(const CullResults&) override { m_Log.push_back(m_Name); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};
