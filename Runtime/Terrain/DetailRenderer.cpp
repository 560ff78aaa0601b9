/*
 * Builds, culls and queues one terrain's detail meshes for a camera. Render turns the camera
 * position into a range of patches, has Touch build and test their meshes per mode, then queues
 * the entries marked visible with one property block per mode. The per-mode maps hold raw mesh
 * pointers, so an entry must have its mesh deleted before it is erased, or the mesh leaks.
 * m_RenderCounter links the steps: Touch stamps an entry with it, and the sweep at the end of
 * Render drops entries with an older stamp.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TimeManager.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/PropertyBlock.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"

namespace detailrendererdetail
{
constexpr int kHiddenFlags = 13;
constexpr int kNodeBubbleSize = 32768;
// Indexed by render mode, so the order must match m_Materials and m_PatchMeshes; Render also
// singles out modes 0 and 1 by number.
const char* const kShaderNames[DetailRenderer::kModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass"};

// The rotation part of the matrix applied to a direction.
Vector3f RotateDirection(const Matrix4x4f& m, const Vector3f& v)
{
    // The fourth column is left out, so a translation in the matrix has no effect on the result.
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// Avoids dividing by a length near zero. A camera looking straight down has no world up left after
// flattening, so Render's up and right become zero vectors instead of not-a-number values.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The entry's built flag stays set, so Touch would not build this mesh again; callers therefore
// erase the entry afterwards.
void DestroyMesh(DetailPatchMesh& entry)
{
    if (entry.mesh != nullptr)
        DeleteObject(entry.mesh);
    entry.mesh = nullptr;
}
} // namespace detailrendererdetail

// Runs from the initialiser of the static in the allocator's Pool. If it throws, that static stays
// uninitialised and the next allocation tries again.
MemoryPool* CreateDetailPatchNodePool(int blockSize)
{
    void* memory = MallocWithLabel(sizeof(MemoryPool), 16, kMemPoolAlloc, kAllocateOptionNone, "", __LINE__);
    if (memory == nullptr)
        throw std::bad_alloc();
    MemoryPool* pool =
        new (memory) MemoryPool("mempoolalloc", blockSize, detailrendererdetail::kNodeBubbleSize, kMemPoolAlloc);
    RegisterMemoryPool(pool);
    return pool;
}

// A missing shader falls back to "Diffuse" so the mode can still have a material; the loss is
// reported once after the loop, not once per mode.
DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, int lightmapIndex, const Vector3f& position)
    : m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex), m_Position(position)
{
    const ScriptMapper* mapper = GetScriptMapper();
    bool missing = false;
    static const FastPropertyName cutoff("_Cutoff");
    for (int mode = 0; mode < kModeCount; ++mode)
    {
        Shader* shader = mapper != nullptr ? mapper->FindShader(detailrendererdetail::kShaderNames[mode]) : nullptr;
        if (shader == nullptr)
        {
            missing = true;
            shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
        }
        // The shader can still be null here, without a mapper or without the fallback, so the
        // material is checked for null before use.
        m_Materials[mode] = Ormel::Material::CreateFromShader(shader, detailrendererdetail::kHiddenFlags);
        if (m_Materials[mode] != nullptr)
            m_Materials[mode]->SetFloat(cutoff, 0.375f);
    }
    if (missing)
        ReportMissingTerrainShaders();
}

// Destroying the maps would free their nodes but not the meshes they point to, so Reset has to run
// while the maps still exist.
DetailRenderer::~DetailRenderer()
{
    for (Ormel::Material*& material : m_Materials)
        if (material != nullptr)
            DeleteObject(material);
    Reset();
}

// The wave time and render counter carry on, so grass keeps its phase when the next Render
// rebuilds the patches.
void DetailRenderer::Reset()
{
    for (DetailPatchMeshMap& meshes : m_PatchMeshes)
    {
        for (auto& [key, entry] : meshes)
            detailrendererdetail::DestroyMesh(entry);
        meshes.clear();
    }
}

// The dirty marks are read but not cleared here, so they must still be set when this runs. An
// erased patch is built again when Touch next meets it.
void DetailRenderer::RemoveDirtyPatches()
{
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    for (DetailPatchMeshMap& meshes : m_PatchMeshes)
        for (auto it = meshes.begin(); it != meshes.end();)
        {
            if (data->GetDetailDatabase().IsPatchDirty(it->second.x, it->second.z))
            {
                detailrendererdetail::DestroyMesh(it->second);
                it = meshes.erase(it);
            }
            else
                ++it;
        }
}

// Relies on Render having found the terrain data and set m_TerrainSize. The density counts at the
// build alone: an existing mesh keeps the one it was built with until its entry is removed.
void DetailRenderer::Touch(int mode, int x, int z, const Vector3f& cameraPosition, float distance, float density,
                           bool frustumTest, const void* planes)
{
    TerrainData* data = m_TerrainData.Resolve();
    DetailDatabase& details = data->GetDetailDatabase();
    // With 16 patches a side, patch x = 3, z = 2 gets key 2 * 16 + 3 = 35.
    const int key = z * details.GetPatchCount() + x;
    DetailPatchMesh& entry = m_PatchMeshes[mode][key];
    // A build that yields no mesh also counts as built, so it is not tried again on later frames.
    if (!entry.built)
    {
        entry.built = true;
        entry.x = x;
        entry.z = z;
        entry.mesh = details.BuildPatchMesh(x, z, mode, m_TerrainSize.x, m_TerrainSize.z, density);
        entry.noMesh = entry.mesh == nullptr;
    }
    // Stamped before the early returns, so an entry that has no mesh or is too far away still
    // survives this call's sweep.
    entry.lastUsed = m_RenderCounter;
    entry.visible = false;
    if (entry.mesh == nullptr)
        return;
    const AABB& bounds = entry.mesh->GetBounds();
    if (bounds.SqrDistanceToPoint(cameraPosition) > distance * distance)
        return;
    // The bounds are in terrain space, like cameraPosition, but the planes are in world space, so
    // the terrain's position is added for this test.
    entry.visible = !frustumTest || IntersectAABBFrustumFull(AABB(bounds.m_Center + m_Position, bounds.m_Extent),
                                                             static_cast<const Plane*>(planes));
}

void DetailRenderer::Render(Camera& camera, int layer, bool collectPatches, float distance, float density)
{
    density = std::clamp(density, 0.0f, 1.0f);
    // Waves advance while the world plays: a 0.02 s frame at strength 0.5 adds 0.02 * 0.5 * 0.05 =
    // 0.0005.
    if (IsWorldPlaying())
        if (TimeManager* time = GetTimeManagerPtr())
            if (TerrainData* data = m_TerrainData.Resolve())
                m_WaveTime += time->GetDeltaTime() * data->GetDetailDatabase().GetWavingGrassStrength() * 0.05f;
    // Raised before the patches are touched, so entries met in this call equal the counter and the
    // rest lie below it.
    ++m_RenderCounter;
    TerrainData* data = m_TerrainData.Resolve();
    if (data == nullptr)
        return;
    m_TerrainSize = data->GetHeightmap().GetSize();
    DetailDatabase& details = data->GetDetailDatabase();
    // Stored patches that do not hold together draw nothing (and are not walked).
    const int P = details.GetUsablePatchCount();
    // The negated comparisons also reject a size that is not a number, ahead of the divisions
    // below.
    if (P <= 0 || !(m_TerrainSize.x > 0.0f) || !(m_TerrainSize.z > 0.0f))
        return;
    details.RefreshPrototypesIfDirty();
    static const FastPropertyName mainTex("_MainTex");
    for (Ormel::Material* material : m_Materials)
        if (material != nullptr && material->HasProperty(mainTex))
            material->SetTexture(mainTex, details.GetAtlas());

    Transform* cameraTransform = camera.GetGameObject() != nullptr ? camera.GetGameObject()->GetTransform() : nullptr;
    const Vector3f cameraWorld = cameraTransform != nullptr ? cameraTransform->GetWorldPosition() : Vector3f(0, 0, 0);
    const Vector3f c = cameraWorld - m_Position;
    // Positions and distances far outside the terrain are limited before they become patch
    // numbers; not a number counts as 0.
    auto patchNumber = [P](float value) {
        return std::isnan(value) ? 0 : (int)std::clamp(value, -2.0f * (float)P, 2.0f * (float)P);
    };
    // With 16 patches over 1000 units, a camera at 500 gives 8. A distance of 80 gives ceil(1.28)
    // + 1 = 3, so patches 5 to 11 are visited; the extra one makes up for rounding the centre.
    const int cx = patchNumber(std::floor((float)P * c.x / m_TerrainSize.x + 0.5f));
    const int cz = patchNumber(std::floor((float)P * c.z / m_TerrainSize.z + 0.5f));
    const int rx = patchNumber(std::ceil((float)P * distance / m_TerrainSize.x)) + 1;
    const int rz = patchNumber(std::ceil((float)P * distance / m_TerrainSize.z)) + 1;
    // A camera far outside still selects the border patches; Touch's distance test then hides
    // them.
    const int x0 = std::clamp(cx - rx, 0, P - 1), x1 = std::clamp(cx + rx, 0, P - 1);
    const int z0 = std::clamp(cz - rz, 0, P - 1), z1 = std::clamp(cz + rz, 0, P - 1);
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);

    bool handled[kModeCount] = {true, true, true};
    handled[0] = m_Materials[0] != nullptr && m_Materials[0]->GetShader() != nullptr &&
                 m_Materials[0]->GetShader()->IsSupported();
    const int fromX = collectPatches ? x0 : 0, toX = collectPatches ? x1 : P - 1;
    const int fromZ = collectPatches ? z0 : 0, toZ = collectPatches ? z1 : P - 1;
    for (int z = fromZ; z <= toZ; ++z)
        for (int x = fromX; x <= toX; ++x)
        {
            if (details.IsPatchEmpty(x, z))
                continue;
            for (int mode = 0; mode < kModeCount; ++mode)
                if (handled[mode])
                    Touch(mode, x, z, c, distance, density, true, planes);
        }

    // The camera's up and right in the world, flattened against its view.
    const Vector3f upInCamera = detailrendererdetail::RotateDirection(camera.GetWorldToCameraMatrix(), Vector3f(0, 1, 0));
    const Vector3f up = detailrendererdetail::NormalizedOrZero(detailrendererdetail::RotateDirection(
        camera.GetCameraToWorldMatrix(), Vector3f(upInCamera.x, upInCamera.y, 0.0f)));
    const Vector3f forward =
        cameraTransform != nullptr ? cameraTransform->TransformDirection(Vector3f(0, 0, -1)) : Vector3f(0, 0, -1);
    // For an unrotated camera (0, 0, -1) crossed with (0, 1, 0) gives (1, 0, 0); swapping the
    // operands would flip the sign.
    const Vector3f right = detailrendererdetail::NormalizedOrZero(Cross(forward, up));
    const float distanceSquared = distance * distance;
    static const FastPropertyName maxDistance("_maxDistanceSqr"), cameraPosition("_CameraPosition"),
        waveAndDistance("_WaveAndDistance"), wavingTint("_WavingTint"), cameraRight("_CameraRight"),
        cameraUp("_CameraUp");
    Matrix4x4f matrix;
    Matrix4x4SetTranslate(matrix, m_Position);
    for (int mode = 0; mode < kModeCount; ++mode)
    {
        PropertyBlock block;
        block.AddFloat(maxDistance.index, distanceSquared);
        block.AddVector(cameraPosition.index, Vector4f(c.x, c.y, c.z, 1.0f / distanceSquared));
        // Mode 1 gets a wave amount of 0, so this value differs between the modes while the others
        // are shared.
        block.AddVector(waveAndDistance.index,
                        Vector4f(m_WaveTime, details.GetWavingGrassSpeed() * 0.4f,
                                 mode == 1 ? 0.0f : details.GetWavingGrassAmount() * 6.0f, distanceSquared));
        block.AddColor(wavingTint.index, details.GetWavingGrassTint());
        block.AddVector(cameraRight.index, Vector4f(right.x, right.y, right.z, 0.0f));
        block.AddVector(cameraUp.index, Vector4f(up.x, up.y, up.z, 0.0f));
        for (auto& [key, entry] : m_PatchMeshes[mode])
        {
            if (!entry.visible || entry.mesh == nullptr)
                continue;
            MeshIntermediateRenderer* renderer =
                AddMeshIntermediateRenderer(matrix, entry.mesh, PPtr<Ormel::Material>(m_Materials[mode]), layer, false,
                                            true, 0, &camera.GetIntermediateRenderers());
            if (renderer == nullptr)
                continue;
            renderer->GetOrCreateCustomProperties() = block;
            // The hash is computed from the properties, so it has to follow the assignment.
            renderer->ComputeCustomPropertiesHash();
            renderer->SetLightmapIndex(m_LightmapIndex);
        }
    }

    if (!collectPatches)
        return;
    for (DetailPatchMeshMap& meshes : m_PatchMeshes)
        for (auto it = meshes.begin(); it != meshes.end();)
        {
            // Not touched in this call: the patch is out of range, has become empty, or its mode
            // is not handled.
            if (it->second.lastUsed < m_RenderCounter)
            {
                detailrendererdetail::DestroyMesh(it->second);
                it = meshes.erase(it);
            }
            else
                ++it;
        }
}
