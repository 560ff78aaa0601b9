// The halo manager's drawing: every halo the current camera sees as a camera-facing square in
// view space, all in one triangle strip, with the halo material.

#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/RenderLoops/HaloRendering.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/PositionColorUVVertex.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
const int kHaloMaterialHideFlags = 13;
// HaloVertex writes into a chunk requested with these bits, so the set has to name the same
// position, colour and texture coordinate that the struct holds.
const uint32_t kHaloChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// The centre is pulled this share of the size towards the viewer.
const float kCentreLift = 0.333f;

using HaloVertex = PositionColorUVVertex;

// An instance ID instead of a pointer: if the material is destroyed elsewhere, the lookup fails
// and CreateHaloMaterial makes a new one. Zero means none has been made.
InstanceID s_HaloMaterial = 0;

// The material lives as long as the process; freed at its end before the object tables go
// (a later order key runs its clean-up earlier).
void ReleaseHaloMaterial()
{
    if (Object* material = FindObjectByInstanceID(s_HaloMaterial))
        DeleteObject(material);
    s_HaloMaterial = 0;
}
const bool s_HaloMaterialRelease = (AddStartupCallback(nullptr, ReleaseHaloMaterial, 1), true);

// The comma expression runs the installation during static initialisation; the bool only gives it
// a variable to initialise.
const bool s_HaloDrawingInstalled = (HaloManager::SetDrawCall(DrawHalos), true);

// Scales all four channels from full at a distance of twice the size down to nothing at one size,
// so a halo does not pop when DrawHalos drops it. Needs z <= -size, which the caller's skip
// ensures.
ColorRGBA32 FadedColor(ColorRGBA32 color, float z, float size)
{
    if (z <= -2.0f * size)
        return color;
    // k runs from 1 to 256, so the shift by 8 replaces a division. For size 2 and z -3 it is 382.5
    // - 255 + 0.5 = 128, plus 1 = 129, and a channel of 200 becomes 25800 >> 8 = 100.
    const uint32_t k = (uint32_t)(int)(-255.0f * z / size - 255.0f + 0.5f) + 1u;
    return ColorRGBA32((uint8_t)((color.r * k) >> 8), (uint8_t)((color.g * k) >> 8), (uint8_t)((color.b * k) >> 8),
                       (uint8_t)((color.a * k) >> 8));
}

// Writes 1 + 9 * 2 + 2 = 21 vertices, which must stay equal to kHaloVertexCount. Alternating
// centre and ring points gives eight visible triangles; the others repeat the centre and have no
// area. The square is 2 * s wide.
HaloVertex* WriteHalo(HaloVertex* out, const Vector3f& p, float s, ColorRGBA32 color)
{
    // The ring around the centre, each point with its texture coordinate, closing on the first.
    static const float kRing[9][4] = {{-1, 0, 0.0f, 0.5f}, {-1, -1, 0.0f, 0.0f}, {0, -1, 0.5f, 0.0f},
                                      {1, -1, 1.0f, 0.0f}, {1, 0, 1.0f, 0.5f},   {1, 1, 1.0f, 1.0f},
                                      {0, 1, 0.5f, 1.0f},  {-1, 1, 0.0f, 1.0f},  {-1, 0, 0.0f, 0.5f}};
    // The viewer looks down negative z, so adding moves the centre nearer. With z -3 and s 3 it
    // lands at about -2, still in front of the viewer.
    const HaloVertex centre = {Vector3f(p.x, p.y, p.z + kCentreLift * s), color, Vector2f(0.5f, 0.5f)};
    // The centre twice at the start and end joins consecutive halos by degenerate triangles.
    *out++ = centre;
    for (const float* ring : kRing)
    {
        *out++ = centre;
        *out++ = HaloVertex{Vector3f(p.x + ring[0] * s, p.y + ring[1] * s, p.z), color, Vector2f(ring[2], ring[3])};
    }
    *out++ = centre;
    *out++ = centre;
    return out;
}
} // namespace

Ormel::Material* CreateHaloMaterial()
{
    auto* material = dynamic_pptr_cast<Ormel::Material>(FindObjectByInstanceID(s_HaloMaterial));
    if (material != nullptr)
        return material;
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Halo") : nullptr;
    // Nothing is remembered on failure, so the next call looks for the shader again.
    if (shader == nullptr)
        return nullptr;
    material = Ormel::Material::CreateFromShader(shader, kHaloMaterialHideFlags);
    s_HaloMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void DrawHalos(const HaloManager& manager, const CullResults& cullResults)
{
    const dynamic_array<HaloManager::Entry>& halos = manager.GetEntries();
    if (halos.empty() || cullResults.shaderReplace != nullptr)
        return;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    Ormel::Material* material = CreateHaloMaterial();
    if (camera == nullptr || material == nullptr)
        return;

    // At the cap the request is 3120 * 21 = 65520 vertices.
    const uint32_t count = halos.size() < kMaxHalosPerFrame ? (uint32_t)halos.size() : kMaxHalosPerFrame;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* chunk = nullptr;
    // Space is reserved for the worst case, before culling. From here on the chunk has to reach
    // ReleaseChunk, so the loop must not return early.
    if (!vbo.GetChunk(kHaloChannels, count * kHaloVertexCount, 0, kPrimitiveTriangleStrip, &chunk, nullptr))
        return;

    const uint32_t cullingMask = camera->GetCullingMask();
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    HaloVertex* out = static_cast<HaloVertex*>(chunk);
    uint32_t written = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const HaloManager::Entry& halo = halos[i];
        const Vector4f viewPoint = MultiplyPoint4(worldToCamera, halo.position);
        const Vector3f p(viewPoint.x, viewPoint.y, viewPoint.z);
        const float s = halo.size;
        // Drops halos behind the viewer or nearer than their own size, where the fade has reached
        // zero: size 2 at z -1.5 is skipped. layerBit is already a mask, not a layer index.
        if (p.z > -s || (halo.layerBit & cullingMask) == 0)
            continue;
        out = WriteHalo(out, p, s, FadedColor(halo.color, p.z, s));
        ++written;
    }
    // Skipped halos leave no gaps because out advances only on a write, so the count written
    // covers exactly the filled part.
    vbo.ReleaseChunk(written * kHaloVertexCount, 0);

    Matrix4x4f view, world;
    std::memcpy(view.m_Data, device.GetViewMatrix(), sizeof(view.m_Data));
    std::memcpy(world.m_Data, device.GetWorldMatrix(), sizeof(world.m_Data));
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    // The vertices are already in view space; the camera's view matrix would transform them a
    // second time.
    device.SetViewMatrix(identity);
    // Without a channel map nothing is drawn, but the matrices below are still restored.
    if (const VertexChannelMap* channels = material->SetPassWithShader(0, material->GetShader(), 0))
        vbo.DrawChunk(*channels);
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}
