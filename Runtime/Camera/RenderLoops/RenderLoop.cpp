// The camera's render loop object and the render objects it makes from the cull results.

#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/DepthTextures.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPaths.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Shaders/GrabTextures.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/SubShader.h"

// Turns a camera's cull results into a frame. DoRenderLoop caches the camera state, has
// BuildRenderObjects sort the visible material slots into an opaque and a transparent list, and
// hands those lists to the loops of the chosen rendering path. The state they share lives in the
// RenderLoop, which GetCameraRenderLoop makes on demand and leaves with the camera. The cached
// matrix, position and sort mode must be current before the lists are built, and the lists point
// into the cull results, so they are of use only during that render.
RenderLoop::RenderLoop(Camera* owner) : camera(owner), cameraPosition(0.0f, 0.0f, 0.0f)
{
    Matrix4x4SetIdentity(worldToCamera);
}

void RenderLoop::AddTemporaryTexture(RenderTexture* texture)
{
    if (temporaryTextureCount < kMaxRenderLoopTemporaryTextures)
        temporaryTextures[temporaryTextureCount++] = texture;
}

// Every slot is nulled and the count zeroed even without a pool, so a second call gives nothing
// back twice. The grab textures are released even when no temporary texture was recorded.
void RenderLoop::ReleaseTemporaryTextures()
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    for (int i = 0; i < temporaryTextureCount; ++i)
    {
        if (pool != nullptr && temporaryTextures[i] != nullptr)
            pool->ReleaseTempBuffer(temporaryTextures[i]);
        temporaryTextures[i] = nullptr;
    }
    temporaryTextureCount = 0;
    Glintmark::ReleaseGrabTextures();
}

RenderLoop* CreateRenderLoop(Camera& camera)
{
    return new RenderLoop(&camera);
}

void DeleteRenderLoop(RenderLoop* loop)
{
    delete loop;
}

namespace
{
// The comma expression runs the registration during static initialisation and yields true; the
// variable exists only to trigger it. The camera can then delete its loop through the function
// pointer.
const bool s_RenderLoopDeleterInstalled = (Camera::SetRenderLoopDeleter(DeleteRenderLoop), true);
}

RenderLoop& GetCameraRenderLoop(Camera& camera)
{
    RenderLoop* loop = camera.GetRenderLoopPtr();
    if (loop == nullptr)
    {
        loop = CreateRenderLoop(camera);
        camera.SetRenderLoop(loop);
    }
    return *loop;
}

bool UsesOrthographicSort(int transparencySortMode, bool orthographicCamera)
{
    if (transparencySortMode == 2)
        return true;
    if (transparencySortMode == 1)
        return false;
    return orthographicCamera;
}

// The outputs may be used only after true: a slot without any material leaves both unwritten,
// while a failed tag match has already written them.
bool ResolveRenderSlot(const BaseRenderer& renderer, int slot, const Shader* replacement, bool hasTag, int tag,
                       Ormel::Material*& outMaterial, int& outSubShader)
{
    Ormel::Material* material = renderer.GetMaterial(slot);
    if (material == nullptr)
        material = Ormel::Material::GetDefaultMaterial();
    if (material == nullptr)
        return false;
    outMaterial = material;
    outSubShader = replacement != nullptr ? 0 : -1;
    if (replacement == nullptr || !hasTag)
        return true;
    const Shader* shader = material->GetShader();
    const Glintmark::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return false;
    // The value comes from the slot's own shader, and the replacement is then searched for the
    // same value. A negative value here means the tag is absent, and the slot is not drawn.
    const ShaderTagID value = Glintmark::FindShaderTag(runtime->GetSubShader(0)->GetTags(), tag);
    if (value < 0)
        return false;
    outSubShader = replacement->GetSubShaderWithTagValue(tag, value);
    return outSubShader >= 0;
}

