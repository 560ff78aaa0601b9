/*
 * Draws lens flares for the camera being rendered and manages the one material they share. Static
 * initialisation registers DrawFlares with the flare manager and the material's release with the
 * startup callbacks. On each call DrawFlares obtains the material, has the manager update its
 * visibilities, then walks entries and visibilities in step. It places flares in view space
 * itself, so the device's view matrix is identity while they draw.
 */
#include "Runtime/Camera/RenderLoops/FlareRendering.h"

#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
const int kFlareMaterialHideFlags = 13;
// Kept as an ID, not a pointer: if the material is destroyed elsewhere, the lookup no longer finds
// it and GetFlareMaterial makes another. It is 0 until one is made.
InstanceID s_FlareMaterial = 0;

// The material lives as long as the process; freed at its end before the object tables go.
void ReleaseFlareMaterial()
{
    if (Object* material = FindObjectByInstanceID(s_FlareMaterial))
        DeleteObject(material);
    s_FlareMaterial = 0;
}
const bool s_FlareMaterialRelease = (AddStartupCallback(nullptr, ReleaseFlareMaterial, 1), true);
const bool s_FlareDrawingInstalled = (FlareManager::SetRenderCall(DrawFlares), true);
} // namespace

Ormel::Material* GetFlareMaterial()
{
    auto* material = dynamic_pptr_cast<Ormel::Material>(FindObjectByInstanceID(s_FlareMaterial));
    if (material != nullptr)
        return material;
    const ScriptMapper* mapper = GetScriptMapper();
    // A missing mapper or shader stores nothing, so a later call simply tries again.
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Flare") : nullptr;
    if (shader == nullptr)
        return nullptr;
    material = Ormel::Material::CreateFromShader(shader, kFlareMaterialHideFlags);
    s_FlareMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void DrawFlares(FlareManager& manager)
{
    Ormel::Material* material = GetFlareMaterial();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (shader == nullptr || camera == nullptr)
        return;
    // The update comes before the visibilities are fetched, so this draw uses the values just
    // faded. The early return above skips the fade step too.
    manager.UpdateVisibility(*camera, FlareManager::GetFadeFrameTime());
    const std::vector<float>* visibilities = manager.GetVisibilities(*camera);
    if (visibilities == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    Matrix4x4f view, world, identity;
    std::memcpy(view.m_Data, device.GetViewMatrix(), sizeof(view.m_Data));
    std::memcpy(world.m_Data, device.GetWorldMatrix(), sizeof(world.m_Data));
    Matrix4x4SetIdentity(identity);
    // Positions are already multiplied by the camera matrix below; leaving the camera's view on
    // the device would apply it twice.
    device.SetViewMatrix(identity);

    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const std::vector<FlareManager::Entry>& entries = manager.GetEntries();
    const Texture* previous = nullptr;
    const VertexChannelMap* channels = nullptr;
    // Entry i pairs with visibility i, and the shorter list ends the loop.
    for (size_t i = 0; i < entries.size() && i < visibilities->size(); ++i)
    {
        const FlareManager::Entry& entry = entries[i];
        const float visibility = (*visibilities)[i];
        Flare* flare = dynamic_pptr_cast<Flare>(FindObjectByInstanceID(entry.flare));
        // Written as a negated comparison so that a NaN visibility is skipped as well as zero and
        // negative ones.
        if (!entry.used || !(visibility > 0.0f) || flare == nullptr)
            continue;
        Texture* texture = flare->GetTexture();
        if (texture == nullptr)
            continue;
        Vector3f p;
        const Vector3f& q = entry.position;
        if (entry.directional)
        {
            // The direction turned into view space, in front of the near plane.
            const float scale = -2.0f * camera->GetNear();
            // Only the rotation part is used, since a direction has no position. View space looks
            // along negative z: with a near distance of 0.3 the scale is -0.6, and a direction
            // that turns into (0, 0, 1) lands at (0, 0, -0.6).
            for (int row = 0; row < 3; ++row)
                (&p.x)[row] = (worldToCamera.Get(row, 0) * q.x + worldToCamera.Get(row, 1) * q.y +
                               worldToCamera.Get(row, 2) * q.z) *
                              scale;
        }
        else
        {
            const Vector4f v = MultiplyPoint4(worldToCamera, q);
            p = Vector3f(v.x, v.y, v.z);
        }
        if (texture != previous)
        {
            // The texture is set before the pass so that the pass is applied with it. Textures in
            // the order A, A, B, A cause three set-ups. If a set-up yields null channels, the
            // following flares with that texture are skipped without another try.
            SetGlobalShaderTexture("_FlareTexture", texture);
            channels = material->SetPassWithShader(0, shader, 0);
            previous = texture;
        }
        if (channels != nullptr)
            flare->Render(p, entry, *channels, visibility * entry.brightness);
    }
    // Every early return lies above the first matrix change, so this is the one place that has to
    // restore them.
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
}
