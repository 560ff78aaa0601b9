#pragma once
// A sprite asset: a rectangle cut out of a texture and the small mesh that draws it (vertex
// positions with texture coordinates, triangle indices) prepared when the asset was built.
// The texture coordinates are not stored: they follow from the positions through the
// stored uvTransform once the texture is there (AfterLoad), and again after textures changed
// size (MarkAllSpriteUVsDirty). Renderers and other users that hold a sprite link into its
// user list and are told when it goes away.

#include <cstdint>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Core/BaseClasses/ObjectUnregisterCount.h"
#include "Runtime/Core/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/IntermediateUsers.h"
#include "Runtime/Graphics/Sprites/Polygon2D.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"

class Texture2D;
struct VertexChannelMap;

// The mesh of a sprite and where its pixels lie in the texture.
struct SpriteRenderData
{
    // settingsRaw bits.
    enum
    {
        kSettingsPacked = 1 << 0,
        kSettingsRectanglePacking = 1 << 1,
        // The vertex texture coordinates are derived from uvTransform.
        kSettingsUVFromTransform = 1 << 7
    };

    PPtr<Texture2D> texture;
    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
    Rectf textureRect;
    Vector2f textureRectOffset;
    uint32_t settingsRaw;
    // (scale x, offset x, scale y, offset y) from a vertex position to texture pixels.
    Vector4f uvTransform;
    // The texture coordinates must be computed again; not stored.
    bool uvDirty;

    SpriteRenderData();

    // Nothing while clean; with bit 7 of settingsRaw clear the stored (zero) coordinates
    // stay and the flag clears; without a texture the flag stays for a later try.
    void UpdateUVs();
    // The texture's size the coordinates are measured in: the device's padded size when
    // the device holds a padded copy of a texture whose size is no power of two.
    static void GetUVSpaceSize(const Texture2D& texture, int& width, int& height);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "SpriteRenderData"; }

private:
    template <class TransferFunction>
    void TransferGeometry(TransferFunction& transfer);
};

class Sprite : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Sprite, NamedObject)
    ORMEL_DECLARE_SERIALIZE(Sprite)
public:
    // A vertex as the resource image holds it (position and texture coordinate).
    static constexpr uint32_t kResourceVertexBytes = 20;
    static constexpr uint32_t kResourceIndexBytes = 2;

    explicit Sprite(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Waits for the device's use of the vertex data, tells every user "deleted" (those that
    // stay linked are unlinked), then frees the mesh.
    ~Sprite() override;

    // Computes the texture coordinates when the texture is there.
    void AfterLoad(AfterLoadMode mode) override;

    // A sprite made in code: the rectangle in pixels with the pivot as a fraction of it (0.5
    // is the centre), the whole rectangle as its texture rectangle, and as its mesh the quad
    // of its bounds with the whole texture across it (two triangles).
    void Initialize(const Rectf& rect, const Vector2f& pivot, float pixelsToUnits);

    PPtr<Texture2D>& GetTexture() { return m_RD.texture; }
    const PPtr<Texture2D>& GetTexture() const { return m_RD.texture; }
    SpriteRenderData& GetRenderData() { return m_RD; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    const Rectf& GetRect() const { return m_Rect; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    void SetBorder(const Vector4f& border) { m_Border = border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    void SetExtrude(uint32_t extrude) { m_Extrude = extrude; }

    // The sprite's rectangle in units with the pivot at the origin, moved by offset, from
    // -0.1 to 0.1 in z.
    AABB GetBounds(const Vector2f& offset = Vector2f(0.0f, 0.0f)) const;
    // (left, bottom, right, top) pixels of the rectangle that packing left out.
    Vector4f GetPadding() const
    {
        const Rectf& inner = m_RD.textureRect;
        const Vector2f& at = m_RD.textureRectOffset;
        return Vector4f(at.x, at.y, m_Rect.width - (at.x + inner.width), m_Rect.height - (at.y + inner.height));
    }
    // The texture rectangle in coordinates of the device texture's size; (0, 0, 1, 1)
    // without texture.
    Vector4f GetOuterUV() const;
    // The same rectangle inside the border, each border less the padding on its side.
    Vector4f GetInnerUV() const;
    // Both at once, the texture looked up once.
    void GetOuterAndInnerUV(Vector4f& outer, Vector4f& inner) const;
    // Both with the padding they are worked out from (GetPadding), for a caller that needs all three.
    void GetOuterAndInnerUV(Vector4f& outer, Vector4f& inner, Vector4f& padding) const;

    // Replaces nothing: appends one path per traced outline of the opaque pixels to paths,
    // in units around the pivot. An extrude below 0 means the sprite's own.
    void GenerateOutlinePaths(unsigned alphaThreshold, unsigned holeFlag, Polygon2D::Paths& paths, int extrude,
                              float detail) const;

    // The renderer that batches the vertex data keeps the device fence here and inserts it
    // after the draw; destruction waits for it.
    void SetPendingFence(uint32_t fence)
    {
        m_Fence = fence;
        m_FencePending = true;
    }
    bool IsFencePending() const { return m_FencePending; }

    IntermediateUserList& GetIntermediateUsers() { return m_IntermediateUsers; }

private:
    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    SpriteRenderData m_RD;
    float m_PixelsToUnits;
    uint32_t m_Extrude;
    uint32_t m_Fence;
    bool m_FencePending;
    IntermediateUserList m_IntermediateUsers;
    // The texture the UV queries last resolved, with the identifier it was resolved from and
    // the object unregister count then: the texture field can be set through the render data
    // at any time, so the identifier is compared at each use, and any object leaving the map
    // makes the next use look it up again.
    mutable Texture2D* m_ResolvedTexture = nullptr;
    mutable InstanceID m_ResolvedTextureID = 0;
    mutable uint32_t m_ResolvedTextureUnregisterCount = 0;

    // Main thread: the render data's texture, or null. The kept answer is taken inline (a canvas
    // mesh asks for every image); only a change looks it up.
    Texture2D* ResolveTexture() const
    {
        const InstanceID identifier = m_RD.texture.GetInstanceID();
        const uint32_t unregistered = GetObjectUnregisterCount();
        if (m_ResolvedTexture != nullptr && identifier == m_ResolvedTextureID &&
            unregistered == m_ResolvedTextureUnregisterCount)
            return m_ResolvedTexture;
        return ResolveTextureAgain(identifier, unregistered);
    }
    Texture2D* ResolveTextureAgain(InstanceID identifier, uint32_t unregistered) const;
};

// The vertex channels a sprite supplies to a pass: position, colour and texture coordinate
// always, normal and tangent where the pass reads them.
uint32_t GetSpriteVertexChannels(const VertexChannelMap& channels);

// Every loaded sprite computes its texture coordinates again at its next AfterLoad.
void MarkAllSpriteUVsDirty();
