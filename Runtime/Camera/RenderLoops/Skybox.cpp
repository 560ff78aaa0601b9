/*
 * Draws a camera's background as a cube scaled and moved to surround the camera, and holds the
 * component that keeps the material for it. DrawSkybox sets the world and projection matrices on
 * the device and relies on the view matrix already there. The pass count of the material's active
 * subshader then decides between quads through the dynamic vertex buffer, one pass per face, and
 * the whole cube in immediate mode for each pass. Both ways read the same vertex table.
 */
#include "Runtime/Camera/RenderLoops/Skybox.h"

#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

Skybox::Skybox(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

Ormel::Material* Skybox::GetMaterial() const
{
    return m_CustomSkybox;
}

void Skybox::SetMaterial(Ormel::Material* material)
{
    m_CustomSkybox = material;
}

template <class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox");
}
ORMEL_IMPLEMENT_TRANSFER(Skybox)

ORMEL_IMPLEMENT_CLASS(Skybox, nullptr, nullptr, nullptr);

// Four vertices in a row are one quad, so face 2 (+x) is vertices 8 to 11. The order of the faces
// is also the pass order of a six-pass material; moving a row would put a texture on the wrong
// side.
const SkyboxVertex kSkyboxVertices[24] = {
    {-1, 1, 1, 0, 1},   {1, 1, 1, 1, 1},   {1, -1, 1, 1, 0},   {-1, -1, 1, 0, 0},    // +z
    {1, 1, -1, 0, 1},   {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0},    // -z
    {1, 1, 1, 0, 1},    {1, 1, -1, 1, 1},  {1, -1, -1, 1, 0},  {1, -1, 1, 0, 0},     // +x
    {-1, 1, -1, 0, 1},  {-1, 1, 1, 1, 1},  {-1, -1, 1, 1, 0},  {-1, -1, -1, 0, 0},   // -x
    {-1, 1, -1, 0, 1},  {1, 1, -1, 1, 1},  {1, 1, 1, 1, 0},    {-1, 1, 1, 0, 0},     // +y
    {-1, -1, 1, 0, 1},  {1, -1, 1, 1, 1},  {1, -1, -1, 1, 0},  {-1, -1, -1, 0, 0},   // -y
};

namespace
{
const float kSkyboxNearScale = 0.01f;
const float kSkyboxSizeScale = 10.0f;
const int kSkyboxFaceCount = 6;
const int kSkyboxFaceVertices = 4;
} // namespace

Matrix4x4f CalculateSkyboxProjection(const Camera& camera)
{
    const float nearPlane = camera.GetNear() * kSkyboxNearScale;
    Matrix4x4f projection;
    if (camera.GetOrthographic())
        Matrix4x4SetIdentity(projection);
    else
        projection = camera.GetProjectionWithNear(nearPlane);
    // z' = -0.999999 z - 1.999999 n', w' = -z: depth tends to just below 1 as z goes to
    // infinity, so the far plane never cuts the cube.
    projection.Get(2, 2) = -0.999999f;
    projection.Get(3, 2) = -1.0f;
    // For a perspective camera with a near plane of 0.3, n' is 0.003: z = -0.003 gets depth -1 and
    // z = -1 about 0.994.
    projection.Get(2, 3) = -1.999999f * nearPlane;
    return projection;
}

void DrawSkybox(Ormel::Material* material, const Camera& camera)
{
    if (material == nullptr)
        return;
    Shader* shader = material->GetShader();
    GfxDevice* device = PeekGfxDevice();
    Glintmark::SubShader* subShader = shader != nullptr ? shader->GetActiveSubShader() : nullptr;
    if (device == nullptr || subShader == nullptr)
        return;
    DeviceMatricesGuard matrices;

    // The table's corners lie at 1 and -1, so this is half the cube's side: a far plane of 1000
    // puts each face 10000 units from the camera.
    const float size = camera.GetFar() * kSkyboxSizeScale;
    const Vector3f position = camera.GetPosition();
    Matrix4x4f world;
    Matrix4x4SetIdentity(world);
    world.Get(0, 0) = world.Get(1, 1) = world.Get(2, 2) = size;
    world.Get(0, 3) = position.x;
    world.Get(1, 3) = position.y;
    world.Get(2, 3) = position.z;
    device->SetWorldMatrix(world);
    device->SetProjectionMatrix(CalculateSkyboxProjection(camera));

    const int passCount = subShader->GetPassCount();
    if (passCount == kSkyboxFaceCount)
    {
        DynamicVBO& vbo = device->GetDynamicVBO();
        const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
        for (int face = 0; face < kSkyboxFaceCount; ++face)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            // A face that gets no chunk is left out; the others are still drawn.
            if (!vbo.GetChunk(channels, kSkyboxFaceVertices, 0, kPrimitiveQuads, &vertices, &indices))
                continue;
            float* out = static_cast<float*>(vertices);
            for (int v = 0; v < kSkyboxFaceVertices; ++v)
            {
                const SkyboxVertex& vertex = kSkyboxVertices[face * kSkyboxFaceVertices + v];
                const float values[5] = {vertex.x, vertex.y, vertex.z, vertex.u, vertex.v};
                // Five packed floats per vertex, position then texture coordinate, match the two
                // channels asked for; vertex 3 starts at float 15.
                std::memcpy(out + v * 5, values, sizeof(values));
            }
            vbo.ReleaseChunk(kSkyboxFaceVertices, 0);
            // Setting the pass yields the channel map that DrawChunk needs, so it comes before the
            // draw; without a map the face is not drawn.
            const VertexChannelMap* map = material->SetPassWithShader(face, shader, shader->GetActiveSubShaderIndex());
            if (map != nullptr)
                vbo.DrawChunk(*map);
        }
        return;
    }
    for (int pass = 0; pass < passCount; ++pass)
    {
        if (material->SetPassWithShader(pass, shader, shader->GetActiveSubShaderIndex()) == nullptr)
            continue;
        device->ImmediateBegin(kPrimitiveQuads);
        for (const SkyboxVertex& vertex : kSkyboxVertices)
        {
            // These are the table's unscaled positions, so the cube's size does not enter the
            // texture coordinates.
            device->ImmediateTexCoordAll(vertex.x, vertex.y, vertex.z);
            device->ImmediateVertex(vertex.x, vertex.y, vertex.z);
        }
        device->ImmediateEnd();
    }
}
