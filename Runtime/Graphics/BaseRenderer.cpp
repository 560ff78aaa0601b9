/*
 * Keeps the state that culling and the render loops read straight from a renderer, and refreshes
 * the costly part only on demand. Readers of the bounds pass through two dirty flags, so the
 * virtual update runs only after something was marked stale. The property hash has no such flag:
 * it holds its last computed value until it is computed again.
 */
#include "Runtime/Graphics/BaseRenderer.h"

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/HashFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
const uint32_t kCustomPropertiesHashSeed = 0x9747b28c;
const uint8_t kNoLightmap = 255;
}

// Both dirty flags start set, so the first reader triggers UpdateTransformInfo; a constructor
// could not reach the derived class's override.
BaseRenderer::BaseRenderer(RendererType type)
    : m_LightmapST(1.0f, 1.0f, 0.0f, 0.0f), m_RendererType(type), m_LightmapIndex(kNoLightmap), m_CastShadows(true),
      m_ReceiveShadows(true), m_IsVisibleInScene(false), m_TransformDirty(true), m_BoundsDirty(true),
      m_ForwardMark(false), m_CustomPropertiesHash(0), m_SortingWord(0)
{
    Matrix4x4SetIdentity(m_TransformInfo.worldMatrix);
    m_TransformInfo.worldAABB = AABB::zero;
    m_TransformInfo.localAABB = AABB::zero;
    m_TransformInfo.invScale = 1.0f;
    m_TransformInfo.transformType = 0;
}

BaseRenderer::~BaseRenderer() = default;

void BaseRenderer::BringTransformInfoUpToDate()
{
    UpdateTransformInfo();
    // Cleared after the update, so the override can still ask which of matrix and bounds was
    // stale.
    ClearTransformInfoOutOfDate();
}

void BaseRenderer::GetWorldAABB(AABB& result)
{
    result = GetUpdatedTransformInfo().worldAABB;
}

void BaseRenderer::SetLightmapIndex(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = kNoLightmap;
        return;
    }
    if (index < 0 || index > 255)
    {
        ErrorString("Lightmap index must be less than 256");
        m_LightmapIndex = kNoLightmap;
        return;
    }
    // 255 gets here without an error and reads back as -1, like no lightmap.
    m_LightmapIndex = (uint8_t)index;
}

PropertyBlock& BaseRenderer::GetOrCreateCustomProperties()
{
    if (m_CustomProperties == nullptr)
        m_CustomProperties = std::make_unique<PropertyBlock>();
    return *m_CustomProperties;
}

void BaseRenderer::ComputeCustomPropertiesHash()
{
    // An own block that exists but is empty still hides a borrowed one, and the hash is then 0.
    const PropertyBlock* block = GetCustomProperties();
    if (block == nullptr || block->IsEmpty())
    {
        m_CustomPropertiesHash = 0;
        return;
    }
    const dynamic_array<float>& values = block->GetValues();
    m_CustomPropertiesHash = MurmurHash2A(values.data(), values.size() * sizeof(float), kCustomPropertiesHashSeed);
}

void HandCustomPropertiesToDevice(GfxDevice& device, const BaseRenderer& renderer)
{
    const PropertyBlock* block = renderer.GetCustomProperties();
    if (block == nullptr)
        return;
    static dynamic_array<RendererPropertyEntry> entries(kMemGfxDevice);
    RendererPropertyList list;
    block->GetRendererProperties(entries, list);
    device.SetRendererProperties(list);
}