namespace
{
// Queues beyond int16 keep their order at its ends.
int16_t StoredQueue(int queue)
{
    // A plain cast would wrap: 40000 would become -25536 and sort before everything, whereas
    // clamped to 32767 it stays last.
    if (queue > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (queue < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return (int16_t)queue;
}
} // namespace

void BuildRenderObjects(RenderLoop& loop, const CullResults& results)
{
    Shader* replacement = results.shaderReplace;
    const Glintmark::RuntimeShader* replacementRuntime =
        replacement != nullptr ? replacement->GetRuntimeShader() : nullptr;
    const ShaderTagID tag = results.replacementTagID;
    const bool hasTag = results.replacementHasTag;
    // Only camera-space z is needed per renderer, so the matrix's third row is kept and each
    // centre costs one dot product.
    const Vector4f row2(loop.worldToCamera.Get(2, 0), loop.worldToCamera.Get(2, 1), loop.worldToCamera.Get(2, 2),
                        loop.worldToCamera.Get(2, 3));
    loop.hasReplacement = replacement != nullptr;
    // The old entries hold pointers into the previous render's nodes, so both lists are emptied
    // before anything is added.
    loop.opaqueObjects.resize_uninitialized(0);
    loop.transparentObjects.resize_uninitialized(0);

    for (const VisibleNode& node : results.nodes)
    {
        if (!std::isfinite(node.transformInfo.invScale))
            continue;
        const Vector3f center = node.transformInfo.worldAABB.m_Center;
        const float viewZ = row2.x * center.x + row2.y * center.y + row2.z * center.z + row2.w;
        // Both keys grow towards the camera, which looks along negative z. A centre 10 units
        // straight ahead has viewZ -10, giving -10 for the orthographic sort and -100 for the
        // distance sort, where the square keeps the order without a root.
        const float key = loop.orthoSort ? viewZ : -SqrMagnitude(loop.cameraPosition - center);
        BaseRenderer* renderer = node.renderer;
        const float fudge = renderer->GetSortingFudge();
        const int materialCount = renderer->GetMaterialCount();
        const int staticBatch = renderer->GetStaticBatchIndex();
        const uint8_t lightmapIndex = renderer->GetLightmapIndex();
        const uint32_t sortingWord = renderer->GetSortingWord();
        const uint16_t distanceSortOrder = renderer->GetDistanceSortOrder();

        for (int slot = 0; slot < materialCount; ++slot)
        {
            Ormel::Material* material;
            int subShader;
            if (!ResolveRenderSlot(*renderer, slot, replacement, hasTag, tag, material, subShader))
                continue;
            // Without even the error shader only a replacement can draw the slot.
            Shader* shader = material->GetShader();
            if (shader == nullptr && replacement == nullptr)
                continue;

            // The material's own queue wins; else the replacement's sub-shader, else the shader's.
            int queue = material->GetRenderQueue();
            // A negative custom queue means the material sets none of its own. The sub-shader
            // index is valid here, because with a replacement ResolveRenderSlot succeeds only with
            // 0 or a matched index.
            if (replacementRuntime != nullptr && material->GetCustomRenderQueue() < 0)
                queue = replacementRuntime->GetSubShaderRenderQueue(subShader);

            // The record has no default values, so every field must be set below. The half is
            // chosen from the unclamped queue, and clamping never moves an object across the 2501
            // boundary.
            RenderObjectData& data =
                IsTransparentQueue(queue) ? loop.transparentObjects.emplace_back() : loop.opaqueObjects.emplace_back();
            data.material = material;
            data.queue = StoredQueue(queue);
            data.subsetIndex = (int16_t)renderer->GetSubsetIndex(slot);
            data.subShaderIndex = (int16_t)subShader;
            data.materialIndex = (uint16_t)slot;
            data.lightmapIndex = lightmapIndex;
            data.distanceSortOrder = distanceSortOrder;
            data.staticBatchIndex = staticBatch;
            // The fudge counts as extra distance: with a key of -100, a fudge of 5 gives -105, so
            // the object sorts as farther away. It is in the key's units, squared ones for the
            // distance sort.
            data.distance = key - fudge;
            data.distanceAlongView = -viewZ;
            // Points at the element inside the results, so the node list must neither change nor
            // go away while the render objects are in use.
            data.visibleNode = &node;
            data.shader = replacement != nullptr ? replacement : shader;
            data.sortingWord = sortingWord;
        }
    }
}

namespace
{
// The wireframe flag as the render found it, also when a loop throws; the cull results are
// the loop's for one render only.
class RenderLoopCallScope
{
public:
    RenderLoopCallScope(RenderLoop& loop, CullResults& results, GfxDevice& device)
        : m_Loop(loop), m_Device(device), m_Wireframe(device.GetWireframe())
    {
        loop.cullResults = &results;
        loop.shadowCullData = results.shadowCullData;
    }
    // Runs on every way out of DoRenderLoop after the scope is made, so no pointer to the caller's
    // results outlives the call.
    ~RenderLoopCallScope()
    {
        m_Loop.cullResults = nullptr;
        m_Loop.shadowCullData = nullptr;
        m_Device.SetWireframe(m_Wireframe);
    }
    RenderLoopCallScope(const RenderLoopCallScope&) = delete;
    RenderLoopCallScope& operator=(const RenderLoopCallScope&) = delete;

private:
    RenderLoop& m_Loop;
    GfxDevice& m_Device;
    bool m_Wireframe;
};

// Must run before BuildRenderObjects, which reads the matrix, the position and the sort mode from
// the loop and not from the camera.
void CacheCameraState(RenderLoop& loop, Camera& camera)
{
    loop.worldToCamera = camera.GetWorldToCameraMatrix();
    const Rectf rect = camera.GetCameraTargetRect();
    loop.renderRect[0] = rect.x;
    loop.renderRect[1] = rect.y;
    loop.renderRect[2] = rect.width;
    loop.renderRect[3] = rect.height;
    loop.cameraPosition = camera.GetPosition();
    loop.orthoSort = UsesOrthographicSort(camera.GetTransparencySortMode(), camera.GetOrthographic());
}
} // namespace

// Without a device or a camera it returns before touching the loop, so the lists of an earlier
// render stay as they were.
void DoRenderLoop(RenderLoop& loop, int renderingPath, CullResults& results)
{
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr || loop.camera == nullptr)
        return;
    Camera& camera = *loop.camera;
    RenderLoopCallScope scope(loop, results, *device);
    CacheCameraState(loop, camera);
    BuildRenderObjects(loop, results);
    const bool linear = GetActiveColorSpace() == 1;
    ActiveLights& lights = results.activeLights;

    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    bool depthTextureIsSeparate = false;
    // The two queue ranges meet at 2501, the end being exclusive: queue 2500 belongs to this half
    // and 2501 to the next. The range must be set before the half's loop is called.
    loop.queueStart = kQueueOpaqueStart;
    loop.queueEnd = kQueueTransparentStart;
    if (renderingPath == Camera::kRenderPathPrePass)
    {
        dynamic_array<RenderObjectData> leftover(kMemTempAlloc);
        RenderTexture* mainShadow = nullptr;
        DoPrePassRenderLoop(loop, loop.opaqueObjects, leftover, depthTexture, depthNormalsTexture, mainShadow, lights,
                            linear, depthTextureIsSeparate);
        if (!leftover.empty())
        {
            // The leftovers get the pre-pass's main light shadow and are drawn without a clear,
            // which would wipe what the pre-pass has just drawn.
            DoForwardShaderRenderLoop(loop, leftover, true, true, mainShadow, lights, linear, false);
            AddDepthTexturesByReplacement(camera, depthTexture, depthNormalsTexture, leftover, depthTextureIsSeparate,
                                          true, true);
        }
    }
    else if (renderingPath == Camera::kRenderPathForward)
        DoForwardShaderRenderLoop(loop, loop.opaqueObjects, true, false, nullptr, lights, linear, true);
    else
        DoVertexLitRenderLoop(loop, loop.opaqueObjects, true, lights, linear, true);

    // The skybox is drawn with sRGB conversion on write only in linear colour space, and the
    // switch is turned off again before the image filters. It comes between the halves so that
    // transparent objects can blend over it.
    device->SetSRGBWrite(linear);
    camera.RenderSkybox();
    device->SetSRGBWrite(false);

    RunImageFilters(loop, camera.GetTargetTexturePtr(), true);

    loop.queueStart = kQueueTransparentStart;
    loop.queueEnd = kQueueRangeEnd;
    // The pre-pass takes only opaque objects, so its path shares the forward loop here. Neither
    // loop clears, since the opaque picture must remain underneath.
    if (renderingPath == Camera::kRenderPathPrePass || renderingPath == Camera::kRenderPathForward)
        DoForwardShaderRenderLoop(loop, loop.transparentObjects, false, false, nullptr, lights, linear, false);
    else
        DoVertexLitRenderLoop(loop, loop.transparentObjects, false, lights, linear, false);
    // This call is made on all paths; outside the pre-pass path both texture pointers are still
    // null.
    AddDepthTexturesByReplacement(camera, depthTexture, depthNormalsTexture, loop.transparentObjects,
                                  depthTextureIsSeparate, false, false);
}
