#pragma once
// What culling, lights, shadows and the render loops see of anything that draws geometry:
// the renderer components and the renderers without a component that draw for one frame. It
// keeps the state those readers take directly (lightmap, shadow flags, the cached transform
// data, the renderer's own property values with their hash, the sorting word) and the
// operations every kind of renderer answers.

#include <cstdint>
#include <memory>

#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexBuffer.h"
#include "Runtime/Graphics/PropertyBlock.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

namespace Ormel
{
class Material;
}

// What kind of renderer it is; draws are batched by kind.
enum RendererType : uint8_t
{
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererParticle = 5,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    // Renderers without a component, that draw for one frame.
    kRendererIntermediate = 9
};

// The renderer's transform data as culling copies it into each visible node.
class Renderer;
class GfxDevice;

struct TransformInfo
{
    Matrix4x4f worldMatrix;
    // The local bounds carried by the world matrix.
    AABB worldAABB;
    // The bounds of the renderer's geometry in its own space.
    AABB localAABB;
    // 1, or 1 / the uniform scale the world matrix carries when its type says it has one.
    float invScale;
    // The transform's scale kind: bits 0-1 none, uniform or non-uniform, bit 2 mirrored.
    TransformType transformType;
};

class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // ---- Operations every renderer answers -----------------------------------------------------
    // Draws one sub-mesh with the vertex channels the current pass asks for.
    virtual void Render(int subsetIndex, const VertexChannelMap& channels) = 0;
    // Brings the transform data up to date; readers call it through the dirty flags.
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Ormel::Material> GetMaterial(int index) const = 0;
    // The sub-mesh that material slot index draws.
    virtual int GetSubsetIndex(int index) const { return index; }
    // Non-zero while the renderer draws part of a static batch's combined mesh.
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual int GetBatchingMeshID() const { return 0; }
    virtual uint16_t GetDistanceSortOrder() const { return 0; }
    // The renderer component this is, or null for a renderer without one: what a cast asks,
    // without the cast's cost in the render loops' per-object walk.
    virtual Renderer* GetRendererComponent() { return nullptr; }
    // Asks for what the kind's draw reads past the base part, a few draws ahead of its turn.
    virtual void PrefetchForDrawing() const {}

    RendererType GetRendererType() const { return m_RendererType; }

    // ---- Transform data -------------------------------------------------------------------------
    // The world bounds, the transform data brought up to date first when either flag is set.
    void GetWorldAABB(AABB& result);
    // The transform data, brought up to date first. Inline: render loops ask for it per draw,
    // and it is nearly always current.
    const TransformInfo& GetUpdatedTransformInfo()
    {
        if (IsTransformInfoOutOfDate()) [[unlikely]]
            BringTransformInfoUpToDate();
        return m_TransformInfo;
    }
    // As it stands, out of date or not.
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }
    bool IsTransformInfoOutOfDate() const { return m_TransformDirty || m_BoundsDirty; }
    void ClearTransformInfoOutOfDate() { m_TransformDirty = m_BoundsDirty = false; }

    // ---- Lightmap and shadows ---------------------------------------------------------------------
    // 255 (no lightmap) answers -1.
    int GetLightmapIndexInt() const { return m_LightmapIndex == 255 ? -1 : m_LightmapIndex; }
    // -1 and values past 255 store 255 (no lightmap); values past 255, and below -1, are
    // reported as an error.
    void SetLightmapIndex(int index);
    uint8_t GetLightmapIndex() const { return m_LightmapIndex; }
    // Index 254 is neither drawn lightmapped nor "no index".
    bool IsLightmappedForRendering() const { return m_LightmapIndex < 254; }
    bool HasLightmapIndex() const { return m_LightmapIndex != 255; }
    // Scale (x, y) and offset (z, w) of the lightmap coordinates.
    const Vector4f& GetLightmapST() const { return m_LightmapST; }
    void SetLightmapST(const Vector4f& scaleOffset) { m_LightmapST = scaleOffset; }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }

    // Whether some camera saw the renderer in the last frame the render loop drew; false until
    // then. The became-visible and became-invisible operations set and clear it; the setter
    // changes the flag alone, without telling anyone.
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }
    void SetVisibleInScene(bool visible) { m_IsVisibleInScene = visible; }
    // Set by culling on the pre-pass path for renderers that need the forward loop.
    bool GetForwardMark() const { return m_ForwardMark; }
    void SetForwardMark(bool mark) { m_ForwardMark = mark; }
    // The light-probe cell the renderer's last probe lookup ended in, where the next starts; -1
    // until the first.
    int32_t GetLastLightProbeTetIndex() const { return m_LastLightProbeTetIndex; }
    void SetLastLightProbeTetIndex(int32_t cell) { m_LastLightProbeTetIndex = cell; }
    // Low 16 bits the order index of the sorting layer, high 16 bits the sorting order.
    uint32_t GetSortingWord() const { return m_SortingWord; }
    void SetSortingWord(uint32_t word) { m_SortingWord = word; }

    // ---- The renderer's own property values -------------------------------------------------------
    // Null until a renderer first needs them. A renderer's own block comes before one it borrows.
    const PropertyBlock* GetCustomProperties() const
    {
        return m_CustomProperties != nullptr ? m_CustomProperties.get() : m_BorrowedProperties;
    }
    PropertyBlock& GetOrCreateCustomProperties();
    void ClearCustomProperties()
    {
        m_CustomProperties.reset();
        m_BorrowedProperties = nullptr;
    }
    // Values someone else keeps for as long as the renderer draws with them (a canvas's batch
    // sheet, for the renderers of one frame), read in place instead of copied; null for none.
    void BorrowCustomProperties(const PropertyBlock* block) { m_BorrowedProperties = block; }
    // Hashes the values (MurmurHash2A of their bytes, seed 0x9747b28c) into the renderer; 0
    // without values. Equal values hash alike whatever properties they belong to. Whoever
    // changes the values calls it again.
    void ComputeCustomPropertiesHash();
    uint32_t GetCustomPropertiesHash() const { return m_CustomPropertiesHash; }

protected:
    void SetTransformInfoDirty() { m_TransformDirty = m_BoundsDirty = true; }
    // The matrix must be taken again.
    void SetTransformDirty() { m_TransformDirty = true; }
    // The local bounds must be taken again.
    void SetBoundsOutOfDate() { m_BoundsDirty = true; }
    bool IsTransformOutOfDate() const { return m_TransformDirty; }
    bool AreBoundsOutOfDate() const { return m_BoundsDirty; }
    TransformInfo m_TransformInfo;

private:
    void BringTransformInfoUpToDate();

    Vector4f m_LightmapST;
    RendererType m_RendererType;
    uint8_t m_LightmapIndex;
    bool m_CastShadows;
    bool m_ReceiveShadows;
    bool m_IsVisibleInScene;
    bool m_TransformDirty;
    bool m_BoundsDirty;
    bool m_ForwardMark;
    std::unique_ptr<PropertyBlock> m_CustomProperties;
    const PropertyBlock* m_BorrowedProperties = nullptr;
    uint32_t m_CustomPropertiesHash;
    uint32_t m_SortingWord;
    int32_t m_LastLightProbeTetIndex = -1;
};

// The renderer's own values (sprites' and particles' textures among them) to the device for its
// next draw; nothing without values. Main thread only: the list it builds is kept between
// draws, so that drawing takes no memory once warm.
void HandCustomPropertiesToDevice(GfxDevice& device, const BaseRenderer& renderer);
