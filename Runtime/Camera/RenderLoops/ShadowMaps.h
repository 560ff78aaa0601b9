#pragma once
// Shadow-map rendering for one shadowed light of a render loop: the map's size, format and
// memory budget, the light's projection (up to four cascades in one texture for a directional
// light, six cube faces for a point light, one perspective view for a spot light), the draw of
// the light's casters with their caster passes, sorted and batched, and the shadow keywords and
// device parameters with which lit objects then sample the map.

#include <cstdint>

#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/KeptArrayMemory.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"

class BaseRenderer;
class Camera;
class Light;
class RenderTexture;
struct ActiveLight;
struct MinMaxAABB;

// Renders the light's shadow map (its cascades for a directional light) for the receivers
// within receiverBounds; matrices receive the world-to-shadow matrix of each cascade or of the
// light (zero beyond the cascade count, identity for a cascade that covers nothing; a point
// light leaves the first as it was). Null when no map could be rendered; the caller gives a map
// back to the temporary pool when done.
RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& light, const MinMaxAABB& receiverBounds,
                               Matrix4x4f outMatrices[4]);

// The casters of the lists that have a shadow caster pass, their passes, and (directional
// lights) the union of the bounds of those inside the camera's view.
void CollectShadowCasters(const Light& light, const ShadowCullData& data, const IndexList lists[],
                          MinMaxAABB& castersInViewBounds, ShadowCasterPasses& passes, ShadowCasters& casters);

// One caster pass to draw: the sort key (material caster hash in the high 32 bits, then the
// renderer's batching mesh identifier, transform type and the quantised depth of its box
// centre), and the caster and pass it draws.
struct ShadowCasterDrawItem
{
    int64_t key;
    int32_t casterIndex;
    int32_t passIndex;
    // The caster's renderer, kept so that the draw in key order does not go through its node.
    BaseRenderer* renderer;
};

// The low 32 bits of a shadow pass's sort key: the renderer's batching mesh identifier (bits
// 16-31), its transform type (14-15) and the depth z/w of centre in that clip space, 0 below 0
// and 16383 above 1 (0-13). The high bits carry the material's state hash.
uint32_t ShadowDrawKeyLow(const BaseRenderer& renderer, int transformType, const Matrix4x4f& worldToClip,
                          const Vector3f& centre);

// Scratch room for the sort items of one shadow draw: on the stack while the items (with 15
// bytes of alignment slack) fit in 1,999 bytes, else in a block kept from the last draw as large.
template <class Item>
class ShadowDrawItemBuffer
{
public:
    explicit ShadowDrawItemBuffer(size_t count) : m_Heap(kMemTempAlloc), m_Items(m_Stack)
    {
        if (count > kStackItems)
        {
            m_Heap.resize_uninitialized(count);
            m_Items = m_Heap.data();
        }
    }
    ShadowDrawItemBuffer(const ShadowDrawItemBuffer&) = delete;
    ShadowDrawItemBuffer& operator=(const ShadowDrawItemBuffer&) = delete;
    Item* Items() { return m_Items; }
    bool OnStack() const { return m_Items == m_Stack; }

private:
    static const size_t kStackItems = (1999 - 15) / sizeof(Item);
    Item m_Stack[kStackItems];
    dynamic_array<Item> m_Heap;
    KeptArrayMemory<Item> m_KeptHeap{m_Heap};
    Item* m_Items;
};

// The order in which the shadow draw takes its items: sorted by key, equal keys in the order of
// items. values has room for 2 * count; answers the sorted values (inside values), each an
// item's index in its low 32 bits. Each distinct state (a key without its 14 depth bits) is
// replaced by its rank among them, so that rank and depth make the high 32 bits and a radix
// sort needs a pass only for the bytes there that differ.
const uint64_t* SortShadowCasterDrawItems(const ShadowCasterDrawItem* items, size_t count, uint64_t* values);

// Draws the passes of the casters whose mask has bit cascadeIndex into the active target with
// the device's current projection and view, sorted by key so that equal caster state batches.
void RenderShadowCasters(int cascadeIndex, const ShadowCasters& casters, const ShadowCasterPasses& passes,
                         const ShadowCullData& data);

// "SHADOWS_OFF" on and the six other shadow keywords off.
void ResetShadowKeywords();
// The keywords of drawing with a light's shadows: depth, cube or screen-space maps, soft
// sampling, split spheres and native shadow-map comparison.
void SetShadowKeywords(int lightType, int shadowType, bool screen, bool softAllowed);
// The cascades' matrices (beyond the first), split distances and spheres into the device's
// built-in shadow parameters.
void SetShadowDeviceParams(const Matrix4x4f matrices[4], const float splitDistances[5], const Vector4f splitSpheres[4]);

// What lit passes sample a light's map with: "_World2Shadow", the global "_ShadowMapTexture", a
// point light's position and range, the fade of shadows towards the shadow distance
// ("ormel_LightmapFade", "_LightShadowData" without its ramp when zeroFade, and its centre) and
// the four half-texel offsets of the map.
void SetShadowSampling(const Camera& camera, const Light& light, RenderTexture* shadowMap,
                       const Matrix4x4f& worldToShadow, bool zeroFade);

// The side of the shadow map of a light of the type for a view of that size: for a spot or
// point light the larger side of its screen rectangle (viewport fractions) counts; the light's
// resolution level shifts the size down by resolutionShift (0 to 3).
int CalculateShadowMapSize(int lightType, float viewWidth, float viewHeight, const Rectf& lightScreenRect,
                           int resolutionShift);
// Halves width and height while the map would take 30% or more of the video memory the
// device has left.
void FitShadowMapToMemoryBudget(int& width, int& height, RenderTextureFormat format, bool cube);
